// The grid's mouse and its columns: cell clicks, drag selection, column
// resizing by the header buttons, the width the grid is given.

#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/grid/PlayListPopupEdit.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace orvia::playlist {

bool CPlayListCtrl::HitTest(const QPoint& point, int32_t* row, int32_t* field) const
{
    if (point.y() < 0)
        return false;
    const int32_t hitRow = TopIndex() + point.y() / m_itemHeight;
    if (!m_body.Line(hitRow))
        return false;
    for (const ColumnInfo& column : m_body.Columns()) {
        if (column.visible && point.x() >= column.left && point.x() < column.right) {
            *row = hitRow;
            *field = column.fieldIndex;
            return true;
        }
    }
    return false;
}

QRect CPlayListCtrl::CellRect(int32_t row, int32_t field) const
{
    const ColumnInfo* column = m_body.Column(field);
    if (!column || !column->visible)
        return {};
    const int top = (row - TopIndex()) * m_itemHeight;
    return QRect(QPoint(column->left + 3, top + 3), QPoint(column->right - 2 - 1, top + m_itemHeight - 5 - 1));
}

void CPlayListCtrl::CellClick(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    int32_t row = 0;
    int32_t field = 0;
    if (!HitTest(point, &row, &field))
        return;
    if (!m_body.Line(row)->IsEnabled(field))
        return;
    if (modifiers & Qt::ShiftModifier) {
        m_dragSelecting = true;
        m_dragCell = CellRect(row, field);
    }
    ActivateCell(row, field, modifiers);
    if (modifiers & Qt::ShiftModifier)
        return;
    if (modifiers & Qt::ControlModifier) {
        const bool moved = row != m_currentLine;
        SetCurrentLine(row, true);
        if (moved)
            PreviewCurrentLine();
        return;
    }
    SetCursor(row, field);
    RedrawCursor();
}

void CPlayListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        CellClick(event->position().toPoint(), event->modifiers());
}

void CPlayListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void CPlayListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragSelecting || !(event->modifiers() & Qt::ShiftModifier))
        return;
    int32_t row = 0;
    int32_t field = 0;
    const QPoint point = event->position().toPoint();
    if (!HitTest(point, &row, &field) || m_dragCell.contains(point) || !m_body.Line(row)->IsEnabled(field))
        return;
    m_dragCell = CellRect(row, field);
    SetCursor(row, field);
    ExtendSelection();
}

void CPlayListCtrl::mouseReleaseEvent(QMouseEvent*)
{
    m_dragSelecting = false;
}

int32_t CPlayListCtrl::NeighbourSlack(int32_t field, int edge) const
{
    const int step = edge < 0 ? -1 : 1;
    for (int32_t index = field + step; index >= 0 && index < m_body.ColumnCount(); index += step) {
        const ColumnInfo* column = m_body.Column(index);
        if (!column->visible)
            continue;
        const CPlayListButton* button = ColumnButton(index);
        return button ? button->TextSlack() : column->Width();
    }
    return 0;
}

void CPlayListCtrl::ResizeStep(int32_t field, int edge, int x, int grabOffset)
{
    ColumnInfo* column = m_body.Column(field);
    if (!column)
        return;
    const auto visibleFrom = [this](int32_t from, int step) -> ColumnInfo* {
        for (int32_t index = from + step; index >= 0 && index < m_body.ColumnCount(); index += step) {
            if (m_body.Column(index)->visible)
                return m_body.Column(index);
        }
        return nullptr;
    };
    if (edge == 0) {
        const int delta = x - grabOffset;
        ColumnInfo* previous = visibleFrom(field, -1);
        if (delta == 0 || !previous)
            return;
        column->left += delta;
        previous->right += delta;
    } else {
        const int delta = x + grabOffset - column->Width();
        ColumnInfo* next = visibleFrom(field, 1);
        if (delta == 0 || !next)
            return;
        column->right += delta;
        next->left += delta;
    }
    viewport()->update();
    if (m_owner.columnsChanged)
        m_owner.columnsChanged();
}

void CPlayListCtrl::ApplyWidth(int width)
{
    if (width == 0)
        return;
    if (m_firstSize) {
        m_firstSize = false;
        return;
    }
    const bool custom = m_body.ColumnCount() > field::kStandardCount;
    for (int32_t index = m_body.ColumnCount() - 1; index >= 0; --index) {
        ColumnInfo* column = m_body.Column(index);
        if (!column->visible)
            continue;
        if (column->fieldIndex != field::kLine || !custom)
            column->right = std::max(column->left + 1, width);
        break;
    }
    for (int32_t index = 0; index < m_body.ColumnCount(); ++index) {
        if (CPlayListButton* button = ColumnButton(index))
            button->setVisible(m_body.Column(index)->left <= width);
    }
    viewport()->update();
    if (m_owner.columnsChanged)
        m_owner.columnsChanged();
}

void CPlayListCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    ApplyWidth(viewport()->width());
}

void CPlayListCtrl::scrollContentsBy(int, int)
{
    if (m_editor)
        m_editor->Commit(CPlayListPopupEdit::kStay);
    viewport()->update();
    NotifyCursor();
}

} // namespace orvia::playlist
