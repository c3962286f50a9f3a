#include "scene/primitive/3DMotionPath.h"

#include "platform/archive/Archive.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"

#include <algorithm>
#include <set>

C3DMotionPath::C3DMotionPath(CPrimitive* owner) : m_owner(owner)
{
}

void C3DMotionPath::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void C3DMotionPath::Store(CArchive& ar) const
{
    ar << kSchema << static_cast<uint32_t>(m_segments.size());
    for (const Segment& segment : m_segments) {
        ar << segment.kind;
        for (float value : segment.handle1) {
            ar << value;
        }
        for (float value : segment.handle2) {
            ar << value;
        }
        ar << static_cast<uint32_t>(segment.dashStart ? 1 : 0) << static_cast<uint32_t>(segment.dashEnd ? 1 : 0);
        ar << segment.ease1 << segment.ease2;
    }
}

void C3DMotionPath::Load(CArchive& ar)
{
    uint16_t schema = 0;
    uint32_t count = 0;
    ar >> schema >> count;
    // The count comes from the file: segments are added one by one as their
    // bytes arrive, so a damaged count ends at the end of the file rather
    // than in a large allocation.
    std::vector<Segment> segments;
    for (uint32_t index = 0; index < count; ++index) {
        Segment segment;
        int32_t dashStart = 0;
        int32_t dashEnd = 0;
        ar >> segment.kind;
        for (float& value : segment.handle1) {
            ar >> value;
        }
        for (float& value : segment.handle2) {
            ar >> value;
        }
        ar >> dashStart >> dashEnd;
        segment.dashStart = dashStart > 0;
        segment.dashEnd = dashEnd > 0;
        ar >> segment.ease1;
        if (schema > 1) {
            ar >> segment.ease2;
        }
        segments.push_back(segment);
    }
    m_segments = std::move(segments);
}

namespace {

using Point = C3DMotionPath::Point;

Point Add(const Point& a, const Point& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point Subtract(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point Scale(const Point& a, float k)
{
    return {a[0] * k, a[1] * k, a[2] * k};
}

float Dot(const Point& a, const Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The position the transformation gives at a relative frame.
Point PositionAt(const CTransformation& transformation, int32_t relativeFrame)
{
    CAnimationState state;
    transformation.Evaluate(state, relativeFrame, 0, {});
    return {static_cast<float>(state.GetAttribute(orvia::attr::XPosition, false)),
            static_cast<float>(state.GetAttribute(orvia::attr::YPosition, false)),
            static_cast<float>(state.GetAttribute(orvia::attr::ZPosition, false))};
}

constexpr float kThird = 1.0f / 3.0f;

} // namespace

int32_t C3DMotionPath::Build(const CTransformation& transformation)
{
    std::set<int32_t> frames;
    for (const int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition}) {
        for (int32_t frame = transformation.GetNextKeyFrame(attribute, -1); frame >= 0;
             frame = transformation.GetNextKeyFrame(attribute, frame)) {
            frames.insert(frame);
        }
    }
    const std::vector<int32_t> keys(frames.begin(), frames.end());
    const std::size_t intervals = keys.size() > 1 ? keys.size() - 1 : 0;
    const std::size_t kept = std::min(intervals, m_segments.size());
    m_segments.resize(intervals);
    const int32_t start = transformation.GetStart();
    for (std::size_t index = 0; index < intervals; ++index) {
        Segment& segment = m_segments[index];
        const Point from = PositionAt(transformation, keys[index]);
        const Point to = PositionAt(transformation, keys[index + 1]);
        if (index >= kept) {
            // A new interval: a straight segment, its handles on the line.
            segment.handle1 = Add(from, Scale(Subtract(to, from), kThird));
            segment.handle2 = Subtract(to, Scale(Subtract(to, from), kThird));
        } else if (segment.startFrame >= 0) {
            // The handles keep their place beside their key points.
            segment.handle1 = Add(segment.handle1, Subtract(from, segment.start));
            segment.handle2 = Add(segment.handle2, Subtract(to, segment.end));
        }
        segment.start = from;
        segment.startFrame = start + keys[index];
        segment.end = to;
        segment.endFrame = start + keys[index + 1];
    }
    if (!SelectHandle(m_selectedKind, m_selectedIndex)) {
        ClearSelectedHandle();
    }
    return static_cast<int32_t>(intervals);
}

bool C3DMotionPath::SelectHandle(HandleKind kind, int32_t index)
{
    int32_t count = 0;
    switch (kind) {
    case HandleKind::KeyPoint:
        count = GetKeyPointCount();
        break;
    case HandleKind::Tangent:
    case HandleKind::SecondaryTangent:
        count = 2 * GetSegmentCount();
        break;
    case HandleKind::None:
        break;
    }
    if (index < 0 || index >= count) {
        m_selectedKind = HandleKind::None;
        m_selectedIndex = -1;
        return kind == HandleKind::None;
    }
    m_selectedKind = kind;
    m_selectedIndex = index;
    return true;
}

int32_t C3DMotionPath::GetSelectedSegment() const
{
    switch (m_selectedKind) {
    case HandleKind::KeyPoint:
        return std::min(m_selectedIndex, GetSegmentCount() - 1);
    case HandleKind::Tangent:
    case HandleKind::SecondaryTangent:
        return m_selectedIndex / 2;
    case HandleKind::None:
        break;
    }
    return -1;
}

int32_t C3DMotionPath::GetSelectedSide() const
{
    switch (m_selectedKind) {
    case HandleKind::KeyPoint:
        return m_selectedIndex == GetSegmentCount() ? 1 : 0;
    case HandleKind::Tangent:
    case HandleKind::SecondaryTangent:
        return m_selectedIndex % 2;
    case HandleKind::None:
        break;
    }
    return -1;
}

Point C3DMotionPath::KeyPointAt(int32_t index) const
{
    if (index < GetSegmentCount()) {
        return m_segments[static_cast<std::size_t>(index)].start;
    }
    return m_segments.back().end;
}

Point& C3DMotionPath::TangentOf(int32_t segment, int32_t side)
{
    Segment& of = m_segments[static_cast<std::size_t>(segment)];
    return side == 0 ? of.handle1 : of.handle2;
}

const Point& C3DMotionPath::TangentOf(int32_t segment, int32_t side) const
{
    const Segment& of = m_segments[static_cast<std::size_t>(segment)];
    return side == 0 ? of.handle1 : of.handle2;
}

Point C3DMotionPath::SecondaryLineStart(int32_t segment, int32_t side) const
{
    const Segment& of = m_segments[static_cast<std::size_t>(segment)];
    return side == 0 ? of.start : of.end;
}

Point C3DMotionPath::SecondaryLineEnd(int32_t segment, int32_t side) const
{
    return TangentOf(segment, side);
}

Point C3DMotionPath::SecondaryHandleAt(int32_t segment, int32_t side) const
{
    const Segment& of = m_segments[static_cast<std::size_t>(segment)];
    const Point from = SecondaryLineStart(segment, side);
    return Add(from, Scale(Subtract(SecondaryLineEnd(segment, side), from), side == 0 ? of.ease1 : of.ease2));
}

std::optional<Point> C3DMotionPath::GetSelectedHandle() const
{
    switch (m_selectedKind) {
    case HandleKind::KeyPoint:
        return KeyPointAt(m_selectedIndex);
    case HandleKind::Tangent:
        return TangentOf(GetSelectedSegment(), GetSelectedSide());
    case HandleKind::SecondaryTangent:
        return SecondaryHandleAt(GetSelectedSegment(), GetSelectedSide());
    case HandleKind::None:
        break;
    }
    return std::nullopt;
}

int32_t C3DMotionPath::GetSelectedKeyFrame() const
{
    if (m_selectedKind != HandleKind::KeyPoint) {
        return -1;
    }
    const Segment& segment = m_segments[static_cast<std::size_t>(GetSelectedSegment())];
    return GetSelectedSide() == 0 ? segment.startFrame : segment.endFrame;
}

void C3DMotionPath::MoveSelectedKeyPoint(const Point& at)
{
    if (m_selectedKind != HandleKind::KeyPoint) {
        return;
    }
    const int32_t index = m_selectedIndex;
    const Point offset = Subtract(at, KeyPointAt(index));
    // The segment that ends here and the one that starts here.
    if (index > 0) {
        Segment& before = m_segments[static_cast<std::size_t>(index - 1)];
        before.end = at;
        before.handle2 = Add(before.handle2, offset);
    }
    if (index < GetSegmentCount()) {
        Segment& after = m_segments[static_cast<std::size_t>(index)];
        after.start = at;
        after.handle1 = Add(after.handle1, offset);
    }
}

void C3DMotionPath::Translate(const Point& offset)
{
    for (Segment& segment : m_segments) {
        segment.start = Add(segment.start, offset);
        segment.handle1 = Add(segment.handle1, offset);
        segment.handle2 = Add(segment.handle2, offset);
        segment.end = Add(segment.end, offset);
    }
}

void C3DMotionPath::MoveSelectedTangent(const Point& at)
{
    if (m_selectedKind != HandleKind::Tangent) {
        return;
    }
    const int32_t index = GetSelectedSegment();
    const int32_t side = GetSelectedSide();
    Segment& segment = m_segments[static_cast<std::size_t>(index)];
    TangentOf(index, side) = at;
    // Mirrored through the shared key point into the neighbouring tangent
    // segment, unless this side is broken.
    const int32_t neighbour = side == 0 ? index - 1 : index + 1;
    const bool broken = side == 0 ? segment.dashStart : segment.dashEnd;
    if (broken || neighbour < 0 || neighbour >= GetSegmentCount() ||
        m_segments[static_cast<std::size_t>(neighbour)].kind != kSpline) {
        return;
    }
    const Point& shared = side == 0 ? segment.start : segment.end;
    TangentOf(neighbour, side == 0 ? 1 : 0) = Subtract(Scale(shared, 2.0f), at);
}

void C3DMotionPath::MoveSelectedSecondary(const Point& at)
{
    if (m_selectedKind != HandleKind::SecondaryTangent) {
        return;
    }
    const int32_t index = GetSelectedSegment();
    const int32_t side = GetSelectedSide();
    const Point from = SecondaryLineStart(index, side);
    const Point to = SecondaryLineEnd(index, side);
    // Kept inside the box the line spans, then onto the line itself.
    Point clamped{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        clamped[axis] = std::clamp(at[axis], std::min(from[axis], to[axis]), std::max(from[axis], to[axis]));
    }
    const Point direction = Subtract(to, from);
    const float length = Dot(direction, direction);
    if (!(length > 0.0f)) {
        return; // the handle sits on its key point: no line to slide along
    }
    const float share = std::clamp(Dot(Subtract(clamped, from), direction) / length, 0.0f, 1.0f);
    Segment& segment = m_segments[static_cast<std::size_t>(index)];
    (side == 0 ? segment.ease1 : segment.ease2) = share;
}
