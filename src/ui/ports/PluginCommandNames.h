#pragma once

// IPluginCommandNames: the plug-in host's names for the commands it gives
// out, as the main window's command prompts show them: the plug-in that owns
// a plug-in menu command (ID_PLUGIN_MENU_FIRST to ID_PLUGIN_MENU_LAST), and the name of a plug-in based
// object's command (ID_PLUGIN_OBJECT_FIRST to ID_PLUGIN_OBJECT_LAST).
//
// A service; without it (tests, tools, before the host starts) no id has a
// plug-in name and the prompts are the window's own.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include <QString>

#include <cstdint>

namespace orvia::ui {

class IPluginCommandNames
{
public:
    virtual ~IPluginCommandNames() = default;

    // The name of the plug-in that owns menu command `id`; empty when none does.
    virtual QString MenuCommandOwner(uint32_t id) const = 0;
    // The name of plug-in based object command `id`; empty when it has none.
    virtual QString ObjectCommandName(uint32_t id) const = 0;
};

} // namespace orvia::ui
