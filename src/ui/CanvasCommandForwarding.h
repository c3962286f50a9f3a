#pragma once

// The commands of the canvas view that reach the main frame's window (its
// tool bars, its keys, plug-ins) and go on to the active canvas view: which
// commands they are and the id each is posted as. Output commands that have
// two ids (a key and a tool-bar button) are posted under one of them; the
// plug-in range ID_PLUGIN_OBJECT_FIRST to ID_PLUGIN_OBJECT_LAST and the insert, text-window, grouping,
// background, template, 3D, media, data-object, spell-check, record,
// erase, colour-code and alignment commands go with their own id.

#include "document/commands/CommandIds.h"

#include <cstdint>

namespace orvia::ui {

struct CanvasForward
{
    // The id posted to the canvas view; 0: the command is not the canvas view's.
    uint32_t postedId = 0;
    // One of the generic commands: the current frame buffer's selection goes
    // back to its main scene manager before the command is posted.
    bool generic = false;
    // A plug-in command.
    bool plugin = false;
};

// How `command` is forwarded to the canvas view.
CanvasForward CanvasForwardOf(uint32_t command);

} // namespace orvia::ui
