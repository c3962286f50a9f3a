#include "assetbrowser/browserviews/BrowserIconView.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/BrowserScrollSteps.h"
#include "document/commands/CommandIds.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace orvia::assetbrowser {

CBrowserIconView::CBrowserIconView(CBrowserDoc* document, BrowserListForm form, int32_t assetKind, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_model(new CBrowserPageModel(this))
    , m_list(new CBrowserListBox(form, this, m_model))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
    , m_assetKind(assetKind)
{
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            QMetaObject::invokeMethod(this, [this, action] { OnPageScroll(action, m_scrollBar->sliderPosition()); },
                                      Qt::QueuedConnection);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { VisibleRangeChanged(); });
    if (document)
        m_listener = document->AddUpdateListener([this](int32_t hint, intptr_t argument) { OnUpdate(hint, argument); });
}

CBrowserIconView::~CBrowserIconView()
{
    if (m_document)
        m_document->RemoveUpdateListener(m_listener);
}

void CBrowserIconView::SetCellSize(int32_t size)
{
    m_list->SetCellSize(size);
    UpdateScrollBar();
}

std::vector<int32_t> CBrowserIconView::SelectedKeys() const
{
    std::vector<int32_t> keys;
    for (int32_t row : m_list->SelectedRows()) {
        if (const BrowserCell* cell = m_model->Cell(row))
            keys.push_back(cell->key);
    }
    return keys;
}

int32_t CBrowserIconView::CurrentKey() const
{
    const BrowserCell* cell = m_model->Cell(m_list->GetCurrentItem());
    return cell ? cell->key : -1;
}

void CBrowserIconView::ReadPagePosition()
{
    m_pageOffset = 0;
    m_total = m_model->Count();
    if (!m_document)
        return;
    switch (m_assetKind) {
    case kAssetFonts:
        m_total = m_document->GetFontCount();
        break;
    case kAssetMessages:
        m_total = std::max(m_document->GetMessageCount(), m_model->Count());
        m_pageOffset = m_document->MessageCriteria().offset;
        break;
    case kAssetImages:
        m_total = std::max(m_document->GetBitmapCount(), m_model->Count());
        m_pageOffset = m_document->BitmapCriteria().offset;
        break;
    default:
        break;
    }
}

void CBrowserIconView::ReloadList()
{
    const BrowserCell* current = m_model->Cell(m_list->GetCurrentItem());
    const int32_t key = current ? current->key : -1;
    std::vector<BrowserCell> cells;
    FillCells(&cells);
    m_model->SetCells(std::move(cells));
    m_list->PageReplaced(key);
    ReadPagePosition();
    UpdateScrollBar();
}

void CBrowserIconView::UpdateScrollBar()
{
    const int32_t columns = std::max(1, m_list->GetColumnCount());
    const int32_t rows = std::max(1, m_list->GetVisibleRowCount());
    const int32_t totalRows = (m_total + columns - 1) / columns;
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, std::max(0, totalRows - m_list->GetFullRowCount()));
    m_scrollBar->setPageStep(rows);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setValue(m_list->TopRow() + m_pageOffset / columns);
}

bool CBrowserIconView::PageStep(int32_t base, int32_t step)
{
    return m_host.pageStep && m_host.pageStep(base, step);
}

void CBrowserIconView::OnPageScroll(int action, int position)
{
    const int32_t maximum = m_scrollBar->maximum();
    const int32_t page = m_scrollBar->pageStep();
    const int32_t target =
        BrowserScrollTarget(action, m_scrollBar->value(), position, page, maximum, maximum);
    if (target < 0)
        return;
    const int32_t columns = std::max(1, m_list->GetColumnCount());
    const int32_t pageSize = m_host.pageSize ? m_host.pageSize() : m_list->GetVisibleItemCount();
    const int32_t first = target * columns;
    const int32_t local = first - m_pageOffset;
    const int32_t count = m_model->Count();
    const bool outside = local < 0 || local >= count ||
                         (local + pageSize > count && m_pageOffset + count < m_total);
    if (outside && first < m_total && m_document &&
        (m_assetKind == kAssetMessages || m_assetKind == kAssetImages)) {
        m_pendingTarget = first;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_assetKind == kAssetMessages)
            m_document->SetMessageOffset(first, pageSize, -1);
        else
            m_document->SetBitmapOffset(first, pageSize, -1);
        QApplication::restoreOverrideCursor();
    } else {
        m_list->SetTopRow(std::max(0, local) / columns);
    }
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setValue(target);
}

void CBrowserIconView::OnUpdate(int32_t hint, intptr_t argument)
{
    switch (hint) {
    case kHintFontsLoaded:
        if (m_assetKind == kAssetFonts)
            ReloadList();
        break;
    case kHintMessagesLoaded:
    case kHintImagesLoaded: {
        const bool mine = (hint == kHintMessagesLoaded && m_assetKind == kAssetMessages) ||
                          (hint == kHintImagesLoaded && m_assetKind == kAssetImages);
        if (!mine)
            break;
        ReloadList();
        const int32_t selection = m_assetKind == kAssetMessages ? m_document->MessageSelection()
                                                                : m_document->BitmapSelection();
        if (m_pendingTarget >= 0) {
            const int32_t target = std::min(m_pendingTarget, m_total);
            const int32_t local = target - m_pageOffset;
            const int32_t count = m_model->Count();
            if (!m_list->EnsureVisible(local) && count > 0 && count <= local)
                m_list->SetTopRow((count - 1) / std::max(1, m_list->GetColumnCount()));
        }
        if (selection >= 0 && selection < m_model->Count()) {
            m_list->SetCurrentItem(selection);
            m_list->EnsureVisible(selection);
        }
        m_pendingTarget = -1;
        UpdateScrollBar();
        break;
    }
    case kHintLargeIcons:
    case kHintMediumIcons:
    case kHintSmallIcons:
        if (m_list->Form() == BrowserListForm::Icons)
            m_list->SetCellSize(CellForIconSize(hint));
        UpdateScrollBar();
        break;
    case kHintSelectRecord: {
        const int32_t row = m_model->RowOfKey(static_cast<int32_t>(argument));
        if (row >= 0) {
            m_list->SetCurrentItem(row);
            m_list->EnsureVisible(row);
        }
        break;
    }
    case kHintViewState:
        m_list->ClearSelection();
        break;
    case kHintReloadView:
        if (argument == reinterpret_cast<intptr_t>(this)) {
            ReloadList();
            OnPageScroll(QAbstractSlider::SliderMove, m_scrollBar->value());
        }
        break;
    default:
        break;
    }
}

int32_t CBrowserIconView::FindNextByInitial(QChar letter)
{
    const int32_t count = m_model->Count();
    const int32_t start = m_list->GetCurrentItem();
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t row = (std::max(start, -1) + step) % count;
        const BrowserCell* cell = m_model->Cell(row);
        if (cell && cell->name.startsWith(letter, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

bool CBrowserIconView::OnNavigationKey(int key, const QString& text)
{
    const int32_t columns = std::max(1, m_list->GetColumnCount());
    const int32_t count = m_model->Count();
    if (text.size() == 1 && text.at(0).isLetterOrNumber()) {
        const int32_t found = FindNextByInitial(text.at(0));
        if (found >= 0) {
            m_list->SetCurrentItem(found);
            m_list->EnsureVisible(found);
            VisibleRangeChanged();
        }
        return found != 0;
    }
    int32_t step = 0;
    switch (key) {
    case Qt::Key_PageUp:
        step = -m_list->GetVisibleItemCount();
        break;
    case Qt::Key_PageDown:
        step = m_list->GetVisibleItemCount();
        break;
    case Qt::Key_End:
    case Qt::Key_Home:
        if (count == 0)
            return false;
        m_list->SetCurrentItem(key == Qt::Key_End ? count - 1 : 0);
        m_list->EnsureVisible(m_list->GetCurrentItem());
        VisibleRangeChanged();
        return true;
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Up:
        step = -columns;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Down:
        step = columns;
        break;
    default:
        return false;
    }
    const int32_t current = m_list->GetCurrentItem();
    if (current < 0) {
        if (!m_list->SetTopRow(m_list->TopRow() + step / columns))
            UpdateScrollBar();
        return true;
    }
    const int32_t target = current + step;
    if (target >= 0 && target < count) {
        m_list->SetCurrentItem(target);
        m_list->EnsureVisible(target);
        VisibleRangeChanged();
        UpdateScrollBar();
        return true;
    }
    m_pendingTarget = m_pageOffset + target;
    const int32_t wanted = m_pendingTarget;
    if (PageStep(-1, step < 0 ? -count : count)) {
        const int32_t row = std::clamp(wanted - m_pageOffset, 0, std::max(0, m_model->Count() - 1));
        m_list->SetCurrentItem(row);
        m_list->EnsureVisible(row);
    } else if (step < 0) {
        m_list->SetCurrentItem(0);
        m_list->SetTopRow(0);
        const QSignalBlocker block(m_scrollBar);
        m_scrollBar->setValue(0);
    }
    m_pendingTarget = -1;
    UpdateScrollBar();
    return true;
}

void CBrowserIconView::VisibleRangeChanged()
{
    if (m_model->Count() > 0)
        OnVisibleRangeChanged(m_list->FirstVisibleItem(), m_list->LastVisibleItem());
}

void CBrowserIconView::RunRecordCommand(uint32_t id)
{
    switch (id) {
    case cmd::ID_BROWSER_EDIT_RECORD:
        EditCurrent();
        break;
    case cmd::ID_BROWSER_DELETE_RECORD:
        DeleteCurrent();
        break;
    case cmd::ID_BROWSER_UPDATE_RECORD:
        UpdateCurrent();
        break;
    case cmd::ID_BROWSER_UPDATE_THUMBNAIL:
        UpdateThumbnail();
        break;
    case cmd::ID_BROWSER_LOAD_FROM_DATABASE:
        OpenCurrent();
        break;
    default:
        break;
    }
}

void CBrowserIconView::ShowRecordMenu(int32_t row, const QPoint& globalPos)
{
    CBrowserPopupMenu menu(this);
    PrepareContextMenu(row, menu);
    menu.SetSeveralSelected(m_list->SelectionState() == CBrowserListBox::kSelectionSeveral);
    const uint32_t id = CBrowserPopupMenu::CommandOf(menu.exec(globalPos));
    if (id != 0)
        RunRecordCommand(id);
}

void CBrowserIconView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    m_list->setGeometry(0, 0, std::max(0, width() - bar), height());
    UpdateScrollBar();
}

void CBrowserIconView::wheelEvent(QWheelEvent* event)
{
    OnWheel(event);
}

void CBrowserIconView::OnWheel(QWheelEvent* event)
{
    const int32_t position =
        BrowserWheelTarget(event->angleDelta().y(), m_scrollBar->value(), m_scrollBar->pageStep(), m_scrollBar->maximum());
    if (position >= 0)
        OnPageScroll(QAbstractSlider::SliderMove, position);
    event->accept();
}

} // namespace orvia::assetbrowser
