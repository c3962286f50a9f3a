#pragma once

// Where a hot spot's node stands on the output, in normalised output
// coordinates (0 to 1 across, 0 the bottom edge).
//
// The node's positions map through the visible bounds of the output's
// current view angle: the window points (viewport x, y) and (width, height)
// un-projected at window depth kBoundsDepth give the left-bottom and the
// right (R) and top (T) bounds; a position (X, Y) maps to
// ((X + R) / 2R, (Y + T) / 2T).
//
// The extents are the node's primitive's extents box as last drawn (its
// model-view, kept while it is asked for extents) projected through the
// scene camera's projection at the frame; a box that reaches to the camera
// or behind it gives the whole viewport.
//
// Without a node scene, an output or its view angle, each answers nothing
// and the hot spot keeps its area.

#include <QMatrix4x4>
#include <QPointF>

#include <array>
#include <cstdint>
#include <optional>

class CNode;

namespace orvia::touch {

inline constexpr double kBoundsDepth = 0.9969747041352139;

// Right and top bound of a view (model-view, projection, viewport x y w h).
std::optional<QPointF> VisibleBounds(const QMatrix4x4& modelView, const QMatrix4x4& projection,
                                     const std::array<int32_t, 4>& viewport);
// The normalised area (x1, x2, y1, y2) of an extents box (min x, max x, min
// y, max y, min z, max z) seen through the model-view and the projection.
std::array<float, 4> ProjectExtentsBox(const std::array<float, 6>& box, const QMatrix4x4& modelView,
                                       const QMatrix4x4& projection, const std::array<int32_t, 4>& viewport);

// The node's position at frame 0, mapped.
std::optional<QPointF> NodeReferenceOffset(CNode& node);
// How far the node moved from frame 0 to `frame` of its active
// transformation, mapped; (0, 0) when it cannot tell.
QPointF NodeMotion(CNode& node, int32_t frame);
// The node's extents area at `frame` as x1, x2, y1, y2.
bool NodeExtents(CNode& node, int32_t frame, std::array<float, 4>* extents);
// The output the node's scene plays on, its size.
bool NodeOutputSize(CNode& node, int32_t* width, int32_t* height);

} // namespace orvia::touch
