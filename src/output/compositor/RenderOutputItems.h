#pragma once

// The render state an output sets up for the scenes it draws into its own
// target (the capture target bound on the calling thread): the whole
// picture as the viewport, no depth test or lighting, texturing and alpha
// blending on, then the scene's enable pass for the frame and field, which
// loads the projection and view of the scene's camera (the camera first, so
// that every object enabled after it measures itself through the camera's
// projection). A scene without a camera (no message the program makes or
// reads lacks one) is drawn over the raster's pixels. The compositor of
// the buffer's frame step (COutputChannel) draws each item through the
// buffer's RenderItem; an output back-end that draws off screen runs this
// pass first.

#include <cstdint>
#include <vector>

class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class CPlayItem;

// The scene's enable passes to run: the camera's and every node's, or the
// camera's alone (which loads its projection and view again) when the nodes
// were enabled for the same frame and field already (the damage plan's pass
// before the draw's).
enum class OutputNodePass
{
    kAll,
    kCameraOnly,
};

// What a camera pass left: the projection and the view it loaded for a
// scene at a frame and field in a GL context (scene null: nothing).
struct CameraPassView
{
    const CSceneGraph* scene = nullptr;
    const void* gl = nullptr;
    int32_t frame = 0;
    int32_t field = 0;
    double projection[16] = {};
    double modelview[16] = {};
};

// With `view`, a pass of every node keeps in it what its camera pass left,
// and a camera-only pass of the same scene, frame, field and context
// (nothing else changes the camera's state in between) loads those
// matrices instead of enabling the camera again; `view` is used up then.
void PrepareOutputPass(CFrameBuffer& buffer, CSceneGraph& scene, int32_t frame, int32_t field, int32_t width,
                       int32_t height, OutputNodePass nodes = OutputNodePass::kAll, CameraPassView* view = nullptr);

// Draws the items' current frames the way a play draws them (each through
// the buffer's RenderItem, nothing advanced): a redraw while nothing plays.
// False when no item had a scene to draw.
bool RenderOutputItems(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items);

} // namespace orvia
