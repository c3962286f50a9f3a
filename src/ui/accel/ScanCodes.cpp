#include "ui/accel/ScanCodes.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <iterator>

namespace orvia::ui {

namespace {

// xkb key codes are the evdev codes plus 8; evdev codes up to F12 are the
// set-1 codes.
constexpr quint32 kXkbOffset = 8;
constexpr quint32 kLastSharedCode = 0x58;

struct ScanRow
{
    int qtKey;
    uint16_t scanCode;
};

constexpr ScanRow kScanCodes[] = {
    {Qt::Key_Escape, 0x01},    {Qt::Key_Minus, 0x0C},    {Qt::Key_Equal, 0x0D},      {Qt::Key_Backspace, 0x0E},
    {Qt::Key_Tab, 0x0F},       {Qt::Key_Backtab, 0x0F},  {Qt::Key_BracketLeft, 0x1A}, {Qt::Key_BracketRight, 0x1B},
    {Qt::Key_Return, 0x1C},    {Qt::Key_Enter, 0x1C},    {Qt::Key_Semicolon, 0x27},  {Qt::Key_Apostrophe, 0x28},
    {Qt::Key_QuoteLeft, 0x29}, {Qt::Key_Backslash, 0x2B}, {Qt::Key_Comma, 0x33},     {Qt::Key_Period, 0x34},
    {Qt::Key_Slash, 0x35},     {Qt::Key_Space, 0x39},    {Qt::Key_F11, 0x57},        {Qt::Key_F12, 0x58},
    {Qt::Key_Home, 0x47},      {Qt::Key_Up, 0x48},       {Qt::Key_PageUp, 0x49},     {Qt::Key_Left, 0x4B},
    {Qt::Key_Right, 0x4D},     {Qt::Key_End, 0x4F},      {Qt::Key_Down, 0x50},       {Qt::Key_PageDown, 0x51},
    {Qt::Key_Insert, 0x52},    {Qt::Key_Delete, 0x53},
};

constexpr uint16_t kFirstDigitCode = 0x02; // "1"; "0" follows "9"
constexpr uint16_t kZeroCode = 0x0B;
constexpr uint16_t kF1Code = 0x3B;         // F1 to F10 in a row

// The letters in set-1 order, row by row.
constexpr const char* kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr uint16_t kLetterRowStarts[] = {0x10, 0x1E, 0x2C};

} // namespace

uint16_t ScanCodeOfKey(int qtKey)
{
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9)
        return static_cast<uint16_t>(kFirstDigitCode + (qtKey - Qt::Key_1));
    if (qtKey == Qt::Key_0)
        return kZeroCode;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10)
        return static_cast<uint16_t>(kF1Code + (qtKey - Qt::Key_F1));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        const char letter = static_cast<char>('A' + (qtKey - Qt::Key_A));
        for (std::size_t row = 0; row < std::size(kLetterRows); ++row) {
            for (const char* c = kLetterRows[row]; *c; ++c) {
                if (*c == letter)
                    return static_cast<uint16_t>(kLetterRowStarts[row] + (c - kLetterRows[row]));
            }
        }
    }
    for (const ScanRow& row : kScanCodes) {
        if (row.qtKey == qtKey)
            return row.scanCode;
    }
    return 0;
}

uint16_t ScanCodeOfPress(const QKeyEvent& event)
{
    const quint32 native = event.nativeScanCode();
    if (native > kXkbOffset && native - kXkbOffset <= kLastSharedCode)
        return static_cast<uint16_t>(native - kXkbOffset);
    return ScanCodeOfKey(event.key());
}

int KeyOfScanCode(uint16_t scanCode)
{
    if (scanCode == 0)
        return 0;
    if (scanCode == kZeroCode)
        return Qt::Key_0;
    if (scanCode >= kFirstDigitCode && scanCode < kZeroCode)
        return Qt::Key_1 + (scanCode - kFirstDigitCode);
    if (scanCode >= kF1Code && scanCode < kF1Code + 10)
        return Qt::Key_F1 + (scanCode - kF1Code);
    for (std::size_t row = 0; row < std::size(kLetterRows); ++row) {
        const std::size_t length = std::char_traits<char>::length(kLetterRows[row]);
        if (scanCode >= kLetterRowStarts[row] && scanCode < kLetterRowStarts[row] + length)
            return Qt::Key_A + (kLetterRows[row][scanCode - kLetterRowStarts[row]] - 'A');
    }
    for (const ScanRow& row : kScanCodes) {
        if (row.scanCode == scanCode)
            return row.qtKey;
    }
    return 0;
}

QString ScanCodeName(uint16_t scanCode)
{
    const int key = KeyOfScanCode(scanCode);
    return key == 0 ? QString() : QKeySequence(key).toString(QKeySequence::PortableText);
}

bool PassesKeyCapture(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace orvia::ui
