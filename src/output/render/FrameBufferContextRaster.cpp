// CFrameBuffer: the raster of the render context a drawing runs on, and the
// renderer test that decides on packed depth-stencil formats.

#include "output/FrameBuffer.h"

#include "gl/WGLWnd.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLHeaders.h"

namespace orvia {

namespace {

constexpr float kContextRate = 29.97f;

} // namespace

CS CFrameBuffer::GetContextCS()
{
    int32_t width = 0;
    int32_t height = 0;
    if (GetOwnContextSize(&width, &height))
        return CS(width, height, 1, 1, 0, 0, kContextRate);
    if (GetMasks().IsViewportSizing() && EglContext::Current()) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        return CS(viewport[2], viewport[3], 1, 1, viewport[0], viewport[1], kContextRate);
    }
    CS standard;
    GetResolution(&standard);
    return standard;
}

bool CFrameBuffer::IsQuadroFxRenderer(const QString& renderer)
{
    const QString upper = renderer.toUpper();
    return upper.contains(QStringLiteral("QUADRO FX")) && !upper.contains(QStringLiteral("350M")) &&
           !upper.contains(QStringLiteral("360M"));
}

bool CFrameBuffer::IsQuadroFx()
{
    if (!CWGLWnd::ProbeDone())
        return false;
    return IsQuadroFxRenderer(QString::fromStdString(CWGLWnd::GetDriverInfo().renderer));
}

} // namespace orvia
