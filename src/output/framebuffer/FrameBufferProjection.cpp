// The projection query of the frame buffer's canvas: which scene point its
// camera shows at the screen's left edge, centre or right edge, half-way
// up, on the depth where the advanced text effect rests its characters.

#include "output/framebuffer/FrameBuffer.h"

#include "output/framebuffer/ScreenPlanePoint.h"

namespace orvia {

namespace {

// The advanced text effect's rest depth of characters.
constexpr double kProjectionRestDepth = -2.0;
constexpr int32_t kProjectionModes = 3;
constexpr double kProjectionMiddle = 0.0;

} // namespace

// The screen point a text effect's zoom anchors to, through the current
// scene's camera (FrameBufferProjection.cpp).
bool CFrameBuffer::QueryProjection(int32_t mode, int32_t plane, int32_t reserved, int32_t frame, double* x, double* y)
{
    if (!x || !y || mode < 0 || mode >= kProjectionModes || plane != kProjectionRestPlane || reserved != 0)
        return false;
    CSceneGraph* scene = GetScene();
    if (!scene)
        return false;
    // Modes 0, 1 and 2 are the left edge, the centre and the right edge.
    const double ndcX = static_cast<double>(mode - 1);
    return ScreenPointOnPlane(*scene, frame, ndcX, kProjectionMiddle, kProjectionRestDepth, x, y);
}

} // namespace orvia
