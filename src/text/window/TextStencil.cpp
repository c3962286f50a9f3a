#include "text/window/TextStencil.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"

namespace {
constexpr unsigned int kAllBits = 0xFF;
constexpr int kInterlaceReference = 0xFF;
constexpr unsigned int kInterlaceMask = 1;
} // namespace

void TextStencil::Begin(CGL& gl, uint8_t maskValue, bool maskInside, bool interlaced)
{
    gl.StencilMask(kAllBits);
    gl.Enable(GL_STENCIL_TEST, nullptr);
    if (maskValue != 0) {
        if (maskInside)
            gl.StencilFunc(GL_EQUAL, maskValue, interlaced ? kAllBits : maskValue);
        else
            gl.StencilFunc(GL_NOTEQUAL, maskValue, maskValue);
    } else if (interlaced) {
        gl.StencilFunc(GL_NOTEQUAL, kInterlaceReference, kInterlaceMask);
    }
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void TextStencil::End(CGL& gl, uint8_t maskValue, bool interlaced)
{
    if (interlaced) {
        gl.StencilFunc(GL_NOTEQUAL, kInterlaceReference, kInterlaceMask);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else if (maskValue != 0) {
        gl.Disable(GL_STENCIL_TEST, nullptr);
    }
}
