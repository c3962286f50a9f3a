#pragma once

// ISdBoardController: the older SD board family's controller as the video
// capture commands use it: numbered board channels (0 to 5) that take
// backslash command strings, report whether they are busy and hand out the
// picture they hold as 32-bit pixels.
//
// Each operation first checks the channel (CheckChannel) and answers at
// once when it fails: a send then sends nothing and answers false, a busy
// test answers false, a line count 0, a frame read the check's code.
//
// A service; without one the system has no such board. Implemented by:
// CZarnLeBoardCtlr (src/output/sdboard/ZarnLeBoardCtlr.h), installed at
// start-up when the board search found SD boards.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace orvia {

class ISdBoardController
{
public:
    // CheckChannel's codes.
    static constexpr int32_t kChannelUsable = 0;
    static constexpr int32_t kChannelAboveRange = 1;
    static constexpr int32_t kChannelMissing = 2;
    // The picture's width in pixels: the whole line and the reduced read.
    static constexpr int32_t kFullLineWidth = 720;
    static constexpr int32_t kReducedLineWidth = 710;
    // Lines a reduced read leaves out.
    static constexpr int32_t kReducedLinesLeftOut = 5;
    static constexpr int32_t kBytesPerPixel = 4;

    virtual ~ISdBoardController() = default;
    virtual int32_t CheckChannel(int32_t channel) const = 0;
    // Reads the channel's picture row after row into `pixels` (resized to
    // fit): full, the channel's line count of 720 pixels; else line count - 5
    // lines of 710 pixels. 0, or the channel check's code.
    virtual int32_t ReadFrame(std::vector<uint8_t>* pixels, int32_t channel, bool full) = 0;
    virtual bool IsBusy(int32_t channel) const = 0;
    virtual int32_t LineCount(int32_t channel) const = 0;
    // The command's bytes, without a terminator; true when all were taken.
    virtual bool Send(const QByteArray& command, int32_t channel) = 0;
};

} // namespace orvia
