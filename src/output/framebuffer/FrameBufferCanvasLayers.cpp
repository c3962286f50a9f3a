// The layers a canvas frame draws under and over its scene: the canvas
// background of the message and the canvas view's overlay, each drawn by
// the canvas view in a projection over the frame's viewport.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/ports/OutputCanvasView.h"
#include "output/scenes/PlayItem.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

// The selection names of the background and the overlay.
constexpr GLuint kBackgroundName = 2000;
constexpr GLuint kOverlayName = 2500;

} // namespace

bool CFrameBuffer::Data::RenderBackground(CPlayItem* item)
{
    IOutputCanvasView* view = owner.GetCanvasView();
    const CSceneGraph* scene = item && item->GetScene() ? item->GetScene() : owner.GetScene();
    if (!view || !scene)
        return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glPushName(kBackgroundName);
    const bool drawn = view->DrawCanvasBackground(*scene, viewport[2], viewport[3]);
    glPopName();
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return drawn;
}

// Draws the canvas view's overlay over a canvas frame (overlay state,
// a pixel projection over the viewport, selection name 2500); never
// into a capture or another target that sizes the viewport, so captured
// pictures carry no guides. False when nothing was drawn.
bool CFrameBuffer::DrawCanvasOverlay()
{
    IOutputCanvasView* view = GetCanvasView();
    if (!view || m_state->masks.IsViewportSizing())
        return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    m_state->PushOverlayState(true);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushName(kOverlayName);
    const bool drawn = view->DrawCanvasOverlay(viewport[2], viewport[3]);
    glPopName();
    m_state->PushOverlayState(false);
    return drawn;
}

} // namespace orvia
