#pragma once

// IOutputAudio: an output's audio device as a movie hands it its sound, one
// output frame at a time: the device says how many sample frames an output
// frame takes and where an output frame's sound starts in a movie's sound,
// and plays the interleaved 16-bit samples of one frame (the caller's
// memory, read during the call only).
//
// IOutputAudioSource: the role of an output (an ISceneOutput) that has an
// audio device; outputs without sound do not take it, so a scene asks its
// output for the role before it asks for the device.

#include "platform/dispatch/HResult.h"

#include <cstdint>

namespace orvia {

class IOutputAudio
{
public:
    virtual ~IOutputAudio() = default;

    // The most sample frames one output frame takes; 0 while the output's
    // rate is unknown.
    virtual uint32_t GetSamplesPerFrame() const = 0;
    // The sample frames of output frame `frame` (counted from a movie's
    // start): where the rate does not divide the sample rate the frames
    // follow its sample cadence (1602, 1602, 1602, 1602, 1600 at 29.97), so
    // that they start where FrameToAudioPosition says. 0 for a negative frame.
    virtual uint32_t GetSamplesOfFrame(int32_t frame) const { return frame < 0 ? 0 : GetSamplesPerFrame(); }
    // The sample position at which output frame `frame` (counted from a
    // movie's start) begins; 0 for a negative frame.
    virtual uint32_t FrameToAudioPosition(int32_t frame) const = 0;
    // Plays `frames` sample frames of `channels` channels; E_INVALIDARG for
    // no samples.
    virtual HRESULT Play(const int16_t* samples, uint32_t frames, uint32_t channels) = 0;
    // As Play, for the sound of `source` (its primitive's node name, UTF-8)
    // at frame `frame` of that sound: a device that hands each sound on by
    // itself (an output board's audio plug-in) takes the two; the others play.
    virtual HRESULT PlaySource(const char* source, int32_t frame, const int16_t* samples, uint32_t frames,
                               uint32_t channels)
    {
        (void)source;
        (void)frame;
        return Play(samples, frames, channels);
    }
};

class IOutputAudioSource
{
public:
    virtual ~IOutputAudioSource() = default;
    // The output's audio device; null while it has none.
    virtual IOutputAudio* GetAudioOutput() = 0;
};

} // namespace orvia
