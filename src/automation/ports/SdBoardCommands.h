#pragma once

// ISdBoardCommands: the board command channels of the older SD board
// family, as ExecuteLECommand reaches them: the first frame buffer, in
// order of frame-buffer number, of that family whose board number is
// `board` takes a command text unchanged. The board family implements it
// and installs it as a service; without one no such board exists.
//
// Implemented by: src/app/SdBoardCommandsAdapter.h over the SD-board frame
// buffers (src/output/sdboard/).

#include "platform/services/ServiceSlot.h"

#include <QByteArray>

#include <cstdint>

namespace orvia::automation {

class ISdBoardCommands
{
public:
    virtual ~ISdBoardCommands() = default;
    // True when the board took the whole text; false when there is no such
    // board, it is not booted, its transfer is running or its driver took
    // less.
    virtual bool SendBoardCommand(int32_t board, const QByteArray& command) = 0;
};

inline ISdBoardCommands* SdBoardCommands()
{
    return Service<ISdBoardCommands>();
}

} // namespace orvia::automation
