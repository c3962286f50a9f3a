#pragma once

// IAudioBuffer: an output's buffer for one frame of sound, filled by a
// grabber without copying: the grabber hands it the address of the sample
// frames inside the movie's audio block, which stays alive while the block
// is held. AudioBuffer<int16_t> is the buffer a movie fills for one output
// frame and hands to the output's audio device; Complete lets go of the
// samples once they were played.

#include "platform/dispatch/HResult.h"

#include <cstdint>
#include <type_traits>

// The grabbers' buffers have a namespace of their own: the device-library
// outputs keep an audio buffer of the same names (another class), and one
// program links both.
namespace orvia::grabbers {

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

template <typename Sample>
class AudioBuffer : public IAudioBuffer
{
    static_assert(std::is_same_v<Sample, int16_t>, "the grabbers hand out 16-bit samples");

public:
    explicit AudioBuffer(uint32_t capacity) : m_capacity(capacity) {}

    uint32_t GetCapacity() const override { return m_capacity; }
    // E_INVALIDARG when any argument is 0, E_FAIL while the buffer still
    // refers to samples (Complete not called yet).
    HRESULT SetData(uint32_t frames, uint32_t channels, const Sample* samples) override
    {
        if (frames == 0 || channels == 0 || !samples)
            return E_INVALIDARG;
        if (m_samples)
            return E_FAIL;
        m_frames = frames;
        m_channels = channels;
        m_samples = samples;
        return S_OK;
    }
    uint32_t GetFrames() const { return m_frames; }
    uint32_t GetChannels() const { return m_channels; }
    const Sample* GetSamples() const { return m_samples; }
    // The samples were played: the buffer no longer refers to them.
    void Complete()
    {
        m_frames = 0;
        m_channels = 0;
        m_samples = nullptr;
    }

private:
    uint32_t m_capacity;
    uint32_t m_frames = 0;
    uint32_t m_channels = 0;
    const Sample* m_samples = nullptr;
};

} // namespace orvia::grabbers
