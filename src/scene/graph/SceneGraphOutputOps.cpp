// CSceneGraph's small output operations: whether a pass draws hot spots,
// the notice to the style window, the view matrices of the reference camera
// at a frame, the camera's stored flag, and the canvas editor's overlays of
// the text windows.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/CanvasOverlays.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneEditorServices.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace {

// The canvas view of the scene's default output when it draws overlays.
orvia::ITextWindowOverlayView* OverlayViewOf(orvia::ISceneOutput* output)
{
    auto* host = dynamic_cast<orvia::ITextWindowOverlayHost*>(output);
    return host ? host->GetTextWindowOverlayView() : nullptr;
}

} // namespace

// Whether the pass draws the hot spots of its nodes: never while
// animating; the hot-spot dialog must be shown and (without
// `canvasContext`) the pass not a picking pass (`renderMode` GL_SELECT);
// in the canvas view's context also the default output must show hot
// spots and the scene must not be on output.
bool CSceneGraph::ShouldDrawHotSpots(uint32_t renderMode, bool animating, bool canvasContext) const
{
    if (animating) {
        return false;
    }
    const orvia::IHotSpotDialog* dialog = orvia::Service<orvia::IHotSpotDialog>();
    const bool shown = dialog && dialog->IsShown();
    const bool rendering = renderMode != GL_SELECT;
    if (!canvasContext) {
        return rendering && shown;
    }
    if (!shown || !rendering) {
        return false;
    }
    const auto* hotSpots = dynamic_cast<const orvia::IOutputHotSpots*>(GetDefaultFrameBuffer());
    return hotSpots && hotSpots->ShowsHotSpots() && !IsOnOutput();
}

// Tells the document's current style window that the scene has events
// to show (the scene and the default output's number).
void CSceneGraph::PostSceneEventMessage()
{
    auto* poster = dynamic_cast<orvia::IStyleWindowPoster*>(d->m_document);
    if (!poster) {
        return;
    }
    const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    poster->PostToCurrentStyle(orvia::IStyleWindowPoster::kSceneEventMessage, *this,
                               output ? output->GetNumber() : 0);
}

// The reference camera takes its state at the frame (within its node's
// range) and field; then the current GL modelview, projection and
// viewport go into the outputs that are given. False without a GL.
bool CSceneGraph::GetViewMatrices(double* modelview, double* projection, int32_t* viewport, int32_t frame,
                                  int32_t field)
{
    CPrimitive* camera = GetCamera();
    CNode* node = camera ? camera->GetOwnerNode() : nullptr;
    if (node) {
        const int32_t start = node->GetStartFrame();
        const int32_t held = std::clamp(frame, start, std::max(start, node->GetEndFrame()));
        if (CAnimationState* state = node->GetAnimationState(held, field, false)) {
            if (auto* role = dynamic_cast<orvia::ICameraRole*>(camera)) {
                role->TakeState(*state);
            }
            camera->Enable(0);
        }
    }
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl) {
        return false;
    }
    if (modelview) {
        gl->GetDoublev(GL_MODELVIEW_MATRIX, modelview);
    }
    if (projection) {
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
    }
    if (viewport) {
        gl->GetIntegerv(GL_VIEWPORT, viewport);
    }
    return true;
}

// The reference camera's stored eye-offset flag; true without a camera.
bool CSceneGraph::GetCameraFlag() const
{
    const auto* role = dynamic_cast<const orvia::ICameraRole*>(GetCamera());
    return !role || role->GetEyeOffsetFlag();
}

// The canvas editor's frames and labels of the text windows of the
// active transform at the frame (SceneGraphOutputOps.cpp). False
// without a default output with an overlay view (labels: also unless
// labels are drawn apart); true without drawing while the scene runs
// or overlays are off.
bool CSceneGraph::DrawTextWindowOverlays(orvia::IOverlayPainter& painter, int32_t frame)
{
    orvia::ITextWindowOverlayView* view = OverlayViewOf(GetDefaultFrameBuffer());
    if (!view) {
        return false;
    }
    if (IsRunning(false, false) || !view->AreOverlaysShown()) {
        return true;
    }
    view->ResetCurrentWindow();
    const QString active = GetActiveTransformName();
    const bool labelsApart = view->AreLabelsApart();
    for (CNode* node = GetNextNodeInSet(nullptr, &active); node; node = GetNextNodeInSet(node, &active)) {
        CPrimitive* primitive = node->GetPrimitive();
        auto* window = dynamic_cast<orvia::ITextWindowOverlayRole*>(primitive);
        if (!window) {
            continue;
        }
        const bool current = node == d->GetEventAnnouncementNode();
        if (current) {
            view->SetCurrentWindow(primitive);
        }
        if (node->IsFrameInRange(frame)) {
            window->DrawEditingFrame(painter, current);
            if (!labelsApart) {
                window->DrawLabel(painter);
            }
        }
    }
    return true;
}

bool CSceneGraph::DrawTextWindowLabels(orvia::IOverlayPainter& painter, int32_t frame)
{
    orvia::ITextWindowOverlayView* view = OverlayViewOf(GetDefaultFrameBuffer());
    if (!view || !view->AreLabelsApart()) {
        return false;
    }
    if (IsRunning(false, false) || !view->AreOverlaysShown()) {
        return true;
    }
    painter.SelectCaptionFont();
    const QString active = GetActiveTransformName();
    for (CNode* node = GetNextNodeInSet(nullptr, &active); node; node = GetNextNodeInSet(node, &active)) {
        auto* window = dynamic_cast<orvia::ITextWindowOverlayRole*>(node->GetPrimitive());
        if (window && node->IsFrameInRange(frame)) {
            window->DrawLabel(painter);
        }
    }
    painter.RestoreFont();
    return true;
}
