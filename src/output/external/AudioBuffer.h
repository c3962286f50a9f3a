#pragma once

// AudioBuffer<short>: IAudioBuffer over 16-bit samples, its own or lent
// (Attach). DeviceView is the same buffer as a device library sees it
// (OrviaDevAudioBuffer); a device may hand any audio buffer of its own back
// to CopyFrom or MixFrom through that view.

#include "output/external/AudioBufferInterface.h"
#include "output/external/abi/OrviaDeviceLibrary.h"

#include <cstdint>

namespace orvia {

template <class Sample>
class AudioBuffer;

template <>
class AudioBuffer<short> : public IAudioBuffer
{
public:
    AudioBuffer();
    ~AudioBuffer() override;
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    int32_t Create(uint32_t channels, uint32_t samples) override;
    int32_t Destroy() override;
    int32_t Attach(uint32_t samples, uint32_t channels, int16_t* data) override;
    int16_t* Detach() override;
    int16_t* GetData() const override { return m_data; }
    uint32_t GetChannels() const override { return m_channels; }
    uint32_t GetSamples() const override { return m_samples; }
    uint32_t GetSize() const override { return m_channels * m_samples * sizeof(int16_t); }
    int32_t Clear() override;
    int32_t CopyFrom(const IAudioBuffer* source) override;
    int32_t MixFrom(const IAudioBuffer* source) override;
    // Forgets the samples without freeing them.
    void Reset();

    OrviaDevAudioBuffer* DeviceView() { return &m_view.c; }

private:
    struct View
    {
        OrviaDevAudioBuffer c;
        AudioBuffer* owner;
    };
    int32_t Transfer(const IAudioBuffer* source, bool mix);

    uint32_t m_samples = 0;
    uint32_t m_channels = 0;
    int16_t* m_data = nullptr;
    View m_view;
};

} // namespace orvia
