#pragma once

// IRemoteFrameBuffers: the canvas document's frame buffers as the remote
// commands ask about them (the frame-buffer manager's lookups). The
// application implements it (a service); without one there is no manager:
// frame-buffer fields are checked by their number alone and reads do not
// wait.

#include "platform/services/ServiceSlot.h"
#include "remote/ports/RemoteMainFrame.h"

#include <cstdint>

namespace orvia {

class IRemoteFrameBuffers
{
public:
    virtual ~IRemoteFrameBuffers() = default;

    // The current frame buffer's number; -1 when there is none.
    virtual int32_t CurrentNumber() = 0;
    // How many frame buffers exist.
    virtual int32_t Count() = 0;
    virtual bool Exists(int32_t number) = 0;
    // Whether frame buffer `number` has the preview role.
    virtual bool IsPreview(int32_t number) = 0;
    // Whether frame buffer `number` is playing or loading: a read waits
    // until this turns false (its play-done event), unless the buffer reads
    // while it plays (HasOverlay).
    virtual bool IsBusy(int32_t number) = 0;
    // Whether frame buffer `number` has an output scene manager apart from
    // its canvas (an overlay output): a message is read into its canvas while
    // its output plays and the take replaces what is on air, so a read does
    // not wait for the play to end (the buffer's no-wait condition). Without
    // an answer a read waits.
    virtual bool HasOverlay(int32_t number)
    {
        (void)number;
        return false;
    }
    // Whether frame buffer `number` is loading.
    virtual bool IsLoading(int32_t number) = 0;
    // Releases the pause of frame buffer `number`.
    virtual void ReleasePause(int32_t number) = 0;
    // The number of the scene the frame buffer shows now (-1 none).
    virtual int32_t ShownScene(int32_t number) = 0;
    // The frame rate of frame buffer `number` (frames per second): the
    // settle time after a V play is counted in its frames. 0 when unknown:
    // the reply then follows the play's end without a settle time.
    virtual double FrameRate(int32_t number)
    {
        (void)number;
        return 0.0;
    }
    // The V 8 command's values for the frame buffer's device: 0 when its
    // device accepts them (it may scale the second number), its own error
    // code when it refuses them, 105 when the frame buffer has no device.
    // No frame buffer has a device that takes values yet.
    virtual int32_t PrepareDeviceValues(RemoteDeviceValues& values)
    {
        (void)values;
        return kNoDeviceForValues;
    }
    static constexpr int32_t kNoDeviceForValues = 105;
};

} // namespace orvia
