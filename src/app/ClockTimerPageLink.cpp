#include "app/ClockTimerPageLink.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/properties/ClockTimerDlg.h"
#include "ui/properties/StyleView.h"

#include <QMdiSubWindow>

namespace orvia {

namespace {

CPropertiesWindow* ClockPageLinkWindow(QMdiSubWindow* frame)
{
    auto* view = frame ? dynamic_cast<CStyleView*>(frame->widget()) : nullptr;
    return view ? view->Pages() : nullptr;
}

} // namespace

QWidget* CClockTimerPageLink::ClockTimerDialog(bool create)
{
    QMdiSubWindow* frame = m_frame ? m_frame() : nullptr;
    CPropertiesWindow* window = ClockPageLinkWindow(frame);
    CClockTimerDlg* page = window ? window->ClockTimerPage() : nullptr;
    if (page && create) {
        window->Sheet()->setCurrentWidget(page);
        frame->show();
        page->Refill();
    }
    return page;
}

void CClockTimerPageLink::Refresh()
{
    CPropertiesWindow* window = ClockPageLinkWindow(m_frame ? m_frame() : nullptr);
    CClockTimerDlg* page = window ? window->ClockTimerPage() : nullptr;
    if (page && page->isVisible())
        page->Refill();
}

} // namespace orvia
