#include "ui/fonts/TTFontPreviewWnd.h"

#include "ui/fonts/TTFontPreviewDlg.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace orvia::ui {

namespace {

// The face's height in the grid (a font of the standard height).
constexpr int kPreviewFontPixels = 16;
constexpr int kPreviewTextInset = 3;
constexpr int kPreviewFocusInset = 2;
constexpr int32_t kPreviewLastByte = 255;
constexpr int32_t kPreviewByteMask = 0xFF;
const QColor kPreviewGridPen(0x64, 0x64, 0x64);
const QColor kPreviewCellFill(0xC0, 0xC0, 0xC0);

// The C library's printable test of a single byte ("C" locale).
bool PreviewIsPrintableByte(int32_t byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

} // namespace

CTTFontPreviewWnd::CTTFontPreviewWnd(QWidget* parent, int cellWidth, int cellHeight)
    : QWidget(parent), m_cellWidth(cellWidth), m_cellHeight(cellHeight)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTTFontPreviewWnd::Attach(CTTFontPreviewDlg* dialog, const QString& face)
{
    m_dialog = dialog;
    if (dialog) {
        m_firstCode = dialog->FirstCode();
        m_lastCode = dialog->LastCode();
    }
    m_currentCode = m_firstCode;
    SetFace(face);
    Layout();
}

void CTTFontPreviewWnd::SetFace(const QString& face)
{
    m_face = face;
    m_font = QFont(face);
    m_font.setPixelSize(kPreviewFontPixels);
    m_font.setWeight(QFont::Normal);
    m_font.setStyleStrategy(QFont::PreferOutline);
    // A face taller than a cell makes the cells as tall and as wide.
    const int height = QFontMetrics(m_font).height();
    const int cell = height > kCellSize ? height : kCellSize;
    if (cell != m_cellWidth || cell != m_cellHeight) {
        m_cellWidth = cell;
        m_cellHeight = cell;
        Layout();
    }
    update();
}

bool CTTFontPreviewWnd::IsUnicode() const
{
    return !m_dialog || m_dialog->IsUnicode();
}

void CTTFontPreviewWnd::Layout()
{
    m_visibleRows = height() / m_cellHeight;
    m_lastVisibleRow = m_firstVisibleRow + m_visibleRows - 1;
    // A window narrower than a cell still has one column.
    m_columns = std::max(1, width() / m_cellWidth);
    const int32_t codes = std::max(0, m_lastCode - m_firstCode + 1);
    m_totalRows = codes / m_columns;
    m_scrollRange = m_totalRows * m_cellHeight;
    if (m_firstVisibleRow >= m_totalRows)
        m_firstVisibleRow = std::max(0, m_totalRows - 1);
    m_lastVisibleRow = m_firstVisibleRow + m_visibleRows - 1;
    UpdateScrollBar();
    update();
}

void CTTFontPreviewWnd::UpdateScrollBar()
{
    QScrollBar* bar = m_dialog ? m_dialog->ScrollBar() : nullptr;
    if (!bar)
        return;
    const QSignalBlocker quiet(bar);
    // The last row of all may stand at the top.
    bar->setRange(0, std::max(0, m_scrollRange - m_cellHeight));
    bar->setSingleStep(m_cellHeight);
    bar->setPageStep(std::max(1, m_visibleRows) * m_cellHeight);
    bar->setValue(m_firstVisibleRow * m_cellHeight);
}

int32_t CTTFontPreviewWnd::CodeAt(int row, int column) const
{
    return static_cast<int32_t>(m_columns) * (m_firstVisibleRow + row) + column + m_firstCode;
}

QString CTTFontPreviewWnd::CellText(int32_t code, bool unicode)
{
    if (unicode && code > kPreviewLastByte)
        return QString(QChar(static_cast<char16_t>(code)));
    return QString(QChar(static_cast<char16_t>(code & kPreviewByteMask)));
}

QString CTTFontPreviewWnd::KeyboardCodeText(int32_t code, bool unicode)
{
    const QString shown = CellText(code, unicode);
    const bool printable =
        code < kPreviewLastByte ? PreviewIsPrintableByte(code) : shown.at(0).isPrint();
    if (!printable)
        return QString::number(code);
    return QStringLiteral("%1 '%2'").arg(code).arg(shown);
}

void CTTFontPreviewWnd::ClearPick()
{
    m_selectedColumn = -1;
    m_selectedRow = -1;
    if (m_dialog)
        m_dialog->ShowKeyboardCode(QString());
    update();
}

void CTTFontPreviewWnd::PickCell(int row, int column)
{
    const int32_t code = CodeAt(row, column);
    if (row < 0 || column < 0 || column >= m_columns || code > m_lastCode) {
        ClearPick();
        return;
    }
    m_selectedRow = row;
    m_selectedColumn = column;
    m_currentCode = code;
    if (m_dialog)
        m_dialog->ShowKeyboardCode(KeyboardCodeText(code, IsUnicode()));
    update();
}

void CTTFontPreviewWnd::ShowFirstRow(int row)
{
    const int lastTop = std::max(0, m_totalRows - 1);
    m_firstVisibleRow = std::clamp(row, 0, lastTop);
    m_lastVisibleRow = m_firstVisibleRow + m_visibleRows - 1;
    UpdateScrollBar();
    update();
}

void CTTFontPreviewWnd::Scroll(ScrollCode code, int position)
{
    switch (code) {
    case kLineUp: ShowFirstRow(m_firstVisibleRow - 1); break;
    case kLineDown: ShowFirstRow(m_firstVisibleRow + 1); break;
    case kPageUp: ShowFirstRow(m_firstVisibleRow - m_visibleRows); break;
    case kPageDown: ShowFirstRow(m_firstVisibleRow + m_visibleRows); break;
    case kThumb: ShowFirstRow(position / m_cellHeight); break;
    }
}

bool CTTFontPreviewWnd::SelectChar(int32_t code)
{
    if (code < m_firstCode || code > m_lastCode)
        return false;
    const int row = (code - m_firstCode) / m_columns;
    const int column = (code - m_firstCode) % m_columns;
    if (row < m_firstVisibleRow || row > m_lastVisibleRow) {
        // Line by line, as the scroll bar would, until the row shows.
        const int target = row < m_firstVisibleRow ? row : row - std::max(1, m_visibleRows) + 1;
        ShowFirstRow(target);
    }
    PickCell(row - m_firstVisibleRow, column);
    return true;
}

void CTTFontPreviewWnd::MovePick(int key)
{
    if (m_selectedRow < 0 || m_selectedColumn < 0)
        return;
    int row = m_selectedRow;
    int column = m_selectedColumn;
    const bool rowsBelow = m_firstVisibleRow + m_visibleRows < m_totalRows + 1;
    switch (key) {
    case Qt::Key_Left:
        if (--column < 0) {
            column = m_columns - 1;
            --row;
        }
        break;
    case Qt::Key_Right:
        if (++column >= m_columns) {
            column = 0;
            ++row;
        }
        break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    default: return;
    }
    if (row < 0) {
        if (m_firstVisibleRow == 0)
            return;
        ShowFirstRow(m_firstVisibleRow - 1);
        row = 0;
    } else if (row >= m_visibleRows) {
        if (!rowsBelow)
            return;
        ShowFirstRow(m_firstVisibleRow + 1);
        row = m_visibleRows - 1;
    }
    if (CodeAt(row, column) > m_lastCode)
        return;
    PickCell(row, column);
}

void CTTFontPreviewWnd::paintEvent(QPaintEvent*)
{
    if (!m_painted) {
        m_painted = true;
        const int32_t caret = m_dialog ? m_dialog->CanvasCaretCode() : 0;
        if (caret > 0)
            SelectChar(caret);
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(kPreviewGridPen);
    painter.setFont(m_font);
    for (int x = 0; x <= width(); x += m_cellWidth)
        painter.drawLine(x, 0, x, height());
    for (int y = 0; y <= height(); y += m_cellHeight)
        painter.drawLine(0, y, width(), y);
    const bool unicode = IsUnicode();
    for (int row = 0; row < m_visibleRows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int32_t code = CodeAt(row, column);
            if (code > m_lastCode)
                continue;
            const QRect cell(column * m_cellWidth, row * m_cellHeight, m_cellWidth, m_cellHeight);
            const QRect inside = cell.adjusted(1, 1, 0, 0);
            const bool picked = row == m_selectedRow && column == m_selectedColumn;
            painter.fillRect(inside, picked ? QColor(Qt::white) : kPreviewCellFill);
            if (picked && hasFocus()) {
                painter.save();
                painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
                painter.drawRect(cell.adjusted(kPreviewFocusInset, kPreviewFocusInset, -kPreviewFocusInset - 1,
                                               -kPreviewFocusInset - 1));
                painter.restore();
            }
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(cell.adjusted(kPreviewTextInset, kPreviewTextInset, 0, 0),
                             Qt::AlignHCenter | Qt::TextSingleLine, CellText(code, unicode));
            painter.setPen(kPreviewGridPen);
        }
    }
}

void CTTFontPreviewWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CTTFontPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    PickCell(at.y() / m_cellHeight, at.x() / m_cellWidth);
}

void CTTFontPreviewWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dialog)
        m_dialog->InsertChar();
}

void CTTFontPreviewWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page on, the picked cell keeping its row in the window.
        const int row = m_selectedRow;
        const int column = m_selectedColumn;
        Scroll(event->key() == Qt::Key_PageUp ? kPageUp : kPageDown);
        if (row >= 0 && column >= 0)
            PickCell(row, column);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: MovePick(event->key()); break;
    case Qt::Key_Home:
    case Qt::Key_End: update(); break;
    default:
        // A typed character picks its cell.
        if (!event->text().isEmpty() && event->text().at(0).isPrint())
            SelectChar(event->text().at(0).unicode());
        else
            QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CTTFontPreviewWnd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CTTFontPreviewWnd::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace orvia::ui
