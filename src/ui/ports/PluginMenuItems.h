#pragma once

// IPluginMenuItems: the plug-in host's menu extensions. Each time a menu of
// the main window's menu bar opens, it is offered to them under its title:
// the host offers each of the menu's items to its plug-ins under the title
// and the item's text joined by "|" (ampersands removed, blanks trimmed), and
// a plug-in adds its own items (commands ID_PLUGIN_MENU_FIRST to ID_PLUGIN_MENU_LAST) to the menu.
//
// A service of the plug-in host; without it (tests, tools) the menus hold
// only the window's own items.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include <QString>

class QMenu;

namespace orvia::ui {

class IPluginMenuItems
{
public:
    virtual ~IPluginMenuItems() = default;
    // `popup` opens; `title` is the text of its item in the menu bar.
    virtual void AddPluginMenuItems(QMenu& popup, const QString& title) = 0;
};

} // namespace orvia::ui
