#include "ui/FixableToolbar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

CFixableToolbar::CFixableToolbar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}

// Taken here, so the main window shows no menu of its bars.
void CFixableToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void CFixableToolbar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
