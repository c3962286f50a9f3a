#include "effects/image/FieldArrays.h"

#include "platform/egl/GLHeaders.h"

namespace orvia::image {

namespace {

constexpr size_t kCornersPerQuad = 4;
constexpr size_t kColourChannels = 4;
constexpr int kFrontOrder[kCornersPerQuad] = {3, 0, 1, 2};
constexpr int kBackOrder[kCornersPerQuad] = {0, 1, 2, 3};

} // namespace

void CFieldArrays::Clear()
{
    m_vertices.clear();
    m_texCoords.clear();
    m_normals.clear();
    m_colours.clear();
}

void CFieldArrays::Reserve(size_t quads, bool colours)
{
    m_vertices.reserve(quads * kCornersPerQuad);
    m_texCoords.reserve(quads * kCornersPerQuad);
    m_normals.reserve(quads * kCornersPerQuad);
    if (colours)
        m_colours.reserve(quads * kCornersPerQuad * kColourChannels);
}

void CFieldArrays::AppendQuad(const CEffectPiece& piece, bool backOrder)
{
    const int* order = backOrder ? kBackOrder : kFrontOrder;
    for (size_t k = 0; k < kCornersPerQuad; ++k) {
        const auto corner = static_cast<size_t>(order[k]);
        m_vertices.push_back(piece.v[corner]);
        m_texCoords.push_back(piece.tex[corner]);
        m_normals.push_back(piece.normal[corner]);
    }
}

void CFieldArrays::ColourLastQuad(float r, float g, float b, float a)
{
    m_colours.resize(m_vertices.size() * kColourChannels - kCornersPerQuad * kColourChannels);
    for (size_t k = 0; k < kCornersPerQuad; ++k)
        m_colours.insert(m_colours.end(), {r, g, b, a});
}

void CFieldArrays::AppendCorner(Vec3f position, Vec2f texture)
{
    m_vertices.push_back(position);
    m_texCoords.push_back(texture);
    m_normals.push_back(Vec3f{0.0f, 0.0f, 1.0f});
}

void CFieldArrays::Draw(size_t first, size_t count) const
{
    if (count == 0 || first + count > m_vertices.size())
        return;
    const bool colours = m_colours.size() == m_vertices.size() * kColourChannels;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
    glNormalPointer(GL_FLOAT, 0, m_normals.data());
    if (colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, m_colours.data());
    }
    glDrawArrays(GL_QUADS, static_cast<GLint>(first), static_cast<GLsizei>(count));
    if (colours)
        glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace orvia::image
