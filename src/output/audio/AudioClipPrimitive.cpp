#include "output/audio/AudioClipPrimitive.h"

#include "media/decoders/AudioBlock.h"
#include "scene/ports/OutputAudio.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace orvia {

CAudioClipPrimitive::CAudioClipPrimitive(int32_t sourceNodeId) : m_sourceNodeId(sourceNodeId)
{
    // The board's audio clips are plug-in objects; this one draws nothing
    // and takes its place on the timeline as a clip does.
    SetTypeId(ptype::PluginSpecificObject);
    SetRenderPassMask(ptype::kMaskClip);
}

CAudioClipPrimitive::~CAudioClipPrimitive() = default;

void CAudioClipPrimitive::SetSound(std::unique_ptr<CAudioBlock> block, const Clip& clip)
{
    std::lock_guard lock(m_soundLock);
    m_block = std::move(block);
    m_clip = clip;
    m_lastPlayed = kNoFramePlayed;
}

void CAudioClipPrimitive::SetRange(const CMovieFrameMap::Range& range)
{
    std::lock_guard lock(m_soundLock);
    m_clip.range = range;
}

HRESULT CAudioClipPrimitive::PlayFrame(int32_t frame, IOutputAudio& device, float outputRate, const char* source)
{
    std::lock_guard lock(m_soundLock);
    if (!m_block || m_block->IsEmpty() || frame < 0)
        return E_FAIL;
    if (frame == m_lastPlayed)
        return S_FALSE;
    m_lastPlayed = frame;
    // Sound positions count output frames.
    const CMovieFrameMap::Range range =
        CMovieFrameMap::InOutputFrames(m_clip.range, CMovieFrameMap::RatioOf(m_clip.frameRate, outputRate));
    if (!range.loop && CMovieFrameMap::IsPastOutPoint(frame, range))
        return S_FALSE;
    // The frame's own share of the sample cadence, from where it starts.
    const int32_t mapped = CMovieFrameMap::MapIntoRange(frame, range);
    const uint32_t perFrame = device.GetSamplesOfFrame(mapped);
    if (perFrame == 0)
        return E_FAIL;
    const uint64_t position = device.FrameToAudioPosition(mapped);
    const uint32_t held = m_block->GetFrames();
    if (position >= held)
        return E_FAIL;
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(perFrame, held - position));
    const uint32_t channels = m_block->GetChannels();
    return device.PlaySource(source, mapped, m_block->GetSamples() + position * channels, count, channels);
}

void CAudioClipPrimitive::Render(CAnimationState*, const int32_t*, int32_t) {}

bool CAudioClipPrimitive::DrawContent(CAnimationState*, const int32_t*, int32_t)
{
    return false;
}

} // namespace orvia
