// The motion path's samples (one point per frame of each segment), their
// point numbers and the positions the node's evaluation reads from them.

#include "scene/primitive/3DMotionPath.h"

#include "gl/Rounding.h"
#include "gl/math/Spline.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using SamplePoint = C3DMotionPath::Point;

// Handles and ease points that follow a segment's samples in the numbering.
constexpr int32_t kSamplePathHandlePoints = 3;
// The spline's parameter spacing is shaped by twice the start ease, taken to
// two decimals.
constexpr int kSampleSplineWeightDecimals = 2;

SamplePoint SampleLerp(const SamplePoint& from, const SamplePoint& to, double share)
{
    SamplePoint at{};
    for (std::size_t axis = 0; axis < at.size(); ++axis) {
        at[axis] = static_cast<float>(from[axis] + (to[axis] - from[axis]) * share);
    }
    return at;
}

// The cubic through P0, P1, P2 and P3, sampled with its parameter running
// unevenly: w = 2 x e1 at most 1 fills the samples from the first (close
// together at the start for w below 1), otherwise from the last.
void SampleSpline(C3DMotionPath::Segment& segment, std::size_t count)
{
    std::array<double, 3> a{};
    std::array<double, 3> b{};
    std::array<double, 3> c{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        c[axis] = 3.0 * (segment.handle1[axis] - segment.start[axis]);
        b[axis] = 3.0 * (segment.handle2[axis] - segment.handle1[axis]) - c[axis];
        a[axis] = segment.end[axis] - segment.start[axis] - c[axis] - b[axis];
    }
    const double w = RoundToDecimals(2.0 * segment.ease1, kSampleSplineWeightDecimals);
    const bool forwards = w <= 1.0;
    const auto steps = static_cast<double>(count - 1);
    double t = forwards ? 0.0 : 1.0;
    double s = 1.0 / steps;
    double bend = w - 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        SamplePoint& at = segment.samples[forwards ? i : count - 1 - i];
        for (std::size_t axis = 0; axis < 3; ++axis) {
            at[axis] = static_cast<float>(((a[axis] * t + b[axis]) * t + c[axis]) * t + segment.start[axis]);
        }
        bend += (1.0 - w) / steps;
        t += forwards ? s * bend + s : s * bend - s;
        // The rest of the way shared over the steps still to come, so that
        // w = 1 spaces the parameter evenly.
        const auto remaining = static_cast<double>(count - i - 2);
        if (remaining > 0.0) {
            s = (forwards ? 1.0 - t : t) / remaining;
        }
    }
}

// One coordinate of a ramp: the cubic from (x0, y0) to (x1, y1) with both
// handles at (the middle x, `flat`), read at x.
double SampleRamp(double x0, double y0, double x1, double y1, double flat, double x)
{
    const double middle = (x0 + x1) / 2.0;
    const CSpline ramp({x0, y0}, {x1, y1}, {middle, flat}, {middle, flat});
    return ramp.YForX(x);
}

// A trapezoidal speed profile from P0 to P3: an ease-in over (1 - e1) of
// the steps, constant speed, an ease-out over (1 - e2) of them.
void SampleLinear(C3DMotionPath::Segment& segment, std::size_t count)
{
    const auto steps = static_cast<int32_t>(count - 1);
    const auto easeLength = [steps](float ease) {
        const double share = 1.0 - ease;
        return share > 0.0 ? static_cast<int32_t>(std::trunc(share * steps)) : 0;
    };
    int32_t easeIn = easeLength(segment.ease1);
    int32_t easeOut = easeLength(segment.ease2);
    if (easeIn + easeOut > steps) {
        const double fit = 1.0 - static_cast<double>(easeIn + easeOut - steps) / (easeIn + easeOut);
        easeIn = std::max(0, RoundToInt(easeIn * fit));
        easeOut = std::max(0, RoundToInt(easeOut * fit));
    }
    // Exact halves: the ramps cover half their length each at full speed,
    // so the constant part meets both ramps where they end.
    const double travel = steps - easeIn / 2.0 - easeOut / 2.0;
    const double rampIn = travel > 0.0 ? easeIn * 0.5 / travel : 0.0;
    const double rampOut = travel > 0.0 ? easeOut * 0.5 / travel : 0.0;
    const SamplePoint easeInEnd = SampleLerp(segment.start, segment.end, rampIn);
    const SamplePoint easeOutStart = SampleLerp(segment.end, segment.start, rampOut);
    const int32_t constantEnd = steps - easeOut;
    for (int32_t i = 0; i <= steps; ++i) {
        SamplePoint& at = segment.samples[static_cast<std::size_t>(i)];
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double p0 = segment.start[axis];
            const double p3 = segment.end[axis];
            double value = 0.0;
            if (easeIn > 0 && i <= easeIn) {
                value = SampleRamp(0.0, p0, easeIn, easeInEnd[axis], p0, i);
            } else if (i <= constantEnd) {
                const int32_t span = constantEnd - easeIn;
                const double share = span > 0 ? static_cast<double>(i - easeIn) / span : 0.0;
                value = easeInEnd[axis] + (easeOutStart[axis] - easeInEnd[axis]) * share;
            } else {
                value = SampleRamp(constantEnd, easeOutStart[axis], steps, p3, p3, i);
            }
            at[axis] = static_cast<float>(value);
        }
    }
}

} // namespace

void C3DMotionPath::ComputeSamples(Segment& segment)
{
    const int32_t frames = (segment.endFrame - segment.startFrame) * (segment.fields ? 2 : 1) + 1;
    if (segment.startFrame < 0 || frames < 1) {
        segment.samples.clear();
        return;
    }
    if (frames < kMinCurvedSamples) {
        segment.kind = kLinear;
    }
    const auto count = static_cast<std::size_t>(frames);
    segment.samples.assign(count, segment.start);
    if (count == 1) {
        return;
    }
    switch (segment.kind) {
    case kJump:
        break; // every sample at the start but the last
    case kSpline:
        SampleSpline(segment, count);
        break;
    default:
        SampleLinear(segment, count);
        break;
    }
    segment.samples.front() = segment.start;
    segment.samples.back() = segment.end;
}

void C3DMotionPath::SetSegments(std::vector<Segment> segments)
{
    m_segments = std::move(segments);
    for (Segment& segment : m_segments) {
        ComputeSamples(segment);
    }
}

int32_t C3DMotionPath::SegmentPointBase(int32_t segment) const
{
    int32_t base = 0;
    for (int32_t index = 0; index < segment && index < GetSegmentCount(); ++index) {
        base += static_cast<int32_t>(m_segments[static_cast<std::size_t>(index)].samples.size()) +
                kSamplePathHandlePoints;
    }
    return base;
}

bool C3DMotionPath::SampleOfPoint(int32_t point, int32_t* segment, int32_t* sample) const
{
    int32_t base = 0;
    for (int32_t index = 0; index < GetSegmentCount(); ++index) {
        const auto count = static_cast<int32_t>(m_segments[static_cast<std::size_t>(index)].samples.size());
        const int32_t first = index == 0 ? 0 : 1;
        if (point >= base + first && point < base + count) {
            *segment = index;
            *sample = point - base;
            return true;
        }
        base += count + kSamplePathHandlePoints;
    }
    return false;
}

int32_t C3DMotionPath::PointIndexAtFrame(int32_t frame) const
{
    int32_t base = 0;
    for (const Segment& segment : m_segments) {
        if (segment.samples.empty()) {
            return -1;
        }
        if (frame >= segment.startFrame && frame <= segment.endFrame) {
            return base + (frame - segment.startFrame) * (segment.fields ? 2 : 1);
        }
        base += static_cast<int32_t>(segment.samples.size()) + kSamplePathHandlePoints;
    }
    return -1;
}

std::optional<C3DMotionPath::Point> C3DMotionPath::SampleAtFrame(int32_t frame) const
{
    if (m_segments.empty() || m_segments.front().samples.empty() || frame < m_segments.front().startFrame) {
        return std::nullopt;
    }
    for (const Segment& segment : m_segments) {
        if (segment.samples.empty()) {
            return std::nullopt;
        }
        if (frame <= segment.endFrame) {
            const int32_t steps = segment.fields ? 2 : 1;
            return segment.samples[static_cast<std::size_t>(std::max(0, frame - segment.startFrame) * steps)];
        }
    }
    return m_segments.back().samples.back();
}

std::optional<C3DMotionPath::Point> C3DMotionPath::PositionAtFrame(int32_t frame, int32_t laterField) const
{
    if (m_segments.empty()) {
        return std::nullopt;
    }
    const int32_t first = m_segments.front().startFrame;
    const int32_t last = m_segments.back().endFrame;
    if (first < 0 || last < first) {
        return std::nullopt;
    }
    const int32_t at = std::clamp(frame, first, last);
    if (m_fieldMode && laterField > 0 && at < last) {
        // The later field: the sample after the frame's own, in the segment
        // that holds the frame (its last field belongs to the next frame).
        for (const Segment& segment : m_segments) {
            if (at >= segment.startFrame && at < segment.endFrame && segment.fields) {
                const auto index = static_cast<std::size_t>((at - segment.startFrame) * 2 + 1);
                if (index < segment.samples.size()) {
                    return segment.samples[index];
                }
            }
        }
    }
    return SampleAtFrame(at);
}

int32_t C3DMotionPath::GetSelectedFrame() const
{
    if (m_selectedKind == HandleKind::KeyPoint) {
        return GetSelectedKeyFrame();
    }
    int32_t segment = -1;
    int32_t sample = -1;
    if (m_selectedKind != HandleKind::Sample || !SampleOfPoint(m_selectedIndex, &segment, &sample)) {
        return -1;
    }
    const Segment& of = m_segments[static_cast<std::size_t>(segment)];
    return of.startFrame + sample / (of.fields ? 2 : 1);
}

namespace {

std::vector<double> SampleKeyStamp(const CTransformation& transformation)
{
    std::vector<double> stamp{static_cast<double>(transformation.GetStart())};
    for (const int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition}) {
        double value = 0.0;
        for (int32_t frame = transformation.GetNextKeyFrame(attribute, -1, &value); frame >= 0;
             frame = transformation.GetNextKeyFrame(attribute, frame, &value)) {
            stamp.push_back(static_cast<double>(frame));
            stamp.push_back(value);
        }
        // An axis's keys end with a mark no frame takes.
        stamp.push_back(-1.0);
    }
    return stamp;
}

} // namespace

bool C3DMotionPath::IsInStepWith(const CTransformation& transformation) const
{
    return !m_builtKeys.empty() && HasKeyPoints() && SampleKeyStamp(transformation) == m_builtKeys;
}

void C3DMotionPath::StampKeys(const CTransformation& transformation)
{
    m_builtKeys = SampleKeyStamp(transformation);
}
