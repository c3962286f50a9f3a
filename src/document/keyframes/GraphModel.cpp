#include "document/keyframes/GraphModel.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvia::keyframes {

namespace {

constexpr int32_t kGraphLastPosition = 2;
constexpr int32_t kGraphLastRotation = 5;
constexpr int32_t kGraphLastScale = 8;
constexpr double kGraphPadFraction = 0.1;
constexpr double kGraphFlatSpan = 0.1;
constexpr double kGraphFlatSteps = 10.0;
constexpr uint32_t kGraphNodeFactor = 1000000;
constexpr uint32_t kGraphNameFactor = 10;
constexpr uint32_t kGraphFirstCurveName = kGraphNodeFactor * kGraphNameFactor;
constexpr double kGraphNoHandleDistance = 1000.0;
constexpr int32_t kGraphSecondsPerMinute = 60;
// A step far smaller than the window would give more labels than pixels.
constexpr std::size_t kGraphMaxAxisLabels = 4096;

bool GraphCountsValue(double value)
{
    return value != HUGE_VAL && !std::isnan(value);
}

void GraphWiden(KeyExtent& extent, double value)
{
    if (!GraphCountsValue(value))
        return;
    extent.minimum = std::min(extent.minimum, value);
    extent.maximum = std::max(extent.maximum, value);
}

double GraphSquaredDistance(const KeyPoint& handle, double frame, double value)
{
    const double df = handle.frame - frame;
    const double dv = handle.value - value;
    return df * df + dv * dv;
}

} // namespace

ValueWindow DefaultValueWindow(int32_t attribute)
{
    if (attribute >= 0 && attribute <= kGraphLastPosition)
        return {-2.0, 2.0, 0.1};
    if (attribute > kGraphLastPosition && attribute <= kGraphLastRotation)
        return {0.0, 360.0, 9.0};
    if (attribute > kGraphLastRotation && attribute <= kGraphLastScale)
        return {0.0, 10.0, 0.25};
    if (attribute >= attr::kFirstSurfaceTextureId && attribute <= attr::kLastSurfaceTextureId)
        return {-10.0, 10.0, 0.25};
    return {};
}

KeyExtent KeyValueExtent(std::span<CNode* const> nodes, std::span<const uint32_t> channels)
{
    KeyExtent extent;
    for (CNode* node : nodes) {
        const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
        // A node without a transformation has no keys; the nodes after it
        // still count.
        if (!transformation)
            continue;
        for (uint32_t channel : channels) {
            const CKeyTrack* track = transformation->GetKeyTrack(static_cast<int32_t>(channel));
            if (!track)
                continue;
            for (const auto& [frame, key] : track->GetKeys()) {
                (void)frame;
                GraphWiden(extent, key.value);
                // An absent handle has no value of its own: counting its
                // stored 0 would stretch every window down to 0.
                if (key.HasOutHandle())
                    GraphWiden(extent, key.outHandle.value);
                if (key.HasInHandle())
                    GraphWiden(extent, key.inHandle.value);
            }
        }
    }
    return extent;
}

ValueRanges FitValueRanges(const KeyExtent& extent, const ValueWindow& defaults)
{
    ValueRanges ranges;
    const double span = extent.maximum - extent.minimum;
    if (span > kGraphFlatSpan) {
        const double pad = kGraphPadFraction * span;
        ranges.window = {extent.minimum - pad, extent.maximum + pad, pad};
        ranges.verticalScale = std::max(1, static_cast<int32_t>(1.0 / pad + 0.5));
        return ranges;
    }
    ranges.window = defaults;
    if (span >= 0.0 && (extent.minimum <= defaults.minimum || extent.maximum >= defaults.maximum)) {
        ranges.window.minimum = extent.minimum - kGraphFlatSteps * defaults.step;
        ranges.window.maximum = extent.maximum + kGraphFlatSteps * defaults.step;
    }
    if (defaults.step > 0.0)
        ranges.verticalScale = std::max(1, static_cast<int32_t>(1.0 / (kGraphPadFraction * defaults.step) + 0.5));
    ranges.window.step =
        defaults.step > 0.0 ? defaults.step : kGraphPadFraction * (defaults.maximum - defaults.minimum);
    return ranges;
}

ValueWindow WidenNarrowWindow(ValueWindow window)
{
    if (static_cast<int64_t>(window.maximum - window.minimum) == 0) {
        window.minimum -= 1.0;
        window.maximum += 1.0;
    }
    return window;
}

FrameWindow FitFrameWindow(std::span<CNode* const> nodes, int32_t sceneEnd, int32_t halfWidth, int32_t frameRate,
                           int32_t currentFrame)
{
    FrameWindow window{0.0, static_cast<double>(sceneEnd)};
    for (CNode* node : nodes) {
        if (!node)
            continue;
        window.first = std::min(window.first, static_cast<double>(node->GetStartFrame()));
        window.last = std::max(window.last, static_cast<double>(node->GetEndFrame()));
    }
    window.first = std::max(window.first, 0.0);
    if (halfWidth > 0 && window.last - window.first > halfWidth) {
        const int32_t rate = std::max(1, frameRate);
        const int32_t seconds = (std::max(0, currentFrame) / rate) % kGraphSecondsPerMinute;
        window.first = static_cast<double>(seconds * rate);
        window.last = window.first + halfWidth;
    }
    return window;
}

uint32_t PickName(int32_t nodeIndex, int32_t attribute, GraphPart part)
{
    return (static_cast<uint32_t>(attribute) + static_cast<uint32_t>(nodeIndex) * kGraphNodeFactor)
               * kGraphNameFactor
           + static_cast<uint32_t>(part);
}

std::optional<DecodedPick> DecodePickName(uint32_t name)
{
    if (name < kGraphFirstCurveName)
        return std::nullopt;
    const uint32_t part = name % kGraphNameFactor;
    if (part > static_cast<uint32_t>(GraphPart::Handle))
        return std::nullopt;
    DecodedPick pick;
    pick.nodeIndex = static_cast<int32_t>(name / kGraphFirstCurveName);
    pick.attribute = static_cast<int32_t>((name % kGraphFirstCurveName) / kGraphNameFactor);
    pick.part = static_cast<GraphPart>(part);
    return pick;
}

int64_t ChooseHit(std::span<const GraphHit> hits)
{
    if (hits.empty())
        return -1;
    GraphHit best = hits.front();
    for (const GraphHit& hit : hits.subspan(1)) {
        if (hit.minDepth > best.minDepth || (hit.minDepth == best.minDepth && hit.name > best.name))
            best = hit;
    }
    return best.name;
}

int32_t NearestKey(const CKeyTrack& track, double frame)
{
    const CKeyTrack::KeyMap& keys = track.GetKeys();
    if (keys.empty())
        return -1;
    const int32_t whole = static_cast<int32_t>(frame);
    const auto next = keys.upper_bound(whole);
    if (next != keys.begin() && std::prev(next)->first == whole)
        return whole;
    const bool hasNext = next != keys.end();
    const bool hasPrevious = next != keys.begin();
    if (!hasPrevious)
        return next->first;
    const int32_t previous = std::prev(next)->first;
    if (!hasNext)
        return previous;
    return next->first - whole < whole - previous ? next->first : previous;
}

HandlePick NearestHandle(const CKeyTrack& track, double frame, double value)
{
    HandlePick pick;
    double best = kGraphNoHandleDistance;
    for (const auto& [at, key] : track.GetKeys()) {
        const double out =
            key.HasOutHandle() ? GraphSquaredDistance(key.outHandle, frame, value) : kGraphNoHandleDistance;
        const double in =
            key.HasInHandle() ? GraphSquaredDistance(key.inHandle, frame, value) : kGraphNoHandleDistance;
        if (key.HasOutHandle() && out != kGraphNoHandleDistance && out <= in) {
            if (out <= best) {
                best = out;
                pick = {at, HandleSide::Out};
            }
        } else if (key.HasInHandle() && in != kGraphNoHandleDistance && in <= best) {
            best = in;
            pick = {at, HandleSide::In};
        }
    }
    return pick;
}

GraphPixel KeepHandleDistance(GraphPixel key, GraphPixel handle)
{
    const double dx = handle.x - key.x;
    const double dy = handle.y - key.y;
    if (std::sqrt(dx * dx + dy * dy) >= kHandleMinimumPixels)
        return handle;
    if (std::fabs(dx) <= std::numeric_limits<float>::epsilon()) {
        const int offset = static_cast<int>(kHandleMinimumPixels);
        return {key.x, dy >= 0.0 ? key.y + offset : key.y - offset};
    }
    const double slope = dy / dx;
    double t = std::sqrt(kHandleMinimumPixels * kHandleMinimumPixels / (slope * slope + 1.0));
    if (dx < 0.0)
        t = -t;
    return {static_cast<int>(key.x + t), static_cast<int>(key.y + t * slope)};
}

std::optional<KeyDrag> DragKeyTarget(int32_t keyFrame, int32_t length, int32_t previousKey, int32_t nextKey,
                                     double mouseFrame)
{
    KeyDrag drag;
    drag.frameMayChange = keyFrame != 0 && keyFrame != length - 1;
    const int32_t target = drag.frameMayChange ? static_cast<int32_t>(mouseFrame) : keyFrame;
    if (previousKey >= 0 && target <= previousKey)
        return std::nullopt;
    if (nextKey >= 0 && target >= nextKey)
        return std::nullopt;
    drag.frame = target;
    return drag;
}

KeyFrame DragHandle(const KeyFrame& key, HandleSide side, KeyPoint mouse, const HandleDragContext& context)
{
    KeyFrame result = key;
    mouse.frame = std::max(mouse.frame, KeyFrame::kNoHandle);
    const KeyPoint centre{static_cast<double>(key.frame), key.value};
    const auto keep = [&](const KeyPoint& candidate) {
        return context.keepDistance ? context.keepDistance(centre, candidate) : candidate;
    };
    constexpr int32_t kSplineKind = 1;
    if (key.tangentLock && !context.first && !context.last && context.previousKind == kSplineKind) {
        if (result.inHandle.frame > result.outHandle.frame) {
            std::swap(result.inHandle, result.outHandle);
            std::swap(result.inArrow, result.outArrow);
        }
        if (side == HandleSide::In)
            mouse.frame = std::min(mouse.frame, centre.frame);
        else
            mouse.frame = std::max(mouse.frame, centre.frame);
        const KeyPoint point = keep(mouse);
        const KeyPoint mirror{2.0 * centre.frame - point.frame, 2.0 * centre.value - point.value};
        if (side == HandleSide::In) {
            result.inHandle = point;
            result.outHandle = mirror;
        } else {
            result.outHandle = point;
            result.inHandle = mirror;
        }
        return result;
    }
    if (side == HandleSide::Out && key.HasOutHandle()) {
        double frame = std::max(mouse.frame, centre.frame);
        if (context.nextKey >= 0 && context.nextKey < frame)
            frame = context.nextKey;
        result.outHandle = keep({frame, mouse.value});
    } else if (side == HandleSide::In && key.HasInHandle()) {
        double frame = std::min(mouse.frame, centre.frame);
        if (context.previousKey >= 0 && context.previousKey > frame)
            frame = context.previousKey;
        result.inHandle = keep({frame, mouse.value});
    }
    return result;
}

std::vector<AxisLabel> ValueAxisLabels(double minimum, double maximum, double step)
{
    std::vector<AxisLabel> labels;
    if (!(step > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return labels;
    double label = maximum;
    for (double v = minimum; v <= maximum && labels.size() < kGraphMaxAxisLabels; v += step) {
        labels.push_back({v - minimum, label});
        label -= step;
    }
    return labels;
}

std::optional<uint32_t> ShowGraphItemId(int32_t attribute)
{
    if (attribute < 0)
        return std::nullopt;
    const uint32_t id = kShowGraphFirstId + static_cast<uint32_t>(attribute);
    if (id >= kShowGraphEndId)
        return std::nullopt;
    return id;
}

} // namespace orvia::keyframes
