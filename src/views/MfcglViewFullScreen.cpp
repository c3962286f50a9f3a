// "Make Full Screen" (also "Expand 2D Window to Full Screen"): the selected
// text window is marked full screen, its frame becomes the whole canvas and
// its node is keyed at the position that puts it there, as one step of the
// document's history. The image objects expand a text window this way for
// a capture and undo it after.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMod2DWindowKF.h"
#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/GDIScroll.h"
#include "text/window/Window2D.h"

#include <memory>

namespace {

// The full-canvas frame of a window: the canvas's raster, less the
// horizontal scroll bar's height when the window shows one.
orvia::engine2d::Rect32 FullCanvasRect(const CS& canvas, const CWindow2D& window)
{
    int32_t height = canvas.height;
    if (const CGDIScroll* bar = window.GetHScrollBar(); bar && bar->IsVisible())
        height -= CWindow2D::kScrollBarThickness;
    return {0, 0, canvas.width, height};
}

} // namespace

// "Make Full Screen": the selected text window over the whole canvas
// (MfcglViewFullScreen.cpp); nothing while text editing is locked.
void CMfcglViewCommands::OnMakeFullScreen(CMfcglView& view)
{
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false));
    CNode* node = window ? window->GetOwnerNode() : nullptr;
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (view.m_state->textEditLocked || !window || !node || !buffer || !view.m_state->document)
        return;
    CSceneGraph* scene = node->GetScene();
    const bool recording = orvia::IsMacroRecording();
    if (recording) {
        if (scene)
            scene->SetMacroRecording(false);
        orvia::cmd::RecordToggle(orvia::cmd::ID_MAKE_FULL_SCREEN, true);
    }
    const int32_t frame = view.GetCurrentFrame();
    // The history's step holds the window as it was, its mark included.
    view.SetPendingUndo(0, std::make_unique<CUndoMod2DWindowKF>(node, frame));
    window->SetFullScreen(true);

    CS canvas;
    buffer->GetResolution(&canvas);
    const orvia::engine2d::Rect32 full = FullCanvasRect(canvas, *window);
    if (view.EnsureContextCurrent()) {
        glViewport(0, 0, view.width(), view.height());
        // The position is found from where the frame is now, then the
        // frame takes the whole canvas.
        double x = 0.0;
        double y = 0.0;
        if (window->GetFullCanvasPosition(full, frame, &x, &y)) {
            node->SetKeyFrame(orvia::attr::XPosition, frame, x, -1, 1, nullptr, false);
            node->SetKeyFrame(orvia::attr::YPosition, frame, y, -1, 1, nullptr, false);
        }
        view.ReleaseContext(true);
    }
    window->SetWindowRect(full);
    window->SetSize(full.Width(), full.Height());
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    engine.DisplayCaret();
    engine.SetDIOWndRect(full);
    engine.Resize(full);

    if (CUndoEvent* event = view.GetPendingUndo(0); event && event->Finish())
        view.m_state->document->GetUndoList().Add(view.TakePendingUndo(0).release());
    view.SetPendingUndo(0, nullptr);
    view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, node);
    if (recording && scene)
        scene->SetMacroRecording(true);
    view.m_state->InvalidateWhole();
}
