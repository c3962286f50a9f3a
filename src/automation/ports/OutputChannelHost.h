#pragma once

// IOutputChannelHost: what the root object's output-channel members ask of
// the application beyond the frame buffers themselves (IFrameBufferHost):
// the frame-buffer manager's role table, the main frame's choice of the
// current frame buffer, whether a buffer plays on its hardware and the wait
// for its transport's next frame, the stored keyer set-up of channels 1 to
// 4, and the active canvas view's overlay drawing list. The application
// installs its adapter as a service at start-up; without one the members
// return their empty results.
//
// Every call comes on the user-interface thread.

#include "platform/services/ServiceSlot.h"

#include <cstdint>

class CITVElementList;

namespace orvia::automation {

// One output channel's stored keyer switches (the main frame's board set-up).
struct ChannelSetup
{
    bool keyerOff = false; // stored inverted: true while the keyer is off
    bool keyEnable = false;
    bool shapeEnable = false;
    bool ancillaryData = false;
};

class IOutputChannelHost
{
public:
    virtual ~IOutputChannelHost() = default;

    // The role of frame-buffer number `number` (0 to 7) in the manager's
    // role table, with the downstream flag; kRoleNone without a manager.
    virtual int32_t FrameBufferRole(int32_t number) const = 0;
    // The highest frame-buffer number of the manager (its count less one);
    // -1 without a manager.
    virtual int32_t HighestFrameBufferNumber() const = 0;
    // The manager's pause release on every output (mode 3); whether any
    // pause was released. False without a manager.
    virtual bool ReleaseAllPauses() = 0;
    // Sends the main window UWM_SELECT_FRAMEBUFFER with `number`; it makes
    // that frame buffer current when it exists. False without a main window.
    virtual bool SelectFrameBuffer(int32_t number) = 0;
    // Whether frame buffer `number` plays on its hardware with a transport.
    virtual bool IsHardwarePlaying(int32_t number) const = 0;
    // Blocks until the transport of frame buffer `number` publishes its next
    // frame; that frame, -1 when the transport stops or the wait fails.
    virtual int32_t WaitForNextFrame(int32_t number) = 0;
    // The stored set-up of channel 1 to 4; false without a main window.
    virtual bool LoadChannelSetup(int32_t channel, ChannelSetup* setup) = 0;
    virtual void StoreChannelSetup(int32_t channel, const ChannelSetup& setup) = 0;
    // The current document's overlay drawing list when there is an active
    // canvas view, with the view's client height; null otherwise.
    virtual CITVElementList* ActiveCanvasOverlay(int32_t* clientWidth, int32_t* clientHeight) = 0;
    // The active canvas view repainted at once (its background erased).
    virtual void RepaintActiveCanvas() = 0;
    // The active canvas view's picture transferred to the document's
    // current frame buffer, when that buffer's back-end takes such a
    // transfer (its output view then updated); false without an active
    // canvas view or when nothing was transferred.
    virtual bool TransferActiveCanvasView() { return false; }
};

inline IOutputChannelHost* OutputChannelHost()
{
    return Service<IOutputChannelHost>();
}

} // namespace orvia::automation
