#pragma once

// CBoardPluginAudio: where the movies an effects board plays put their
// sound (IOutputAudio): the board has no sound of its own on this system's
// side, so each sound's block of each output frame goes to the board
// family's audio plug-in as it comes ("LoadAudio", the samples by
// reference), with the sound's name, its frame and the board's rate.
// Frames follow the sample cadence of the output's rate (1602, 1602, 1602,
// 1602, 1600 at 29.97 and 48 kHz).
//
// Played into on the output's playout thread; the cadence has a lock of
// its own all the same (a play's start sets it).

#include "scene/ports/OutputAudio.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace orvia {

struct OutputAudioBlock;

class CBoardPluginAudio : public IOutputAudio
{
public:
    // Hands one block on; its answer is Play's.
    using Sink = std::function<HRESULT(const OutputAudioBlock& block)>;

    CBoardPluginAudio(Sink sink, uint32_t sampleRate);

    // The output's rate (nothing changes when it is the one already set).
    void Begin(double frameRate);

    uint32_t GetSamplesPerFrame() const override;
    uint32_t GetSamplesOfFrame(int32_t frame) const override;
    uint32_t FrameToAudioPosition(int32_t frame) const override;
    // A sound without a name or frame: handed on as frame 0 of "".
    HRESULT Play(const int16_t* samples, uint32_t frames, uint32_t channels) override;
    HRESULT PlaySource(const char* source, int32_t frame, const int16_t* samples, uint32_t frames,
                       uint32_t channels) override;

private:
    Sink m_sink;
    const uint32_t m_sampleRate;
    mutable std::mutex m_cadenceLock; // guards m_frameRate and m_cadence
    double m_frameRate = 0.0;
    std::vector<uint32_t> m_cadence;
};

} // namespace orvia
