#pragma once

// IAudioBuffer: an output's buffer for one frame of sound, filled by a
// grabber without copying: the grabber hands it the address of the sample
// frames inside the movie's audio block, which stays alive while the block
// is held.

#include "platform/dispatch/HResult.h"

#include <cstdint>

namespace orvia {

class IAudioBuffer
{
public:
    virtual ~IAudioBuffer() = default;

    // How many sample frames the buffer takes.
    virtual uint32_t GetCapacity() const = 0;
    // `frames` interleaved sample frames of `channels` channels at `samples`
    // (null when the position lay beyond the block's own frames).
    virtual HRESULT SetData(uint32_t frames, uint32_t channels, const int16_t* samples) = 0;
};

} // namespace orvia
