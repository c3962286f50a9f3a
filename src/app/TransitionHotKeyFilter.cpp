#include "app/TransitionHotKeyFilter.h"

#include "document/TimelineDoc.h"
#include "document/transitions/TransitionHotKeys.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvia {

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

// The letters in set-1 order, row by row.
constexpr const char* kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr uint16_t kLetterRowStarts[] = {0x10, 0x1E, 0x2C};

bool IsModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

uint16_t CTransitionHotKeyFilter::ScanCodeOfKey(int qtKey)
{
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9)
        return static_cast<uint16_t>(0x02 + (qtKey - Qt::Key_1));
    if (qtKey == Qt::Key_0)
        return 0x0B;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10)
        return static_cast<uint16_t>(0x3B + (qtKey - Qt::Key_F1));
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

uint16_t CTransitionHotKeyFilter::ScanCodeOf(const QKeyEvent& event)
{
    const quint32 native = event.nativeScanCode();
    if (native > kXkbOffset && native - kXkbOffset <= kLastSharedCode)
        return static_cast<uint16_t>(native - kXkbOffset);
    return ScanCodeOfKey(event.key());
}

bool CTransitionHotKeyFilter::HandleKeyPress(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return false;
    switch (event.key()) {
    case Qt::Key_Shift:
        m_shift = true;
        return false;
    case Qt::Key_Control:
        m_ctrl = true;
        return false;
    case Qt::Key_Alt:
        m_alt = true;
        return false;
    default:
        break;
    }
    if (IsModifier(event.key()))
        return false;
    const Qt::KeyboardModifiers held = event.modifiers();
    CTransitionHotKeys::Key key;
    key.down = true;
    key.scanCode = ScanCodeOf(event);
    key.shift = m_shift || (held & Qt::ShiftModifier) != 0;
    key.ctrl = m_ctrl || (held & Qt::ControlModifier) != 0;
    key.alt = m_alt || (held & Qt::AltModifier) != 0;
    m_shift = m_ctrl = m_alt = false;
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* channels = document ? document->GetFrameBufferMgr() : nullptr;
    if (!channels || key.scanCode == 0)
        return false;
    return CTransitionHotKeys(*channels).OnKey(key);
}

bool CTransitionHotKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the application's filters for every widget it passes
    // through; only widgets count.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && HandleKeyPress(static_cast<const QKeyEvent&>(*event))) {
        ++m_taken;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvia
