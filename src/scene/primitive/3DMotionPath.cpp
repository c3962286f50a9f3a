#include "scene/primitive/3DMotionPath.h"

#include "platform/archive/Archive.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// A new segment's handles, and those of a point inserted on the path,
// lie this far below its start and above its end.
constexpr float kInsertedHandleOffset = 0.3f;
constexpr float kEaseWhole = 1.0f;
constexpr float kEaseMiddle = 0.5f;

bool IsEaseKind(int32_t kind)
{
    return kind >= orvia::interp::EaseIn && kind <= orvia::interp::EaseOutIn;
}

// The position key at a relative frame over the three axes, a key with an
// ease kind first; its kind resolved (-1 is the default kind).
bool PositionKeyAt(const CTransformation& transformation, int32_t frame, KeyFrame& key)
{
    bool found = false;
    for (const int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition}) {
        KeyFrame candidate;
        if (!transformation.GetKeyData(attribute, frame, candidate)) {
            continue;
        }
        if (candidate.interpolation < 0) {
            candidate.interpolation = CKeyTrack::GetDefaultInterpolation();
        }
        if (!found || IsEaseKind(candidate.interpolation)) {
            key = candidate;
            found = true;
        }
        if (IsEaseKind(key.interpolation)) {
            break;
        }
    }
    return found;
}

// The share of a segment of `samples` frames the key's ease leaves at full
// speed; an ease time of 0 eases over the whole segment, as the keys do.
float EaseShareOf(const KeyFrame& key, int32_t samples)
{
    if (key.easeTime <= 0 || samples <= 0) {
        return 0.0f;
    }
    return 1.0f - std::min(static_cast<float>(key.easeTime) / static_cast<float>(samples), 1.0f);
}

// A new segment's ease fractions from the kinds of the keys at its two ends.
void EasesFromKeys(const CTransformation& transformation, int32_t from, int32_t to, C3DMotionPath::Segment& segment)
{
    KeyFrame first;
    KeyFrame second;
    const bool hasFirst = PositionKeyAt(transformation, from, first);
    const bool hasSecond = PositionKeyAt(transformation, to, second);
    const int32_t firstKind = hasFirst ? first.interpolation : orvia::interp::Linear;
    const int32_t secondKind = hasSecond ? second.interpolation : orvia::interp::Linear;
    const int32_t samples = to - from + 1;
    if (!IsEaseKind(firstKind) && secondKind != orvia::interp::EaseInOut) {
        const float ease = firstKind == orvia::interp::Linear ? kEaseWhole : kEaseMiddle;
        segment.ease1 = ease;
        segment.ease2 = ease;
        return;
    }
    const bool startEase = firstKind == orvia::interp::EaseOut || firstKind == orvia::interp::EaseInOut ||
                           firstKind == orvia::interp::EaseOutIn;
    segment.ease1 = startEase ? EaseShareOf(first, samples) : kEaseWhole;
    if (secondKind == orvia::interp::EaseInOut) {
        segment.ease2 = EaseShareOf(second, samples);
    } else if (firstKind == orvia::interp::EaseIn || firstKind == orvia::interp::EaseOutIn) {
        segment.ease2 = EaseShareOf(first, samples);
    } else {
        segment.ease2 = kEaseWhole;
    }
}

} // namespace

bool C3DMotionPath::OwnerPlaysFields() const
{
    const orvia::ISceneOutput* output = m_owner ? m_owner->GetFrameBuffer() : nullptr;
    return output && output->IsFieldPlay();
}

int32_t C3DMotionPath::Build(const CTransformation& transformation, bool fieldMode)
{
    m_fieldMode = fieldMode;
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
            // A new interval: a straight segment, its handles just below its
            // start and just above its end.
            segment.handle1 = {from[0], from[1] - kInsertedHandleOffset, from[2]};
            segment.handle2 = {to[0], to[1] + kInsertedHandleOffset, to[2]};
            EasesFromKeys(transformation, keys[index], keys[index + 1], segment);
        } else if (segment.startFrame >= 0) {
            // The handles keep their place beside their key points.
            segment.handle1 = Add(segment.handle1, Subtract(from, segment.start));
            segment.handle2 = Add(segment.handle2, Subtract(to, segment.end));
        }
        segment.start = from;
        segment.startFrame = start + keys[index];
        segment.end = to;
        segment.endFrame = start + keys[index + 1];
        segment.fields = fieldMode;
        ComputeSamples(segment);
    }
    StampKeys(transformation);
    if (!SelectHandle(m_selectedKind, m_selectedIndex)) {
        ClearSelectedHandle();
    }
    // With nothing selected any more the path is no longer being edited.
    if (m_selectedKind == HandleKind::None && m_owner) {
        m_owner->SetMotionPathEditing(false);
    }
    return static_cast<int32_t>(intervals);
}

bool C3DMotionPath::SelectHandle(HandleKind kind, int32_t index)
{
    int32_t count = 0;
    int32_t sampleSegment = -1;
    int32_t sample = -1;
    switch (kind) {
    case HandleKind::Sample:
        count = SampleOfPoint(index, &sampleSegment, &sample) ? index + 1 : 0;
        break;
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
    int32_t segment = -1;
    int32_t sample = -1;
    switch (m_selectedKind) {
    case HandleKind::Sample:
        return SampleOfPoint(m_selectedIndex, &segment, &sample) ? segment : -1;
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
    case HandleKind::Sample:
        return 0;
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
    int32_t segment = -1;
    int32_t sample = -1;
    switch (m_selectedKind) {
    case HandleKind::Sample:
        if (!SampleOfPoint(m_selectedIndex, &segment, &sample)) {
            return std::nullopt;
        }
        return m_segments[static_cast<std::size_t>(segment)].samples[static_cast<std::size_t>(sample)];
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
    UpdateEaseFromPoint(index, side, Add(from, Scale(direction, share)));
}

void C3DMotionPath::UpdateEaseFromPoint(int32_t segment, int32_t side, const Point& at)
{
    if (segment < 0 || segment >= GetSegmentCount() || side < 0 || side > 1) {
        return;
    }
    const Point from = SecondaryLineStart(segment, side);
    const Point toHandle = Subtract(SecondaryLineEnd(segment, side), from);
    const float reach = std::sqrt(Dot(toHandle, toHandle));
    if (!(reach > 0.0f)) {
        return; // the handle sits on its key point: no ease to measure
    }
    const Point toPoint = Subtract(at, from);
    const float share = std::clamp(std::sqrt(Dot(toPoint, toPoint)) / reach, 0.0f, 1.0f);
    Segment& of = m_segments[static_cast<std::size_t>(segment)];
    (side == 0 ? of.ease1 : of.ease2) = share;
    ComputeSamples(of);
}

bool C3DMotionPath::InsertPointAtSelection(CNode& keyNode)
{
    int32_t index = -1;
    int32_t sample = -1;
    if (m_selectedKind != HandleKind::Sample || !SampleOfPoint(m_selectedIndex, &index, &sample)) {
        return false;
    }
    Segment& split = m_segments[static_cast<std::size_t>(index)];
    if (sample <= 0 || sample >= static_cast<int32_t>(split.samples.size()) - 1) {
        return false; // a key point already stands there
    }
    const int32_t steps = split.fields ? 2 : 1;
    if (sample % steps != 0) {
        return false; // the later field of a frame: no frame to key
    }
    const Point at = split.samples[static_cast<std::size_t>(sample)];
    const int32_t frame = split.startFrame + sample / steps;
    Segment after;
    after.kind = split.kind;
    after.start = at;
    after.startFrame = frame;
    after.handle1 = {at[0], at[1] - kInsertedHandleOffset, at[2]};
    after.ease1 = kEaseMiddle;
    after.handle2 = split.handle2;
    after.ease2 = split.ease2;
    after.dashEnd = split.dashEnd;
    after.end = split.end;
    after.endFrame = split.endFrame;
    after.fields = split.fields;
    split.end = at;
    split.endFrame = frame;
    split.handle2 = {at[0], at[1] + kInsertedHandleOffset, at[2]};
    split.dashEnd = false;
    const Point origin = split.start;
    ComputeSamples(split);
    ComputeSamples(after);
    m_segments.insert(m_segments.begin() + index + 1, std::move(after));
    // The position keys carry the new point for each coordinate it moves in.
    const std::array<int32_t, 3> axes = {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition};
    for (std::size_t axis = 0; axis < axes.size(); ++axis) {
        if (at[axis] != origin[axis]) {
            keyNode.SetKeyFrame(axes[axis], frame, at[axis], -1, 1, nullptr, true);
        }
    }
    ClearSelectedHandle();
    if (const CTransformation* transformation = keyNode.GetActiveTransformation()) {
        Build(*transformation);
    }
    return true;
}

bool C3DMotionPath::RemoveSelectedPoint()
{
    if (m_selectedKind != HandleKind::KeyPoint || m_segments.empty()) {
        return false;
    }
    const int32_t key = m_selectedIndex;
    const int32_t count = GetSegmentCount();
    if (key < 0 || key > count) {
        return false;
    }
    if (key == count) {
        m_segments.pop_back();
    } else if (key == 0) {
        m_segments.erase(m_segments.begin());
    } else {
        Segment& before = m_segments[static_cast<std::size_t>(key - 1)];
        const Segment& after = m_segments[static_cast<std::size_t>(key)];
        before.end = after.end;
        before.endFrame = after.endFrame;
        before.handle2 = after.handle2;
        before.ease2 = after.ease2;
        before.dashEnd = after.dashEnd;
        ComputeSamples(before);
        m_segments.erase(m_segments.begin() + key);
    }
    ClearSelectedHandle();
    return true;
}
