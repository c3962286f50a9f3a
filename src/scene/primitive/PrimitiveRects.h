#pragma once

// Rectangles between a primitive's scene and the window that shows it, and a
// point inside a box, for editors and automation that place objects by
// window coordinates. Beside CPrimitive, so that its header stays as it is.
//
// SceneRect: x0, x1, y0, y1 and two depth values (the window depth, or the
// world z of WorldRectToScreen in z0). Window y grows downward, as a
// window's does; the scene's matrices are those of its camera at the frame
// and field of the given state (the primitive's current ones without).

#include <cstdint>

class CAnimationState;
class CPrimitive;

namespace orvia {

struct SceneRect
{
    double x0 = 0.0;
    double x1 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
};

// The depth used for a primitive without an animation state.
inline constexpr double kDefaultRectDepth = -2.0;

// Each relative coordinate r becomes centre + r x size of the box on that
// axis (box: x0, x1, y0, y1, z0, z1): 0 is the centre, -0.5 and 0.5 the faces.
void PointInBox(const float box[6], float* x, float* y, float* z);

// A window rectangle to the world: the corners unprojected at the window
// depth of the point (0, 0, ZPosition of the state), both depths set to it.
// With `alreadyWorld` only the y values are flipped. False without a scene
// or its matrices, or when the matrices cannot be inverted.
bool ScreenRectToWorld(const CPrimitive& primitive, SceneRect* rect, bool alreadyWorld,
                       const CAnimationState* state);

// A world rectangle at depth z0 to the window: both corners projected, y
// flipped by the viewport height, both depths the window depth.
bool WorldRectToScreen(const CPrimitive& primitive, SceneRect* rect, const CAnimationState* state);

} // namespace orvia
