#include "ui/accel/DefaultAccelerators.h"

#include "document/commands/CommandIds.h"
#include "ui/accel/KeyNames.h"

#include <map>

namespace orvia::ui {

namespace {

constexpr uint8_t kKey = kAccelVirtKey;
constexpr uint8_t kCtrl = kAccelVirtKey | kAccelControl;
constexpr uint8_t kAlt = kAccelVirtKey | kAccelAlt;
constexpr uint8_t kCtrlShift = kAccelVirtKey | kAccelControl | kAccelShift;
constexpr uint8_t kCtrlAlt = kAccelVirtKey | kAccelControl | kAccelAlt;
constexpr uint8_t kCtrlAltShift = kAccelVirtKey | kAccelControl | kAccelAlt | kAccelShift;

// Accelerator tables keep 16-bit command ids.
constexpr uint16_t Id(uint32_t command)
{
    return static_cast<uint16_t>(command);
}

constexpr uint16_t kUndo = Id(cmd::ID_EDIT_UNDO);
constexpr uint16_t kRedo = Id(cmd::ID_EDIT_REDO);
constexpr uint16_t kFindReplace = Id(cmd::ID_EDIT_FIND);
constexpr uint16_t kTemplateUpdate = Id(cmd::ID_TEMPLATE_UPDATE);
constexpr uint16_t kActivateCanvas = Id(cmd::ID_ACTIVATE_CANVAS);
constexpr uint16_t kPlay = Id(cmd::ID_PLAY);
constexpr uint16_t kGoToEnd = Id(cmd::ID_GO_TO_END);
constexpr uint16_t kOverstrike = Id(cmd::ID_OVERSTRIKE);
constexpr uint16_t kAllCapsOverride = Id(cmd::ID_ALL_CAPS_OVERRIDE);
constexpr uint16_t kDisableInterfaceFields = Id(cmd::ID_DISABLE_INTERFACE_FIELDS);
constexpr uint16_t kErase = Id(cmd::ID_ERASE_OUTPUT);
// The document's Erase: the erase dialog (the tools bar's Erase button).
constexpr uint16_t kSelectToErase = Id(cmd::ID_ERASE);
constexpr uint16_t kSpellCheck = Id(cmd::ID_SPELL_CHECK);
constexpr uint16_t kTransferSceneToOutput = Id(cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
constexpr uint16_t kPreviewOnPairedOutput = Id(cmd::ID_PREVIEW_ON_PAIRED_OUTPUT);
constexpr uint16_t kDeleteMessage = Id(cmd::ID_DELETE_MESSAGE);
constexpr uint16_t kStartAllOutputs = Id(cmd::ID_START_ALL_OUTPUTS);
constexpr uint16_t kScalingIncrement = Id(cmd::ID_SCALING_INCREMENT);
// Ctrl+1 .. Ctrl+9, Ctrl+0, Ctrl+Shift+1 .. Ctrl+Shift+7.
constexpr uint16_t kFirstColourKey = Id(cmd::ID_COLOR_KEY_FIRST);

std::vector<AccelTableEntry> MakeTable()
{
    std::vector<AccelTableEntry> table = {
        {kCtrl, 'Z', kUndo},
        {kKey, 0x7A, kUndo}, // F11
        {kCtrl, 'Y', kRedo},
        {kKey, 0x79, kRedo}, // F10
        {kCtrl, 'H', kFindReplace},
        {kAlt, 'T', kTemplateUpdate},
        {kKey, 0x75, kActivateCanvas}, // F6
        {kAlt, 0x21, kPlay},           // Alt+PgUp
        {kAlt, 0x23, kGoToEnd},        // Alt+End
        {kKey, 0x2D, kOverstrike},     // Insert
        {kCtrlAlt, 'U', kAllCapsOverride},
        {kAlt, 'U', kDisableInterfaceFields},
        {kCtrl, 'Q', kErase},
        {kCtrlShift, 'Q', kErase},
        {kAlt, 0x7A, kErase}, // Alt+F11
        {kCtrl, 'E', kSelectToErase},
        {kKey, 0x76, kSpellCheck}, // F7
        {kKey, 0x6F, kTransferSceneToOutput},                             // keypad /
        {kAccelVirtKey | kAccelShift, 0x6F, kPreviewOnPairedOutput},       // Shift + keypad /
        {kAlt, 0x74, kDeleteMessage},                                       // Alt+F5
        {kCtrlShift, 0x21, kStartAllOutputs},                               // Ctrl+Shift+PgUp
        {kCtrlAlt, 'I', kScalingIncrement},
        // Ctrl+Alt+PgUp and Ctrl+Alt+Shift+PgUp: the output plays alone.
        {kCtrlAlt, 0x21, Id(cmd::ID_PLAY_FORCED)},
        {kCtrlAltShift, 0x21, Id(cmd::ID_PLAY_FORCED_SHIFT)},
    };
    for (uint16_t digit = 1; digit <= 9; ++digit)
        table.push_back({kCtrl, static_cast<uint16_t>('0' + digit), static_cast<uint16_t>(kFirstColourKey + digit - 1)});
    table.push_back({kCtrl, '0', static_cast<uint16_t>(kFirstColourKey + 9)});
    for (uint16_t digit = 1; digit <= 7; ++digit)
        table.push_back(
            {kCtrlShift, static_cast<uint16_t>('0' + digit), static_cast<uint16_t>(kFirstColourKey + 9 + digit)});
    // The keypad's digits type the canvas's message number, its decimal
    // point clears it.
    constexpr uint16_t kKeypadDigitKeys[] = {
        Id(cmd::ID_KEYPAD_DIGIT_0), Id(cmd::ID_KEYPAD_DIGIT_1), Id(cmd::ID_KEYPAD_DIGIT_2), Id(cmd::ID_KEYPAD_DIGIT_3),
        Id(cmd::ID_KEYPAD_DIGIT_4), Id(cmd::ID_KEYPAD_DIGIT_5), Id(cmd::ID_KEYPAD_DIGIT_6), Id(cmd::ID_KEYPAD_DIGIT_7),
        Id(cmd::ID_KEYPAD_DIGIT_8), Id(cmd::ID_KEYPAD_DIGIT_9),
    };
    constexpr uint16_t kKeypadZero = 0x60;
    constexpr uint16_t kKeypadDecimal = 0x6E;
    for (uint16_t digit = 0; digit <= 9; ++digit)
        table.push_back({kKey, static_cast<uint16_t>(kKeypadZero + digit), kKeypadDigitKeys[digit]});
    table.push_back({kKey, kKeypadDecimal, Id(cmd::ID_KEYPAD_ENTRY_CLEAR)});
    return table;
}

std::map<uint16_t, QString> MakePrompts()
{
    std::map<uint16_t, QString> prompts = {
        {kUndo, QStringLiteral("Undo the last action\nUndo")},
        {kRedo, QStringLiteral("Redo the previously undone action\nRedo")},
        {kFindReplace, QStringLiteral("Replace specific text with different text\nReplace")},
        {kActivateCanvas, QStringLiteral("Activate the canvas\nActivate Canvas")},
        {kPlay, QStringLiteral("Play\nPlay")},
        {kGoToEnd, QStringLiteral("Go to end\nGo to end")},
        {kOverstrike, QStringLiteral("Switch between insert and overstrike\nOverstrike")},
        {kAllCapsOverride, QStringLiteral("Switch the all-caps override\nAllCaps Override")},
        {kDisableInterfaceFields, QStringLiteral("Disable VL Fields\nDisable Interface Fields")},
        {kTransferSceneToOutput, QStringLiteral("Transfer scene to output\nTransfer scene to output")},
        {kErase, QStringLiteral("Clear the output and the canvas\nErase Output")},
        {kSelectToErase, QStringLiteral("Select to erase\nErase")},
        {Id(cmd::ID_POP_UP_FONT_EDITOR), QStringLiteral("Pop up Font Editor\nFont Editor")},
        {Id(cmd::ID_HTML_GO_BACK), QStringLiteral("Go Back\nGo Back To Previous Page")},
        {Id(cmd::ID_HTML_STOP), QStringLiteral("Stop\nStop Loading")},
        {Id(cmd::ID_HTML_REFRESH), QStringLiteral("Refresh\nRefresh View")},
        {Id(cmd::ID_HTML_VIEW_SOURCE), QStringLiteral("View HTML Source\nView HTML Source")},
    };
    for (uint16_t key = 1; key <= 17; ++key)
        prompts[static_cast<uint16_t>(kFirstColourKey + key - 1)] =
            QStringLiteral("Apply colour key %1\nColour Key %1").arg(key);
    return prompts;
}

} // namespace

const std::vector<AccelTableEntry>& DefaultAcceleratorTable()
{
    static const std::vector<AccelTableEntry> table = MakeTable();
    return table;
}

QString DefaultCommandPrompt(uint16_t command)
{
    static const std::map<uint16_t, QString> prompts = MakePrompts();
    const auto it = prompts.find(command);
    return it == prompts.end() ? QString() : it->second;
}

} // namespace orvia::ui
