// The canvas view's tool-window commands: "Squeeze/E&xpand", "Auto Hide"
// and "Auto Follow/Size".

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"
#include "views/AutoFollowCommand.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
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

namespace {

CNode* PanelsSelectedNode(CMfcglView& view)
{
    CTimelineDoc* document = view.GetDocument();
    CSceneGraph* scene = view.GetCurrentScene();
    return document && scene ? document->GetSelectedNode(scene) : nullptr;
}

} // namespace

// "Auto Hide": for a selected object whose kind takes an auto-hide
// template; ticked while it has one.
void CMfcglViewCommands::OnUpdateAutoHide(CMfcglView& view, orvia::cmd::CommandState& state)
{
    CNode* node = PanelsSelectedNode(view);
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    state.enabled = primitive && (primitive->GetContentCondition() || CPrimitive::MakeContentCondition());
    orvia::ITransitionCondition::Description target;
    state.checked = primitive && primitive->DescribeContentCondition(target) && !target.names.isEmpty();
}

// "Auto Follow/Size": for a selected object that can be moved to follow
// another (its position can be keyed).
void CMfcglViewCommands::OnUpdateAutoFollow(CMfcglView& view, orvia::cmd::CommandState& state)
{
    CNode* node = PanelsSelectedNode(view);
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    state.enabled = primitive && primitive->IsAttributeAvailable(orvia::attr::XPosition, nullptr);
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
