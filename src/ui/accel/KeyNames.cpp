#include "ui/accel/KeyNames.h"

#include <QKeyEvent>

#include <array>

namespace orvia::ui {

namespace {

struct NamedKey
{
    uint16_t key;
    const char* name;
};

// The named codes outside the runs of digits, letters, keypad digits and
// function keys, in table order.
constexpr NamedKey kNamesBeforeDigits[] = {
    {0x01, "VK_LBUTTON"}, {0x02, "VK_RBUTTON"}, {0x03, "VK_CANCEL"}, {0x04, "VK_MBUTTON"}, {0x08, "BACK"},
    {0x09, "TAB"},        {0x0C, "VK_CLEAR"},   {0x0D, "RETURN"},    {0x10, "SHIFT"},      {0x11, "CONTROL"},
    {0x12, "MENU"},       {0x13, "PAUSE"},      {0x14, "CAPITAL"},   {0x1B, "ESCAPE"},     {0x20, "SPACE"},
    {0x21, "PRIOR"},      {0x22, "NEXT"},       {0x23, "END"},       {0x24, "HOME"},       {0x25, "LEFT"},
    {0x26, "UP"},         {0x27, "RIGHT"},      {0x28, "DOWN"},      {0x29, "VK_SELECT"},  {0x2A, "PRINT"},
    {0x2B, "EXECUTE"},    {0x2C, "SNAPSHOT"},   {0x2D, "INSERT"},    {0x2E, "DELETE"},     {0x2F, "VK_HELP"},
};

constexpr NamedKey kNamesAfterLetters[] = {
    {0x5B, "VK_LWIN"}, {0x5C, "VK_RWIN"}, {0x5D, "VK_APPS"},
};

constexpr NamedKey kNamesAfterKeypad[] = {
    {0x6A, "MULTIPLY"}, {0x6B, "ADD"}, {0x6C, "SEPARATOR"}, {0x6D, "SUBTRACT"}, {0x6E, "DECIMAL"}, {0x6F, "DIVIDE"},
};

constexpr NamedKey kNamesAfterFunctionKeys[] = {
    {0x90, "NUMLOCK"}, {0x91, "VK_SCROLL"}, {0xF6, "VK_ATTN"},   {0xF7, "VK_CRSEL"},  {0xF8, "VK_EXSEL"},
    {0xF9, "VK_EREOF"}, {0xFA, "VK_PLAY"},  {0xFB, "VK_ZOOM"},   {0xFC, "VK_NONAME"}, {0xFD, "VK_PA1"},
    {0xFE, "VK_OEM_CLEAR"},
};

template <size_t N>
std::optional<QString> FindIn(const NamedKey (&rows)[N], uint16_t key)
{
    for (const NamedKey& row : rows) {
        if (row.key == key)
            return QString::fromLatin1(row.name);
    }
    return std::nullopt;
}

struct QtKeyRow
{
    int qtKey;
    uint16_t virtualKey;
};

constexpr QtKeyRow kQtNamedKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},  {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},    {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},   {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Select, 0x29},   {Qt::Key_Print, 0x2C},
    {Qt::Key_Execute, 0x2B},   {Qt::Key_Insert, 0x2D},   {Qt::Key_Delete, 0x2E},   {Qt::Key_Help, 0x2F},
    {Qt::Key_Menu, 0x5D},      {Qt::Key_NumLock, 0x90},  {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},      {Qt::Key_Play, 0xFA},     {Qt::Key_Zoom, 0xFB},
    // The punctuation keys of a US layout: they have codes but no names.
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Equal, 0xBB},    {Qt::Key_Comma, 0xBC},    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
};

// The keypad's operators and decimal point.
constexpr QtKeyRow kQtKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};

// The symbols Shift gives on the digit row of a US layout, for digits 1 to 9 and 0.
constexpr std::array<int, 10> kShiftedDigits = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,
                                                Qt::Key_NumberSign, Qt::Key_Dollar,     Qt::Key_Percent,
                                                Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                                Qt::Key_ParenLeft};

} // namespace

std::optional<QString> VirtualKeyName(uint16_t key)
{
    if (auto name = FindIn(kNamesBeforeDigits, key))
        return name;
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A))
        return QString(QChar(key));
    if (auto name = FindIn(kNamesAfterLetters, key))
        return name;
    if (key >= 0x60 && key <= 0x69)
        return QStringLiteral("NUMPAD%1").arg(key - 0x60);
    if (auto name = FindIn(kNamesAfterKeypad, key))
        return name;
    if (key >= 0x70 && key <= 0x87)
        return QStringLiteral("F%1").arg(key - 0x70 + 1);
    return FindIn(kNamesAfterFunctionKeys, key);
}

uint16_t VirtualKeyOfPress(const QKeyEvent& event)
{
    const int qtKey = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<uint16_t>(0x60 + (qtKey - Qt::Key_0));
        for (const QtKeyRow& row : kQtKeypadKeys) {
            if (row.qtKey == qtKey)
                return row.virtualKey;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<uint16_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<uint16_t>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    if ((event.modifiers() & Qt::ShiftModifier) != 0) {
        for (size_t digit = 0; digit < kShiftedDigits.size(); ++digit) {
            if (kShiftedDigits[digit] == qtKey)
                return static_cast<uint16_t>('0' + digit);
        }
    }
    for (const QtKeyRow& row : kQtNamedKeys) {
        if (row.qtKey == qtKey)
            return row.virtualKey;
    }
    return 0;
}

uint8_t ModifierFlagsOfPress(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    uint8_t flags = 0;
    if (held & Qt::ControlModifier)
        flags |= kAccelControl;
    if (held & Qt::AltModifier)
        flags |= kAccelAlt;
    if (held & Qt::ShiftModifier)
        flags |= kAccelShift;
    return flags;
}

} // namespace orvia::ui
