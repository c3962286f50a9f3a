#pragma once

// CSdBoardCommandsAdapter: the automation's board command channels
// (ExecuteLECommand) over the open canvas document's frame-buffer manager:
// the first SD-board frame buffer (kind 8), in order of frame-buffer number,
// whose board number is the one asked for takes the command text unchanged
// on its board channel. Keeps no state.

#include "automation/ports/SdBoardCommands.h"

namespace orvia {

class CSdBoardCommandsAdapter : public automation::ISdBoardCommands
{
public:
    bool SendBoardCommand(int32_t board, const QByteArray& command) override;
};

} // namespace orvia
