// The canvas view's tool-window commands: "Squeeze/E&xpand", "Auto Hide"
// and "Auto Follow/Size".

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"
#include "views/AutoFollowCommand.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "views/ports/EditorToolWindows.h"

void CMfcglViewCommands::OnSqueezeExpand(CMfcglView& view)
{
    if (orvia::views::IEditorToolWindows* panels = orvia::Service<orvia::views::IEditorToolWindows>())
        panels->ShowSqueezePanel(&view);
}

void CMfcglViewCommands::OnAutoHide(CMfcglView& view)
{
    orvia::views::IEditorToolWindows* panels = orvia::Service<orvia::views::IEditorToolWindows>();
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    if (panels)
        panels->ShowAutoHidePanel(&view, node);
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
