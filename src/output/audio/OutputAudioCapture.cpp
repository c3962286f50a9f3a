#include "output/audio/OutputAudioCapture.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

constexpr size_t kKeptSamples = static_cast<size_t>(COutputAudioCapture::kSampleRate) *
                                COutputAudioCapture::kKeptSeconds * COutputAudioCapture::kChannels;

} // namespace

void COutputAudioCapture::Begin(double frameRate)
{
    std::lock_guard lock(m_captureLock);
    m_frameRate = frameRate;
    m_buffers = 0;
    m_sampleFrames = 0;
    m_kept.clear();
}

COutputAudioCapture::Capture COutputAudioCapture::GetCapture() const
{
    std::lock_guard lock(m_captureLock);
    Capture capture;
    capture.buffers = m_buffers;
    capture.sampleFrames = m_sampleFrames;
    capture.samples.assign(m_kept.begin(), m_kept.end());
    return capture;
}

uint32_t COutputAudioCapture::GetSamplesPerFrame() const
{
    std::lock_guard lock(m_captureLock);
    if (!(m_frameRate > 0.0))
        return 0;
    return static_cast<uint32_t>(std::ceil(static_cast<double>(kSampleRate) / std::ceil(m_frameRate)));
}

uint32_t COutputAudioCapture::FrameToAudioPosition(int32_t frame) const
{
    return frame < 0 ? 0 : static_cast<uint32_t>(frame) * GetSamplesPerFrame();
}

HRESULT COutputAudioCapture::Play(const int16_t* samples, uint32_t frames, uint32_t channels)
{
    if (!samples || frames == 0 || channels == 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_captureLock);
    for (uint32_t f = 0; f < frames; ++f) {
        const int16_t* frame = samples + static_cast<size_t>(f) * channels;
        for (uint32_t c = 0; c < kChannels; ++c)
            m_kept.push_back(frame[std::min(c, channels - 1)]);
    }
    while (m_kept.size() > kKeptSamples)
        m_kept.pop_front();
    ++m_buffers;
    m_sampleFrames += frames;
    return S_OK;
}

} // namespace orvia
