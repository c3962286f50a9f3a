#include "playlist/grid/PlayListPopupLoop.h"

#include <QKeyEvent>

namespace orvia::playlist {

namespace {

constexpr const char* kEmptyLoop = "000,000";

int StepOverComma(int position, int step)
{
    position += step;
    if (position == CPlayListPopupLoop::kComma)
        position += step;
    return position;
}

} // namespace

CPlayListPopupLoop::CPlayListPopupLoop(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent)
    : CPlayListPopupEdit(grid, row, field, parent)
{
    SetSeparators({kComma}, QString::fromLatin1(kEmptyLoop));
}

void CPlayListPopupLoop::WriteAt(int position, QChar digit)
{
    QString text = this->text();
    if (position < 0 || position >= text.size())
        return;
    text[position] = digit;
    setText(text);
}

void CPlayListPopupLoop::keyPressEvent(QKeyEvent* event)
{
    const int caret = cursorPosition();
    const QString typed = event->text();
    switch (event->key()) {
    case Qt::Key_End:
        setCursorPosition(kLength);
        return;
    case Qt::Key_Home:
        setCursorPosition(0);
        return;
    case Qt::Key_Left:
        if (caret == 0)
            Commit(kPreviousColumn);
        else
            setCursorPosition(StepOverComma(caret, -1));
        return;
    case Qt::Key_Right:
        if (caret >= kLength)
            Commit(kNextColumn);
        else
            setCursorPosition(StepOverComma(caret, 1));
        return;
    case Qt::Key_Backspace:
        if (caret > 0) {
            const int back = StepOverComma(caret, -1);
            WriteAt(back, QLatin1Char('0'));
            setCursorPosition(back);
        }
        return;
    case Qt::Key_Delete:
        if (caret < kLength) {
            WriteAt(caret, QLatin1Char('0'));
            setCursorPosition(caret);
        }
        return;
    default:
        break;
    }
    if (typed.size() == 1 && typed[0].isDigit()) {
        if (caret < kLength) {
            WriteAt(caret, typed[0]);
            setCursorPosition(std::min(StepOverComma(caret, 1), kLength));
        }
        return;
    }
    // Enter, Tab, Up, Down and Escape as every editor; other keys do nothing.
    if (IsLeavingKey(event))
        CPlayListPopupEdit::keyPressEvent(event);
}

} // namespace orvia::playlist
