// The canvas document's command table: each command id the document
// answers, its handler and its update handler (enabled, pressed); and the
// undo history's list dialogs and clearing.

#include "document/TimelineDoc.h"

#include "document/DocumentCommands.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentDialogs.h"
#include "document/ports/DocumentView.h"
#include "document/ports/PluginCommands.h"
#include "document/ports/SceneClipboard.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"

namespace {

using namespace orvia::cmd;

bool IsPreviewChannelId(uint32_t id)
{
    return CTimelineDoc::PreviewChannelOf(id) > 0;
}

} // namespace

// The canvas view's part of a command, after the document's.
void CTimelineDoc::PassToCanvasView(uint32_t id)
{
    if (auto* target = dynamic_cast<orvia::ICanvasCommandTarget*>(GetMfcglView()))
        target->HandleCommand(id);
}

namespace {


} // namespace

bool CTimelineDoc::OnCommand(uint32_t id)
{
    // The plug-ins see every command first.
    if (orvia::IPluginCommands* plugins = orvia::Service<orvia::IPluginCommands>()) {
        QString name;
        if (plugins->OfferCommand(id, &name)) {
            CLogger::Instance().Log(1, "Main", "Command \"%s\" handled by plugin", name.toUtf8().constData());
            return true;
        }
    }
    if (IsPreviewChannelId(id)) {
        PreviewChannel(id);
        return true;
    }
    if (id >= kAlternateBuffer0 && id <= kAlternateBuffer0 + 9) {
        SwitchAlternateBuffer(static_cast<int32_t>(id - kAlternateBuffer0));
        return true;
    }
    switch (id) {
    case kNextAlternateBuffer:
        // The canvas view follows a switch that happened.
        if (SwitchAlternateBuffer(-1))
            PassToCanvasView(id);
        return true;
    case kCanvasFastForward:
    case kCanvasFastReverse:
        StepCanvasSecond(id == kCanvasFastForward);
        return true;
    case kGoToBeginning:
        GoToCanvasFrame(0);
        PassToCanvasView(id);
        return true;
    case kGoToEnd: {
        const CSceneGraph* scene = GetCurrentScene();
        GoToCanvasFrame(scene ? scene->GetMaxEndFrame() : 0);
        PassToCanvasView(id);
        return true;
    }
    case kSelectNextOutput:
        SelectNextFrameBuffer(-1);
        return true;
    case kSwapOutput:
        SwapOutput();
        return true;
    case kTransferToNextOutput:
        TransferToNextOutput(false, -1);
        return true;
    case kEraseAllOutputs:
        EraseAllOutputsCommand();
        return true;
    case kEraseActiveOutput:
        EraseActiveOutputCommand();
        return true;
    case kFileSave:
        OnFileSave();
        return true;
    case kFileSaveAs:
        OnFileSaveAs();
        return true;
    case kRecordMessage:
        if (m_numberTyped)
            orvia::RecordMacroLine(QStringLiteral("Orvia.Message %1\r\n").arg(m_messageNumber));
        orvia::RecordMacroLine(QStringLiteral("Orvia.Record"));
        Record(0);
        m_numberTyped = false;
        return true;
    case kAltRecord:
        orvia::RecordMacroLine(QStringLiteral("Orvia.AltRecord"));
        Record(CTimelineDoc::kRecordAlternate);
        return true;
    case kRecordWithDialog:
        Record(CTimelineDoc::kRecordDialog);
        return true;
    case kRecordWithDialogAlternate:
        Record(CTimelineDoc::kRecordDialog | CTimelineDoc::kRecordAlternate);
        return true;
    case kNextMessageNumber:
        NextMessageNumber();
        return true;
    case kSaveKeyframeFile:
        SaveKeyframeFile();
        return true;
    case kLoadKeyframeFile:
        LoadKeyframeFile();
        return true;
    case kUndo:
        OnUndo();
        return true;
    case kRedo:
        OnRedo();
        return true;
    case kUndoList:
        ShowUndoList(false);
        return true;
    case kRedoList:
        ShowUndoList(true);
        return true;
    case kCopy:
        // The canvas view adds its own part after the document's copy.
        CopyTextToClipboard();
        PassToCanvasView(id);
        return true;
    case kCut:
        OnCut();
        return true;
    case kDelete:
        OnDelete();
        return true;
    case kDeleteObject:
        OnDeleteObjects();
        return true;
    case kGroup:
        OnGroup();
        return true;
    case kUngroup:
        OnUngroup();
        return true;
    case kFileClose:
        OnFileClose();
        return true;
    case kPaste:
        Paste(false, true);
        PassToCanvasView(id);
        return true;
    case kPasteInPlace:
        Paste(true, false);
        return true;
    case kPasteSpecial:
        Paste(false, true);
        return true;
    case kPasteSpecialSpare:
        // Kept in the table for the menus that still carry it; it does nothing.
        return true;
    default:
        return false;
    }
}

bool CTimelineDoc::OnUpdateCommand(uint32_t id, orvia::cmd::CommandState& state)
{
    if (IsPreviewChannelId(id)) {
        UpdatePreviewChannel(id, state);
        return true;
    }
    const bool severalOutputs = m_frameBuffers->GetCount() > 1;
    switch (id) {
    case kSelectNextOutput:
        state.enabled = m_frameBuffers->GetCount() >= 2;
        return true;
    case kSwapOutput:
    case kSwapOutputChannels:
    case kTransferToNextOutput:
        UpdateSwapOutput(id, state);
        return true;
    case kDefaultEffectSetup:
    case kEraseAllOutputs:
    case kEraseActiveOutput:
        state.enabled = severalOutputs;
        return true;
    case kUndo:
    case kUndoList:
        state.enabled = m_undo->CanUndo();
        return true;
    case kRedo:
    case kRedoList:
        state.enabled = m_undo->CanRedo();
        return true;
    case kPaste:
    case kPasteInPlace:
        state.enabled = CanPaste(false);
        return true;
    case kPasteSpecial:
    case kPasteSpecialSpare:
        state.enabled = CanPaste(true);
        return true;
    case kCopyNode:
        state.enabled = false;
        return true;
    case kDeleteBackground:
        state.enabled = CanDeleteBackground();
        return true;
    case kCopy:
    case kCut:
        state.enabled = CanCopySelection();
        return true;
    case kDelete:
    case kDeleteObject:
        state.enabled = CanDeleteSelection();
        return true;
    case kGroup:
        OnUpdateGroup(state);
        return true;
    default:
        return false;
    }
}

int32_t CTimelineDoc::ShowUndoList(bool redo)
{
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    if (!dialogs)
        return 0;
    // The events nearest the position first.
    QStringList names;
    const int32_t position = m_undo->UndoableCount();
    if (redo) {
        for (int32_t index = position; index < m_undo->Count(); ++index)
            names.append(m_undo->EventAt(index)->GetName());
    } else {
        for (int32_t index = position - 1; index >= 0; --index)
            names.append(m_undo->EventAt(index)->GetName());
    }
    const int32_t count = std::min<int32_t>(dialogs->ChooseUndoSteps(names, redo), names.size());
    int32_t done = 0;
    for (; done < count; ++done) {
        MakeCanvasContextCurrent();
        if (!(redo ? m_undo->RedoStep() : m_undo->UndoStep()))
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

void CTimelineDoc::ClearUndoList(bool withContext)
{
    if (m_undo->Count() == 0)
        return;
    if (withContext)
        MakeCanvasContextCurrent();
    try {
        m_undo->Clear(true);
    } catch (...) {
        CLogger::Instance().Log(7, "Main", "Exception occurred when clearing undo list");
    }
}

void CTimelineDoc::ResetUndoList(int32_t clearMask)
{
    m_undo->SetClearMask(clearMask);
    ClearUndoList(false);
}
