#include "render/2DTextVBO.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "render/GLObjectRelease.h"

#include <algorithm>

namespace {

orvia::VboVertex Corner(float x, float y, float s, float t, uint32_t colour)
{
    orvia::VboVertex vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.texCoord[0] = s;
    vertex.texCoord[1] = t;
    vertex.colour[0] = static_cast<uint8_t>(colour >> 24);
    vertex.colour[1] = static_cast<uint8_t>(colour >> 16);
    vertex.colour[2] = static_cast<uint8_t>(colour >> 8);
    vertex.colour[3] = static_cast<uint8_t>(colour);
    return vertex;
}

} // namespace

C2DTextVBO::C2DTextVBO(orvia::ITextQuadSource* window, int32_t region) : m_window(window), m_region(region) {}

C2DTextVBO::~C2DTextVBO() = default;

int32_t C2DTextVBO::Load(int32_t mode)
{
    if (mode != 0)
        return orvia::E_INVALIDARG;
    if (!m_window)
        return orvia::E_POINTER;
    std::vector<orvia::TextQuad> quads;
    if (!m_window->CollectRegionQuads(m_region, &quads))
        return orvia::E_FAIL;
    SetQuads(quads);
    if (orvia::HasCurrentContext())
        CreateBuffers();
    return orvia::kVboOk;
}

void C2DTextVBO::SetQuads(const std::vector<orvia::TextQuad>& quads)
{
    std::vector<orvia::VboVertex> vertices;
    std::vector<orvia::VboGroup> groups;
    vertices.reserve(quads.size() * 4);
    m_box = orvia::Rect2f{};
    m_textureHolds.clear();
    for (const orvia::TextQuad& quad : quads) {
        if (groups.empty() || groups.back().texture != quad.texture) {
            groups.emplace_back();
            groups.back().texture = quad.texture;
            if (quad.textureHold)
                m_textureHolds.push_back(quad.textureHold);
        }
        const uint32_t first = static_cast<uint32_t>(vertices.size());
        vertices.push_back(Corner(quad.x0, quad.y0, quad.s0, quad.t0, quad.colour));
        vertices.push_back(Corner(quad.x1, quad.y0, quad.s1, quad.t0, quad.colour));
        vertices.push_back(Corner(quad.x1, quad.y1, quad.s1, quad.t1, quad.colour));
        vertices.push_back(Corner(quad.x0, quad.y1, quad.s0, quad.t1, quad.colour));
        groups.back().indices.insert(groups.back().indices.end(),
                                     {first, first + 1, first + 2, first, first + 2, first + 3});
        const orvia::Rect2f box{std::min(quad.x0, quad.x1), std::min(quad.y0, quad.y1), std::max(quad.x0, quad.x1),
                                std::max(quad.y0, quad.y1)};
        m_box = m_box.United(box);
    }
    SetGeometry(std::move(vertices), std::move(groups), true, true);
}

int32_t C2DTextVBO::Draw(int32_t, int32_t, const orvia::Rect2f& view)
{
    if (IsEmpty())
        return -1;
    const orvia::Rect2f box = GetBBox(true);
    if (!box.Intersects(view)) {
        if (box.right < view.left || box.bottom > view.top)
            m_scrolledPast = true;
        return -1;
    }
    EnsureBuffers();
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushMatrix();
    gl->Translatef(m_x, m_y, 0.0f);
    const int32_t drawn = DrawAll();
    gl->PopMatrix();
    return drawn;
}

void C2DTextVBO::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
}

orvia::Rect2f C2DTextVBO::GetBBox(bool translated) const
{
    return translated ? m_box.Translated(m_x, m_y) : m_box;
}

void C2DTextVBO::SetTriggersState(const orvia::Rect2f& visible)
{
    for (orvia::TextTrigger& trigger : m_triggers)
        trigger.active = visible.Contains(trigger.x + m_x, trigger.y + m_y);
}
