#pragma once

// The sound of a scene's audio clips at one output frame: each clip whose
// movie node still links to it and spans the frame hands `device` its
// share of that frame (the movie's own running frame when it ignores the
// scene's pauses and runs, else the frame's place on the movie node's
// timeline). Shared by every output that plays clips: the frame buffer's
// play items, an effects board's own play.

#include <cstdint>

class CSceneGraph;

namespace orvia {

class IOutputAudio;

void PlaySceneAudioClips(CSceneGraph& scene, int32_t frame, IOutputAudio& device, float outputRate);

} // namespace orvia
