// The grid's drawing: each row as cells under the header buttons, the
// cursor's yellow frame, the separator lines.

#include "playlist/grid/PlayListColours.h"
#include "playlist/grid/PlayListCtrl.h"

#include <QPainter>
#include <QPaintEvent>

namespace orvia::playlist {

namespace {

// The cell inside its item: 3 in from the left and the top, 2 from the
// right, 5 from the bottom.
constexpr int kCellLeft = 3;
constexpr int kCellTop = 3;
constexpr int kCellRight = 2;
constexpr int kCellBottom = 5;
constexpr int kTextInset = 2;

void FrameCell(QPainter& painter, const QRect& frame, const QColor& colour)
{
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

} // namespace

bool CPlayListCtrl::focusNextPrevChild(bool)
{
    return false;
}

void CPlayListCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (m_hasCellFont)
        painter.setFont(m_cellFont);
    painter.fillRect(event->rect(), colours::kButtonFace);
    const int32_t top = TopIndex();
    const int32_t rows = viewport()->height() / m_itemHeight + 1;
    for (int32_t i = 0; i <= rows; ++i) {
        const int32_t row = top + i;
        if (!m_body.Line(row))
            break;
        const QRect item(0, i * m_itemHeight, viewport()->width(), m_itemHeight);
        if (item.intersects(event->rect()))
            PaintRow(painter, row, item);
    }
}

void CPlayListCtrl::PaintRow(QPainter& painter, int32_t row, const QRect& item)
{
    const CPlayListLine* line = m_body.Line(row);
    int32_t lastVisible = -1;
    for (const ColumnInfo& column : m_body.Columns()) {
        if (column.visible)
            lastVisible = column.fieldIndex;
    }
    const bool cursorRow = row == m_anchorRow;
    const bool lineCursor = cursorRow && m_anchorColumn == field::kLine;
    for (const ColumnInfo& column : m_body.Columns()) {
        if (!column.visible)
            continue;
        const CPlayListField* cell = line->Field(column.fieldIndex);
        const std::string text = column.fieldIndex == field::kLine && line->firstOfGroup
            ? std::to_string(line->groupNumber)
            : cell->text;
        const QRect rect(QPoint(column.left + kCellLeft, item.top() + kCellTop),
                         QPoint(column.right - kCellRight - 1, item.bottom() - kCellBottom));
        QColor back = colours::kCellBack;
        QColor fore = colours::kText;
        if (!cell->enabled) {
            back = colours::kDisabledBack;
            fore = colours::kDisabledText;
        } else if (cell->selected) {
            back = colours::kSelectedBack;
            fore = colours::kSelectedText;
        }
        if (column.fieldIndex == field::kLine && m_flasher.IsFlashOn(row)) {
            // A COLORREF: red in the low byte.
            const uint32_t colour = m_flasher.FlashColour(row);
            back = QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                          static_cast<int>((colour >> 16) & 0xFF));
        }
        painter.fillRect(rect, back);
        painter.setPen(fore);
        const Qt::Alignment align = column.fieldIndex == field::kLine || column.fieldIndex == field::kFileName
            ? Qt::AlignRight | Qt::AlignVCenter
            : Qt::AlignLeft | Qt::AlignVCenter;
        painter.drawText(rect.adjusted(kTextInset, 0, -kTextInset, 0), align, QString::fromUtf8(text));
        // Two separator lines under the cell.
        painter.setPen(colours::kButtonShadow);
        painter.drawLine(rect.left() - 5, rect.bottom() + 3, rect.right() + 3, rect.bottom() + 3);
        painter.drawLine(rect.left() - 5, rect.bottom() + 4, rect.right() + 3, rect.bottom() + 4);
        QRect frame = rect.adjusted(-4, -2, 2, 2);
        if (column.fieldIndex == field::kLine && lineCursor)
            frame.setRight(item.right() - 1);
        if (lineCursor) {
            // The whole row framed: top and bottom of every cell, the left
            // edge of the Line cell, the right edge of the last.
            FrameCell(painter, frame, colours::kButtonFace);
            painter.setPen(colours::kCursor);
            painter.drawLine(frame.topLeft(), frame.topRight());
            painter.drawLine(frame.bottomLeft(), frame.bottomRight());
            if (column.fieldIndex == field::kLine)
                painter.drawLine(frame.topLeft(), frame.bottomLeft());
            if (column.fieldIndex == lastVisible)
                painter.drawLine(frame.topRight(), frame.bottomRight());
        } else {
            const bool cursorCell = cursorRow && column.fieldIndex == m_anchorColumn;
            FrameCell(painter, frame, cursorCell ? colours::kCursor : colours::kButtonFace);
        }
    }
}

} // namespace orvia::playlist
