#include "playlist/grid/PlayListPopupLoop.h"

#include <QKeyEvent>

namespace orvia::playlist {

namespace {

constexpr const char* kEmptyLoop = "000,000";

} // namespace

CPlayListPopupLoop::CPlayListPopupLoop(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent)
    : CPlayListPopupEdit(grid, row, field, parent)
{
    SetSeparators({kComma}, QString::fromLatin1(kEmptyLoop));
}

void CPlayListPopupLoop::keyPressEvent(QKeyEvent* event)
{
    if (FormKey(event, kLength))
        return;
    const int caret = cursorPosition();
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isDigit()) {
        if (caret < kLength) {
            WriteFormAt(caret, typed[0]);
            setCursorPosition(std::min(StepOverSeparator(caret, 1), kLength));
        }
        return;
    }
    // Enter, Tab, Up, Down and Escape as every editor; other keys do nothing.
    if (IsLeavingKey(event))
        CPlayListPopupEdit::keyPressEvent(event);
}

} // namespace orvia::playlist
