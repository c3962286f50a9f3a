#include "output/effectsboard/BoardPluginAudio.h"

#include "core/types/SampleCadence.h"
#include "output/ports/OutputPlugins.h"

#include <QString>

#include <algorithm>

namespace orvia {

CBoardPluginAudio::CBoardPluginAudio(Sink sink, uint32_t sampleRate) : m_sink(std::move(sink)), m_sampleRate(sampleRate)
{
}

void CBoardPluginAudio::Begin(double frameRate)
{
    std::lock_guard lock(m_cadenceLock);
    if (frameRate == m_frameRate && !m_cadence.empty())
        return;
    m_frameRate = frameRate;
    m_cadence = BuildSampleCadenceForRate(frameRate, m_sampleRate);
}

uint32_t CBoardPluginAudio::GetSamplesPerFrame() const
{
    std::lock_guard lock(m_cadenceLock);
    return MostSamplesOfCadence(m_cadence);
}

uint32_t CBoardPluginAudio::GetSamplesOfFrame(int32_t frame) const
{
    std::lock_guard lock(m_cadenceLock);
    return SamplesOfCadenceFrame(m_cadence, frame);
}

uint32_t CBoardPluginAudio::FrameToAudioPosition(int32_t frame) const
{
    std::lock_guard lock(m_cadenceLock);
    return CadencePositionOfFrame(m_cadence, frame);
}

HRESULT CBoardPluginAudio::Play(const int16_t* samples, uint32_t frames, uint32_t channels)
{
    return PlaySource("", 0, samples, frames, channels);
}

HRESULT CBoardPluginAudio::PlaySource(const char* source, int32_t frame, const int16_t* samples, uint32_t frames,
                                      uint32_t channels)
{
    if (!samples || frames == 0 || channels == 0)
        return E_INVALIDARG;
    if (!m_sink)
        return E_FAIL;
    OutputAudioBlock block;
    block.source = QString::fromUtf8(source ? source : "");
    block.samples = samples;
    block.frames = static_cast<int32_t>(frames);
    block.channels = static_cast<int32_t>(channels);
    block.sampleRate = static_cast<int32_t>(m_sampleRate);
    block.first = frame <= 0;
    block.frame = std::max(frame, 0);
    return m_sink(block);
}

} // namespace orvia
