// The canvas view's first show: what the view needs in place before the
// operator's first key or mouse press, done once when the main window takes
// the view (a view may be made and never shown). The cursors, the command
// names of the keystroke recorder and the view timer are made with the view
// itself; the text page is attached by the main window.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QScrollBar>

namespace {
// The camera is evaluated on the first field of its frame.
constexpr int32_t kFirstShowCameraField = 0;
} // namespace

bool CMfcglViewCommands::OnInitialUpdate(CMfcglView& view)
{
    CMfcglView::Data& state = *view.m_state;
    if (state.firstShown)
        return false;
    state.firstShown = true;
    // Both canvas scroll bars at rest in the middle of their range.
    for (QScrollBar* bar : CanvasScrollBars(view))
        bar->setValue(0);
    CTimelineDoc* document = state.document;
    if (document)
        document->ChooseCanvasFrameBuffer();
    state.viewBackground.Load();
    if (view.EnsureContextCurrent()) {
        if (CGL* gl = GL(ContextTypeCurrent))
            gl->Viewport(0, 0, view.width(), view.height());
        CSceneGraph* scene = view.GetCurrentScene();
        // The scene's camera takes its state at the canvas's frame.
        if (scene && scene->GetCamera()) {
            const orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
            scene->ApplyCameraState(buffer ? buffer->GetCurrentFrame() : 0, kFirstShowCameraField);
            state.sceneCamera = true;
        }
        // A message read before the view existed is checked now; the
        // document's request is used up, so a second view checks nothing.
        if (document && document->TakePrepareOnFirstShow() && scene)
            view.VerifyLoadedScene(*scene);
        view.ReleaseContext(false);
    }
    ResetView(view);
    return true;
}

void CMfcglViewCommands::PrepareNewNode(CMfcglView& view, CNode* node)
{
    if (!node)
        return;
    VerifyNodeMedia(view, node);
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
        PrepareNewNode(view, child);
}

void CMfcglViewCommands::PrepareSceneNodes(CMfcglView& view, CSceneGraph* scene)
{
    if (!scene)
        scene = view.GetCurrentScene();
    if (!scene)
        return;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node))
        VerifyNodeMedia(view, node);
}
