#pragma once

// The command ids the canvas document answers (menus, tool bars and
// accelerators route them to CTimelineDoc::OnCommand), and the state an
// update handler gives a command's menu item or button.

#include <cstdint>

namespace orvia::cmd {

// Outputs.
constexpr uint32_t kSelectNextOutput = 33122;
constexpr uint32_t kPreviewChannel1 = 3400;      // to 3403
constexpr uint32_t kEditChannel1 = 40055;        // to 40058 (tool bar)
constexpr uint32_t kSwapOutput = 1659;
constexpr uint32_t kSwapOutputChannels = 40054;
constexpr uint32_t kTransferToNextOutput = 33127;
constexpr uint32_t kDefaultEffectSetup = 33128;
constexpr uint32_t kEraseAllOutputs = 33271;
constexpr uint32_t kEraseActiveOutput = 41147;
// Messages.
constexpr uint32_t kFileClose = 57602;
constexpr uint32_t kFileSave = 57603;
constexpr uint32_t kFileSaveAs = 57604;
constexpr uint32_t kRecordMessage = 32784;
constexpr uint32_t kAltRecord = 33083;
constexpr uint32_t kRecordWithDialog = 33199;
constexpr uint32_t kRecordWithDialogAlternate = 41056;
constexpr uint32_t kNextMessageNumber = 33498;
constexpr uint32_t kSaveKeyframeFile = 32981;
constexpr uint32_t kLoadKeyframeFile = 32982;
// Editing.
constexpr uint32_t kUndo = 57643;
constexpr uint32_t kRedo = 57644;
constexpr uint32_t kUndoList = 32943;
constexpr uint32_t kRedoList = 32944;
constexpr uint32_t kCopy = 57634;
constexpr uint32_t kPaste = 32853;
constexpr uint32_t kPasteSpecial = 33491;
constexpr uint32_t kPasteInPlace = 33149;
constexpr uint32_t kPasteSpecialSpare = 33508;
constexpr uint32_t kCopyNode = 32939;
constexpr uint32_t kCut = 57635;
constexpr uint32_t kDelete = 32854;
constexpr uint32_t kDeleteObject = 616;
constexpr uint32_t kGroup = 32872;
constexpr uint32_t kUngroup = 32877;
// Handled outside the document; the document says when it applies.
constexpr uint32_t kDeleteBackground = 33021;
// Alternate buffers of the current output: the next one, and 0 to 9.
constexpr uint32_t kNextAlternateBuffer = 41133;
constexpr uint32_t kAlternateBuffer0 = 33540; // to 33549
// The canvas frame's transport, as the canvas reaches it (the view's row
// shifts where it does not take them), and its own buttons.
constexpr uint32_t kCanvasFastForward = 32976;
constexpr uint32_t kCanvasFastReverse = 32977;
constexpr uint32_t kFastForward = 32907;
constexpr uint32_t kFastReverse = 32911;
constexpr uint32_t kGoToBeginning = 32910;
constexpr uint32_t kGoToEnd = 32908;

// What an update handler answers for a command.
struct CommandState
{
    bool enabled = true;
    bool checked = false;
};

} // namespace orvia::cmd
