#include "assetbrowser/browserviews/BrowserListBox.h"

#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "views/drops/BrowserDragStarter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace orvia::assetbrowser {

CBrowserListBox::CBrowserListBox(BrowserListForm form, CBrowserIconView* view, CBrowserPageModel* model)
    : QListView(view)
    , m_view(view)
    , m_model(model)
    , m_delegate(new CBrowserCellDelegate(form, this))
{
    setModel(model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    // A plain press on an item may start its drag.
    m_dragStarter = new views::CBrowserDragStarter(
        viewport(),
        [this](const QPoint& at) -> QMimeData* {
            // The view's data decides what may be dragged.
            const QModelIndex index = indexAt(at);
            if (!index.isValid() || m_clickMode != kClickPlain)
                return nullptr;
            return m_view->DragData(index.row());
        },
        [this](const QPoint& at) { return visualRect(indexAt(at)); });
    if (form == BrowserListForm::Icons) {
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
    } else {
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
    }
    SetCellSize(m_delegate->CellSize());
}

void CBrowserListBox::SetCellSize(int32_t size)
{
    if (Form() == BrowserListForm::IconText)
        size = CBrowserCellDelegate::kIconTextRow;
    m_delegate->SetCellSize(size);
    if (Form() == BrowserListForm::Icons)
        setGridSize(QSize(size, size));
    verticalScrollBar()->setSingleStep(size);
    doItemsLayout();
    viewport()->update();
}

int32_t CBrowserListBox::GetColumnCount() const
{
    if (Form() == BrowserListForm::IconText)
        return 1;
    return std::max(1, viewport()->width() / std::max(1, CellSize()));
}

int32_t CBrowserListBox::GetVisibleRowCount() const
{
    const int32_t cell = std::max(1, CellSize());
    return (viewport()->height() + cell - 1) / cell;
}

int32_t CBrowserListBox::GetItemCount() const
{
    return m_model->Count();
}

int32_t CBrowserListBox::TopRow() const
{
    // The nearest row: at the end of the range the last row may stand a
    // few pixels short of the top.
    const int32_t cell = std::max(1, CellSize());
    return (verticalScrollBar()->value() + cell / 2) / cell;
}

int32_t CBrowserListBox::GetFullRowCount() const
{
    return std::max(1, viewport()->height() / std::max(1, CellSize()));
}

bool CBrowserListBox::SetTopRow(int32_t row)
{
    const int32_t columns = GetColumnCount();
    const int32_t rows = (GetItemCount() + columns - 1) / columns;
    if (row < 0 || row >= std::max(rows, 1))
        return false;
    // The rows must be laid out for the scroll range to hold the row.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row * CellSize());
    return true;
}

int32_t CBrowserListBox::FirstVisibleItem() const
{
    return std::min(TopRow() * GetColumnCount(), std::max(0, GetItemCount() - 1));
}

int32_t CBrowserListBox::LastVisibleItem() const
{
    const int32_t last = TopRow() * GetColumnCount() + GetVisibleItemCount() - 1;
    return std::min(last, GetItemCount() - 1);
}

void CBrowserListBox::SetCurrentItem(int32_t index)
{
    m_selected.clear();
    if (index >= 0 && index < GetItemCount()) {
        m_current = index;
        m_selected.push_back(index);
        m_anchor = index;
    } else {
        m_current = -1;
    }
    UpdateState();
    SyncSelectionModel();
}

bool CBrowserListBox::EnsureVisible(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    const int32_t row = index / GetColumnCount();
    // Rows already on screen stay where they are.
    if (row < TopRow() || row >= TopRow() + GetFullRowCount())
        SetTopRow(row);
    return true;
}

void CBrowserListBox::ClearSelection()
{
    m_selected.clear();
    m_current = -1;
    m_anchor = -1;
    m_clickMode = kClickNone;
    UpdateState();
    SyncSelectionModel();
}

void CBrowserListBox::PageReplaced(int32_t keyOfCurrent)
{
    const int32_t row = keyOfCurrent >= 0 ? m_model->RowOfKey(keyOfCurrent) : -1;
    SetCurrentItem(row);
}

void CBrowserListBox::UpdateState()
{
    m_selectionState = m_selected.empty()       ? kSelectionNone
                       : m_selected.size() == 1 ? kSelectionOne
                                                : kSelectionSeveral;
}

void CBrowserListBox::SyncSelectionModel()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    QItemSelection items;
    for (int32_t row : m_selected) {
        const QModelIndex index = m_model->index(row);
        items.select(index, index);
    }
    selection->select(items, QItemSelectionModel::ClearAndSelect);
    if (m_current >= 0)
        selection->setCurrentIndex(m_model->index(m_current), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void CBrowserListBox::Select(int32_t row, bool on)
{
    const auto found = std::find(m_selected.begin(), m_selected.end(), row);
    if (on && found == m_selected.end())
        m_selected.push_back(row);
    else if (!on && found != m_selected.end())
        m_selected.erase(found);
}

void CBrowserListBox::PlainClick(int32_t row)
{
    m_selected.clear();
    m_clickMode = kClickPlain;
    m_current = row;
    m_anchor = row;
    m_selected.push_back(row);
}

void CBrowserListBox::ShiftClickFromAnchor(int32_t row)
{
    m_selected.clear();
    m_clickMode = kClickShift;
    m_current = row;
    if (m_anchor < 0) {
        m_anchor = row;
        return;
    }
    if (row == m_anchor)
        return;
    const int32_t step = row < m_anchor ? 1 : -1;
    for (int32_t r = row;; r += step) {
        m_selected.push_back(r);
        if (r == m_anchor)
            break;
    }
}

void CBrowserListBox::ShiftClick(int32_t row)
{
    if (m_keepsAnchor) {
        ShiftClickFromAnchor(row);
        return;
    }
    if (m_selected.empty()) {
        PlainClick(row);
        m_clickMode = kClickShift;
        return;
    }
    const int32_t anchor = m_selected.back();
    m_selected.clear();
    m_clickMode = kClickShift;
    m_current = row;
    if (row == anchor) {
        m_clickMode = kClickPlain;
        m_selected.push_back(row);
    } else {
        const int32_t step = row < anchor ? 1 : -1;
        for (int32_t r = row;; r += step) {
            m_selected.push_back(r);
            if (r == anchor)
                break;
        }
    }
    m_anchor = anchor;
}

void CBrowserListBox::ControlClick(int32_t row)
{
    m_clickMode = kClickControl;
    if (std::find(m_selected.begin(), m_selected.end(), row) != m_selected.end()) {
        Select(row, false);
        m_current = m_selected.empty() ? -1 : m_selected.back();
        // A kept anchor stays where it was.
        if (!m_keepsAnchor)
            m_anchor = row;
    } else {
        Select(row, true);
        m_current = row;
        m_anchor = row;
    }
}

void CBrowserListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        if (event->button() == Qt::RightButton)
            event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        ClearSelection();
        return;
    }
    const int32_t row = index.row();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::ShiftModifier))
        ShiftClick(row);
    else if (modifiers.testFlag(Qt::ControlModifier))
        ControlClick(row);
    else
        PlainClick(row);
    UpdateState();
    SyncSelectionModel();
    event->accept();
}

void CBrowserListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_clickMode == kClickShift || m_clickMode == kClickControl)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const BrowserCell* cell = index.isValid() ? m_model->Cell(index.row()) : nullptr;
    if (cell && cell->available)
        m_view->OpenCurrent();
    event->accept();
}

void CBrowserListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        if (m_selectionState != kSelectionNone)
            m_view->DeleteCurrent();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_view->OpenCurrent();
        break;
    default:
        if (m_view->OnNavigationKey(event->key(), event->text()))
            viewport()->update();
        break;
    }
    event->accept();
}

void CBrowserListBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menuOpen || GetItemCount() == 0)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && std::find(m_selected.begin(), m_selected.end(), index.row()) == m_selected.end()) {
        PlainClick(index.row());
        UpdateState();
        SyncSelectionModel();
    }
    m_menuOpen = true;
    m_view->ShowRecordMenu(index.isValid() ? index.row() : m_current, event->globalPos());
    m_menuOpen = false;
}

void CBrowserListBox::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    m_view->UpdateScrollBar();
}

void CBrowserListBox::wheelEvent(QWheelEvent* event)
{
    m_view->OnWheel(event);
}

} // namespace orvia::assetbrowser
