#pragma once

// The message's own preload length: its "_Preload" setting, a frame count
// or a time code read at the output's frame rate (29.97 counts as 30), at
// least 2 frames; -1 when the message sets none (the preload then takes the
// main frame's default).

#include <cstdint>

class CSceneGraph;

namespace orvia {

int32_t MessagePreloadFrames(const CSceneGraph& scene, double frameRate);

} // namespace orvia
