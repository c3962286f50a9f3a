#include "playlist/grid/PlayListPopupEdit.h"

#include "playlist/grid/PlayListCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <QPalette>

namespace orvia::playlist {

CPlayListPopupEdit::CPlayListPopupEdit(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent)
    : QLineEdit(parent), m_grid(grid), m_row(row), m_field(field)
{
    setFrame(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
}

void CPlayListPopupEdit::Commit(int next)
{
    if (m_done || !m_grid)
        return;
    m_done = true;
    m_grid->EditorDone(m_row, m_field, text(), next);
}

void CPlayListPopupEdit::SetSeparators(std::vector<int> positions, const QString& emptyText)
{
    m_separators = std::move(positions);
    m_emptyText = emptyText;
}

void CPlayListPopupEdit::SetCellText(const QString& text)
{
    setText(text.isEmpty() && !m_emptyText.isEmpty() ? m_emptyText : text);
}

bool CPlayListPopupEdit::IsLeavingKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

int CPlayListPopupEdit::StepOverSeparator(int position, int step) const
{
    position += step;
    if (std::find(m_separators.begin(), m_separators.end(), position) != m_separators.end())
        position += step;
    return position;
}

void CPlayListPopupEdit::WriteFormAt(int position, QChar character)
{
    QString text = this->text();
    if (position < 0 || position >= text.size())
        return;
    text[position] = character;
    setText(text);
    FormChanged();
}

bool CPlayListPopupEdit::FormKey(const QKeyEvent* event, int length)
{
    const int caret = cursorPosition();
    switch (event->key()) {
    case Qt::Key_End:
        setCursorPosition(length);
        return true;
    case Qt::Key_Home:
        setCursorPosition(0);
        return true;
    case Qt::Key_Left:
        if (caret == 0)
            Commit(kPreviousColumn);
        else
            setCursorPosition(StepOverSeparator(caret, -1));
        return true;
    case Qt::Key_Right:
        if (caret >= length)
            Commit(kNextColumn);
        else
            setCursorPosition(std::min(StepOverSeparator(caret, 1), length));
        return true;
    case Qt::Key_Backspace:
        if (caret > 0) {
            const int back = StepOverSeparator(caret, -1);
            WriteFormAt(back, QLatin1Char('0'));
            setCursorPosition(back);
        }
        return true;
    case Qt::Key_Delete:
        if (caret < length) {
            WriteFormAt(caret, QLatin1Char('0'));
            setCursorPosition(caret);
        }
        return true;
    default:
        return false;
    }
}

void CPlayListPopupEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QLineEdit::mousePressEvent(event);
    // A click on a separator puts the caret after it.
    const int position = cursorPositionAt(event->position().toPoint());
    if (std::find(m_separators.begin(), m_separators.end(), position) != m_separators.end())
        setCursorPosition(position + 1);
}

void CPlayListPopupEdit::mouseDoubleClickEvent(QMouseEvent*)
{
}

bool CPlayListPopupEdit::focusNextPrevChild(bool)
{
    // Tab stays with the editor (keyPressEvent moves the cursor).
    return false;
}

void CPlayListPopupEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit(kNextRow);
        return;
    case Qt::Key_Tab:
        Commit(event->modifiers() & Qt::ShiftModifier ? kPreviousColumn : kNextColumn);
        return;
    case Qt::Key_Backtab:
        Commit(kPreviousColumn);
        return;
    case Qt::Key_Escape: {
        if (!m_grid)
            return;
        m_done = true;
        CPlayListCtrl* grid = m_grid;
        const int32_t row = m_row;
        const int32_t field = m_field;
        grid->EditorDone(row, field, QString::fromUtf8(grid->Body().Line(row)->Text(field)), kStay);
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        CPlayListCtrl* grid = m_grid;
        if (!grid)
            return;
        const int key = event->key();
        Commit(kStay);
        grid->HandleKey(key, Qt::NoModifier, QString());
        return;
    }
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CPlayListPopupEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Commit(kStay);
}

} // namespace orvia::playlist
