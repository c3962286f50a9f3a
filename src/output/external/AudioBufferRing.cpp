#include "output/external/AudioBufferRing.h"

#include <numeric>

namespace orvia {

AudioBufferRing<short>::~AudioBufferRing()
{
    Destroy();
}

int32_t AudioBufferRing<short>::Create(uint32_t frames, const AudioFormat& format, uint32_t channels,
                                       uint32_t /*reserved*/)
{
    if (frames == 0 || channels == 0 || format.cadence.empty())
        return ORVIA_DEV_E_INVALIDARG;
    const uint32_t n = static_cast<uint32_t>(format.cadence.size());
    const uint32_t count = (frames + n - 1) / n * n;
    if (!m_buffers.empty() && count == GetCount() && channels == m_channels && format == m_format) {
        Reset();
        return ORVIA_DEV_S_OK;
    }
    Destroy();
    const uint64_t pattern = std::accumulate(format.cadence.begin(), format.cadence.end(), uint64_t{0});
    m_block.assign(static_cast<size_t>(count / n * pattern * channels), 0);
    m_buffers.reserve(count);
    size_t offset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto buffer = std::make_unique<AudioBuffer<short>>();
        const uint32_t samples = format.cadence[i % n];
        buffer->Attach(samples, channels, m_block.data() + offset);
        offset += static_cast<size_t>(samples) * channels;
        m_buffers.push_back(std::move(buffer));
    }
    m_channels = channels;
    m_format = format;
    m_next = 0;
    return ORVIA_DEV_S_OK;
}

void AudioBufferRing<short>::Destroy()
{
    for (auto& buffer : m_buffers)
        buffer->Detach();
    m_buffers.clear();
    m_block.clear();
    m_block.shrink_to_fit();
    m_channels = 0;
    m_next = 0;
}

int32_t AudioBufferRing<short>::NextIndex()
{
    if (m_buffers.empty())
        return -1;
    const int32_t index = m_next;
    m_next = (m_next + 1) % static_cast<int32_t>(m_buffers.size());
    return index;
}

AudioBuffer<short>* AudioBufferRing<short>::GetBuffer(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_buffers.size()))
        return nullptr;
    return m_buffers[static_cast<size_t>(index)].get();
}

} // namespace orvia
