// The canvas document's Cut, Delete and Close: the selected nodes taken out
// of the current scene (or a text window's selected text), Cut copying them
// first, and Close asking the document's owner after the close prompt. Each
// deleted node leaves through an undo event, and nodes added by the scene are
// recorded the same way, so both can be taken back.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/ports/DocumentOwner.h"
#include "document/ports/DocumentView.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/SceneClipboard.h"
#include "document/undo/UndoAddNode.h"
#include "document/undo/UndoDelNode.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "document/commands/CommandRecording.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

#include <memory>
#include <unordered_set>

namespace {

// What the delete walk does with one selected node.
enum class SelectedNodeFate
{
    Dropped,           // the scene no longer holds it: it leaves the selection
    PassedOver,        // outside the active transition, or not removable
    TransitionRemoved, // only its transformation of the active transition goes
    TextDeleted,       // its text window loses the selected text
    Deleted,           // it leaves the scene
};

// The scene plays: its own play state, or its play item's.
bool SceneIsPlaying(const CSceneGraph& scene)
{
    return scene.IsRunning() || scene.IsRunning(false, false);
}

CWindow2D* TextWindowWithSelection(CNode* node)
{
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    return window && window->LegacyWindow().TextSelected() ? window : nullptr;
}

// Cameras, lights and the camera target are neither copied nor deleted.
bool CanLeaveTheScene(const CNode* node)
{
    const CPrimitive* primitive = node->GetPrimitive();
    return primitive && primitive->IsCopyable() && primitive->IsRemovable();
}

bool ParentHoldsTemplate(const CNode* node)
{
    const CNode* parent = node->GetParent();
    return parent && parent->GetPrimitive() && parent->GetPrimitive()->GetTypeId() == orvia::ptype::Template3D;
}

} // namespace

// An add-node event (CUndoAddNode) for the node joins the undo history;
// nothing off the user-interface thread.
void CTimelineDoc::RecordNodeAdded(CNode* node)
{
    // The history lives on the user-interface thread: a scene filled on
    // another thread (an output's read) records nothing.
    if (node && orvia::UiThread::IsUiThread())
        m_state->m_undo->Add(new CUndoAddNode(node));
}

// One node of the delete walk leaves the scene through a delete event
// (CUndoDelNode), which then joins the undo history, unless the node is
// a 3D template's character.
void CTimelineDoc::DeleteNodeWithUndo(CSceneGraph& scene, CNode* node, const std::string& sceneName)
{
    // The parent is read first: leaving the scene unhooks the node from it.
    const bool underTemplate = ParentHoldsTemplate(node);
    // The event holds the node (and its children) from here on.
    auto event = std::make_unique<CUndoDelNode>(node);
    const bool finished = event->Finish();
    if (!finished) {
        // This is not the published document (the event reaches the scene
        // through it): the node still goes, but nothing could put it back.
        UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
        scene.RemoveNode(node, true, false);
    }
    scene.RemoveTimelineNode(node);
    // A 3D template's character cannot come back on its own.
    if (!finished || underTemplate)
        return;
    CLogger::Instance().Log(3, "Main", "Deleting \"%s\" from %s", node->GetName().c_str(), sceneName.c_str());
    m_state->m_undo->Add(event.release());
}

// Takes the selected nodes out of the current scene; with `text`, a
// selected text window with a text selection loses that text instead.
// Dropped from the selection: nodes the scene no longer holds. Passed
// over: nodes outside the active transition and nodes that cannot be
// removed (cameras, lights). Where the active transition is not the
// play transition, a node with several transformations loses only the
// active one. Nothing while the scene plays. The number of nodes deleted.
int32_t CTimelineDoc::DeleteSelectedNodes(bool text)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || SceneIsPlaying(*scene))
        return 0;
    m_state->m_structureEdit = true;
    MakeCanvasContextCurrent();
    const QString activeName = scene->GetActiveTransformName();
    const bool playTransitionActive = scene->GetTransformSetName() == activeName;
    const orvia::ITransformEvents& transitions = scene->GetTransformEvents();
    const bool transitionKnown = transitions.HasEvent(activeName);
    const std::string sceneName = scene->GetMessageName().toStdString();

    bool changed = false;
    bool textDeleted = false;
    int32_t deleted = 0;
    // After a node left, the walk starts again from the first selected node;
    // the nodes it already kept are not looked at again (a window whose
    // selected text went would otherwise be deleted on the next pass).
    std::unordered_set<const CNode*> kept;
    CNode* node = scene->GetNextTimelineNode(nullptr);
    while (node) {
        if (kept.count(node) != 0) {
            node = scene->GetNextTimelineNode(node);
            continue;
        }
        SelectedNodeFate fate = SelectedNodeFate::PassedOver;
        if (!scene->ContainsNode(node))
            fate = SelectedNodeFate::Dropped;
        else if (transitionKnown && !transitions.EventHoldsNode(activeName, node))
            fate = SelectedNodeFate::PassedOver;
        else if (!playTransitionActive && node->GetTransformationCount() > 1)
            fate = SelectedNodeFate::TransitionRemoved;
        else if (!CanLeaveTheScene(node))
            fate = SelectedNodeFate::PassedOver;
        else if (text && TextWindowWithSelection(node))
            fate = SelectedNodeFate::TextDeleted;
        else
            fate = SelectedNodeFate::Deleted;

        changed = changed || fate != SelectedNodeFate::PassedOver;
        switch (fate) {
        case SelectedNodeFate::Dropped:
            CLogger::Instance().Log(7, "Main", "Deleting \"%s\" NOT in %s", node->GetName().c_str(), sceneName.c_str());
            UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
            scene->RemoveTimelineNode(node);
            node = scene->GetNextTimelineNode(nullptr);
            continue;
        case SelectedNodeFate::TransitionRemoved:
            node->DeleteTransformation(activeName);
            break;
        case SelectedNodeFate::TextDeleted: {
            CWindow2D* window = TextWindowWithSelection(node);
            window->LegacyWindow().DLObject().DeleteSel(true);
            window->MarkContentChanged();
            textDeleted = true;
            break;
        }
        case SelectedNodeFate::Deleted:
            DeleteNodeWithUndo(*scene, node, sceneName);
            ++deleted;
            node = scene->GetNextTimelineNode(nullptr);
            continue;
        case SelectedNodeFate::PassedOver:
            break;
        }
        kept.insert(node);
        node = scene->GetNextTimelineNode(node);
    }
    if (!changed) {
        m_state->m_structureEdit = false;
        return 0;
    }
    scene->BuildAutoFollowList(nullptr, nullptr);
    UpdateAllViews(nullptr, orvia::hint::kSceneChanged, scene);
    m_state->m_structureEdit = false;
    CNode* last = scene->GetLastNode(false);
    while (last && last->GetParent())
        last = last->GetParent();
    UpdateAllViews(nullptr, orvia::hint::kSelectNode, last);
    if (textDeleted)
        UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
    if (deleted > 0 || textDeleted)
        SetModified(true);
    return deleted;
}

// Cut (ID_EDIT_CUT): the selected text of the current text window, else the
// selected nodes, copied and then deleted. Nothing in play-out mode or
// without a current node.
void CTimelineDoc::OnCut()
{
    CNode* node = GetSelectedNode();
    if (Frame().IsPlayoutMode() || !node)
        return;
    if (CWindow2D* window = TextWindowWithSelection(node)) {
        // The selected text goes to the clipboard and leaves the window: by
        // a Delete key when the copy took text, else the selected object.
        CPelmar2dCGWnd& engine = window->LegacyWindow();
        const int32_t copied = engine.OnEditCopy();
        if (copied == 1) {
            if (orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>())
                clipboard->SetText(engine.ClipboardText());
        }
        UpdateAllViews(nullptr, orvia::hint::kRefresh, node);
        if (copied == 1)
            engine.OnKeyDown(46, 1, 39);
        else
            engine.DLObject().DeleteObj();
        window->MarkContentChanged();
        // The engine's record of the deletion becomes a text edit event.
        RecordTextEdit(*m_state->m_undo, node, *window, CUndoEditText::kEditDeleteCharacter);
        SetModified(true);
        return;
    }
    CopyTextToClipboard();
    DeleteSelectedNodes(true);
    orvia::cmd::RecordCommand(orvia::cmd::ID_EDIT_CUT);
}

// Delete (ID_EDIT_DELETE): the canvas view's Delete key when the view has the
// keyboard focus, else DeleteSelectedNodes. Delete objects (ID_DELETE_OBJECTS): not in
// play-out mode, else DeleteSelectedNodes.
void CTimelineDoc::OnDelete()
{
    orvia::IDocumentView* view = GetMfcglView();
    if (view && view->HasKeyboardFocus() && view->OnDeleteKey())
        return;
    DeleteSelectedNodes(false);
}

void CTimelineDoc::OnDeleteObjects()
{
    if (Frame().IsPlayoutMode())
        return;
    DeleteSelectedNodes(false);
    orvia::cmd::RecordCommand(orvia::cmd::ID_DELETE_OBJECTS);
}

// Close (ID_FILE_CLOSE): the close prompt, then the document's owner closes it;
// false when the prompt was cancelled or there is no owner.
bool CTimelineDoc::OnFileClose()
{
    orvia::IDocumentOwner* owner = orvia::Service<orvia::IDocumentOwner>();
    if (!owner) {
        CLogger::Instance().Log(7, "Main", "The canvas document has no owner to close it");
        return false;
    }
    if (!SaveModified())
        return false;
    owner->CloseDocument(*this);
    return true;
}
