#include "touch/drawing/OverlayDrawing.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"

namespace orvia::touch {

namespace {

// Every attribute group.
constexpr unsigned int kAllOverlayAttributes = 0xFFFFF;

} // namespace

COverlay2D::COverlay2D(CGL& gl) : m_gl(gl)
{
    m_gl.PushAttrib(kAllOverlayAttributes);
    m_gl.Disable(GL_CULL_FACE, nullptr);
    m_gl.Disable(GL_TEXTURE_2D, nullptr);
    m_gl.Disable(GL_LIGHTING, nullptr);
    m_gl.Disable(GL_DEPTH_TEST, nullptr);
    m_gl.DepthMask(GL_FALSE);
    m_gl.MatrixMode(GL_PROJECTION);
    m_gl.PushMatrix();
    m_gl.LoadIdentity();
    m_gl.MatrixMode(GL_MODELVIEW);
    m_gl.PushMatrix();
    m_gl.LoadIdentity();
    m_gl.GetIntegerv(GL_VIEWPORT, m_viewport.data());
    m_gl.MatrixMode(GL_PROJECTION);
    m_gl.Ortho(0.0, m_viewport[2], 0.0, m_viewport[3], -1.0, 1.0);
    m_gl.MatrixMode(GL_MODELVIEW);
}

COverlay2D::~COverlay2D()
{
    m_gl.MatrixMode(GL_MODELVIEW);
    m_gl.PopMatrix();
    m_gl.MatrixMode(GL_PROJECTION);
    m_gl.PopMatrix();
    m_gl.MatrixMode(GL_MODELVIEW);
    m_gl.PopAttrib();
}

void DrawOutlinedRect(CGL& gl, int32_t x1, int32_t y1, int32_t x2, int32_t y2, OverlayColour outline,
                      OverlayColour fill)
{
    const auto quad = [&gl, x1, y1, x2, y2] {
        gl.Begin(GL_QUADS);
        gl.Vertex2i(x1, y1);
        gl.Vertex2i(x2, y1);
        gl.Vertex2i(x2, y2);
        gl.Vertex2i(x1, y2);
        gl.End();
    };
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gl.Color4f(outline.red, outline.green, outline.blue, outline.alpha);
    quad();
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Color4f(fill.red, fill.green, fill.blue, fill.alpha);
    quad();
}

} // namespace orvia::touch
