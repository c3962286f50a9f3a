#pragma once

// The scene point a scene's camera shows at a point of the screen, on a
// plane of constant depth: the frame buffer's projection query and the
// advanced text effect's zoom anchors share it.

#include <cstdint>

class CSceneGraph;

namespace orvia {

// The world X and Y on the plane z that the scene's camera shows at the
// normalised device point (ndcX, ndcY) at `frame`: the camera's projection
// and view there (its field of view, rotation and position at that frame)
// take the point of the plane to clip coordinates with x/w = ndcX and
// y/w = ndcY. False without a camera that can say, for a view that meets
// the plane edge on, or when the point lies behind the camera.
bool ScreenPointOnPlane(const CSceneGraph& scene, int32_t frame, double ndcX, double ndcY, double z, double* x,
                        double* y);

} // namespace orvia
