// The canvas document's Erase command: the erase dialog, opened with the
// choice of the last Erase, and what it chose carried out.

#include "document/TimelineDoc.h"
#include "document/TimelineDocCommands.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/DocumentView.h"
#include "document/ports/OutputChannelControl.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoEraseAllText.h"
#include "document/undo/UndoEraseTextInWindow.h"
#include "document/undo/UndoList.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

namespace {

// The dialog's default answer: OK on the selection as the dialog opens.
orvia::EraseChoice DefaultEraseAnswer(const orvia::EraseDialogSetup& setup)
{
    orvia::EraseChoice choice{true, setup.selection};
    choice.selection.Open(setup.textWindowSelected);
    CLogger::Instance().Log(3, "Main", "Erase: no dialog to show; mode %d with parts 0x%x taken as the dialog opens",
                            choice.selection.GetMode(), choice.selection.GetParts());
    return choice;
}

} // namespace

// The erase dialog as the document opens it.
orvia::EraseDialogSetup CTimelineDocCommands::EraseSetup(CTimelineDoc& doc)
{
    orvia::EraseDialogSetup setup;
    setup.selection = doc.m_state->m_eraseSelection;
    const orvia::IDocumentView* view = doc.GetMfcglView();
    setup.textWindowSelected = view && view->HasActiveTextWindow();
    const orvia::IOutputChannelControl* control = doc.GetOutputControl();
    setup.frameBuffersEnabled = control && control->IsDeviceOutput(doc.m_state->m_frameBuffers->GetCurrentNumber());
    return setup;
}

// Erase: the erase dialog, opened with the
// last choice, and its choice carried out and kept for the next time:
// the scene (the current output's messages taken off, the canvas
// emptied as the part flags say, persistent timers always), or every
// output. A program without windows answers the dialog with its
// default. "This Window" and "All Windows" erase the text of one or
// every text window (an undoable erase), or turn their templates into
// free text, and clear their backgrounds as chosen.
void CTimelineDocCommands::OnEraseSelect(CTimelineDoc& doc)
{
    // The current output's canvas scene manager is the active one again,
    // whatever the dialog then does.
    if (orvia::IOutputChannelControl* control = doc.GetOutputControl())
        control->SetOverlayActive(doc.m_state->m_frameBuffers->GetCurrentNumber(), false);
    // Without the canvas view nothing is erased, unless the program runs
    // without windows: there the hidden canvas view has no text window.
    if (!doc.GetMfcglView() && !orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless())
        return;
    const orvia::EraseDialogSetup setup = EraseSetup(doc);
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    const orvia::EraseChoice choice = dialogs ? dialogs->ChooseErase(setup) : DefaultEraseAnswer(setup);
    if (!choice.accepted)
        return;
    doc.m_state->m_eraseSelection = choice.selection;
    switch (doc.m_state->m_eraseSelection.GetMode()) {
    case orvia::CEraseSelection::kThisWindow:
    case orvia::CEraseSelection::kAllWindows:
        EraseTextWindows(doc, doc.m_state->m_eraseSelection);
        return;
    case orvia::CEraseSelection::kScene: {
        // Persistent timers always go with the scene.
        const uint32_t parts = doc.m_state->m_eraseSelection.GetParts() | orvia::CEraseSelection::kPartTimers;
        doc.m_state->m_eraseSelection = orvia::CEraseSelection(orvia::CEraseSelection::kScene, parts);
        EraseSceneAsSelected(doc, parts);
        return;
    }
    case orvia::CEraseSelection::kFrameBuffers:
        doc.EraseAllOutputsCommand();
        return;
    default:
        // "Scene + Background" erases nothing.
        return;
    }
}

void CTimelineDocCommands::EraseSceneAsSelected(CTimelineDoc& doc, uint32_t parts)
{
    doc.EraseCanvas(static_cast<int32_t>(parts));
    CSceneGraph* scene = doc.GetCurrentScene();
    if (scene && !doc.GetSelectedNode(scene))
        doc.UpdateAllViews(nullptr, orvia::hint::kSelectNode, scene->GetLastNode(false));
}

void CTimelineDocCommands::EraseTextWindows(CTimelineDoc& doc, const orvia::CEraseSelection& selection)
{
    const bool allWindows = selection.GetMode() == orvia::CEraseSelection::kAllWindows;
    const uint32_t parts = selection.GetParts();
    // "Text" and "Templates" exclude each other: the text goes, or the
    // templates turn into free text.
    if ((parts & orvia::CEraseSelection::kPartText) != 0) {
        if (allWindows) {
            auto event = std::make_unique<CUndoEraseAllText>();
            if (event->GetWindowCount() > 0)
                doc.m_state->m_undo->Add(event.release());
        } else {
            auto event = std::make_unique<CUndoEraseTextInWindow>(nullptr);
            if (event->Finish())
                doc.m_state->m_undo->Add(event.release());
        }
    } else if ((parts & orvia::CEraseSelection::kPartTemplates) != 0) {
        if (allWindows)
            doc.DeleteAllTemplates();
        else
            doc.DeleteTemplates();
    }
    if ((parts & orvia::CEraseSelection::kPartBackground) == 0)
        return;
    if (allWindows)
        doc.EraseAllWindowBackgrounds();
    else if (orvia::IDocumentView* view = doc.GetMfcglView())
        view->EraseWindowBackground(nullptr);
}

// Erases the text of the window of `node` (its advanced-effect nodes
// leave the current scene first); false when it is no text window.
bool CTimelineDocCommands::EraseWindowText(CTimelineDoc& doc, CNode* node)
{
    auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    if (!window)
        return false;
    // The nodes of its characters under advanced text effects would go on
    // drawing the erased characters.
    CSceneGraph* scene = doc.GetCurrentScene();
    if (scene && window->HasEmbeddedNodes()) {
        CNodeList embedded;
        window->CollectEmbeddedNodes(0, embedded);
        if (!embedded.Nodes().empty())
            scene->ApplyNodeList(embedded, true, true);
    }
    window->EraseText();
    doc.SetModified(true);
    return true;
}

// The selected text window erases its templates' text under a new erase
// generation (the erase's undo event keeps what went), then the views
// refresh; false when the selection is no text window.
bool CTimelineDoc::EraseCurrentWindowText()
{
    CNode* node = GetSelectedNode();
    if (!CTimelineDocCommands::EraseWindowText(*this, node))
        return false;
    UpdateAllViews(nullptr, orvia::hint::kRefresh, node);
    return true;
}

// The same for every text window of the current scene's active
// transform, one refresh at the end; how many windows erased.
int32_t CTimelineDoc::EraseAllWindowText()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return 0;
    int32_t erased = 0;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (CTimelineDocCommands::EraseWindowText(*this, node))
            ++erased;
    }
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
    return erased;
}

// The canvas view clears the background of every text window of the
// current scene's active transform, with undo events; how many events.
int32_t CTimelineDoc::EraseAllWindowBackgrounds()
{
    orvia::IDocumentView* view = GetMfcglView();
    CSceneGraph* scene = GetCurrentScene();
    if (!view || !scene)
        return 0;
    int32_t events = 0;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive()))
            events += view->EraseWindowBackground(window);
    }
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
    return events;
}

// The templates of the text window of `node` turned into free text, the
// engine's record of it put in the history; false when it is no text
// window or holds no template.
bool CTimelineDocCommands::ConvertWindowTemplates(CTimelineDoc& doc, CNode* node)
{
    CWindow2D* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    constexpr auto kConvertUndoCode = static_cast<int32_t>(orvia::cmd::ID_DELETE_TEMPLATES_LEAVE_TEXT);
    if (!window || !window->LegacyWindow().ConvertTemplatesToFreeForm(kConvertUndoCode))
        return false;
    window->MarkContentChanged();
    // The engine's record of the conversion becomes a text edit event.
    RecordTextEdit(*doc.m_state->m_undo, node, *window, CUndoEditText::kEditModifyText);
    doc.SetModified(true);
    return true;
}

// The templates of the selected text window turned into free text, with
// a text edit event for it and ID_DELETE_TEMPLATES_LEAVE_TEXT recorded; needs the
// canvas view. False when nothing was converted.
bool CTimelineDoc::DeleteTemplates()
{
    CNode* node = GetSelectedNode();
    if (!GetMfcglView() || !CTimelineDocCommands::ConvertWindowTemplates(*this, node))
        return false;
    UpdateAllViews(nullptr, orvia::hint::kRefresh, node);
    orvia::cmd::RecordCommand(orvia::cmd::ID_DELETE_TEMPLATES_LEAVE_TEXT);
    return true;
}

// "Delete Templates/Leave Text": enabled while the canvas view has an
// active text window.
void CTimelineDocCommands::OnUpdateDeleteTemplates(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    const orvia::IDocumentView* view = doc.GetMfcglView();
    state.enabled = view && view->HasActiveTextWindow();
}

// DeleteTemplates for every text window of the current scene's active
// transform, without recording the command; how many windows were
// converted.
int32_t CTimelineDoc::DeleteAllTemplates()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!GetMfcglView() || !scene)
        return 0;
    // Every text window of the active transform (a text window's primitive
    // always has the timeline flag: only cameras and the global light lack it).
    int32_t converted = 0;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (CTimelineDocCommands::ConvertWindowTemplates(*this, node))
            ++converted;
    }
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
    return converted;
}
