#pragma once

// The keyframe graph's arithmetic, free of widgets and of OpenGL: the value
// window an attribute starts with, the frame and value windows computed from
// the keys of the timeline nodes, the names the curve pass draws under and
// their decoding, which key or handle a hit picks, how far a handle keeps
// from its key, which key drags and handle drags are allowed, and the labels
// of the value axis. The graph view (views/keyframes) draws and edits with
// these; the nodes and the selected channels come in as arguments.

#include "scene/animation/KeyFrame.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class CKeyTrack;
class CNode;

namespace orvia::keyframes {

// The visible value window and the distance between grid lines.
struct ValueWindow
{
    double minimum = 0.0;
    double maximum = 100.0;
    double step = 10.0;
    bool operator==(const ValueWindow&) const = default;
};

// The window of the first selected channel's attribute (-1: none selected):
// positions [-2, 2] step 0.1, rotations [0, 360] step 9, scales [0, 10] step
// 0.25, texture attributes [-10, 10] step 0.25, all others [0, 100] step 10.
ValueWindow DefaultValueWindow(int32_t attribute);

// The smallest and largest value over the keys (and their handles) of the
// given channels of the nodes. With no key the minimum stays above the
// maximum (10000 and 0).
struct KeyExtent
{
    static constexpr double kStartMinimum = 10000.0;
    double minimum = kStartMinimum;
    double maximum = 0.0;
};
// Nodes without a transformation are passed over (the later nodes still
// count). Values that are HUGE_VAL or not a number are left out.
KeyExtent KeyValueExtent(std::span<CNode* const> nodes, std::span<const uint32_t> channels);

// The value window fitted to a key extent: padded by a tenth of the span
// when the span exceeds 0.1; otherwise the default window, or the extent
// widened by ten default steps where it reaches past the default window.
// `verticalScale` is the axis control's units per value unit (at least 1).
struct ValueRanges
{
    ValueWindow window;
    int32_t verticalScale = 1;
};
ValueRanges FitValueRanges(const KeyExtent& extent, const ValueWindow& defaults);

// A window narrower than 1 value unit is widened by 1 at each end.
ValueWindow WidenNarrowWindow(ValueWindow window);

// The visible frame window without a time slider: from 0 (or the earliest
// node start) to the largest end; wider than `halfWidth` frames it shows
// `halfWidth` frames from the start of the current frame's second.
struct FrameWindow
{
    double first = 0.0;
    double last = 90.0;
    bool operator==(const FrameWindow&) const = default;
};
FrameWindow FitFrameWindow(std::span<CNode* const> nodes, int32_t sceneEnd, int32_t halfWidth, int32_t frameRate,
                           int32_t currentFrame);

// ---- pick names ----
// The curve pass draws node index i (from 1), attribute a under
// (a + i x 1,000,000) x 10 plus the part.
enum class GraphPart : int32_t { Curve = 0, Key = 1, Handle = 2 };
uint32_t PickName(int32_t nodeIndex, int32_t attribute, GraphPart part);
struct DecodedPick
{
    int32_t nodeIndex = -1;
    int32_t attribute = -1;
    GraphPart part = GraphPart::Curve;
};
// Names below 10,000,000 are no curve.
std::optional<DecodedPick> DecodePickName(uint32_t name);

// One record of a selection pass and the hit it resolves to: the greatest
// minimum depth (keys and handles lie in front of curves), then the greater
// name. -1 without records.
struct GraphHit
{
    uint32_t minDepth = 0;
    uint32_t name = 0;
};
int64_t ChooseHit(std::span<const GraphHit> hits);

// ---- key and handle picks (relative frames) ----
// The key at the truncated frame, else the nearer of its neighbours in
// whole frames (the earlier on a tie); -1 without keys.
int32_t NearestKey(const CKeyTrack& track, double frame);
enum class HandleSide : int32_t { None = -1, Out = 1, In = 2 };
struct HandlePick
{
    int32_t key = -1;
    HandleSide side = HandleSide::None;
};
// The handle nearest the point in (frame, value) units; a later key wins a
// tie; none when no handle lies within the squared distance 1000.
HandlePick NearestHandle(const CKeyTrack& track, double frame, double value);

// ---- handle distance (pixels) ----
struct GraphPixel
{
    int x = 0;
    int y = 0;
    bool operator==(const GraphPixel&) const = default;
};
inline constexpr double kHandleMinimumPixels = 10.0;
// A handle closer than 10 pixels to its key is pushed out to 10 pixels in
// the same direction (straight up or down when it lies above or below it).
GraphPixel KeepHandleDistance(GraphPixel key, GraphPixel handle);

// ---- drags ----
// The relative frame a dragged key goes to, or none when the drag is
// refused: onto or past a neighbour. The first and the last key of the
// transformation (relative 0 and length - 1) keep their frame.
struct KeyDrag
{
    int32_t frame = 0;
    bool frameMayChange = true;
};
std::optional<KeyDrag> DragKeyTarget(int32_t keyFrame, int32_t length, int32_t previousKey, int32_t nextKey,
                                     double mouseFrame);

// What a handle drag needs besides the key: its neighbours' frames (-1
// none), the previous key's kind (-1 for the first key), whether the key is
// the transformation's first or last, and the distance keeper that works in
// pixels (the view's projection).
struct HandleDragContext
{
    int32_t previousKey = -1;
    int32_t nextKey = -1;
    int32_t previousKind = -1;
    bool first = false;
    bool last = false;
    std::function<KeyPoint(const KeyPoint& key, const KeyPoint& candidate)> keepDistance;
};
// The key with its dragged handle moved to the mouse point (relative frame,
// value). Locked handles of a middle key after a spline key mirror each
// other through the key; otherwise only the dragged handle moves, kept on
// its side of the key and short of the neighbouring key.
KeyFrame DragHandle(const KeyFrame& key, HandleSide side, KeyPoint mouse, const HandleDragContext& context);

// ---- the value axis ----
// One label per grid step from the bottom up, accumulated in doubles: its
// value position (from the minimum) and its text value (from the maximum
// down).
struct AxisLabel
{
    double position = 0.0;
    double label = 0.0;
};
std::vector<AxisLabel> ValueAxisLabels(double minimum, double maximum, double step);

// ---- the context menu ----
// "Show graph for:" items: 2963 + attribute id, for the ids whose item
// stays below 2990 (0 to 26).
inline constexpr uint32_t kShowGraphFirstId = 2963;
inline constexpr uint32_t kShowGraphEndId = 2990;
std::optional<uint32_t> ShowGraphItemId(int32_t attribute);

} // namespace orvia::keyframes
