#include "playlist/grid/PlayListPopupNumeric.h"

#include "playlist/grid/PlayListCtrl.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace orvia::playlist {

namespace {

constexpr const char* kGpiLineControl = "GPI";
constexpr const char* kGpiInputSuffix = " - Input";

} // namespace

CPlayListPopupNumeric::CPlayListPopupNumeric(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent)
    : CPlayListPopupEdit(grid, row, field, parent)
{
    if (!IsGpiLine())
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

bool CPlayListPopupNumeric::IsGpiLine() const
{
    const CPlayListLine* line = Grid() ? Grid()->Body().Line(Row()) : nullptr;
    return line && line->Text(field::kControl) == kGpiLineControl;
}

void CPlayListPopupNumeric::TypeGpi(int caret, QChar typed, bool backspace)
{
    QString digits = text().left(kGpiDigits).leftJustified(kGpiDigits, QLatin1Char(' '));
    if (backspace) {
        caret = std::clamp(caret - 1, 0, kGpiDigits - 1);
        digits[caret] = QLatin1Char(' ');
    } else if (caret < kGpiDigits) {
        digits[caret] = typed;
        ++caret;
    } else {
        return;
    }
    setText(digits + QLatin1String(kGpiInputSuffix));
    setCursorPosition(caret);
}

void CPlayListPopupNumeric::keyPressEvent(QKeyEvent* event)
{
    if (!IsGpiLine()) {
        CPlayListPopupEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (event->key() == Qt::Key_Backspace) {
        TypeGpi(cursorPosition(), QChar(), true);
        return;
    }
    if (typed.size() == 1 && typed[0].isDigit()) {
        TypeGpi(cursorPosition(), typed[0], false);
        return;
    }
    CPlayListPopupEdit::keyPressEvent(event);
}

} // namespace orvia::playlist
