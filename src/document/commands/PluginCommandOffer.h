#pragma once

// The plug-ins' first look at a command of the canvas document: every
// command, from the menus, the keys or a remote call, is offered to them
// before the document's own handler runs.

#include <cstdint>

namespace orvia::cmd {

// True when a plug-in took the command (logged under the name it gave the
// command); false without a taker or without the plug-in host.
bool OfferCommandToPlugins(uint32_t id);

// The same for the take of "Swap output" outside the command routing (the
// remote swap key): offered as the take itself, not as a command id.
bool OfferSwapOutputToPlugins();
// And for the take of "Transfer scene to output" (the remote take).
bool OfferTransferSceneToOutputToPlugins();

} // namespace orvia::cmd
