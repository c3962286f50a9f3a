#include "output/external/ExternalFrameAudio.h"

#include "core/types/SampleCadence.h"
#include "output/external/AudioBuffer.h"

#include <algorithm>

namespace orvia {

void CExternalFrameAudio::Begin(double frameRate, uint32_t sampleRate, uint32_t channels)
{
    std::lock_guard lock(m_mixLock);
    m_cadence = BuildSampleCadenceForRate(frameRate, sampleRate);
    m_channels = channels;
    const uint32_t most = MostSamplesOfCadence(m_cadence);
    m_mix.assign(static_cast<size_t>(most) * channels, 0);
    m_clipped.assign(m_mix.size(), 0);
    m_mixedFrames = 0;
}

uint32_t CExternalFrameAudio::GetSamplesPerFrame() const
{
    std::lock_guard lock(m_mixLock);
    return MostSamplesOfCadence(m_cadence);
}

uint32_t CExternalFrameAudio::GetSamplesOfFrame(int32_t frame) const
{
    std::lock_guard lock(m_mixLock);
    return SamplesOfCadenceFrame(m_cadence, frame);
}

uint32_t CExternalFrameAudio::FrameToAudioPosition(int32_t frame) const
{
    std::lock_guard lock(m_mixLock);
    return CadencePositionOfFrame(m_cadence, frame);
}

HRESULT CExternalFrameAudio::Play(const int16_t* samples, uint32_t frames, uint32_t channels)
{
    if (!samples || frames == 0 || channels == 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_mixLock);
    if (m_channels == 0 || m_mix.empty())
        return E_FAIL;
    const uint32_t room = static_cast<uint32_t>(m_mix.size() / m_channels);
    const uint32_t used = std::min(frames, room);
    for (uint32_t s = 0; s < used; ++s)
        for (uint32_t c = 0; c < m_channels; ++c) {
            // A mono sound on every channel; channels the device lacks are dropped.
            const uint32_t from = channels == 1 ? 0 : c;
            if (from < channels)
                m_mix[static_cast<size_t>(s) * m_channels + c] += samples[static_cast<size_t>(s) * channels + from];
        }
    m_mixedFrames = std::max(m_mixedFrames, used);
    return S_OK;
}

bool CExternalFrameAudio::MixInto(IAudioBuffer* target)
{
    std::lock_guard lock(m_mixLock);
    if (m_mixedFrames == 0)
        return false;
    const size_t values = static_cast<size_t>(m_mixedFrames) * m_channels;
    for (size_t i = 0; i < values; ++i)
        m_clipped[i] = static_cast<int16_t>(std::clamp(m_mix[i], -32768, 32767));
    bool mixed = false;
    if (target) {
        AudioBuffer<short> sound;
        sound.Attach(m_mixedFrames, m_channels, m_clipped.data());
        mixed = target->MixFrom(&sound) >= 0;
        sound.Detach();
    }
    std::fill(m_mix.begin(), m_mix.begin() + static_cast<std::ptrdiff_t>(values), 0);
    m_mixedFrames = 0;
    return mixed;
}

void CExternalFrameAudio::Discard()
{
    std::lock_guard lock(m_mixLock);
    std::fill(m_mix.begin(), m_mix.end(), 0);
    m_mixedFrames = 0;
}

} // namespace orvia
