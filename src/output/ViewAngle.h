#pragma once

// CViewAngle: one view angle of a frame buffer's view: the viewport in which
// the view shows its canvas (x, y, width, height in the view's pixels) and
// the projection it draws the canvas with. Without a projection of its own
// it projects the canvas pixel for pixel (x right, y up, depth -2000..2000).

#include <array>
#include <cstdint>

class CGL;

namespace orvia {

class CViewAngle
{
public:
    // A 1 x 1 viewport at the origin.
    CViewAngle();
    CViewAngle(int32_t x, int32_t y, int32_t width, int32_t height);

    // The kind of view (0 front, 1 top, 2 user, 3 left, 4 camera).
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    // Copies the viewport (x, y, width, height).
    void GetViewport(int32_t viewport[4]) const;
    int32_t Width() const { return m_viewport[2]; }
    int32_t Height() const { return m_viewport[3]; }

    // The projection (16 doubles, column-major as GL keeps them).
    void SetProjection(const double matrix[16]);
    const std::array<double, 16>& GetProjection() const { return m_projection; }

    // Sets the GL viewport.
    void ApplyViewport(CGL& gl) const;
    // Applies (true: push the projection matrix and load this one) or
    // releases (false: pop it) the projection; the modelview matrix is
    // selected afterwards.
    void Apply(CGL& gl, bool apply) const;

private:
    void SetPixelProjection();

    std::array<int32_t, 4> m_viewport{0, 0, 1, 1};
    std::array<double, 16> m_projection{};
    bool m_ownProjection = false;
    int32_t m_kind = 0;
};

} // namespace orvia
