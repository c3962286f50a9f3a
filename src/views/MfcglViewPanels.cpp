// The canvas view's tool-window commands: "Squeeze/E&xpand", "Auto Hide"
// and "Auto Follow/Size".

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"
#include "views/AutoFollowCommand.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "views/ports/EditorToolWindows.h"

void CMfcglView::OnSqueezeExpand()
{
    if (orvia::views::IEditorToolWindows* panels = orvia::Service<orvia::views::IEditorToolWindows>())
        panels->ShowSqueezePanel(this);
}

void CMfcglView::OnAutoHide()
{
    orvia::views::IEditorToolWindows* panels = orvia::Service<orvia::views::IEditorToolWindows>();
    CSceneGraph* scene = GetCurrentScene();
    CNode* node = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
    if (panels)
        panels->ShowAutoHidePanel(this, node);
}

void ShowAutoFollowWindow(CMfcglView& view, uint32_t /*command*/)
{
    orvia::views::IEditorToolWindows* panels = orvia::Service<orvia::views::IEditorToolWindows>();
    CTimelineDoc* document = view.GetDocument();
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = document && scene ? document->GetSelectedNode(scene) : nullptr;
    if (panels)
        panels->ShowAutoFollowPanel(&view, document, node, view.GetFrameRate());
}
