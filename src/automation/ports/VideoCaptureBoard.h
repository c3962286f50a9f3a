#pragma once

// IVideoCaptureBoard: the board controller a video-capture link carries its
// commands through: numbered video channels (0 to 5) that take command
// texts, report whether they are busy and give the frame they hold. The
// renderer board's controller implements it; the root object's
// VideoCapture makes its proxies without one, so on this system every
// video-capture member answers as without a controller.
//
// Implemented by: the renderer board's controller, not built yet

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace orvia::automation {

class IVideoCaptureBoard
{
public:
    virtual ~IVideoCaptureBoard() = default;
    // Whether the board offers the channel.
    virtual bool IsChannelAvailable(int32_t channel) const = 0;
    virtual bool IsChannelBusy(int32_t channel) const = 0;
    // The text written to the channel; dropped when it is unavailable.
    virtual void Send(int32_t channel, const QByteArray& command) = 0;
    // The frame the channel holds now; false when it cannot be read.
    virtual bool ReadFrame(int32_t channel, QImage* frame) = 0;
};

} // namespace orvia::automation
