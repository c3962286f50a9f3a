#include "ui/dialogs/CanvasPanels.h"

#include "ui/dialogs/AutoHideDlg.h"
#include "ui/dialogs/SqueezeDialog.h"

#include <QMainWindow>
#include <QStatusBar>

namespace orvia::ui {

CCanvasPanels::CCanvasPanels() = default;

// The windows belong to the main window they were made for.
CCanvasPanels::~CCanvasPanels() = default;

void CCanvasPanels::ShowSqueezePanel(QWidget* view)
{
    if (!m_squeeze)
        m_squeeze = new CSqueezeDialog(view ? view->window() : nullptr);
    m_squeeze->show();
    m_squeeze->raise();
}

void CCanvasPanels::ShowAutoHidePanel(QWidget* view, CNode* node)
{
    if (!m_autoHide)
        m_autoHide = new AutoHideDlg(view ? view->window() : nullptr);
    m_autoHide->SetNode(node);
    m_autoHide->show();
    m_autoHide->DockAboveStatusBar(view ? view->window() : nullptr);
    m_autoHide->raise();
}

// A node that cannot follow anything keeps the node shown before.
void CCanvasPanels::ShowAutoFollowPanel(QWidget* view, CTimelineDoc* document, CNode* node, double framesPerSecond)
{
    QWidget* frame = view ? view->window() : nullptr;
    if (!m_autoFollow)
        m_autoFollow = new CAutoFollowDlg(frame);
    m_autoFollow->SetFrameRate(framesPerSecond);
    m_autoFollow->show();
    m_autoFollow->SetTarget(view, document, node);
    // Its bottom edge meets the top of the main window's status bar.
    auto* mainWindow = qobject_cast<QMainWindow*>(frame);
    QStatusBar* bar = mainWindow ? mainWindow->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar && bar->isVisible())
        m_autoFollow->move(m_autoFollow->x(), bar->mapToGlobal(QPoint(0, 0)).y() - m_autoFollow->frameGeometry().height());
    m_autoFollow->raise();
}

} // namespace orvia::ui
