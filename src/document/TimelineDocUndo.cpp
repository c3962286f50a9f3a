// The canvas document's Undo and Redo commands: one step of the history
// with the canvas view's render context current, or, when Ctrl came with
// another accelerator than the command's own keys, the undo or redo list.
// Afterwards the selection is checked against the scene: a current node that
// left it gives way to the scene's last node.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentView.h"
#include "document/ports/InputState.h"
#include "document/ports/UndoCommandInput.h"
#include "document/undo/UndoList.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace {

// Ctrl with neither of the command's keys: the command came from another
// accelerator (the list's), while the user interface shows.
bool AsksForTheList(bool redo)
{
    const orvia::IInputState* input = orvia::Service<orvia::IInputState>();
    const orvia::IUndoCommandInput* keys = orvia::Service<orvia::IUndoCommandInput>();
    if (!input || !keys || !input->ControlDown() || keys->IsUserInterfaceHidden())
        return false;
    using K = orvia::IUndoCommandInput;
    const bool ownKey = redo ? keys->IsKeyDown(K::kKeyF10) || keys->IsKeyDown(K::kKeyY)
                             : keys->IsKeyDown(K::kKeyF11) || keys->IsKeyDown(K::kKeyZ);
    return !ownKey;
}

} // namespace

// Undo (ID_EDIT_UNDO) and Redo (ID_EDIT_REDO): one step of the history, or the list
// when Ctrl came with another accelerator.
void CTimelineDoc::OnUndo()
{
    StepUndoHistory(false);
}

void CTimelineDoc::OnRedo()
{
    StepUndoHistory(true);
}

void CTimelineDoc::StepUndoHistory(bool redo)
{
    if (AsksForTheList(redo)) {
        ShowUndoList(redo);
    } else {
        MakeCanvasContextCurrent();
        if (redo)
            m_state->m_undo->RedoStep();
        else
            m_state->m_undo->UndoStep();
        orvia::IDocumentView* view = GetMfcglView();
        if (view && view->IsContextCurrent())
            view->ReleaseContext();
    }
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    CNode* current = GetSelectedNode(scene);
    if (current && scene->ContainsNode(current)) {
        if (auto* canvas = dynamic_cast<orvia::ICanvasUndoView*>(GetMfcglView()))
            canvas->RepaintCanvas();
        return;
    }
    CNode* last = scene->GetLastNode(false);
    if (redo) {
        while (last && last->GetParent())
            last = last->GetParent();
    }
    UpdateAllViews(nullptr, orvia::hint::kSelectNode, last);
}
