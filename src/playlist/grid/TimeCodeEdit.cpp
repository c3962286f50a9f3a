#include "playlist/grid/TimeCodeEdit.h"

#include "playlist/grid/PlayListCtrl.h"

#include <QApplication>
#include <QKeyEvent>

namespace orvia::playlist {

namespace {

constexpr const char* kEmptyTimeCode = "00:00:00:00";
constexpr int kMinuteTens = 3;
constexpr int kSecondTens = 6;
constexpr int kFrameTens = 9;
constexpr int kFrameUnits = 10;
constexpr int kLargestSixtieth = 5;

bool IsColon(int position)
{
    return position == 2 || position == 5 || position == 8;
}

int StepOverColon(int position, int step)
{
    position += step;
    if (IsColon(position))
        position += step;
    return position;
}

} // namespace

CTimeCodeEdit::CTimeCodeEdit(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent)
    : CPlayListPopupEdit(grid, row, field, parent)
{
    SetSeparators({2, 5, 8}, QString::fromLatin1(kEmptyTimeCode));
}

void CTimeCodeEdit::Beep()
{
    QApplication::beep();
}

bool CTimeCodeEdit::Accepts(int position, int digit) const
{
    const QString current = text();
    const auto digitAt = [&current](int at) { return at < current.size() ? current[at].digitValue() : 0; };
    switch (position) {
    case kMinuteTens:
    case kSecondTens:
        return digit <= kLargestSixtieth;
    case kFrameTens:
        return digit * 10 + std::max(digitAt(kFrameUnits), 0) < m_frameLimit;
    case kFrameUnits:
        return std::max(digitAt(kFrameTens), 0) * 10 + digit < m_frameLimit;
    default:
        return true;
    }
}

void CTimeCodeEdit::WriteAt(int position, QChar digit)
{
    QString text = this->text();
    if (position < 0 || position >= text.size())
        return;
    text[position] = digit;
    setText(text);
    Changed();
}

void CTimeCodeEdit::Changed()
{
    // The In Time takes every change at once (the executor's time code follows it).
    if (Grid() && Field() == field::kInTime)
        Grid()->SetCell(Row(), Field(), text().toUtf8().toStdString());
}

void CTimeCodeEdit::keyPressEvent(QKeyEvent* event)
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
            setCursorPosition(StepOverColon(caret, -1));
        return;
    case Qt::Key_Right:
        if (caret >= kLength)
            Commit(kNextColumn);
        else
            setCursorPosition(std::min(StepOverColon(caret, 1), kLength));
        return;
    case Qt::Key_Backspace:
        if (caret > 0) {
            const int back = StepOverColon(caret, -1);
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
        if (caret >= kLength) {
            update();
            return;
        }
        if (!Accepts(caret, typed[0].digitValue())) {
            Beep();
            return;
        }
        WriteAt(caret, typed[0]);
        setCursorPosition(std::min(StepOverColon(caret, 1), kLength));
        return;
    }
    if (IsLeavingKey(event))
        CPlayListPopupEdit::keyPressEvent(event);
}

void CTimeCodeEdit::focusOutEvent(QFocusEvent* event)
{
    if (m_leaveCheck && event->reason() != Qt::PopupFocusReason)
        m_leaveCheck(text());
    CPlayListPopupEdit::focusOutEvent(event);
}

} // namespace orvia::playlist
