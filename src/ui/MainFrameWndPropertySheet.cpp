// The main window's placement of the properties window ("Property Sheet").

#include "ui/MainFrameWnd.h"

#include "ui/MDIClientWnd.h"
#include "ui/WindowLayout.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace {

// Pixels kept free right of the window and above it.
constexpr int kPropertySheetMargin = 5;
constexpr int kPropertySheetTop = 10;

} // namespace

QMdiSubWindow* CMainFrameWnd::AddPropertySheet(QMdiSubWindow* frame)
{
    if (!frame || !m_mdiClient)
        return nullptr;
    m_mdiClient->addSubWindow(frame);
    m_propertySheetFrame = frame;
    const QRect client = m_mdiClient->viewport()->rect();
    QSize size = frame->sizeHint().boundedTo(client.size());
    size.rwidth() += 2 * QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) +
                     QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // No wider than the room right of the canvas.
    if (m_canvasFrame && !m_canvasFrame->isHidden()) {
        const int room = client.right() - m_canvasFrame->geometry().right();
        if (size.width() > room && room > kPropertySheetMargin)
            size.setWidth(room - kPropertySheetMargin);
    }
    const int left = std::max(0, client.right() - size.width() - kPropertySheetMargin);
    frame->show();
    RestoreWindowRect(frame, QStringLiteral("Property Sheet"),
                      {left, kPropertySheetTop, left + size.width(), kPropertySheetTop + size.height()});
    return frame;
}
