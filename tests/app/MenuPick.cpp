#include "MenuPick.h"

#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace orvia::test {

bool PickMenuItem(CMainFrameWnd& window, uint32_t command, const QString& menuTitle)
{
    for (QAction* top : window.GetMenuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu || (!menuTitle.isEmpty() && menu->title() != menuTitle))
            continue;
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->data().toUInt() != command)
                continue;
            if (!item->isEnabled())
                return false;
            item->trigger();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

} // namespace orvia::test
