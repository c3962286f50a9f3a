#pragma once

// AudioBufferRing<short>: the audio buffers of an output's frames, sized by
// the audio cadence of its frame rate (BuildSampleCadence): buffer i holds
// cadence[i mod n] samples of every channel, all carved out of one block
// made once. The pipeline hands out the buffers in turn (NextIndex), one per
// rendered frame; Reset starts the turn again at buffer 0.
//
// Used by the playout thread of one output (the frames carry the buffers to
// the other threads and back).

#include "output/external/AudioBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

// The audio ring's format: the frame rate, the sample rate and the cadence.
struct AudioFormat
{
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    uint32_t rate = 0;
    std::vector<uint32_t> cadence;
    bool operator==(const AudioFormat& other) const = default;
};

template <class Sample>
class AudioBufferRing;

template <>
class AudioBufferRing<short>
{
public:
    AudioBufferRing() = default;
    virtual ~AudioBufferRing();
    AudioBufferRing(const AudioBufferRing&) = delete;
    AudioBufferRing& operator=(const AudioBufferRing&) = delete;

    // `frames` buffers rounded up to whole patterns; E_INVALIDARG for 0
    // frames, 0 channels or an empty cadence. The same count, channels and
    // format as held: only Reset.
    virtual int32_t Create(uint32_t frames, const AudioFormat& format, uint32_t channels, uint32_t reserved);
    virtual void Destroy();
    virtual void Reset() { m_next = 0; }
    // The next buffer's index (then the turn moves on); -1 without buffers.
    virtual int32_t NextIndex();
    virtual AudioBuffer<short>* GetBuffer(int32_t index);
    virtual const AudioFormat& GetFormat() const { return m_format; }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_buffers.size()); }
    uint32_t GetChannels() const { return m_channels; }

private:
    int32_t m_next = 0;
    uint32_t m_channels = 0;
    AudioFormat m_format;
    std::vector<std::unique_ptr<AudioBuffer<short>>> m_buffers;
    std::vector<int16_t> m_block;
};

} // namespace orvia
