#include "output/external/AudioBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvia {

namespace {

using ShortBuffer = AudioBuffer<short>;

constexpr int32_t kAudioOk = 0;
constexpr int32_t kAudioFalse = 1;
constexpr int32_t kAudioFail = ORVIA_DEV_E_FAIL;
constexpr int32_t kAudioPointer = ORVIA_DEV_E_POINTER;
constexpr int32_t kAudioInvalid = ORVIA_DEV_E_INVALIDARG;
constexpr int32_t kAudioOutOfMemory = static_cast<int32_t>(0x8007000Eu);

// A device's audio buffer read through its own functions (any device's, not
// only ours).
class DeviceAudioSource : public IAudioBuffer
{
public:
    explicit DeviceAudioSource(OrviaDevAudioBuffer* buffer) : m_buffer(buffer) {}
    int32_t Create(uint32_t, uint32_t) override { return kAudioFail; }
    int32_t Destroy() override { return kAudioFalse; }
    int32_t Attach(uint32_t, uint32_t, int16_t*) override { return kAudioFail; }
    int16_t* Detach() override { return nullptr; }
    int16_t* GetData() const override { return m_buffer->fns->get_data(m_buffer); }
    uint32_t GetChannels() const override { return m_buffer->fns->get_channels(m_buffer); }
    uint32_t GetSamples() const override { return m_buffer->fns->get_samples(m_buffer); }
    uint32_t GetSize() const override { return m_buffer->fns->get_size(m_buffer); }
    int32_t Clear() override { return kAudioFail; }
    int32_t CopyFrom(const IAudioBuffer*) override { return kAudioFail; }
    int32_t MixFrom(const IAudioBuffer*) override { return kAudioFail; }

private:
    OrviaDevAudioBuffer* m_buffer;
};

ShortBuffer& OwnerOf(OrviaDevAudioBuffer* self)
{
    // The view is the first member of a standard-layout record that names its owner.
    struct ViewRecord
    {
        OrviaDevAudioBuffer c;
        ShortBuffer* owner;
    };
    return *reinterpret_cast<ViewRecord*>(self)->owner;
}

int32_t ViewTransfer(OrviaDevAudioBuffer* self, OrviaDevAudioBuffer* source, bool mix)
{
    if (!source || !source->fns)
        return kAudioInvalid;
    const DeviceAudioSource wrapped(source);
    return mix ? OwnerOf(self).MixFrom(&wrapped) : OwnerOf(self).CopyFrom(&wrapped);
}

const OrviaDevAudioBufferFns kAudioViewFns = {
    [](OrviaDevAudioBuffer*) {},
    [](OrviaDevAudioBuffer* s, uint32_t c, uint32_t n) { return OwnerOf(s).Create(c, n); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).Destroy(); },
    [](OrviaDevAudioBuffer* s, uint32_t n, uint32_t c, int16_t* d) { return OwnerOf(s).Attach(n, c, d); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).Detach(); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).GetData(); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).GetChannels(); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).GetSamples(); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).GetSize(); },
    [](OrviaDevAudioBuffer* s) { return OwnerOf(s).Clear(); },
    [](OrviaDevAudioBuffer* s, OrviaDevAudioBuffer* from) { return ViewTransfer(s, from, false); },
    [](OrviaDevAudioBuffer* s, OrviaDevAudioBuffer* from) { return ViewTransfer(s, from, true); },
};

int16_t ClampedSum(int16_t a, int16_t b)
{
    const int32_t sum = static_cast<int32_t>(a) + static_cast<int32_t>(b);
    return static_cast<int16_t>(std::clamp(sum, -32768, 32767));
}

} // namespace

AudioBuffer<short>::AudioBuffer() : m_view{{&kAudioViewFns}, this} {}

AudioBuffer<short>::~AudioBuffer()
{
    delete[] m_data;
}

int32_t AudioBuffer<short>::Create(uint32_t channels, uint32_t samples)
{
    if (channels == 0 || samples == 0)
        return kAudioInvalid;
    if (m_data)
        return kAudioFail;
    m_data = new (std::nothrow) int16_t[static_cast<size_t>(channels) * samples]();
    if (!m_data)
        return kAudioOutOfMemory;
    m_channels = channels;
    m_samples = samples;
    return kAudioOk;
}

int32_t AudioBuffer<short>::Destroy()
{
    if (!m_data)
        return kAudioFalse;
    delete[] m_data;
    Reset();
    return kAudioOk;
}

int32_t AudioBuffer<short>::Attach(uint32_t samples, uint32_t channels, int16_t* data)
{
    if (samples == 0 || channels == 0 || !data)
        return kAudioInvalid;
    if (m_data)
        return kAudioFail;
    m_samples = samples;
    m_channels = channels;
    m_data = data;
    return kAudioOk;
}

int16_t* AudioBuffer<short>::Detach()
{
    int16_t* data = m_data;
    Reset();
    return data;
}

void AudioBuffer<short>::Reset()
{
    m_samples = 0;
    m_channels = 0;
    m_data = nullptr;
}

int32_t AudioBuffer<short>::Clear()
{
    if (!m_data)
        return kAudioFalse;
    std::memset(m_data, 0, GetSize());
    return kAudioOk;
}

int32_t AudioBuffer<short>::CopyFrom(const IAudioBuffer* source)
{
    return Transfer(source, false);
}

int32_t AudioBuffer<short>::MixFrom(const IAudioBuffer* source)
{
    return Transfer(source, true);
}

int32_t AudioBuffer<short>::Transfer(const IAudioBuffer* source, bool mix)
{
    if (!source)
        return kAudioInvalid;
    if (!m_data)
        return kAudioPointer;
    const int16_t* from = source->GetData();
    if (!from)
        return kAudioOk;
    const uint32_t sourceChannels = source->GetChannels();
    const uint32_t channels = std::min(m_channels, sourceChannels);
    const uint32_t samples = std::min(m_samples, source->GetSamples());
    for (uint32_t s = 0; s < samples; ++s) {
        int16_t* target = m_data + static_cast<size_t>(s) * m_channels;
        const int16_t* given = from + static_cast<size_t>(s) * sourceChannels;
        for (uint32_t c = 0; c < channels; ++c)
            target[c] = mix ? ClampedSum(target[c], given[c]) : given[c];
    }
    return kAudioOk;
}

} // namespace orvia
