#pragma once

// GlyphBufferEntry: one glyph of one font in the glyph font cache's buffer
// sharing: the shared vertex buffer that every flat 3D character of that
// font and glyph draws (C3DTextVBO, marked shared), its box, the count of
// characters holding it, and the glyph's index data: the vertices and
// per-surface triangle lists the buffer was built from, with a copy of the
// character object they came from. The buffer loads from these arrays (mode
// kLoadFromCache), so it never points into a character that may go away.
//
// Entries live in the cache (GlyphBufferCache) and change under its lock; a
// character reads the buffer and the box while it holds a reference.

#include "render/ports/GlyphMeshArrays.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C3DTextVBO;
class CFontData;
class CNamedObject;
class CTextObject;

namespace orvia {

class GlyphBufferEntry final : public IGlyphMeshArrays
{
public:
    explicit GlyphBufferEntry(uint32_t glyph);
    ~GlyphBufferEntry() override;
    GlyphBufferEntry(const GlyphBufferEntry&) = delete;
    GlyphBufferEntry& operator=(const GlyphBufferEntry&) = delete;

    uint32_t Glyph() const { return m_glyph; }
    // The shared buffer (null while the entry is being filled).
    C3DTextVBO* Buffer() const { return m_buffer.get(); }
    // The buffer's box: min x, max x, min y, max y, min z, max z.
    const std::array<float, 6>& Box() const { return m_box; }
    // Characters holding the entry.
    int32_t References() const { return m_references; }
    bool HasIndexData() const { return !m_vertices.empty(); }

    // ---- IGlyphMeshArrays ----
    const std::vector<VboVertex>& GlyphVertices() const override { return m_vertices; }
    const std::vector<uint32_t>& GlyphTriangles(int32_t surface) const override;
    const CTextObject* GlyphTextObject() const override { return m_textObject; }

    // ---- for the cache, under its lock ----
    // Takes the buffer a character made: its geometry becomes the index
    // data, its character object is copied (its font data pointing at
    // `font`, the cache's own), and the buffer is made the cache's: shared,
    // loading from the entry, forgetting the character. False when the
    // buffer holds no triangle list.
    bool Adopt(std::unique_ptr<C3DTextVBO> buffer, CFontData* font);
    // Reads the index data again from the buffer's geometry; false when it
    // holds no triangle list (the data are then empty).
    bool CaptureIndexData();
    void DropIndexData();
    // Gives the buffer up (the caller destroys it outside the cache's lock).
    std::unique_ptr<C3DTextVBO> TakeBuffer();
    void AddReference() { ++m_references; }
    int32_t DropReference() { return --m_references; }
    bool IsFilling() const { return m_filling; }
    void SetFilling(bool filling) { m_filling = filling; }

private:
    uint32_t m_glyph;
    std::unique_ptr<C3DTextVBO> m_buffer;
    std::array<float, 6> m_box{};
    int32_t m_references = 0;
    bool m_filling = false;
    std::vector<VboVertex> m_vertices;
    std::array<std::vector<uint32_t>, 3> m_triangles;
    std::unique_ptr<CNamedObject> m_textObjectCopy;
    const CTextObject* m_textObject = nullptr;
};

} // namespace orvia
