#pragma once

// IPluginCommands: the plug-ins' part in the canvas document's commands.
// Every command reaches the plug-ins first (through the canvas view's
// plug-in command hook); a plug-in that takes it answers true and names the
// command it ran, and the document then reports it handled without running
// its own handler.
//
// A service; without it (tests, tools, before the host starts) every command
// goes to the document's own handlers.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include <QString>

#include <cstdint>

namespace orvia {

class IPluginCommands
{
public:
    virtual ~IPluginCommands() = default;

    // True when a plug-in handled the command; `name` is then the name it
    // gave the command.
    virtual bool OfferCommand(uint32_t command, QString* name) = 0;
};

} // namespace orvia
