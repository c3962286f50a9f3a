#include "output/audio/OutputAudioCapture.h"

#include "core/types/SampleCadence.h"

#include <algorithm>
#include <limits>

namespace orvia {

namespace {

constexpr size_t kKeptSamples = static_cast<size_t>(COutputAudioCapture::kSampleRate) *
                                COutputAudioCapture::kKeptSeconds * COutputAudioCapture::kChannels;

int16_t Saturated(int32_t sum)
{
    return static_cast<int16_t>(std::clamp<int32_t>(sum, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

void KeepSamples(std::deque<int16_t>& kept, const std::vector<int32_t>& mix)
{
    for (const int32_t sum : mix)
        kept.push_back(Saturated(sum));
    while (kept.size() > kKeptSamples)
        kept.pop_front();
}

} // namespace

void COutputAudioCapture::Begin(double frameRate)
{
    std::lock_guard lock(m_captureLock);
    m_cadence = BuildSampleCadenceForRate(frameRate, kSampleRate);
    m_buffers = 0;
    m_sampleFrames = 0;
    m_kept.clear();
    m_mix.clear();
    m_mixHasSound = false;
}

COutputAudioCapture::Capture COutputAudioCapture::GetCapture() const
{
    std::lock_guard lock(m_captureLock);
    Capture capture;
    capture.buffers = m_buffers;
    capture.sampleFrames = m_sampleFrames;
    std::deque<int16_t> kept = m_kept;
    if (m_mixHasSound) {
        KeepSamples(kept, m_mix);
        ++capture.buffers;
        capture.sampleFrames += static_cast<int64_t>(m_mix.size() / kChannels);
    }
    capture.samples.assign(kept.begin(), kept.end());
    return capture;
}

uint32_t COutputAudioCapture::GetSamplesPerFrame() const
{
    std::lock_guard lock(m_captureLock);
    return MostSamplesOfCadence(m_cadence);
}

uint32_t COutputAudioCapture::GetSamplesOfFrame(int32_t frame) const
{
    std::lock_guard lock(m_captureLock);
    return SamplesOfCadenceFrame(m_cadence, frame);
}

uint32_t COutputAudioCapture::FrameToAudioPosition(int32_t frame) const
{
    std::lock_guard lock(m_captureLock);
    return CadencePositionOfFrame(m_cadence, frame);
}

HRESULT COutputAudioCapture::Play(const int16_t* samples, uint32_t frames, uint32_t channels)
{
    if (!samples || frames == 0 || channels == 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_captureLock);
    const size_t needed = static_cast<size_t>(frames) * kChannels;
    if (m_mix.size() < needed)
        m_mix.resize(needed, 0);
    for (uint32_t f = 0; f < frames; ++f) {
        const int16_t* frame = samples + static_cast<size_t>(f) * channels;
        for (uint32_t c = 0; c < kChannels; ++c)
            m_mix[static_cast<size_t>(f) * kChannels + c] += frame[std::min(c, channels - 1)];
    }
    m_mixHasSound = true;
    return S_OK;
}

void COutputAudioCapture::EndFrame()
{
    std::lock_guard lock(m_captureLock);
    AppendMixedFrame();
}

void COutputAudioCapture::DiscardFrame()
{
    std::lock_guard lock(m_captureLock);
    m_mix.clear();
    m_mixHasSound = false;
}

void COutputAudioCapture::AppendMixedFrame()
{
    if (!m_mixHasSound)
        return;
    KeepSamples(m_kept, m_mix);
    ++m_buffers;
    m_sampleFrames += static_cast<int64_t>(m_mix.size() / kChannels);
    m_mix.clear();
    m_mixHasSound = false;
}

} // namespace orvia
