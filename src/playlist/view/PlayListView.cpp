#include "playlist/view/PlayListView.h"

#include "playlist/view/PlayListDoc.h"
#include "playlist/file/PlayListFileLayers.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialog.h"

#include "core/files/DragStreams.h"
#include "views/drops/PlayListDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace orvia::playlist {

namespace {

constexpr int kPanelWidth = 840;
constexpr int kPanelHeight = 420;

} // namespace

CPlayListView::CPlayListView(CPlayListDoc& document, QWidget* parent, const std::string& columnSetup)
    : QWidget(parent), m_document(document)
{
    m_panel = new CPlayListDialog(this, columnSetup);
    setAcceptDrops(true);
    m_dropTarget = std::make_unique<views::CPlayListDropTarget>();
    m_dropTarget->SetPlaylist(this);
    m_dropTarget->Register(this);
    resize(kPanelWidth, kPanelHeight);
    m_document.AttachView(this);
}

// The template lets go of the document when the frame goes; the view does
// not reach it any more.
CPlayListView::~CPlayListView() = default;

bool CPlayListView::DropFileOnLine(int32_t row, const QString& path)
{
    return m_initialised && m_panel->DropFileOnLine(row, path);
}

void CPlayListView::OnInitialUpdate()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_panel->setGeometry(rect());
    m_panel->SetDocument(&m_document);
    m_panel->Initialise(m_listOption == 1, [this](bool made) { CountUndoStep(made); });
    m_panel->update();
}

void CPlayListView::Serialize(CArchive& ar, bool oldFormat)
{
    SerializeViewLayer(ar, oldFormat, [&] { m_panel->Serialize(ar, oldFormat); });
}

void CPlayListView::CountUndoStep(bool made)
{
    m_undoCount += made ? 1 : -1;
    m_document.SetModifiedFlag(m_undoCount != 0);
}

void CPlayListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_initialised)
        m_panel->setGeometry(rect());
}

void CPlayListView::keyPressEvent(QKeyEvent* event)
{
    if (!m_panel->Grid()->HandleKey(event->key(), event->modifiers(), event->text()))
        QWidget::keyPressEvent(event);
}

bool CPlayListView::IsOverFileNameColumn(const QPoint& point, int32_t* row) const
{
    if (!m_initialised)
        return false;
    const CPlayListCtrl* grid = m_panel->Grid();
    const QPoint inGrid = grid->viewport()->mapFrom(this, point);
    int32_t field = -1;
    return grid->HitTest(inGrid, row, &field) && field == field::kFileName;
}

bool CPlayListView::DropMessages(const QPoint& point, const QByteArray& record)
{
    int32_t row = -1;
    std::vector<std::string> paths;
    const std::vector<uint8_t> bytes(record.begin(), record.end());
    if (!IsOverFileNameColumn(point, &row) || !ReadDraggedFiles(bytes, &paths) || paths.empty())
        return false;
    return m_panel->DropFileOnLine(row, QString::fromStdString(paths.front()));
}

void CPlayListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(DraggedFilesMime(kMessageAssetKind)))
        event->acceptProposedAction();
}

void CPlayListView::dragMoveEvent(QDragMoveEvent* event)
{
    int32_t row = -1;
    if (event->mimeData()->hasFormat(DraggedFilesMime(kMessageAssetKind))
        && IsOverFileNameColumn(event->position().toPoint(), &row))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CPlayListView::dropEvent(QDropEvent* event)
{
    const QByteArray record = event->mimeData()->data(DraggedFilesMime(kMessageAssetKind));
    if (DropMessages(event->position().toPoint(), record))
        event->acceptProposedAction();
}

} // namespace orvia::playlist
