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

// What an update handler answers for a command.
struct CommandState
{
    bool enabled = true;
    bool checked = false;
};

} // namespace orvia::cmd
