#include "macros/selection/SelectionKeys.h"

#include "macros/site/ScriptPrelude.h"

#include <array>

namespace orvia::macros {

namespace {

constexpr uint32_t kSelectionVkShift = 16;
constexpr uint32_t kSelectionVkControl = 17;
constexpr uint32_t kSelectionVkMenu = 18;
constexpr uint32_t kSelectionVkCapsLock = 20;
constexpr uint32_t kSelectionVkNumLock = 144;
constexpr uint32_t kSelectionVkEnter = 13;
constexpr uint32_t kSelectionVkEscape = 27;

struct SelectionMemberKey
{
    uint32_t virtualKey;
    const char* member;
};

constexpr std::array<SelectionMemberKey, 11> kSelectionMemberKeys = {{
    {8, ".Backspace"},
    {9, ".Tab"},
    {13, ".NewLine"},
    {27, ".Escape"},
    {35, ".End"},
    {36, ".Home"},
    {37, ".Left"},
    {38, ".Up"},
    {39, ".Right"},
    {40, ".Down"},
    {46, ".Delete"},
}};

// The punctuation of the US layout: the character without and with Shift
// on each key.
struct SelectionPunctuationKey
{
    uint8_t virtualKey;
    char plain;
    char shifted;
};

constexpr std::array<SelectionPunctuationKey, 11> kSelectionPunctuationKeys = {{
    {0xBA, ';', ':'},
    {0xBB, '=', '+'},
    {0xBC, ',', '<'},
    {0xBD, '-', '_'},
    {0xBE, '.', '>'},
    {0xBF, '/', '?'},
    {0xC0, '`', '~'},
    {0xDB, '[', '{'},
    {0xDC, '\\', '|'},
    {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
}};

// The characters Shift gives on the digit keys 0 to 9.
constexpr char kSelectionShiftedDigits[] = ")!@#$%^&*(";

using SelectionKeyCodes = std::array<uint16_t, 256>;

SelectionKeyCodes MakeSelectionKeyTable()
{
    SelectionKeyCodes table;
    table.fill(kNoKeyForCharacter);
    for (int letter = 0; letter < 26; ++letter) {
        const auto key = static_cast<uint16_t>('A' + letter);
        table[static_cast<size_t>('a' + letter)] = key;
        table[static_cast<size_t>('A' + letter)] = key | kKeyShiftBit;
        // Ctrl with a letter types the control characters 1 to 26.
        table[static_cast<size_t>(1 + letter)] = key | kKeyCtrlBit;
    }
    for (int digit = 0; digit < 10; ++digit) {
        const auto key = static_cast<uint16_t>('0' + digit);
        table[static_cast<size_t>('0' + digit)] = key;
        table[static_cast<uint8_t>(kSelectionShiftedDigits[digit])] = key | kKeyShiftBit;
    }
    for (const SelectionPunctuationKey& key : kSelectionPunctuationKeys) {
        table[static_cast<uint8_t>(key.plain)] = key.virtualKey;
        table[static_cast<uint8_t>(key.shifted)] = key.virtualKey | kKeyShiftBit;
    }
    table[' '] = ' ';
    table['\b'] = 8;
    table['\t'] = 9;
    table['\r'] = 13;
    table['\n'] = 13 | kKeyCtrlBit;
    table[0x1B] = 27;
    table[0x1C] = 0xDC | kKeyCtrlBit;
    table[0x1D] = 0xDD | kKeyCtrlBit;
    table[0x7F] = 8 | kKeyCtrlBit;
    return table;
}

const SelectionKeyCodes& SelectionKeyTable()
{
    static const SelectionKeyCodes table = MakeSelectionKeyTable();
    return table;
}

const char* SelectionMemberOfKey(uint32_t virtualKey)
{
    for (const SelectionMemberKey& key : kSelectionMemberKeys) {
        if (key.virtualKey == virtualKey)
            return key.member;
    }
    return nullptr;
}

// The character code 0 to 255 the key types with the modifiers; a blank
// when none does.
QChar SelectionCharacterOfKey(uint32_t virtualKey, const views::SelectionKeyState& state)
{
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const bool shift = letter ? (state.capsLock != state.shift) : state.shift;
    const uint32_t wanted =
        virtualKey | (shift ? kKeyShiftBit : 0u) | (state.ctrl ? kKeyCtrlBit : 0u) | (state.alt ? kKeyAltBit : 0u);
    const SelectionKeyCodes& table = SelectionKeyTable();
    for (size_t code = 0; code < table.size(); ++code) {
        if (table[code] == wanted)
            return QChar(static_cast<char16_t>(code));
    }
    return QLatin1Char(' ');
}

} // namespace

uint16_t KeyForCharacter(uint8_t code)
{
    return SelectionKeyTable()[code];
}

QString SelectionKeyStatement(const QString& objectPrefix, uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags,
                              const views::SelectionKeyState& state)
{
    if (virtualKey == kSelectionVkShift || virtualKey == kSelectionVkControl || virtualKey == kSelectionVkMenu ||
        virtualKey == kSelectionVkCapsLock || virtualKey == kSelectionVkNumLock)
        return QString();
    if (virtualKey == kSelectionVkEnter && (keyFlags & kExtendedKeyFlag))
        return QString();
    int64_t count = static_cast<int64_t>(repeat) - 1;
    const QString object =
        objectPrefix.isEmpty() ? QStringLiteral("Selection") : objectPrefix + QStringLiteral(".Selection");
    if (const char* member = SelectionMemberOfKey(virtualKey)) {
        if (virtualKey == kSelectionVkEscape)
            count = 0;
        const QString modifier = QString::fromLatin1(GetShortcutConstantName(state.ctrl, state.alt, state.shift));
        QString statement = QString::fromLatin1(member) + QLatin1Char(' ') + modifier;
        if (count != 0)
            statement += QStringLiteral(", %1").arg(count);
        return object + statement + QStringLiteral("\r\n");
    }
    const QChar character = SelectionCharacterOfKey(virtualKey, state);
    const QString one = character == QLatin1Char('"') ? QStringLiteral("\"\"") : QString(character);
    return object + QStringLiteral(" = \"") + one.repeated(count + 1) + QStringLiteral("\"\r\n");
}

} // namespace orvia::macros
