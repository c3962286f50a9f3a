// The canvas document's command tables: each command id the document
// answers with its handler, and each id whose menu item or button it gives
// a state with its update handler (enabled, pressed); the small handlers
// those tables name; and the undo history's list dialogs and clearing.

#include "document/TimelineDoc.h"
#include "document/TimelineDocCommands.h"
#include "document/TimelineDocPrivate.h"

#include "document/DocumentCommands.h"
#include "document/commands/CommandMap.h"
#include "document/commands/StaticCommandRows.h"
#include "document/commands/PluginCommandOffer.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/DocumentView.h"
#include "document/ports/SceneClipboard.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"


// The canvas view's part of a command, after the document's.
void CTimelineDoc::PassToCanvasView(uint32_t id)
{
    orvia::IDocumentView* canvas = GetMfcglView();
    if (orvia::ICanvasCommandTarget* target = canvas ? canvas->CanvasCommands() : nullptr)
        target->HandleCommand(id);
}

// The document's command table and its table of update handlers.
std::span<const CTimelineDoc::CommandMap::CommandRow> CTimelineDoc::CommandRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Range(ID_PREVIEW_CHANNEL_1, ID_PREVIEW_CHANNEL_4, Map::Run<&CTimelineDoc::PreviewChannel>),
        Map::Range(ID_EDIT_FB1, ID_EDIT_FB4, Map::Run<&CTimelineDoc::PreviewChannel>),
        Map::Range(ID_ALTERNATE_BUFFER_FIRST, ID_ALTERNATE_BUFFER_LAST,
                   &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnAlternateBuffer>),
        Map::Row(ID_NEXT_ALTERNATE_BUFFER, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnNextAlternateBuffer>),
        Map::Row(ID_NEXT_SCENE_ENTRY, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnNextSceneEntry>),
        Map::Row(ID_PREVIOUS_SCENE_ENTRY, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnPreviousSceneEntry>),
        Map::Row(ID_TOGGLE_OVERLAY_SCENES, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnToggleOverlayScenes>),
        Map::Row(ID_CANVAS_FAST_FORWARD, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnCanvasFastForward>),
        Map::Row(ID_CANVAS_FAST_REVERSE, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnCanvasFastReverse>),
        Map::Row(ID_GO_TO_BEGINNING, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnGoToBeginning>),
        Map::Row(ID_GO_TO_END, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnGoToEnd>),
        Map::Row(ID_SELECT_NEXT_OUTPUT, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnSelectNextOutput>),
        Map::Row(ID_SWAP_OUTPUT, Map::Run<&CTimelineDoc::SwapOutput>),
        Map::Row(ID_TRANSFER_TO_NEXT_OUTPUT, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnTransferToNextOutput>),
        Map::Row(ID_ERASE_ALL_OUTPUTS, Map::Run<&CTimelineDoc::EraseAllOutputsCommand>),
        Map::Row(ID_ERASE_ACTIVE_OUTPUT, Map::Run<&CTimelineDoc::EraseActiveOutputCommand>),
        Map::Row(ID_ERASE, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnEraseSelect>),
        Map::Row(ID_DELETE_TEMPLATES_LEAVE_TEXT, Map::Run<&CTimelineDoc::DeleteTemplates>),
        Map::Row(ID_FILE_SAVE, Map::Run<&CTimelineDoc::OnFileSave>),
        Map::Row(ID_FILE_SAVE_AS, Map::Run<&CTimelineDoc::OnFileSaveAs>),
        Map::Row(ID_FILE_CLOSE, Map::Run<&CTimelineDoc::OnFileClose>),
        Map::Row(ID_RECORD_MESSAGE, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnRecordMessage>),
        Map::Row(ID_ALT_RECORD, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnAltRecord>),
        Map::Row(ID_RECORD_WITH_DIALOG, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnRecordWithDialog>),
        Map::Row(ID_RECORD_WITH_DIALOG_ALTERNATE,
                 &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnRecordWithDialogAlternate>),
        Map::Row(ID_NEXT_MESSAGE_NUMBER, Map::Run<&CTimelineDoc::NextMessageNumber>),
        Map::Row(ID_SAVE_KEYFRAME_FILE, Map::Run<&CTimelineDoc::SaveKeyframeFile>),
        Map::Row(ID_LOAD_KEYFRAME_FILE, Map::Run<&CTimelineDoc::LoadKeyframeFile>),
        Map::Row(ID_EDIT_UNDO, Map::Run<&CTimelineDoc::OnUndo>),
        Map::Row(ID_EDIT_REDO, Map::Run<&CTimelineDoc::OnRedo>),
        Map::Row(ID_UNDO_LIST, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnUndoList>),
        Map::Row(ID_REDO_LIST, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnRedoList>),
        Map::Row(ID_EDIT_COPY, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnEditCopy>),
        Map::Row(ID_EDIT_CUT, Map::Run<&CTimelineDoc::OnCut>),
        Map::Row(ID_EDIT_DELETE, Map::Run<&CTimelineDoc::OnDelete>),
        Map::Row(ID_DELETE_OBJECTS, Map::Run<&CTimelineDoc::OnDeleteObjects>),
        Map::Row(ID_GROUP, Map::Run<&CTimelineDoc::OnGroup>),
        Map::Row(ID_UNGROUP, Map::Run<&CTimelineDoc::OnUngroup>),
        Map::Row(ID_REVERSE_KEY_FRAMES, Map::Run<&CTimelineDoc::OnReverseKeyFrames>),
        Map::Row(ID_KEYFRAME_ALL, Map::Run<&CTimelineDoc::OnAddKeysAll>),
        Map::Row(ID_KEYFRAME_SELECTED, Map::Run<&CTimelineDoc::OnAddKeysSelected>),
        Map::Row(ID_EDIT_PASTE, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnEditPaste>),
        Map::Row(ID_EDIT_PASTE_IN_PLACE, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnPasteInPlace>),
        Map::Row(ID_EDIT_PASTE_SPECIAL, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnPasteSpecial>),
        Map::Row(ID_EDIT_PASTE_SPECIAL_SPARE, &RunStatic<CTimelineDoc, &CTimelineDocCommands::OnPasteSpecialSpare>),
    };
    return kRows;
}

std::span<const CTimelineDoc::CommandMap::UpdateRow> CTimelineDoc::UpdateRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::UpdateRow kRows[] = {
        Map::UpdateRange(ID_PREVIEW_CHANNEL_1, ID_PREVIEW_CHANNEL_4, Map::State<&CTimelineDoc::UpdatePreviewChannel>),
        Map::UpdateRange(ID_EDIT_FB1, ID_EDIT_FB4, Map::State<&CTimelineDoc::UpdatePreviewChannel>),
        Map::Update(ID_SELECT_NEXT_OUTPUT, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateSelectNextOutput>),
        Map::Update(ID_SWAP_OUTPUT, Map::State<&CTimelineDoc::UpdateSwapOutput>),
        Map::Update(ID_SWAP_OUTPUT_CHANNELS, Map::State<&CTimelineDoc::UpdateSwapOutput>),
        Map::Update(ID_TRANSFER_TO_NEXT_OUTPUT, Map::State<&CTimelineDoc::UpdateSwapOutput>),
        Map::Update(ID_DEFAULT_EFFECT_SETUP, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateSeveralOutputs>),
        Map::Update(ID_ERASE_ALL_OUTPUTS, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateSeveralOutputs>),
        Map::Update(ID_ERASE_ACTIVE_OUTPUT, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateSeveralOutputs>),
        Map::Update(ID_EDIT_UNDO, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateUndo>),
        Map::Update(ID_UNDO_LIST, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateUndo>),
        Map::Update(ID_EDIT_REDO, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateRedo>),
        Map::Update(ID_REDO_LIST, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateRedo>),
        Map::Update(ID_EDIT_PASTE, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdatePaste>),
        Map::Update(ID_EDIT_PASTE_IN_PLACE, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdatePaste>),
        Map::Update(ID_EDIT_PASTE_SPECIAL, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdatePasteSpecial>),
        Map::Update(ID_EDIT_PASTE_SPECIAL_SPARE,
                    &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdatePasteSpecial>),
        Map::Update(ID_COPY_NODE, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateCopyNode>),
        Map::Update(ID_DELETE_BACKGROUND, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateDeleteBackground>),
        Map::Update(ID_DELETE_TEMPLATES_LEAVE_TEXT,
                    &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateDeleteTemplates>),
        Map::Update(ID_EDIT_COPY, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateCopy>),
        Map::Update(ID_EDIT_CUT, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateCopy>),
        Map::Update(ID_EDIT_DELETE, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateDelete>),
        Map::Update(ID_DELETE_OBJECTS, &StaticState<CTimelineDoc, &CTimelineDocCommands::OnUpdateDelete>),
        Map::Update(ID_GROUP, Map::State<&CTimelineDoc::OnUpdateGroup>),
    };
    return kRows;
}

// Whether the command table has a handler for `id`.
bool CTimelineDoc::HandlesCommand(uint32_t id)
{
    return CommandMap::Find(CommandRows(), id) != nullptr;
}

// Runs the command (the plug-ins are offered it first); false when
// neither they nor the document handle it.
bool CTimelineDoc::OnCommand(uint32_t id)
{
    // The plug-ins see every command first.
    if (orvia::cmd::OfferCommandToPlugins(id))
        return true;
    const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), id);
    if (!row)
        return false;
    row->run(*this, id);
    return true;
}

// The command's enabled and pressed state; false when the document has
// no update handler for it (the state is then left as it was).
bool CTimelineDoc::OnUpdateCommand(uint32_t id, orvia::cmd::CommandState& state)
{
    const CommandMap::UpdateRow* row = CommandMap::Find(UpdateRows(), id);
    if (!row)
        return false;
    row->update(*this, id, state);
    return true;
}

// ---- the handlers of commands that take no arguments ----

void CTimelineDocCommands::OnAlternateBuffer(CTimelineDoc& doc, uint32_t id)
{
    doc.SwitchAlternateBuffer(static_cast<int32_t>(id - orvia::cmd::ID_ALTERNATE_BUFFER_FIRST));
}

void CTimelineDocCommands::OnNextAlternateBuffer(CTimelineDoc& doc)
{
    // The canvas view follows a switch that happened.
    if (doc.SwitchAlternateBuffer(-1))
        doc.PassToCanvasView(orvia::cmd::ID_NEXT_ALTERNATE_BUFFER);
}

void CTimelineDocCommands::OnCanvasFastForward(CTimelineDoc& doc)
{
    doc.StepCanvasSecond(true);
}

void CTimelineDocCommands::OnCanvasFastReverse(CTimelineDoc& doc)
{
    doc.StepCanvasSecond(false);
}

void CTimelineDocCommands::OnGoToBeginning(CTimelineDoc& doc)
{
    doc.GoToCanvasFrame(0);
    doc.PassToCanvasView(orvia::cmd::ID_GO_TO_BEGINNING);
}

void CTimelineDocCommands::OnGoToEnd(CTimelineDoc& doc)
{
    // The canvas view owns the move: it goes to its output's end, hands the
    // command to its frame's transport bar and records it. The document only
    // routes the command there when it comes by a way that skips the view.
    doc.PassToCanvasView(orvia::cmd::ID_GO_TO_END);
}

void CTimelineDocCommands::OnSelectNextOutput(CTimelineDoc& doc)
{
    doc.SelectNextFrameBuffer(-1);
}

void CTimelineDocCommands::OnTransferToNextOutput(CTimelineDoc& doc)
{
    doc.TransferToNextOutput(false, -1);
}

// Record message: the typed number and "Orvia.Record" go to the macro
// being recorded, then the message is recorded under its number.
void CTimelineDocCommands::OnRecordMessage(CTimelineDoc& doc)
{
    if (doc.m_state->m_numberTyped)
        orvia::RecordMacroLine(QStringLiteral("Orvia.Message %1\r\n").arg(doc.m_state->m_messageNumber));
    orvia::RecordMacroLine(QStringLiteral("Orvia.Record"));
    doc.Record(0);
    doc.m_state->m_numberTyped = false;
}

void CTimelineDocCommands::OnAltRecord(CTimelineDoc& doc)
{
    orvia::RecordMacroLine(QStringLiteral("Orvia.AltRecord"));
    doc.Record(CTimelineDoc::kRecordAlternate);
}

void CTimelineDocCommands::OnRecordWithDialog(CTimelineDoc& doc)
{
    doc.Record(CTimelineDoc::kRecordDialog);
}

void CTimelineDocCommands::OnRecordWithDialogAlternate(CTimelineDoc& doc)
{
    doc.Record(CTimelineDoc::kRecordDialog | CTimelineDoc::kRecordAlternate);
}

void CTimelineDocCommands::OnUndoList(CTimelineDoc& doc)
{
    doc.ShowUndoList(false);
}

void CTimelineDocCommands::OnRedoList(CTimelineDoc& doc)
{
    doc.ShowUndoList(true);
}

void CTimelineDocCommands::OnEditCopy(CTimelineDoc& doc)
{
    // The canvas view adds its own part after the document's copy.
    doc.CopyTextToClipboard();
    doc.PassToCanvasView(orvia::cmd::ID_EDIT_COPY);
}

void CTimelineDocCommands::OnEditPaste(CTimelineDoc& doc)
{
    doc.Paste(false, true);
    doc.PassToCanvasView(orvia::cmd::ID_EDIT_PASTE);
}

void CTimelineDocCommands::OnPasteInPlace(CTimelineDoc& doc)
{
    doc.Paste(true, false);
}

void CTimelineDocCommands::OnPasteSpecial(CTimelineDoc& doc)
{
    doc.Paste(false, true);
}

void CTimelineDocCommands::OnPasteSpecialSpare(CTimelineDoc& doc)
{
    // Kept in the table for the menus that still carry it; it does nothing.
}

// ---- update handlers ----

void CTimelineDocCommands::OnUpdateSelectNextOutput(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.m_state->m_frameBuffers->GetCount() >= 2;
}

// Enabled with more than one output.
void CTimelineDocCommands::OnUpdateSeveralOutputs(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.m_state->m_frameBuffers->GetCount() > 1;
}

void CTimelineDocCommands::OnUpdateUndo(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.m_state->m_undo->CanUndo();
}

void CTimelineDocCommands::OnUpdateRedo(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.m_state->m_undo->CanRedo();
}

void CTimelineDocCommands::OnUpdatePaste(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.CanPaste(false);
}

void CTimelineDocCommands::OnUpdatePasteSpecial(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.CanPaste(true);
}

void CTimelineDocCommands::OnUpdateCopyNode(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = false;
}

void CTimelineDocCommands::OnUpdateDeleteBackground(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.CanDeleteBackground();
}

void CTimelineDocCommands::OnUpdateCopy(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.CanCopySelection();
}

void CTimelineDocCommands::OnUpdateDelete(CTimelineDoc& doc, orvia::cmd::CommandState& state)
{
    state.enabled = doc.CanDeleteSelection();
}

// The undo (redo) list dialog; the chosen number of steps is undone (redone).
int32_t CTimelineDoc::ShowUndoList(bool redo)
{
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    if (!dialogs)
        return 0;
    // The events nearest the position first.
    QStringList names;
    const int32_t position = m_state->m_undo->UndoableCount();
    if (redo) {
        for (int32_t index = position; index < m_state->m_undo->Count(); ++index)
            names.append(m_state->m_undo->EventAt(index)->GetName());
    } else {
        for (int32_t index = position - 1; index >= 0; --index)
            names.append(m_state->m_undo->EventAt(index)->GetName());
    }
    const int32_t count = std::min<int32_t>(dialogs->ChooseUndoSteps(names, redo), names.size());
    int32_t done = 0;
    for (; done < count; ++done) {
        MakeCanvasContextCurrent();
        if (!(redo ? m_state->m_undo->RedoStep() : m_state->m_undo->UndoStep()))
            break;
    }
    // The context lent for the steps is let go, and the canvas drawn again.
    if (orvia::IDocumentView* view = GetMfcglView()) {
        if (view->IsContextCurrent())
            view->ReleaseContext();
        if (auto* canvas = dynamic_cast<orvia::ICanvasUndoView*>(view))
            canvas->RepaintCanvas();
    }
    if (done > 0)
        UpdateAllViews(nullptr, 0, nullptr);
    return done;
}

// Clears the history; an exception is logged and swallowed.
void CTimelineDoc::ClearUndoList(bool withContext)
{
    if (m_state->m_undo->Count() == 0)
        return;
    if (withContext)
        MakeCanvasContextCurrent();
    try {
        m_state->m_undo->Clear(true);
    } catch (...) {
        CLogger::Instance().Log(7, "Main", "Exception occurred when clearing undo list");
    }
}

void CTimelineDoc::ResetUndoList(int32_t clearMask)
{
    m_state->m_undo->SetClearMask(clearMask);
    ClearUndoList(false);
}
