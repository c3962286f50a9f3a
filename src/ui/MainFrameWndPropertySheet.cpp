// The main window's placement of the properties window ("Property Sheet").

#include "ui/MainFrameWnd.h"

#include "ui/MDIClientWnd.h"
#include "ui/WindowLayout.h"
#include "ui/properties/StyleView.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QStyle>

#include <algorithm>

namespace {

// Pixels kept free right of the window and above it.
constexpr int kPropertySheetMargin = 5;
constexpr int kPropertySheetTop = 10;
constexpr int kPropertySheetPlacementTries = 50;
constexpr int kPropertySheetPlacementWaitMs = 100;
// The least child area that counts as laid out.
constexpr int kPropertySheetLaidOutWidth = 640;
constexpr int kPropertySheetLaidOutHeight = 400;

} // namespace

QMdiSubWindow* CMainFrameWnd::AddPropertySheet(QMdiSubWindow* frame)
{
    if (!frame || !m_mdiClient)
        return nullptr;
    m_mdiClient->addSubWindow(frame);
    m_propertySheetFrame = frame;
    frame->show();
    ApplyPlayoutModeToPropertySheet();
    PlacePropertySheetWhenShown(frame, kPropertySheetPlacementTries);
    return frame;
}

// A child area not laid out yet (the main window still being built) has no
// size to place against: the placement waits for it (a few seconds at most).
void CMainFrameWnd::PlacePropertySheetWhenShown(QMdiSubWindow* frame, int tries)
{
    const QSize client = m_mdiClient->viewport()->size();
    const bool laidOut = client.width() >= kPropertySheetLaidOutWidth && client.height() >= kPropertySheetLaidOutHeight;
    if (laidOut || tries <= 0) {
        PlacePropertySheet(frame);
        return;
    }
    QPointer<QMdiSubWindow> later(frame);
    QTimer::singleShot(kPropertySheetPlacementWaitMs, this, [this, later, tries] {
        if (later)
            PlacePropertySheetWhenShown(later, tries - 1);
    });
}

void CMainFrameWnd::PlacePropertySheet(QMdiSubWindow* frame)
{
    const QRect client = m_mdiClient->viewport()->rect();
    QWidget* content = frame->widget() ? frame->widget() : frame;
    QSize size = content->sizeHint();
    if (auto* scroll = qobject_cast<QScrollArea*>(content); scroll && scroll->widget())
        size = scroll->widget()->sizeHint();
    size.rwidth() += 2 * QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) +
                     QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    size.rheight() += QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (client.width() > kPropertySheetMargin && client.height() > kPropertySheetTop)
        size = size.boundedTo(client.size());
    // No wider than the room right of the canvas.
    if (m_canvasFrame && !m_canvasFrame->isHidden()) {
        const int room = client.right() - m_canvasFrame->geometry().right();
        if (size.width() > room && room > kPropertySheetMargin * 20)
            size.setWidth(room - kPropertySheetMargin);
    }
    const int left = std::max(0, client.right() - size.width() - kPropertySheetMargin);
    RestoreWindowRect(frame, QStringLiteral("Property Sheet"),
                      {left, kPropertySheetTop, left + size.width(), kPropertySheetTop + size.height()});
}

void CMainFrameWnd::ApplyPlayoutModeToPropertySheet()
{
    if (!m_propertySheetFrame)
        return;
    if (auto* view = dynamic_cast<CStyleView*>(m_propertySheetFrame->widget()))
        view->SetPlayoutMode(m_playoutMode);
}

// While the properties window is the active child, Cut, Copy and Paste are
// its own (the font effects' layer clipboard).
bool CMainFrameWnd::OfferPropertySheetCommand(uint32_t command)
{
    QMdiSubWindow* active = m_mdiClient ? m_mdiClient->activeSubWindow() : nullptr;
    auto* view = active && active == m_propertySheetFrame ? dynamic_cast<CStyleView*>(active->widget()) : nullptr;
    return view && view->OnEditCommand(command);
}

bool CMainFrameWnd::PropertySheetCommandState(uint32_t command, bool& enabled) const
{
    QMdiSubWindow* active = m_mdiClient ? m_mdiClient->activeSubWindow() : nullptr;
    auto* view = active && active == m_propertySheetFrame ? dynamic_cast<CStyleView*>(active->widget()) : nullptr;
    return view && view->EditCommandState(command, enabled);
}
