#pragma once

// The drawing of one output frame: the scenes of the play items in play-map
// order, each through its enable pass and render pass, with the output's
// pixel projection, into whatever target is bound on the calling thread (the
// output's capture target). The output back-ends call only this, so the play
// loop's own frame render (the scene manager's) can take its place here.

#include <cstdint>
#include <vector>

namespace orvia {

class CFrameBuffer;
class CPlayItem;

// False when no item had a scene to draw.
bool RenderOutputItems(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items, int32_t frame, int32_t width,
                       int32_t height);

} // namespace orvia
