#include "playlist/view/PlayListView.h"

#include "playlist/view/PlayListDoc.h"
#include "playlist/file/PlayListFileLayers.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialog.h"

#include <QKeyEvent>

namespace orvia::playlist {

namespace {

constexpr int kPanelWidth = 840;
constexpr int kPanelHeight = 420;

} // namespace

CPlayListView::CPlayListView(CPlayListDoc& document, QWidget* parent, const std::string& columnSetup)
    : QWidget(parent), m_document(document)
{
    m_panel = new CPlayListDialog(this, columnSetup);
    resize(kPanelWidth, kPanelHeight);
    m_document.AttachView(this);
}

// The template lets go of the document when the frame goes; the view does
// not reach it any more.
CPlayListView::~CPlayListView() = default;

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
    if (event->matches(QKeySequence::Save)) {
        m_document.Save(CPlayListDoc::PlaylistsAssetFolder());
        return;
    }
    if (!m_panel->Grid()->HandleKey(event->key(), event->modifiers(), event->text()))
        QWidget::keyPressEvent(event);
}

} // namespace orvia::playlist
