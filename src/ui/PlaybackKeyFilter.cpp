#include "ui/PlaybackKeyFilter.h"

#include "scene/control/PlaybackKeys.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvia {

namespace {

struct KeyRow
{
    int qtKey;
    int32_t virtualKey;
};

constexpr KeyRow kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Pause, 19},     {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},      {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},   {Qt::Key_Period, 190},   {Qt::Key_Slash, 111},   {Qt::Key_Comma, 188},
};

} // namespace

int32_t CPlaybackKeyFilter::VirtualKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    for (const KeyRow& row : kNamedKeys) {
        if (row.qtKey == qtKey)
            return row.virtualKey;
    }
    return 0;
}

bool CPlaybackKeyFilter::HandleKeyPress(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return false;
    const int32_t virtualKey = VirtualKeyOf(event.key());
    if (virtualKey == 0)
        return false;
    return HandlePlaybackKey(virtualKey, (event.modifiers() & Qt::ShiftModifier) != 0);
}

bool CPlaybackKeyFilter::OnKeyPress(const QKeyEvent& event)
{
    if (!HandleKeyPress(event))
        return false;
    ++m_taken;
    return true;
}

bool CPlaybackKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A window's key press reaches the application's filters once for every
    // object it passes through; only the widget it is delivered to counts.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        OnKeyPress(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace orvia
