#pragma once

// C3DTextVBO: the vertex buffer of one 3D character: the extruded glyph mesh
// of its character object in three index groups, one a surface: 0 the Face
// (front and back), 1 the Bevels, 2 the Sides. A triangle's surface is the
// one its mesh names (the glyph extruder tags every triangle); an untagged
// triangle's follows from its face normal: along the depth axis it is Face,
// across it Sides, anything between Bevels. The buffer also keeps the glyph's outline (the
// open edges of the front face) as a line list for the edge effects.
//
// Flat characters of the same font and glyph share one buffer held by the
// glyph font cache; such a buffer carries the shared flag.

#include "platform/dispatch/HResult.h"
#include "render/VBO.h"

#include <cstdint>
#include <vector>

class CArchive;
class CCharacterObject;
class CTextObject;

namespace orvia {
class IGlyphMeshArrays;
struct EdgeRingData;
}

class C3DTextVBO : public CVBO
{
public:
    enum Surface : int32_t
    {
        kFace = 0,
        kBevels = 1,
        kSides = 2,
    };

    // A buffer for the character primitive `owner` (not owned).
    explicit C3DTextVBO(void* owner = nullptr);
    ~C3DTextVBO() override;

    // Mode 0: builds again from the character object loaded last.
    int32_t Load(int32_t mode) override;
    // Builds the geometry from the character's mesh (mode 0) and, with a
    // context current, the GL buffers; the character becomes the buffer's
    // text object. kVboOk; orvia::E_POINTER without a character; orvia::E_FAIL when
    // its mesh has no triangles; orvia::E_INVALIDARG for another mode.
    int32_t Load(const CCharacterObject* character, int32_t mode);
    // Mode 3 (kLoadFromCache): builds the geometry from the cached glyph's
    // arrays (SetCacheArrays; the buffer is then the cache's: shared) and,
    // with a context current, the GL buffers; the character, when given,
    // becomes the text object, else the arrays' own. kVboOk; orvia::E_POINTER
    // without arrays; orvia::E_FAIL when they hold no triangle; orvia::E_INVALIDARG
    // for an index beyond the vertices or a triangle list whose length is not
    // a multiple of 3.
    void SetCacheArrays(const orvia::IGlyphMeshArrays* arrays) { m_cacheArrays = arrays; }
    static constexpr int32_t kLoadFromCache = 3;

    // Loads the character unless the buffer already holds its geometry
    // (same character, geometry not marked invalid); the Load result or kVboOk.
    int32_t PrepareGlyph(const CCharacterObject* character);

    // The character object the geometry was built from (null before a load).
    const CTextObject* TextObject() const;
    // Triangles of the Face group, drawn with FaceMode().
    int32_t FaceTriangleCount() const;
    uint32_t FaceMode() const;
    // Whether the glyph has an outline (at least one contour edge).
    bool HasContour() const { return !m_outline.empty(); }
    // The outline line list: two points (x, y, z) a line.
    const std::vector<float>& Outline() const { return m_outline; }

    bool IsShared() const { return m_shared; }
    void SetShared(bool shared) { m_shared = shared; }
    // Forgets the character object the geometry was built from when it is
    // `character` (any, for null), so that a shared buffer never reaches a
    // character that has gone: the text object becomes the cached arrays'
    // own (null without arrays) and a later Load(0) answers orvia::E_POINTER.
    void ForgetCharacter(const CCharacterObject* character = nullptr);

    // Builds the ring around the glyph's outline into `ring` (replacing what
    // it held): the outline's segments are chained into contours, and each
    // contour point gets a pair (inner and outer point, both on the outline)
    // with the outward direction: the mitre of its two sides' normals, scaled
    // so that both sides move out by 1. Where `fixObtuse` is set and the
    // mitre would be longer than `threshold` (below 1 counts as 1), or where
    // the outline turns back on itself, the corner gets two pairs instead,
    // one for each side's normal. Each contour is one closed strip (its first
    // pair repeated at the end). The face vertices are the Face group's
    // triangles. False (the ring cleared) without a contour or a ring.
    bool BuildEdgeRing(orvia::EdgeRingData* ring, float threshold, bool fixObtuse) const;

    // ---- stored form (docs/formats/text-vbo.md) ----
    // Stores the buffer's record, or loads one: the shared flag is taken
    // over and the stored counts kept for comparison (StoredLayoutMatches
    // after the next load); the geometry itself is rebuilt from the
    // character. A bad record throws CArchiveException (badSchema;
    // endOfFile for a short one).
    void Serialize(CArchive& ar);
    // Whether the buffer's groups, vertices and outline have the counts of
    // the record read last (true when none was read).
    bool StoredLayoutMatches() const;

    static constexpr int32_t kRecordVersion = 1;
    static constexpr uint32_t kRecordShared = 0x1;
    static constexpr uint32_t kRecordLoaded = 0x2;

    // Sets the buffer up for drawing (negative: nothing to draw) and back.
    int32_t BindForDrawing() { return EnsureBuffers(), Bind(); }
    void UnbindForDrawing() { Unbind(); }
    // Draws one index group of a bound buffer; orvia::E_INVALIDARG for a group
    // that does not exist, -1 when the buffer is not bound.
    int32_t DrawIndexGroup(int32_t frame, int32_t field, size_t group);

    // Sets the outline up as a vertex array of points (x, y, z): the number
    // of vertices and their interleaved format (GL_V3F); 0 without outline.
    int32_t BindOutline(uint32_t* format);
    void UnbindOutline();

private:
    void BuildOutline(const std::vector<orvia::VboVertex>& vertices, const std::vector<uint32_t>& faceTriangles,
                      const std::vector<bool>& front);

    struct StoredLayout
    {
        bool present = false;
        uint32_t indexCounts[3] = {0, 0, 0};
        uint32_t vertexCount = 0;
        uint32_t outlineCount = 0;
    };

    int32_t LoadFromArrays(const CCharacterObject* character);

    const CCharacterObject* m_character = nullptr;
    const CTextObject* m_textObject = nullptr;
    const orvia::IGlyphMeshArrays* m_cacheArrays = nullptr;
    StoredLayout m_stored;
    std::vector<float> m_outline;
    bool m_shared = false;
    bool m_outlineBound = false;
};
