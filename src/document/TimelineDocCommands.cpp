// The canvas document's command tables: each command id the document
// answers with its handler, and each id whose menu item or button it gives
// a state with its update handler (enabled, pressed); the small handlers
// those tables name; and the undo history's list dialogs and clearing.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/DocumentCommands.h"
#include "document/commands/CommandMap.h"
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
        Map::Range(ID_ALTERNATE_BUFFER_FIRST, ID_ALTERNATE_BUFFER_LAST, Map::Run<&CTimelineDoc::OnAlternateBuffer>),
        Map::Row(ID_NEXT_ALTERNATE_BUFFER, Map::Run<&CTimelineDoc::OnNextAlternateBuffer>),
        Map::Row(ID_NEXT_SCENE_ENTRY, Map::Run<&CTimelineDoc::OnNextSceneEntry>),
        Map::Row(ID_PREVIOUS_SCENE_ENTRY, Map::Run<&CTimelineDoc::OnPreviousSceneEntry>),
        Map::Row(ID_TOGGLE_OVERLAY_SCENES, Map::Run<&CTimelineDoc::OnToggleOverlayScenes>),
        Map::Row(ID_CANVAS_FAST_FORWARD, Map::Run<&CTimelineDoc::OnCanvasFastForward>),
        Map::Row(ID_CANVAS_FAST_REVERSE, Map::Run<&CTimelineDoc::OnCanvasFastReverse>),
        Map::Row(ID_GO_TO_BEGINNING, Map::Run<&CTimelineDoc::OnGoToBeginning>),
        Map::Row(ID_GO_TO_END, Map::Run<&CTimelineDoc::OnGoToEnd>),
        Map::Row(ID_SELECT_NEXT_OUTPUT, Map::Run<&CTimelineDoc::OnSelectNextOutput>),
        Map::Row(ID_SWAP_OUTPUT, Map::Run<&CTimelineDoc::SwapOutput>),
        Map::Row(ID_TRANSFER_TO_NEXT_OUTPUT, Map::Run<&CTimelineDoc::OnTransferToNextOutput>),
        Map::Row(ID_ERASE_ALL_OUTPUTS, Map::Run<&CTimelineDoc::EraseAllOutputsCommand>),
        Map::Row(ID_ERASE_ACTIVE_OUTPUT, Map::Run<&CTimelineDoc::EraseActiveOutputCommand>),
        Map::Row(ID_ERASE, Map::Run<&CTimelineDoc::OnEraseSelect>),
        Map::Row(ID_DELETE_TEMPLATES_LEAVE_TEXT, Map::Run<&CTimelineDoc::DeleteTemplates>),
        Map::Row(ID_FILE_SAVE, Map::Run<&CTimelineDoc::OnFileSave>),
        Map::Row(ID_FILE_SAVE_AS, Map::Run<&CTimelineDoc::OnFileSaveAs>),
        Map::Row(ID_FILE_CLOSE, Map::Run<&CTimelineDoc::OnFileClose>),
        Map::Row(ID_RECORD_MESSAGE, Map::Run<&CTimelineDoc::OnRecordMessage>),
        Map::Row(ID_ALT_RECORD, Map::Run<&CTimelineDoc::OnAltRecord>),
        Map::Row(ID_RECORD_WITH_DIALOG, Map::Run<&CTimelineDoc::OnRecordWithDialog>),
        Map::Row(ID_RECORD_WITH_DIALOG_ALTERNATE, Map::Run<&CTimelineDoc::OnRecordWithDialogAlternate>),
        Map::Row(ID_NEXT_MESSAGE_NUMBER, Map::Run<&CTimelineDoc::NextMessageNumber>),
        Map::Row(ID_SAVE_KEYFRAME_FILE, Map::Run<&CTimelineDoc::SaveKeyframeFile>),
        Map::Row(ID_LOAD_KEYFRAME_FILE, Map::Run<&CTimelineDoc::LoadKeyframeFile>),
        Map::Row(ID_EDIT_UNDO, Map::Run<&CTimelineDoc::OnUndo>),
        Map::Row(ID_EDIT_REDO, Map::Run<&CTimelineDoc::OnRedo>),
        Map::Row(ID_UNDO_LIST, Map::Run<&CTimelineDoc::OnUndoList>),
        Map::Row(ID_REDO_LIST, Map::Run<&CTimelineDoc::OnRedoList>),
        Map::Row(ID_EDIT_COPY, Map::Run<&CTimelineDoc::OnEditCopy>),
        Map::Row(ID_EDIT_CUT, Map::Run<&CTimelineDoc::OnCut>),
        Map::Row(ID_EDIT_DELETE, Map::Run<&CTimelineDoc::OnDelete>),
        Map::Row(ID_DELETE_OBJECTS, Map::Run<&CTimelineDoc::OnDeleteObjects>),
        Map::Row(ID_GROUP, Map::Run<&CTimelineDoc::OnGroup>),
        Map::Row(ID_UNGROUP, Map::Run<&CTimelineDoc::OnUngroup>),
        Map::Row(ID_REVERSE_KEY_FRAMES, Map::Run<&CTimelineDoc::OnReverseKeyFrames>),
        Map::Row(ID_KEYFRAME_ALL, Map::Run<&CTimelineDoc::OnAddKeysAll>),
        Map::Row(ID_KEYFRAME_SELECTED, Map::Run<&CTimelineDoc::OnAddKeysSelected>),
        Map::Row(ID_EDIT_PASTE, Map::Run<&CTimelineDoc::OnEditPaste>),
        Map::Row(ID_EDIT_PASTE_IN_PLACE, Map::Run<&CTimelineDoc::OnPasteInPlace>),
        Map::Row(ID_EDIT_PASTE_SPECIAL, Map::Run<&CTimelineDoc::OnPasteSpecial>),
        Map::Row(ID_EDIT_PASTE_SPECIAL_SPARE, Map::Run<&CTimelineDoc::OnPasteSpecialSpare>),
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
        Map::Update(ID_SELECT_NEXT_OUTPUT, Map::State<&CTimelineDoc::OnUpdateSelectNextOutput>),
        Map::Update(ID_SWAP_OUTPUT, Map::State<&CTimelineDoc::UpdateSwapOutput>),
        Map::Update(ID_SWAP_OUTPUT_CHANNELS, Map::State<&CTimelineDoc::UpdateSwapOutput>),
        Map::Update(ID_TRANSFER_TO_NEXT_OUTPUT, Map::State<&CTimelineDoc::UpdateSwapOutput>),
        Map::Update(ID_DEFAULT_EFFECT_SETUP, Map::State<&CTimelineDoc::OnUpdateSeveralOutputs>),
        Map::Update(ID_ERASE_ALL_OUTPUTS, Map::State<&CTimelineDoc::OnUpdateSeveralOutputs>),
        Map::Update(ID_ERASE_ACTIVE_OUTPUT, Map::State<&CTimelineDoc::OnUpdateSeveralOutputs>),
        Map::Update(ID_EDIT_UNDO, Map::State<&CTimelineDoc::OnUpdateUndo>),
        Map::Update(ID_UNDO_LIST, Map::State<&CTimelineDoc::OnUpdateUndo>),
        Map::Update(ID_EDIT_REDO, Map::State<&CTimelineDoc::OnUpdateRedo>),
        Map::Update(ID_REDO_LIST, Map::State<&CTimelineDoc::OnUpdateRedo>),
        Map::Update(ID_EDIT_PASTE, Map::State<&CTimelineDoc::OnUpdatePaste>),
        Map::Update(ID_EDIT_PASTE_IN_PLACE, Map::State<&CTimelineDoc::OnUpdatePaste>),
        Map::Update(ID_EDIT_PASTE_SPECIAL, Map::State<&CTimelineDoc::OnUpdatePasteSpecial>),
        Map::Update(ID_EDIT_PASTE_SPECIAL_SPARE, Map::State<&CTimelineDoc::OnUpdatePasteSpecial>),
        Map::Update(ID_COPY_NODE, Map::State<&CTimelineDoc::OnUpdateCopyNode>),
        Map::Update(ID_DELETE_BACKGROUND, Map::State<&CTimelineDoc::OnUpdateDeleteBackground>),
        Map::Update(ID_DELETE_TEMPLATES_LEAVE_TEXT, Map::State<&CTimelineDoc::OnUpdateDeleteTemplates>),
        Map::Update(ID_EDIT_COPY, Map::State<&CTimelineDoc::OnUpdateCopy>),
        Map::Update(ID_EDIT_CUT, Map::State<&CTimelineDoc::OnUpdateCopy>),
        Map::Update(ID_EDIT_DELETE, Map::State<&CTimelineDoc::OnUpdateDelete>),
        Map::Update(ID_DELETE_OBJECTS, Map::State<&CTimelineDoc::OnUpdateDelete>),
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

void CTimelineDoc::OnAlternateBuffer(uint32_t id)
{
    SwitchAlternateBuffer(static_cast<int32_t>(id - orvia::cmd::ID_ALTERNATE_BUFFER_FIRST));
}

void CTimelineDoc::OnNextAlternateBuffer()
{
    // The canvas view follows a switch that happened.
    if (SwitchAlternateBuffer(-1))
        PassToCanvasView(orvia::cmd::ID_NEXT_ALTERNATE_BUFFER);
}

void CTimelineDoc::OnCanvasFastForward()
{
    StepCanvasSecond(true);
}

void CTimelineDoc::OnCanvasFastReverse()
{
    StepCanvasSecond(false);
}

void CTimelineDoc::OnGoToBeginning()
{
    GoToCanvasFrame(0);
    PassToCanvasView(orvia::cmd::ID_GO_TO_BEGINNING);
}

void CTimelineDoc::OnGoToEnd()
{
    // The canvas view owns the move: it goes to its output's end, hands the
    // command to its frame's transport bar and records it. The document only
    // routes the command there when it comes by a way that skips the view.
    PassToCanvasView(orvia::cmd::ID_GO_TO_END);
}

void CTimelineDoc::OnSelectNextOutput()
{
    SelectNextFrameBuffer(-1);
}

void CTimelineDoc::OnTransferToNextOutput()
{
    TransferToNextOutput(false, -1);
}

// Record message: the typed number and "Orvia.Record" go to the macro
// being recorded, then the message is recorded under its number.
void CTimelineDoc::OnRecordMessage()
{
    if (m_state->m_numberTyped)
        orvia::RecordMacroLine(QStringLiteral("Orvia.Message %1\r\n").arg(m_state->m_messageNumber));
    orvia::RecordMacroLine(QStringLiteral("Orvia.Record"));
    Record(0);
    m_state->m_numberTyped = false;
}

void CTimelineDoc::OnAltRecord()
{
    orvia::RecordMacroLine(QStringLiteral("Orvia.AltRecord"));
    Record(CTimelineDoc::kRecordAlternate);
}

void CTimelineDoc::OnRecordWithDialog()
{
    Record(CTimelineDoc::kRecordDialog);
}

void CTimelineDoc::OnRecordWithDialogAlternate()
{
    Record(CTimelineDoc::kRecordDialog | CTimelineDoc::kRecordAlternate);
}

void CTimelineDoc::OnUndoList()
{
    ShowUndoList(false);
}

void CTimelineDoc::OnRedoList()
{
    ShowUndoList(true);
}

void CTimelineDoc::OnEditCopy()
{
    // The canvas view adds its own part after the document's copy.
    CopyTextToClipboard();
    PassToCanvasView(orvia::cmd::ID_EDIT_COPY);
}

void CTimelineDoc::OnEditPaste()
{
    Paste(false, true);
    PassToCanvasView(orvia::cmd::ID_EDIT_PASTE);
}

void CTimelineDoc::OnPasteInPlace()
{
    Paste(true, false);
}

void CTimelineDoc::OnPasteSpecial()
{
    Paste(false, true);
}

void CTimelineDoc::OnPasteSpecialSpare()
{
    // Kept in the table for the menus that still carry it; it does nothing.
}

// ---- update handlers ----

void CTimelineDoc::OnUpdateSelectNextOutput(orvia::cmd::CommandState& state)
{
    state.enabled = m_state->m_frameBuffers->GetCount() >= 2;
}

// Enabled with more than one output.
void CTimelineDoc::OnUpdateSeveralOutputs(orvia::cmd::CommandState& state)
{
    state.enabled = m_state->m_frameBuffers->GetCount() > 1;
}

void CTimelineDoc::OnUpdateUndo(orvia::cmd::CommandState& state)
{
    state.enabled = m_state->m_undo->CanUndo();
}

void CTimelineDoc::OnUpdateRedo(orvia::cmd::CommandState& state)
{
    state.enabled = m_state->m_undo->CanRedo();
}

void CTimelineDoc::OnUpdatePaste(orvia::cmd::CommandState& state)
{
    state.enabled = CanPaste(false);
}

void CTimelineDoc::OnUpdatePasteSpecial(orvia::cmd::CommandState& state)
{
    state.enabled = CanPaste(true);
}

void CTimelineDoc::OnUpdateCopyNode(orvia::cmd::CommandState& state)
{
    state.enabled = false;
}

void CTimelineDoc::OnUpdateDeleteBackground(orvia::cmd::CommandState& state)
{
    state.enabled = CanDeleteBackground();
}

void CTimelineDoc::OnUpdateCopy(orvia::cmd::CommandState& state)
{
    state.enabled = CanCopySelection();
}

void CTimelineDoc::OnUpdateDelete(orvia::cmd::CommandState& state)
{
    state.enabled = CanDeleteSelection();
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
