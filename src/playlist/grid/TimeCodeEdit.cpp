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

void CTimeCodeEdit::FormChanged()
{
    // The In Time takes every change at once (the executor's time code follows it).
    if (Grid() && Field() == field::kInTime)
        Grid()->SetCell(Row(), Field(), text().toUtf8().toStdString());
}

void CTimeCodeEdit::keyPressEvent(QKeyEvent* event)
{
    if (FormKey(event, kLength))
        return;
    const int caret = cursorPosition();
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isDigit()) {
        if (caret >= kLength) {
            update();
            return;
        }
        if (!Accepts(caret, typed[0].digitValue())) {
            Beep();
            return;
        }
        WriteFormAt(caret, typed[0]);
        setCursorPosition(std::min(StepOverSeparator(caret, 1), kLength));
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
