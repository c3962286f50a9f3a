// The canvas view's tool-window commands: "Squeeze/E&xpand" and "Auto Hide".

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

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
