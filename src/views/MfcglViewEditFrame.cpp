// The editing frame of the selected text window, drawn by the canvas view
// over the scene in the canvas object: the window's eight sizing handles,
// its caption bar, its template fields' markers and, while the window is
// the one typed into, the text engine's caret and selection.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include "platform/egl/GLHeaders.h"

CWindow2D* CMfcglView::Data::GetFramedTextWindow() const
{
    if (!document || !CMfcglView::AreTextFramesShown() || owner.IsMultiView())
        return nullptr;
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* node = scene ? document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetRenderPassMask() != orvia::ptype::kMaskTextWindow)
        return nullptr;
    // Only while the window is on the canvas at the view's frame.
    if (node->GetActiveTransformation() && !node->IsFrameInRange(owner.GetCurrentFrame()))
        return nullptr;
    return dynamic_cast<CWindow2D*>(primitive);
}

int32_t CMfcglView::Data::TextFrameSelectMode(const CWindow2D& window) const
{
    // The window typed into shows its caret and selection; a locked view,
    // or a window that takes no typing, shows its frame alone.
    if (textEditLocked || !window.IsTextEditable())
        return kTextFrameShown;
    return kTextFrameEdited;
}

bool CMfcglView::Data::DrawTextEditFrame(orvia::CFrameBuffer& buffer)
{
    CWindow2D* window = GetFramedTextWindow();
    if (!window)
        return false;
    const CNode* node = window->GetOwnerNode();
    const QString name = node ? QString::fromStdString(node->GetName()) : QString();
    // The window's boxes are in the current view angle's pixels: the frame
    // is drawn in that viewport, over whatever the scene left in depth.
    const orvia::CViewAngle& angle = buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle()));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (CGL* gl = GL(ContextTypeCurrent))
        angle.ApplyViewport(*gl);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    window->SetEditDecorationsShown(true);
    window->SetEditFrame(&name, 0, TextFrameSelectMode(*window));
    glPopAttrib();
    ++textFramesDrawn;
    return true;
}
