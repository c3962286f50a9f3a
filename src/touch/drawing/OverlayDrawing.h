#pragma once

// Drawing over an output's picture in its pixels: COverlay2D saves the
// attribute state and both matrices and sets an orthographic projection
// over the current viewport (no culling, texturing, lighting or depth);
// its destructor puts everything back. DrawOutlinedRect draws a rectangle
// as an outline and then filled.

#include <array>
#include <cstdint>

class CGL;

namespace orvia::touch {

class COverlay2D
{
public:
    explicit COverlay2D(CGL& gl);
    ~COverlay2D();
    COverlay2D(const COverlay2D&) = delete;
    COverlay2D& operator=(const COverlay2D&) = delete;

    int32_t Width() const { return m_viewport[2]; }
    int32_t Height() const { return m_viewport[3]; }
    const std::array<int32_t, 4>& Viewport() const { return m_viewport; }

private:
    CGL& m_gl;
    std::array<int32_t, 4> m_viewport{};
};

struct OverlayColour
{
    float red, green, blue, alpha;
};

void DrawOutlinedRect(CGL& gl, int32_t x1, int32_t y1, int32_t x2, int32_t y2, OverlayColour outline,
                      OverlayColour fill);

} // namespace orvia::touch
