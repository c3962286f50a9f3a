#pragma once

// IPluginCommands: the plug-ins' part in the canvas document's commands.
// Every command reaches the plug-ins first (through the canvas view's
// plug-in command hook, or, for the remote swap key's take, through its own
// call); a plug-in that takes it answers true and names the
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
    // "Swap output" taken outside the command routing (the remote swap
    // key), offered to the plug-ins under the command's own name: true when
    // one took it, `name` then that name. Without plug-ins nobody takes it.
    virtual bool OfferSwapOutput(QString* name)
    {
        (void)name;
        return false;
    }
    // The same for "Transfer scene to output" taken outside the command
    // routing (the remote take, the automation's transfer).
    virtual bool OfferTransferSceneToOutput(QString* name)
    {
        (void)name;
        return false;
    }
};

} // namespace orvia
