#pragma once

// How a squeezeback window reaches the boards of its four tabs: a command
// to the board of a tab, a slot's graphic blitted to it, and whether the
// board is idle. Implemented over the frame-buffer manager's SD-board frame
// buffers (CSqueezeBoards); tests give their own.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <cstdint>
#include <string>

namespace orvia {

class ISqueezeBoardAccess
{
public:
    virtual ~ISqueezeBoardAccess() = default;
    // The board number of a tab (0 to 3), -1 when the tab has no board.
    virtual int32_t BoardOfTab(int32_t tab) const = 0;
    // The command to the tab's board; false when nothing was sent (no board,
    // no SD-board frame buffer, no channel).
    virtual bool SendToBoard(int32_t tab, const std::string& command) = 0;
    // The graphic's first `lines` lines to the tab's board.
    virtual bool BlitGraphic(int32_t tab, const SqueezeGraphic& graphic, int32_t lines) = 0;
    // The board's graphics plane into the graphic's picture.
    virtual bool ReadGraphic(int32_t tab, SqueezeGraphic& graphic, int32_t lines) = 0;
    // Whether the board library can blit pictures at all.
    virtual bool CanBlit() const = 0;
    // The squeeze program's version ("%c-%c"), empty when it cannot be read.
    virtual std::string BoardVersion(int32_t tab) = 0;
    // Whether the tab's board runs 625 lines.
    virtual bool Is625Lines(int32_t tab) const = 0;
};

} // namespace orvia
