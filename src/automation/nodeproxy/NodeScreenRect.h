#pragma once

// Where a node lies on screen: the one projection between scene points and
// window pixels that the node, element and root-object members share
// (GLU's, over a model-view matrix, a projection matrix and a viewport),
// and the rectangles built on it:
//
// - ComputeNodeRect: the node's screen rectangle (top-down pixels) in the
//   canvas view's viewport, or with option bit 0 on its output's raster
//   (the raster width corrected by the output's pixel aspect), through the
//   view's render context, borrowed for the call;
// - BuildNodeEyeRect and ComputeNodeNdcRect: the node's box in eye space
//   and as fractions of the frame visible at the node's depth;
// - DrawnNodeRect: the rectangle a node covered on a frame buffer's raster
//   after the frame was drawn, through the model-view matrices its
//   primitives stored while they were drawn.
//
// The scene's camera takes part as it does when the scene is drawn: its
// view matrix starts the model-view matrix and its projection, when it
// keeps one, is the projection; otherwise the context's current matrices
// stand. Every division by a height, width or extent of zero gives 0.
//
// The projections call OpenGL and must run on the thread that may make the
// canvas view's context current (the user-interface thread); the viewport
// a computation changes is put back before it returns.

#include "text/engine2d/EngineTypes.h"

#include <array>
#include <cstdint>

class CNode;
class CSceneGraph;

namespace orvia::automation {

class IElementCanvas;

struct ScreenProjection
{
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    std::array<int32_t, 4> viewport{};

    // The window point (x, y up from the bottom, depth 0..1) of a scene
    // point; false when the point projects to no place.
    bool Project(const double scene[3], double window[3]) const;
    // The scene point of a window point; false when the matrices do not invert.
    bool Unproject(const double window[3], double scene[3]) const;
    // The current context's matrices and viewport; false without a current context.
    static bool FromCurrentContext(ScreenProjection* out);
    // The scene camera's matrices over the scene's output raster (no GL
    // needed); false when the scene lacks a camera, a projection or an output.
    static bool FromSceneCamera(CSceneGraph& scene, ScreenProjection* out);
};

// Bits of the rect options word.
constexpr int32_t kRectOnOutputRaster = 0x1;  // measure on the output's raster
constexpr int32_t kRectVisibleChildren = 0x2; // a group counts visible children only

// Projects a point of the node's scene as ComputeNodeRect projects: the
// current context's viewport and the scene camera's matrices (the
// context's where the scene has none). On success x and y become window
// coordinates (y up); unchanged on failure.
bool ProjectNodePoint(const CNode& node, double* x, double* y, double z);

// The node's screen rectangle (left, top, right, bottom) as the rect
// options ask; all 0 without a node, a primitive, a state or a
// transformation. A text window answers its frame as last drawn, one pixel
// in on the left and two on the right and bottom.
engine2d::Rect32 ComputeNodeRect(CNode* node, int32_t options);
engine2d::Rect32 ComputeNodeRect(CNode* node, int32_t options, IElementCanvas* canvas);

// The corners (min x, max y, min z) and (max x, min y, min z) of the
// primitive's cached box in eye space, as left, right, top, bottom; false
// without a primitive, a state, a scene or its reference node. Uses the
// current context.
bool BuildNodeEyeRect(CNode& node, double rect[4]);
// The eye rectangle as fractions of the frame visible at the node's depth
// (0 the left or top edge, 1 the right or bottom); false as BuildNodeEyeRect.
bool ComputeNodeNdcRect(CNode& node, double rect[4]);

// The rectangle the node and its descendants covered on a `width` x
// `height` raster when the frame was drawn (left, top, right, bottom
// exclusive, rows from the top, cut to the raster); false when nothing of
// the node has extents or lies on it.
bool DrawnNodeRect(CNode& node, int32_t width, int32_t height, engine2d::Rect32* rect);

} // namespace orvia::automation
