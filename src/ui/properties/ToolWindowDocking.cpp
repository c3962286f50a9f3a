#include "ui/properties/ToolWindowDocking.h"

#include <QMainWindow>
#include <QStatusBar>

namespace orvia::ui {

void DockAboveStatusBar(QWidget& window)
{
    auto* frame = qobject_cast<QMainWindow*>(window.parentWidget());
    QStatusBar* status = frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!status || !status->isVisible())
        return;
    const int statusTop = status->mapToGlobal(QPoint(0, 0)).y();
    const QRect placed = window.frameGeometry();
    window.move(placed.x(), statusTop - placed.height());
}

} // namespace orvia::ui
