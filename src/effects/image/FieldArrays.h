#pragma once

// CFieldArrays: one prepared field of the kinds that draw a picture as many
// quads: their corners, texture coordinates, normals and (optionally) one
// colour per corner, drawn by one glDrawArrays of GL_QUADS. A field drawn
// into the list being compiled leaves the list one glDrawArrays.

#include "effects/image/EffectPiece.h"

#include <cstddef>
#include <vector>

namespace orvia::image {

class CFieldArrays
{
public:
    void Clear();
    void Reserve(size_t quads, bool colours);
    // A piece's quad in the order V3, V0, V1, V2 (front faces), or V0, V1,
    // V2, V3 (`backOrder`, the backs of turned tiles).
    void AppendQuad(const CEffectPiece& piece, bool backOrder = false);
    // The colour of the last quad's four corners.
    void ColourLastQuad(float r, float g, float b, float a);
    // A corner with its texture coordinate, without a normal (the normal is
    // (0, 0, 1)).
    void AppendCorner(Vec3f position, Vec2f texture);

    size_t CornerCount() const { return m_vertices.size(); }
    const std::vector<Vec3f>& Vertices() const { return m_vertices; }
    const std::vector<Vec2f>& TexCoords() const { return m_texCoords; }

    // Draws corners [first, first + count) with the current GL context: the
    // client arrays on, one glDrawArrays (GL_QUADS), the arrays off again.
    void Draw(size_t first, size_t count) const;
    void Draw() const { Draw(0, CornerCount()); }

private:
    std::vector<Vec3f> m_vertices;
    std::vector<Vec2f> m_texCoords;
    std::vector<Vec3f> m_normals;
    std::vector<float> m_colours; // RGBA per corner, or empty
};

} // namespace orvia::image
