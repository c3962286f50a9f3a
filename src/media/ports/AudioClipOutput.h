#pragma once

// IAudioClipOutput: the role of an output (an ISceneOutput) that plays a
// movie's sound as an audio clip of its own: a node on the movie node's
// timeline, linked to it, that plays the movie's whole extracted sound one
// output frame at a time with the movie's in point, out point, loop and
// loop-to frame, mixed with every other sound the output plays. A scene
// output without the role takes no clips (the movie then hands its sound to
// the output's audio device itself as it is drawn).
//
// Implemented by: orvia::CFrameBuffer (src/output/framebuffer/)

#include "platform/dispatch/HResult.h"

#include <cstdint>
#include <memory>

class CNode;

namespace orvia {

class CAudioBlock;

class IAudioClipOutput
{
public:
    virtual ~IAudioClipOutput() = default;

    // Makes (or, for a node already linked to a clip, renews) the clip of
    // `node`'s movie from `block`, which the clip takes on success (the
    // pointer is then null) and leaves with the caller otherwise. Frames,
    // points and the loop-to frame count movie frames at `frameRate`.
    // E_INVALIDARG for a node outside a scene, an empty block or a range
    // outside the frames.
    virtual HRESULT AddAudioClip(CNode& node, std::unique_ptr<CAudioBlock>& block, int32_t frameCount,
                                 int32_t inPoint, int32_t outPoint, bool loop, int32_t loopTo, float frameRate) = 0;
    // The trim of `node`'s clip changed (the movie's range applied again):
    // the clip plays the new range from its next frame. S_FALSE when the
    // node has no clip.
    virtual HRESULT SetAudioClipRange(CNode& node, int32_t inPoint, int32_t outPoint, bool loop,
                                      int32_t loopTo) = 0;
};

} // namespace orvia
