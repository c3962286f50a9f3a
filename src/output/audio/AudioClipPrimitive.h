#pragma once

// CAudioClipPrimitive: the audio clip an output makes from a movie's
// extracted sound, the primitive of a node on the movie node's timeline
// that the movie node links to. It holds the movie's whole sound (48 kHz
// interleaved 16-bit samples) with the movie's frame count, in point, out
// point, loop switch, loop-to frame and frame rate, and plays one output
// frame of it at a time: the frame mapping is the movie's own
// (CMovieFrameMap, sound positions in output frames), so a looping clip
// starts again at its loop-to frame past the out point and one that does not
// loop falls silent after its out point. It draws nothing and is not stored:
// the movie makes it again whenever it loads.
//
// The user-interface thread renews the sound (a new file) while the playout
// thread plays it: the sound is guarded by the clip's own lock.

#include "media/movie/MovieFrameMap.h"
#include "platform/dispatch/HResult.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace orvia {

class CAudioBlock;
class IOutputAudio;

class CAudioClipPrimitive : public CPrimitive, public IRunTimeObjectSceneRole
{
public:
    // What the clip plays of its sound, in movie frames at `frameRate`.
    struct Clip
    {
        int32_t frameCount = 0;
        CMovieFrameMap::Range range;
        float frameRate = 0.0f;
    };

    explicit CAudioClipPrimitive(int32_t sourceNodeId);
    ~CAudioClipPrimitive() override;

    // The clip's sound and range, replacing any before; the next frame
    // played is played whatever frame came last.
    void SetSound(std::unique_ptr<CAudioBlock> block, const Clip& clip);
    // A new trim of the same sound.
    void SetRange(const CMovieFrameMap::Range& range);

    // IRunTimeObjectSceneRole: the movie node the clip was made from.
    int32_t GetSourceNodeId() const override { return m_sourceNodeId; }

    // Hands `device` the sound of clip frame `frame` (output frames from the
    // clip node's start) on an output of `outputRate` frames a second:
    // S_OK when played; S_FALSE when the frame was played last (a still or
    // paused scene repeats its frame) or lies past the out point of a clip
    // that does not loop; E_FAIL before the clip's start, past its sound or
    // while the device knows no rate. The device hears the sound as that of
    // `source` (its movie node's name) at the clip frame played.
    HRESULT PlayFrame(int32_t frame, IOutputAudio& device, float outputRate, const char* source = "");

    // Draws nothing.
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;

private:
    static constexpr int32_t kNoFramePlayed = -1;

    const int32_t m_sourceNodeId;
    mutable std::mutex m_soundLock; // guards everything below
    std::unique_ptr<CAudioBlock> m_block;
    Clip m_clip;
    int32_t m_lastPlayed = kNoFramePlayed;
};

} // namespace orvia
