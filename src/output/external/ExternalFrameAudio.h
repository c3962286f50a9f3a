#pragma once

// CExternalFrameAudio: where the movies and audio clips a device-library
// output plays put their sound (IOutputAudio). Every sound played while a
// frame renders is summed for that frame; when the frame is handed to the
// device its sum is mixed into the frame's own audio buffer (clipped to the
// 16-bit range), laid out on the device's channels (a mono sound on every
// channel, extra channels dropped). Frames follow the sample cadence of the
// output's rate (1602, 1602, 1602, 1602, 1600 at 29.97 and 48 kHz).
//
// Played into and mixed out on the output's playout thread; the state has a
// lock of its own all the same (the rate is set from the play's start).
// No allocation once a play has begun.

#include "scene/ports/OutputAudio.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace orvia {

class IAudioBuffer;

class CExternalFrameAudio : public IOutputAudio
{
public:
    // A new play at `frameRate` with the device's sample rate and channels:
    // nothing of an earlier frame stays.
    void Begin(double frameRate, uint32_t sampleRate, uint32_t channels);

    uint32_t GetSamplesPerFrame() const override;
    uint32_t GetSamplesOfFrame(int32_t frame) const override;
    uint32_t FrameToAudioPosition(int32_t frame) const override;
    HRESULT Play(const int16_t* samples, uint32_t frames, uint32_t channels) override;

    // Mixes the frame's sound into `target` and starts the next frame; false
    // when the frame had none (`target` unchanged).
    bool MixInto(IAudioBuffer* target);
    // The frame was not handed on: its sound goes.
    void Discard();

private:
    mutable std::mutex m_mixLock; // guards everything below
    std::vector<uint32_t> m_cadence;
    uint32_t m_channels = 0;
    std::vector<int32_t> m_mix;      // the frame's sum, interleaved, unclipped
    std::vector<int16_t> m_clipped;  // the sum as the device's samples
    uint32_t m_mixedFrames = 0;      // sample frames of the longest sound this frame
};

} // namespace orvia
