#include "text/fonts/GlyphBufferEntry.h"

#include "core/types/FontData.h"
#include "core/types/TextObject.h"
#include "render/3DTextVBO.h"

namespace orvia {

namespace {

constexpr uint32_t kTriangleMode = 4;   // GL_TRIANGLES

const std::vector<uint32_t>& NoTriangles()
{
    static const std::vector<uint32_t> none;
    return none;
}

} // namespace

GlyphBufferEntry::GlyphBufferEntry(uint32_t glyph) : m_glyph(glyph) {}

GlyphBufferEntry::~GlyphBufferEntry() = default;

const std::vector<uint32_t>& GlyphBufferEntry::GlyphTriangles(int32_t surface) const
{
    if (surface < 0 || surface >= static_cast<int32_t>(m_triangles.size()))
        return NoTriangles();
    return m_triangles[static_cast<size_t>(surface)];
}

bool GlyphBufferEntry::CaptureIndexData()
{
    DropIndexData();
    if (!m_buffer)
        return false;
    size_t triangles = 0;
    for (const VboGroup& group : m_buffer->Groups()) {
        if (group.surface < 0 || group.surface >= static_cast<int32_t>(m_triangles.size()))
            continue;
        if (group.mode != kTriangleMode || group.indices.size() % 3 != 0)
            continue;
        auto& list = m_triangles[static_cast<size_t>(group.surface)];
        list.insert(list.end(), group.indices.begin(), group.indices.end());
        triangles += group.indices.size() / 3;
    }
    if (triangles == 0) {
        DropIndexData();
        return false;
    }
    m_vertices = m_buffer->Vertices();
    return true;
}

void GlyphBufferEntry::DropIndexData()
{
    m_vertices.clear();
    for (auto& list : m_triangles)
        list.clear();
}

bool GlyphBufferEntry::Adopt(std::unique_ptr<C3DTextVBO> buffer, CFontData* font)
{
    m_buffer = std::move(buffer);
    if (!m_buffer || !CaptureIndexData()) {
        m_buffer.reset();
        return false;
    }
    m_textObjectCopy.reset();
    m_textObject = nullptr;
    if (const CTextObject* source = m_buffer->TextObject()) {
        m_textObjectCopy = source->Duplicate();
        auto* copy = dynamic_cast<CTextObject*>(m_textObjectCopy.get());
        if (copy)
            copy->SetFontDataPtr(font);
        m_textObject = copy;
    }
    m_buffer->SetCacheArrays(this);
    m_buffer->ForgetCharacter();
    m_buffer->SetShared(true);

    const Box3f& box = m_buffer->BoundingBox();
    if (box.valid)
        m_box = {box.min[0], box.max[0], box.min[1], box.max[1], box.min[2], box.max[2]};
    else
        m_box = {};
    return true;
}

std::unique_ptr<C3DTextVBO> GlyphBufferEntry::TakeBuffer()
{
    if (m_buffer)
        m_buffer->SetCacheArrays(nullptr);
    return std::move(m_buffer);
}

} // namespace orvia
