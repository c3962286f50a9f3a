#pragma once

// C3DTextVBO: the vertex buffer of one 3D character: the extruded glyph mesh
// of its character object in three index groups, one a surface: 0 the Face
// (front and back), 1 the Bevels, 2 the Sides. A triangle's surface follows
// from its face normal: along the depth axis it is Face, across it Sides,
// anything between Bevels. The buffer also keeps the glyph's outline (the
// open edges of the front face) as a line list for the edge effects.
//
// Flat characters of the same font and glyph share one buffer held by the
// glyph font cache; such a buffer carries the shared flag.

#include "render/VBO.h"

#include <cstdint>
#include <vector>

class CCharacterObject;
class CTextObject;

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
    // text object. kVboOk; kVboPointer without a character; kVboFail when
    // its mesh has no triangles; kVboInvalidArg for another mode.
    int32_t Load(const CCharacterObject* character, int32_t mode);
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

    // Sets the buffer up for drawing (negative: nothing to draw) and back.
    int32_t BindForDrawing() { return EnsureBuffers(), Bind(); }
    void UnbindForDrawing() { Unbind(); }
    // Draws one index group of a bound buffer; kVboInvalidArg for a group
    // that does not exist, -1 when the buffer is not bound.
    int32_t DrawIndexGroup(int32_t frame, int32_t field, size_t group);

    // Sets the outline up as a vertex array of points (x, y, z): the number
    // of vertices and their interleaved format (GL_V3F); 0 without outline.
    int32_t BindOutline(uint32_t* format);
    void UnbindOutline();

private:
    void BuildOutline(const std::vector<orvia::VboVertex>& vertices, const std::vector<uint32_t>& faceTriangles,
                      const std::vector<bool>& front);

    const CCharacterObject* m_character = nullptr;
    std::vector<float> m_outline;
    bool m_shared = false;
    bool m_outlineBound = false;
};
