#pragma once

// IAudioBuffer: the audio of one frame, interleaved (sample s of channel c
// at s x channels + c). The output pipeline hands one with each frame; the
// movie objects mix their sound into it (MixFrom) and the device reads it.
// Memory the buffer was given (Attach) must be taken back (Detach) before
// Destroy or the destructor, which free whatever the buffer holds.

#include <cstdint>

namespace orvia {

class IAudioBuffer
{
public:
    virtual ~IAudioBuffer() = default;
    // E_INVALIDARG for 0 channels or samples; E_FAIL while it holds samples.
    virtual int32_t Create(uint32_t channels, uint32_t samples) = 0;
    // S_FALSE when it holds none.
    virtual int32_t Destroy() = 0;
    virtual int32_t Attach(uint32_t samples, uint32_t channels, int16_t* data) = 0;
    virtual int16_t* Detach() = 0;
    virtual int16_t* GetData() const = 0;
    virtual uint32_t GetChannels() const = 0;
    virtual uint32_t GetSamples() const = 0;
    virtual uint32_t GetSize() const = 0; // bytes
    virtual int32_t Clear() = 0;
    // The first min(channels) channels of the first min(samples) samples;
    // the rest stays. E_INVALIDARG for null, E_POINTER when this one is empty.
    virtual int32_t CopyFrom(const IAudioBuffer* source) = 0;
    // As CopyFrom, adding (clamped to the 16-bit range).
    virtual int32_t MixFrom(const IAudioBuffer* source) = 0;
};

} // namespace orvia
