#pragma once

// TextStencil: the stencil state a text window draws with when its scene's
// output writes masks (output mode 1). With G the window's mask value, its
// mask-inside flag and F the frame buffer's stencil-interlace flag:
//   G != 0, inside:   glStencilFunc(GL_EQUAL, G, F ? 0xFF : G)
//   G != 0, outside:  glStencilFunc(GL_NOTEQUAL, G, G)
//   G == 0:           glStencilFunc(GL_NOTEQUAL, 0xFF, 1) with F, else unchanged
// after stencil mask 0xFF and enabling the test; operations keep everything.
// End restores: with F the interlace function again; without F and with a
// mask value the test goes off.

#include <cstdint>

class CGL;

class TextStencil
{
public:
    static void Begin(CGL& gl, uint8_t maskValue, bool maskInside, bool interlaced);
    static void End(CGL& gl, uint8_t maskValue, bool interlaced);
};
