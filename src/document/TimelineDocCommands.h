#pragma once

// CTimelineDocCommands: the canvas document's command and update handlers
// and the steps only they take. The document's command tables
// (TimelineDocCommands.cpp) name them; each takes the document it works on.
// Other folders go through the document's OnCommand and OnUpdateCommand
// (TimelineDoc.h); only the document's own folder includes this header.

#include "document/TimelineDoc.h"

#include <functional>
#include <memory>

class CTimelineDocCommands
{
public:
    CTimelineDocCommands() = delete;

    static void AddKeysAtCurrentFrame(CTimelineDoc& doc, bool selectedOnly);
    static void OnAlternateBuffer(CTimelineDoc& doc, uint32_t id);
    static void OnNextAlternateBuffer(CTimelineDoc& doc);
    static void OnNextSceneEntry(CTimelineDoc& doc);
    static void OnPreviousSceneEntry(CTimelineDoc& doc);
    static void OnToggleOverlayScenes(CTimelineDoc& doc);
    static void StepSceneEntry(CTimelineDoc& doc, orvia::IOutputChannelControl& control, int32_t number, uint32_t id);
    static void OnCanvasFastForward(CTimelineDoc& doc);
    static void OnCanvasFastReverse(CTimelineDoc& doc);
    static void OnGoToBeginning(CTimelineDoc& doc);
    static void OnGoToEnd(CTimelineDoc& doc);
    static void OnSelectNextOutput(CTimelineDoc& doc);
    static void OnTransferToNextOutput(CTimelineDoc& doc);
    static void OnEraseSelect(CTimelineDoc& doc);
    static orvia::EraseDialogSetup EraseSetup(CTimelineDoc& doc);
    static void EraseTextWindows(CTimelineDoc& doc, const orvia::CEraseSelection& selection);
    static bool ConvertWindowTemplates(CTimelineDoc& doc, CNode* node);
    static void EraseSceneAsSelected(CTimelineDoc& doc, uint32_t parts);
    static bool EraseWindowText(CTimelineDoc& doc, CNode* node);
    static void OnRecordMessage(CTimelineDoc& doc);
    static void OnAltRecord(CTimelineDoc& doc);
    static void OnRecordWithDialog(CTimelineDoc& doc);
    static void OnRecordWithDialogAlternate(CTimelineDoc& doc);
    static void OnUndoList(CTimelineDoc& doc);
    static void OnRedoList(CTimelineDoc& doc);
    static void OnEditCopy(CTimelineDoc& doc);
    static void OnEditPaste(CTimelineDoc& doc);
    static void OnPasteInPlace(CTimelineDoc& doc);
    static void OnPasteSpecial(CTimelineDoc& doc);
    static void OnPasteSpecialSpare(CTimelineDoc& doc);
    static void OnUpdateSelectNextOutput(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateSeveralOutputs(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateUndo(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateRedo(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdatePaste(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdatePasteSpecial(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateCopyNode(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateDeleteBackground(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateDeleteTemplates(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateCopy(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    static void OnUpdateDelete(CTimelineDoc& doc, orvia::cmd::CommandState& state);
    // The one who takes the document's frame-buffer manager when the document goes.
    static void SetFrameBuffersHeir(CTimelineDoc& doc,
                                    std::function<void(std::unique_ptr<orvia::IFrameBufferManager>)> heir);
};
