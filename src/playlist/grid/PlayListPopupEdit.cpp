#include "playlist/grid/PlayListPopupEdit.h"

#include "playlist/grid/PlayListCtrl.h"

#include <QKeyEvent>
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
    if (m_done)
        return;
    m_done = true;
    m_grid->EditorDone(m_row, m_field, text(), next);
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
