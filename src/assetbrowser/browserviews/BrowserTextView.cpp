#include "assetbrowser/browserviews/BrowserTextView.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/BrowserScrollSteps.h"
#include "assetbrowser/browserviews/ListViewHeader.h"
#include "document/commands/CommandIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {

constexpr int kReportColumnWidth = 100;

// Draws the cells, and a red line across a row whose asset is missing.
class CBrowserReportDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* model = dynamic_cast<const CBrowserReportModel*>(index.model());
        const BrowserReportRow* row = model ? model->Row(index.row()) : nullptr;
        if (row && !row->available) {
            painter->save();
            painter->setPen(QPen(QColor(255, 0, 0), 1));
            const int y = option.rect.top() + option.rect.height() / 2;
            painter->drawLine(option.rect.left(), y, option.rect.right(), y);
            painter->restore();
        }
    }
};

} // namespace

CBrowserTextView::CBrowserTextView(CBrowserDoc* document, int32_t assetKind, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_model(new CBrowserReportModel(this))
    , m_list(new QTreeView(this))
    , m_header(new CListViewHeader(m_list))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
    , m_assetKind(assetKind)
{
    m_list->setHeader(m_header);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CBrowserReportDelegate(m_list));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_header, &QHeaderView::sectionClicked, this, &CBrowserTextView::SortByColumn);
    connect(m_list, &QTreeView::doubleClicked, this, [this] { OpenCurrent(); });
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            QMetaObject::invokeMethod(this, [this, action] { OnPageScroll(action, m_scrollBar->sliderPosition()); },
                                      Qt::QueuedConnection);
    });
    if (document)
        m_listener = document->AddUpdateListener([this](int32_t hint, intptr_t argument) { OnUpdate(hint, argument); });
}

CBrowserTextView::~CBrowserTextView()
{
    if (m_document)
        m_document->RemoveUpdateListener(m_listener);
}

void CBrowserTextView::OnInitialUpdate()
{
    const QStringList columns = BuildColumnTitles();
    m_model->SetColumns(columns);
    for (int column = 0; column < columns.size(); ++column)
        m_header->resizeSection(column, kReportColumnWidth);
    m_header->InitialiseMarks(static_cast<int>(columns.size()));
    ReloadRows();
}

void CBrowserTextView::ReadPagePosition()
{
    m_pageOffset = 0;
    m_total = m_model->Count();
    if (!m_document)
        return;
    if (m_assetKind == kAssetMessages) {
        m_total = std::max(m_document->GetMessageCount(), m_model->Count());
        m_pageOffset = m_document->MessageCriteria().offset;
    } else if (m_assetKind == kAssetImages) {
        m_total = std::max(m_document->GetBitmapCount(), m_model->Count());
        m_pageOffset = m_document->BitmapCriteria().offset;
    } else if (m_assetKind == kAssetFonts) {
        m_total = m_document->GetFontCount();
    }
}

void CBrowserTextView::ReloadRows()
{
    std::vector<BrowserReportRow> rows;
    FillRows(&rows);
    m_model->SetRows(std::move(rows));
    ReadPagePosition();
    UpdateScrollBar();
}

void CBrowserTextView::SortRows(int column, bool down)
{
    if (!HasComparison())
        return;
    m_model->SortRows([this, column, down](const BrowserReportRow& a, const BrowserReportRow& b) {
        const int order = CompareRows(a, b, column);
        return down ? order < 0 : order > 0;
    });
}

void CBrowserTextView::SortByColumn(int column)
{
    SortRows(column, m_header->Mark(column) != CListViewHeader::kMarkUp);
}

void CBrowserTextView::OnUpdate(int32_t hint, intptr_t argument)
{
    switch (hint) {
    case kHintFontsLoaded:
        if (m_assetKind == kAssetFonts) {
            ReloadRows();
            SortRows(0, true);
        }
        break;
    case kHintMessagesLoaded:
    case kHintImagesLoaded: {
        const bool mine = (hint == kHintMessagesLoaded && m_assetKind == kAssetMessages) ||
                          (hint == kHintImagesLoaded && m_assetKind == kAssetImages);
        if (!mine)
            break;
        ReloadRows();
        SortRows(0, m_document->SortAscending());
        const int32_t selection = m_assetKind == kAssetMessages ? m_document->MessageSelection()
                                                                : m_document->BitmapSelection();
        if (m_model->Count() > 0 && selection >= 0)
            SelectRow(std::clamp(selection, 0, m_model->Count() - 1));
        UpdateScrollBar();
        break;
    }
    case kHintSelectRecord:
        for (int row = 0; row < m_model->Count(); ++row) {
            if (m_model->Row(row)->key == static_cast<int32_t>(argument))
                SelectRow(row);
        }
        break;
    case kHintViewState:
        m_list->clearSelection();
        break;
    case kHintReloadView:
        if (argument == reinterpret_cast<intptr_t>(this)) {
            ReloadRows();
            OnPageScroll(QAbstractSlider::SliderMove, m_scrollBar->value());
        }
        break;
    default:
        break;
    }
}

int32_t CBrowserTextView::GetRowsPerPage() const
{
    if (m_model->Count() == 0)
        return 0;
    const QRect top = m_list->visualRect(m_model->index(0, 0));
    const int rowHeight = top.height();
    if (rowHeight <= 0)
        return 0;
    const int height = m_list->viewport()->height();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(0, (height - bar + rowHeight - 1) / rowHeight);
}

void CBrowserTextView::UpdateScrollBar()
{
    const int32_t page = std::min(GetRowsPerPage(), m_total);
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, std::max(0, m_total - std::max(page, 1)));
    m_scrollBar->setPageStep(std::max(page, 1));
    const QModelIndex top = m_list->indexAt(QPoint(1, 1));
    m_scrollBar->setValue(m_pageOffset + (top.isValid() ? top.row() : 0));
}

void CBrowserTextView::OnPageScroll(int action, int position)
{
    const int32_t maximum = m_scrollBar->maximum();
    const int32_t page = m_scrollBar->pageStep();
    const int32_t target =
        BrowserScrollTarget(action, m_scrollBar->value(), position, page, maximum, std::max(0, maximum - 1));
    if (target < 0)
        return;
    const int32_t pageSize = m_host.pageSize ? m_host.pageSize() : GetRowsPerPage();
    if (target < m_total && m_document && target != m_pageOffset &&
        (m_assetKind == kAssetMessages || m_assetKind == kAssetImages)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_assetKind == kAssetMessages)
            m_document->SetMessageOffset(target, pageSize, -1);
        else
            m_document->SetBitmapOffset(target, pageSize, -1);
        QApplication::restoreOverrideCursor();
    } else if (m_assetKind != kAssetMessages && m_assetKind != kAssetImages && target < m_model->Count()) {
        m_list->scrollTo(m_model->index(target, 0), QAbstractItemView::PositionAtTop);
    }
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setValue(target);
}

std::vector<int32_t> CBrowserTextView::SelectedRows() const
{
    std::vector<int32_t> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int32_t CBrowserTextView::CurrentKey() const
{
    const std::vector<int32_t> rows = SelectedRows();
    const BrowserReportRow* row = rows.empty() ? nullptr : m_model->Row(rows.front());
    return row ? row->key : -1;
}

std::vector<int32_t> CBrowserTextView::SelectedKeys() const
{
    std::vector<int32_t> keys;
    for (int32_t row : SelectedRows()) {
        if (const BrowserReportRow* each = m_model->Row(row))
            keys.push_back(each->key);
    }
    return keys;
}

void CBrowserTextView::SelectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

bool CBrowserTextView::HandleKey(int key)
{
    const std::vector<int32_t> rows = SelectedRows();
    const int32_t count = m_model->Count();
    if (rows.empty() || count == 0)
        return false;
    const int32_t selected = rows.front();
    const int32_t pageRows = std::max(1, GetRowsPerPage());
    int32_t step = 0;
    switch (key) {
    case Qt::Key_PageDown:
        step = pageRows;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -pageRows;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    default:
        return false;
    }
    if (step > 0 && selected + step <= count - 1)
        return false;
    if (step < 0 && selected + step >= 0)
        return false;
    const int32_t wanted = m_pageOffset + selected + step;
    if (wanted < 0 || wanted >= m_total || !m_host.pageStep || !m_host.pageStep(-1, step))
        return step > 0 ? selected == count - 1 : selected == 0;
    const int32_t row = std::clamp(wanted - m_pageOffset, 0, std::max(0, m_model->Count() - 1));
    SelectRow(row);
    return true;
}

void CBrowserTextView::RunRecordCommand(uint32_t id)
{
    switch (id) {
    case cmd::ID_BROWSER_EDIT_RECORD:
        EditCurrent();
        break;
    case cmd::ID_BROWSER_OPEN_FONT_EDITOR:
        OpenFontEditor();
        break;
    case cmd::ID_BROWSER_DELETE_RECORD:
        DeleteCurrent();
        break;
    case cmd::ID_BROWSER_LOAD_FROM_DATABASE:
        OpenCurrent();
        break;
    case cmd::ID_BROWSER_UPDATE_RECORD:
        UpdateCurrent();
        break;
    case cmd::ID_BROWSER_UPDATE_THUMBNAIL:
        UpdateThumbnail();
        break;
    default:
        RunKindCommand(id);
        break;
    }
}

void CBrowserTextView::ShowRecordMenu(int32_t row, const QPoint& globalPos)
{
    CBrowserPopupMenu menu(this);
    PrepareContextMenu(row, menu);
    menu.SetSeveralSelected(SelectedRows().size() > 1);
    const uint32_t id = CBrowserPopupMenu::CommandOf(menu.exec(globalPos));
    if (id != 0)
        RunRecordCommand(id);
}

bool CBrowserTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            DeleteCurrent();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenCurrent();
            return true;
        }
        return HandleKey(key->key());
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const QModelIndex index = m_list->indexAt(menuEvent->pos());
        if (index.isValid() && !m_list->selectionModel()->isRowSelected(index.row()))
            SelectRow(index.row());
        ShowRecordMenu(index.isValid() ? index.row() : -1, menuEvent->globalPos());
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CBrowserTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    m_list->setGeometry(0, 0, std::max(0, width() - bar), height());
    UpdateScrollBar();
}

void CBrowserTextView::wheelEvent(QWheelEvent* event)
{
    const int32_t position =
        BrowserWheelTarget(event->angleDelta().y(), m_scrollBar->value(), m_scrollBar->pageStep(), m_scrollBar->maximum());
    if (position >= 0)
        OnPageScroll(QAbstractSlider::SliderMove, position);
    event->accept();
}

} // namespace orvia::assetbrowser
