#pragma once

// COutputAudioCapture: the audio device of an output without sound hardware
// (the virtual output). It takes the sound of the movies and audio clips
// the output plays, 48 kHz stereo 16-bit, one output frame at a time: every
// sound played during a frame is mixed into that frame (the samples summed
// and clipped to the 16-bit range), and the frame, once the output has
// drawn it, joins what the device keeps in order: the count of frames of
// sound and of sample frames since the play began, and the latest minute of
// samples (older samples are dropped), so that the sound on air can be
// checked beside the frames on air. A buffer of another channel count is
// laid out on the device's channels (a mono movie on both, extra channels
// dropped).
//
// The playout thread plays into it while another thread reads it: the
// state is guarded by its own lock.

#include "scene/ports/OutputAudio.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace orvia {

class COutputAudioCapture : public IOutputAudio
{
public:
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr uint32_t kChannels = 2;
    static constexpr uint32_t kKeptSeconds = 60;

    // What the device has been given since the play began, with the frame
    // being mixed at the end.
    struct Capture
    {
        // Frames that had sound.
        int64_t buffers = 0;
        int64_t sampleFrames = 0;
        // The latest sample frames, interleaved (at most kKeptSeconds).
        std::vector<int16_t> samples;
    };

    // A new play at `frameRate` output frames a second: what was kept goes.
    void Begin(double frameRate);
    Capture GetCapture() const;

    // The frames follow the sample cadence of the rate (1602, 1602, 1602,
    // 1602, 1600 at 29.97; 1920 at 25), so that a run of frames holds
    // exactly its time's samples: the most a frame takes, the samples of one
    // frame, and the samples of the frames before `frame`.
    uint32_t GetSamplesPerFrame() const override;
    uint32_t GetSamplesOfFrame(int32_t frame) const override;
    uint32_t FrameToAudioPosition(int32_t frame) const override;
    // Mixes the samples into the frame being played.
    HRESULT Play(const int16_t* samples, uint32_t frames, uint32_t channels) override;
    // The output drew the frame: its mixed sound is kept (nothing for a
    // frame without sound).
    void EndFrame();
    // The output did not draw the frame: its sound goes.
    void DiscardFrame();

private:
    void AppendMixedFrame();

    mutable std::mutex m_captureLock; // guards everything below
    std::vector<uint32_t> m_cadence;
    int64_t m_buffers = 0;
    int64_t m_sampleFrames = 0;
    std::deque<int16_t> m_kept;
    // The frame being played: the sum of its sounds, interleaved, unclipped.
    std::vector<int32_t> m_mix;
    bool m_mixHasSound = false;
};

} // namespace orvia
