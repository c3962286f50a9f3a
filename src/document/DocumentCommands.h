#pragma once

// The command ids (document/commands/CommandIds.h) and the state an update
// handler gives a command's menu item or button. The canvas document's own
// commands and their handlers are its command table (TimelineDocCommands.cpp).

#include "document/commands/CommandIds.h"

namespace orvia::cmd {

// What an update handler answers for a command.
struct CommandState
{
    bool enabled = true;
    bool checked = false;
    // The item leaves its menu (a feature the program runs without).
    bool removed = false;
};

} // namespace orvia::cmd
