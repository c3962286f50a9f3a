// CMfcglView: the animated elements of text windows. "Animate Elements"
// switches a selected text window's characters between the window's own
// drawing and nodes of their own in the scene, which the window's advanced
// text effects key for playout; PlaceEmbeddedNodes builds those nodes (or
// takes them back) and places them in the window's scene, RefreshEmbeddedNodes
// places those of one embedded object or of the templates whose text changed.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "views/AnimatedElementGroup.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"

#include <vector>

namespace {

// The text window on a node, or null.
CWindow2D* TextWindowOf(CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

// The scene a window's nodes go into: its own node's, else the current one.
CSceneGraph* SceneOf(CWindow2D& window, CSceneGraph* current)
{
    CNode* owner = window.GetOwnerNode();
    return owner && owner->GetScene() ? owner->GetScene() : current;
}

} // namespace

void CMfcglView::Data::PlaceEmbeddedNodes(CWindow2D* window, bool announce)
{
    if (!window)
        return;
    const bool wasCurrent = owner.IsContextCurrent();
    if (!wasCurrent && owner.m_pContext)
        owner.EnsureContextCurrent();
    // Switching the effects off forgets the window's animated group: it is
    // taken first, so that it can go once it is empty.
    CNode* group = window->GetLinkedNode();
    CNodeList nodes;
    window->CollectEmbeddedNodes(announce ? 2 : 0, nodes);
    CSceneGraph* scene = SceneOf(*window, owner.GetCurrentScene());
    if (!announce && scene) {
        orvia::views::SetElementsAnimated(document, *window, *scene, nodes, false, group);
    } else if (!nodes.Nodes().empty() && scene) {
        if (document && !document->IsLoadingFlagSet()) {
            if (CNode* events = scene->GetEventsNode())
                document->UpdateViews(&owner, events, orvia::hint::kStructureChanged, 0);
        }
        PlaceNodesOfWindow(*window, nodes, announce);
    }
    if (!wasCurrent && owner.IsContextCurrent())
        owner.ReleaseContext(true);
}

void CMfcglView::Data::RefreshEmbeddedNodes(CWindow2D* window, const CPrimitive* object)
{
    if (!window || !window->UsesAdvancedEffects())
        return;
    const bool wasCurrent = owner.IsContextCurrent();
    if (!wasCurrent && owner.m_pContext)
        owner.EnsureContextCurrent();
    CNodeList nodes;
    if (object)
        window->CollectEmbeddedNodesOf(object, nodes);
    else
        window->CollectChangedEmbeddedNodes(nodes);
    PlaceNodesOfWindow(*window, nodes, true);
    if (!wasCurrent && owner.IsContextCurrent())
        owner.ReleaseContext(true);
}

void CMfcglView::Data::PlaceNodesOfWindow(CWindow2D& window, CNodeList& nodes, bool announce)
{
    CSceneGraph* scene = SceneOf(window, owner.GetCurrentScene());
    if (!scene || nodes.Nodes().empty())
        return;
    // The characters draw themselves at their places in the window's text:
    // placing them is their membership of the window's scene, below the
    // window's animated group.
    orvia::views::SetElementsAnimated(document, window, *scene, nodes, announce, window.GetLinkedNode());
}

// "Animate Elements": each selected text window's characters become
// nodes of their own, keyed by its advanced text effects (on), or go
// back to the window's own drawing (off). Enabled while an editable
// text window is active, ticked while its elements are animated.
void CMfcglViewCommands::OnAnimateElements(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.m_state->document || !scene)
        return;
    std::vector<CWindow2D*> windows;
    for (CNode* node = view.m_state->document->GetNextTimelineNode(nullptr, scene); node;
         node = view.m_state->document->GetNextTimelineNode(node, scene)) {
        if (CWindow2D* window = TextWindowOf(node))
            windows.push_back(window);
    }
    if (windows.empty())
        return;
    bool lastOn = false;
    CWindow2D* last = nullptr;
    for (CWindow2D* window : windows) {
        const bool on = !window->UsesAdvancedEffects();
        // Building the element nodes draws glyphs: it needs the view's context.
        if (on && (!view.m_pContext || !view.EnsureContextCurrent()))
            return;
        view.m_state->PlaceEmbeddedNodes(window, on);
        view.ReleaseContext(true);
        lastOn = on;
        last = window;
    }
    if (!lastOn) {
        // Back to the window's own drawing: editing goes on where it was.
        CPelmar2dCGDLObject& dl = last->LegacyWindow().DLObject();
        const CMyElementObj* current = dl.CurrentElement();
        if (current && current->Kind() == orvia::engine2d::kElementRowBased)
            dl.InTemplate(true);
        view.ActivateTextWindow(last, true);
    }
    view.update();
}

void CMfcglViewCommands::OnUpdateAnimateElements(CMfcglView& view, orvia::cmd::CommandState& state)
{
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(true));
    state.enabled = window != nullptr;
    state.checked = window && window->UsesAdvancedEffects();
}
