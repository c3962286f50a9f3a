// The main window's commands of the asset browser window's three bars
// (commands, asset kinds, page navigation): offered in the main window's
// tool-bar menu, enabled while that window shows, checked while its bar
// does. The browser window comes to the top and runs the command itself
// once this one has returned.

#include "ui/MainFrameWnd.h"

#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/BrowserWindows.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

namespace {

struct BrowserBarItem
{
    uint32_t command;
    const char* text;
};

constexpr BrowserBarItem kBrowserBarItems[] = {
    {orvia::cmd::ID_VIEW_BROWSER_COMMANDS_BAR, "Browser Commands"},
    {orvia::cmd::ID_VIEW_BROWSER_ASSETS_BAR, "Browser Assets"},
    {orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR, "Browser Navigation"},
};

// The first browser window while it shows, else null.
QMdiSubWindow* ShownBrowserFrame()
{
    const orvia::ui::IBrowserWindows* browsers = orvia::Service<orvia::ui::IBrowserWindows>();
    QMdiSubWindow* frame = browsers ? browsers->FirstBrowserFrame() : nullptr;
    return frame && frame->isVisible() ? frame : nullptr;
}

} // namespace

void CMainFrameWnd::OnBrowserBarCommand(uint32_t command)
{
    QMdiSubWindow* frame = ShownBrowserFrame();
    if (!frame)
        return;
    frame->raise();
    QPointer<QMdiSubWindow> target(frame);
    QMetaObject::invokeMethod(
        this,
        [target, command] {
            orvia::ui::IBrowserWindows* browsers = orvia::Service<orvia::ui::IBrowserWindows>();
            if (target && browsers && browsers->FirstBrowserFrame() == target)
                browsers->RunFrameCommand(command);
        },
        Qt::QueuedConnection);
}

void CMainFrameWnd::UpdateBrowserBarCommand(uint32_t command, orvia::cmd::CommandState& state) const
{
    const orvia::ui::IBrowserWindows* browsers = orvia::Service<orvia::ui::IBrowserWindows>();
    state.enabled = ShownBrowserFrame() != nullptr;
    state.checked = state.enabled && browsers->IsFrameCommandChecked(command);
}

QMenu* CMainFrameWnd::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    for (const BrowserBarItem& bar : kBrowserBarItems) {
        QAction* item = menu->addAction(QString::fromLatin1(bar.text));
        const uint32_t command = bar.command;
        item->setData(command);
        item->setCheckable(true);
        item->setEnabled(IsCommandEnabled(command));
        item->setChecked(IsCommandChecked(command));
        connect(item, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    return menu;
}
