#include "ui/dialogs/CanvasPanels.h"

#include "ui/dialogs/AutoHideDlg.h"
#include "ui/dialogs/SqueezeDialog.h"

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

} // namespace orvia::ui
