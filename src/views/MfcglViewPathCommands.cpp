// The canvas view's motion-path commands on the selected object's path:
// clear it, insert and delete points, break tangents, copy and paste a
// point's coordinates or the whole path, and set how points interpolate
// and accelerate; and their menu states.
//
// A path point is a key point of the path (its position keys) or one of its
// tangent handles. A key point's kind is the kind of the segment it starts
// (the last point: the segment it ends); its ease-out is that segment's
// start ease, its ease-in the end ease of the segment before it. Without a
// selected object, path or point a command does nothing.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "views/CanvasPathClipboard.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

using PathPoint = C3DMotionPath::Point;
using PathHandle = C3DMotionPath::HandleKind;
using PathSegments = std::vector<C3DMotionPath::Segment>;

constexpr std::array<int32_t, 3> kPathCommandAxes = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                     orvia::attr::ZPosition};
// A linear point's tangent handles stand this far below and above it.
constexpr float kPathLinearHandleOffset = 0.3f;
constexpr float kPathLinearEase = 1.0f;
constexpr float kPathSplineEase = 0.5f;
constexpr float kPathLinearResetEase = 0.0f;
constexpr const char* kPathClearQuestion = "Destroy current motion path?";
constexpr const char* kPathDiscardQuestion = "Discard current motion path?";

using PathCommandTarget = orvia::views::PathCommandTarget;

PathCommandTarget PathTargetOf(CTimelineDoc* document)
{
    PathCommandTarget target;
    target.node = document ? document->GetSelectedNode() : nullptr;
    target.primitive = target.node ? target.node->GetPrimitive() : nullptr;
    target.path = target.primitive ? target.primitive->GetMotionPath(true) : nullptr;
    if (target.path) {
        target.pathOwner = target.path->GetOwner() ? target.path->GetOwner() : target.primitive;
        target.keyNode = target.pathOwner->GetOwnerNode() ? target.pathOwner->GetOwnerNode() : target.node;
    }
    return target;
}

bool PathAskOk(const char* question, orvia::PromptButtons buttons, int32_t yes)
{
    orvia::PromptRequest request;
    request.text = QString::fromLatin1(question);
    request.buttons = buttons;
    request.icon = orvia::PromptIcon::Question;
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) == yes;
}

// The key point a selected point belongs to: itself, or the point a tangent
// handle leaves or enters; -1 without a selection.
int32_t PathKeyIndexOfSelection(const C3DMotionPath& path)
{
    switch (path.GetSelectedKind()) {
    case PathHandle::KeyPoint:
        return path.GetSelectedIndex();
    case PathHandle::Tangent:
    case PathHandle::SecondaryTangent:
        return path.GetSelectedSegment() + path.GetSelectedSide();
    case PathHandle::Sample:
    case PathHandle::None:
        break;
    }
    return -1;
}

int32_t PathKeyFrameAt(const PathSegments& segments, int32_t key)
{
    const auto count = static_cast<int32_t>(segments.size());
    return key < count ? segments[static_cast<size_t>(key)].startFrame : segments.back().endFrame;
}

// The kind of a key point and its eases (a side the point does not have is
// left alone).
void PathSetKeyKind(PathSegments& segments, int32_t key, int32_t kind)
{
    const auto count = static_cast<int32_t>(segments.size());
    segments[static_cast<size_t>(key < count ? key : count - 1)].kind = kind;
}

void PathSetEaseIn(PathSegments& segments, int32_t key, float ease)
{
    if (key > 0)
        segments[static_cast<size_t>(key - 1)].ease2 = ease;
}

void PathSetEaseOut(PathSegments& segments, int32_t key, float ease)
{
    if (key < static_cast<int32_t>(segments.size()))
        segments[static_cast<size_t>(key)].ease1 = ease;
}

// A linear key's tangent handles, below and above it.
void PathSetLinearHandles(PathSegments& segments, int32_t key, const PathPoint& at)
{
    if (key > 0) {
        PathPoint& incoming = segments[static_cast<size_t>(key - 1)].handle2;
        incoming = {at[0], at[1] - kPathLinearHandleOffset, at[2]};
    }
    if (key < static_cast<int32_t>(segments.size())) {
        PathPoint& outgoing = segments[static_cast<size_t>(key)].handle1;
        outgoing = {at[0], at[1] + kPathLinearHandleOffset, at[2]};
    }
}

PathPoint PathLerp(const PathPoint& from, const PathPoint& to, float share)
{
    return {from[0] + (to[0] - from[0]) * share, from[1] + (to[1] - from[1]) * share,
            from[2] + (to[2] - from[2]) * share};
}

bool PathPositionAt(CNode& node, int32_t frame, PathPoint& at)
{
    for (size_t axis = 0; axis < at.size(); ++axis) {
        double value = 0.0;
        if (!node.GetAttributeAt(kPathCommandAxes[axis], &value, frame, 0))
            return false;
        at[axis] = static_cast<float>(value);
    }
    return true;
}

} // namespace

void CMfcglView::Data::NotifyPathAxes(CNode* node)
{
    if (!document || !node)
        return;
    for (const int32_t attribute : kPathCommandAxes)
        document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, attribute), node);
}

void CMfcglViewCommands::OnPathCommand(CMfcglView& view, uint32_t command)
{
    using namespace orvia::cmd;
    const PathCommandTarget target = PathTargetOf(view.m_state->document);
    if (!target.primitive)
        return;
    orvia::views::CanvasPathClipboard& clipboard = view.m_state->pathClipboard;
    if (command == ID_PATH_PASTE_PATH) {
        view.m_state->PastePath(target);
        view.m_state->InvalidateWhole();
        return;
    }
    if (!target.path)
        return;
    switch (command) {
    case ID_PATH_CLEAR:
        if (!PathAskOk(kPathClearQuestion, orvia::PromptButtons::OKCancel, orvia::IDOK))
            return;
        target.pathOwner->AdoptMotionPath(nullptr);
        target.pathOwner->SetMotionPath(nullptr);
        view.m_state->NotifyPathAxes(target.keyNode);
        break;
    case ID_PATH_COPY_PATH: {
        auto copy = std::make_shared<C3DMotionPath>(nullptr);
        copy->SetSegments(target.path->GetSegments());
        clipboard.path = std::move(copy);
        return;
    }
    case ID_PATH_COPY_X:
    case ID_PATH_COPY_Y:
    case ID_PATH_COPY_Z:
    case ID_PATH_COPY_ALL: {
        const std::optional<PathPoint> at = target.path->GetSelectedHandle();
        if (!at)
            return;
        for (size_t axis = 0; axis < 3; ++axis) {
            if (command == ID_PATH_COPY_ALL || command - ID_PATH_COPY_X == axis)
                clipboard.point[axis] = (*at)[axis];
        }
        return;
    }
    case ID_PATH_PASTE_X:
    case ID_PATH_PASTE_Y:
    case ID_PATH_PASTE_Z:
    case ID_PATH_PASTE_ALL:
        view.m_state->PastePathPoint(target,
                                     command == ID_PATH_PASTE_ALL ? -1 : static_cast<int32_t>(command - ID_PATH_PASTE_X));
        break;
    case ID_PATH_INSERT_KEYFRAME:
        view.m_state->InsertPathPoint(target);
        break;
    case ID_PATH_DELETE_POINT:
        view.m_state->DeletePathPoint(target);
        break;
    default:
        view.m_state->SetPathPointKinds(target, command);
        break;
    }
    view.m_state->InvalidateWhole();
}

void CMfcglView::Data::PastePathPoint(const PathCommandTarget& target, int32_t onlyAxis)
{
    C3DMotionPath& path = *target.path;
    const std::optional<PathPoint> at = path.GetSelectedHandle();
    if (!at)
        return;
    PathPoint pasted = *at;
    for (size_t axis = 0; axis < 3; ++axis) {
        const bool wanted = onlyAxis < 0 || static_cast<size_t>(onlyAxis) == axis;
        if (wanted && orvia::views::CanvasPathClipboard::IsCopied(pathClipboard.point[axis]))
            pasted[axis] = pathClipboard.point[axis];
    }
    if (path.GetSelectedKind() == PathHandle::KeyPoint) {
        // The path follows the position keys: the keys at the point's frame
        // take the coordinates that differ.
        const int32_t frame = path.GetSelectedKeyFrame();
        for (size_t axis = 0; axis < 3; ++axis) {
            if (pasted[axis] != (*at)[axis] && target.keyNode)
                target.keyNode->SetKeyFrame(kPathCommandAxes[axis], frame, pasted[axis], -1, 1, nullptr, false);
        }
        if (target.keyNode)
            target.keyNode->GetAnimationState(frame, 0, false);
        edited = true;
        NotifyPathAxes(target.keyNode);
    } else if (path.GetSelectedKind() == PathHandle::Tangent) {
        path.MoveSelectedTangent(pasted);
    } else {
        path.MoveSelectedSecondary(pasted);
    }
    RebuildPath(path);
}

void CMfcglView::Data::InsertPathPoint(const PathCommandTarget& target)
{
    C3DMotionPath& path = *target.path;
    if (path.GetSelectedKind() == PathHandle::Sample && target.keyNode) {
        // A picked sample becomes a point of the path at its frame.
        if (path.InsertPointAtSelection(*target.keyNode)) {
            edited = true;
            NotifyPathAxes(target.keyNode);
        }
        return;
    }
    if (path.GetSelectedKind() != PathHandle::KeyPoint || !target.keyNode)
        return;
    const int32_t key = path.GetSelectedIndex();
    PathSegments segments = path.GetSegments();
    if (key < 0 || key >= static_cast<int32_t>(segments.size()))
        return; // the last point has no point after it to share the way with
    const C3DMotionPath::Segment split = segments[static_cast<size_t>(key)];
    const int32_t frame = split.startFrame + (split.endFrame - split.startFrame) / 2;
    PathPoint at{};
    if (frame <= split.startFrame || !PathPositionAt(*target.keyNode, frame, at))
        return;
    for (size_t axis = 0; axis < 3; ++axis)
        target.keyNode->SetKeyFrame(kPathCommandAxes[axis], frame, at[axis], -1, 1, nullptr, false);
    // The segment splits in two at the new point, each half keeping its
    // outer handle.
    C3DMotionPath::Segment first = split;
    C3DMotionPath::Segment second = split;
    first.end = at;
    first.endFrame = frame;
    first.handle2 = PathLerp(split.start, at, 2.0f / 3.0f);
    second.start = at;
    second.startFrame = frame;
    second.handle1 = PathLerp(at, split.end, 1.0f / 3.0f);
    segments[static_cast<size_t>(key)] = first;
    segments.insert(segments.begin() + key + 1, second);
    path.SetSegments(std::move(segments));
    edited = true;
    NotifyPathAxes(target.keyNode);
    path.ClearSelectedHandle();
    RebuildPath(path);
}

void CMfcglView::Data::DeletePathPoint(const PathCommandTarget& target)
{
    C3DMotionPath& path = *target.path;
    if (path.GetSelectedKind() != PathHandle::KeyPoint || !target.keyNode)
        return;
    const int32_t key = path.GetSelectedIndex();
    const PathSegments& segments = path.GetSegments();
    const auto count = static_cast<int32_t>(segments.size());
    if (key < 0 || key > count || segments.empty())
        return;
    const int32_t frame = PathKeyFrameAt(segments, key);
    for (const int32_t attribute : kPathCommandAxes)
        target.keyNode->DeleteKey(attribute, frame, nullptr);
    // The two segments that meet at the point become one.
    path.RemoveSelectedPoint();
    edited = true;
    NotifyPathAxes(target.keyNode);
    RebuildPath(path);
    if (path.GetSegmentCount() == 0) {
        // No way left between two points: the path goes.
        target.pathOwner->AdoptMotionPath(nullptr);
        target.pathOwner->SetMotionPath(nullptr);
    }
}

void CMfcglView::Data::PastePath(const PathCommandTarget& target)
{
    if (!pathClipboard.path || !target.primitive)
        return;
    if (!PathAskOk(kPathDiscardQuestion, orvia::PromptButtons::YesNo, orvia::IDYES))
        return;
    CPrimitive* owner = target.pathOwner ? target.pathOwner : target.primitive;
    CNode* keyNode = target.keyNode ? target.keyNode : target.node;
    CTransformation* transformation = keyNode ? keyNode->GetActiveTransformation() : nullptr;
    const PathSegments& copied = pathClipboard.path->GetSegments();
    if (!transformation || copied.empty() || copied.front().startFrame < 0)
        return;
    // The copied points keep their spacing in time from the start of the
    // object's transformation; the position keys they replace go.
    const int32_t shift = transformation->GetStart() - copied.front().startFrame;
    for (const int32_t attribute : kPathCommandAxes)
        keyNode->DeleteKeysInRange(attribute, transformation->GetStart(), transformation->GetEnd(), nullptr);
    const auto keys = static_cast<int32_t>(copied.size()) + 1;
    for (int32_t key = 0; key < keys; ++key) {
        const C3DMotionPath::Segment& segment = copied[static_cast<size_t>(std::min(key, keys - 2))];
        const PathPoint& at = key < keys - 1 ? segment.start : segment.end;
        const int32_t frame = PathKeyFrameAt(copied, key) + shift;
        for (size_t axis = 0; axis < 3; ++axis)
            keyNode->SetKeyFrame(kPathCommandAxes[axis], frame, at[axis], -1, 1, nullptr, true);
    }
    auto path = std::make_shared<C3DMotionPath>(owner);
    PathSegments moved = copied;
    for (C3DMotionPath::Segment& segment : moved) {
        segment.startFrame += shift;
        segment.endFrame += shift;
    }
    path->SetSegments(std::move(moved));
    owner->AdoptMotionPath(path);
    owner->SetShowMotionPath(true);
    RebuildPath(*path);
    edited = true;
    NotifyPathAxes(keyNode);
}

void CMfcglView::Data::SetPathPointKinds(const PathCommandTarget& target, uint32_t command)
{
    using namespace orvia::cmd;
    C3DMotionPath& path = *target.path;
    PathSegments segments = path.GetSegments();
    if (segments.empty())
        return;
    const auto count = static_cast<int32_t>(segments.size());
    switch (command) {
    case ID_PATH_ALL_LINEAR:
    case ID_PATH_ALL_SPLINE:
    case ID_PATH_ALL_JUMP:
        for (int32_t key = 0; key <= count; ++key) {
            if (command == ID_PATH_ALL_LINEAR) {
                PathSetKeyKind(segments, key, C3DMotionPath::kLinear);
                PathSetEaseIn(segments, key, kPathLinearEase);
                PathSetEaseOut(segments, key, kPathLinearEase);
            } else if (command == ID_PATH_ALL_SPLINE) {
                PathSetKeyKind(segments, key, C3DMotionPath::kSpline);
                PathSetEaseIn(segments, key, kPathSplineEase);
            } else {
                PathSetKeyKind(segments, key, C3DMotionPath::kJump);
            }
        }
        break;
    case ID_PATH_POINT_LINEAR:
    case ID_PATH_POINT_SPLINE:
    case ID_PATH_POINT_JUMP: {
        const int32_t key = PathKeyIndexOfSelection(path);
        if (key < 0)
            return;
        if (command == ID_PATH_POINT_LINEAR) {
            PathSetKeyKind(segments, key, C3DMotionPath::kLinear);
            PathSetLinearHandles(segments, key, path.KeyPointAt(key));
            PathSetEaseIn(segments, key, kPathLinearEase);
            PathSetEaseOut(segments, key, kPathLinearEase);
        } else if (command == ID_PATH_POINT_SPLINE) {
            PathSetKeyKind(segments, key, C3DMotionPath::kSpline);
            PathSetEaseIn(segments, key, kPathSplineEase);
        } else {
            PathSetKeyKind(segments, key, C3DMotionPath::kJump);
        }
        break;
    }
    case ID_PATH_RESET_ACCELERATION:
        // Only a tangent handle has an acceleration to reset: its side's
        // ease goes back to the kind's rest value.
        if (path.GetSelectedKind() == PathHandle::Tangent || path.GetSelectedKind() == PathHandle::SecondaryTangent) {
            C3DMotionPath::Segment& segment = segments[static_cast<size_t>(path.GetSelectedSegment())];
            const float rest = segment.kind == C3DMotionPath::kLinear ? kPathLinearResetEase : kPathSplineEase;
            (path.GetSelectedSide() == 0 ? segment.ease1 : segment.ease2) = rest;
        }
        break;
    case ID_PATH_BREAK_TANGENT: {
        // The break belongs to the key point: both segments meeting there
        // take it.
        const int32_t key = PathKeyIndexOfSelection(path);
        if (key < 0)
            return;
        const bool broken = key < count ? segments[static_cast<size_t>(key)].dashStart
                                        : segments[static_cast<size_t>(key - 1)].dashEnd;
        if (key < count)
            segments[static_cast<size_t>(key)].dashStart = !broken;
        if (key > 0)
            segments[static_cast<size_t>(key - 1)].dashEnd = !broken;
        break;
    }
    default:
        return;
    }
    path.SetSegments(std::move(segments));
    RebuildPath(path);
}

void CMfcglViewCommands::OnUpdatePathCommand(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    using namespace orvia::cmd;
    const PathCommandTarget target = PathTargetOf(view.m_state->document);
    const orvia::views::CanvasPathClipboard& clipboard = view.m_state->pathClipboard;
    switch (command) {
    case ID_PATH_PASTE_X:
    case ID_PATH_PASTE_Y:
    case ID_PATH_PASTE_Z:
        state.enabled = orvia::views::CanvasPathClipboard::IsCopied(clipboard.point[command - ID_PATH_PASTE_X]);
        break;
    case ID_PATH_PASTE_PATH:
        state.enabled = clipboard.path != nullptr;
        break;
    case ID_PATH_COPY_PATH:
    case ID_PATH_CLEAR:
        state.enabled = target.path != nullptr;
        break;
    case ID_PATH_DELETE_POINT:
        state.enabled = !(target.path && target.path->GetSelectedKind() == PathHandle::KeyPoint &&
                          target.path->GetSelectedIndex() == 0);
        break;
    case ID_SHOW_PATH: {
        const CTransformation* transformation = target.node ? target.node->GetActiveTransformation() : nullptr;
        const bool imported = transformation && transformation->GetExternalSource();
        state.enabled = target.primitive && !imported;
        state.checked = state.enabled && target.primitive->GetShowMotionPath();
        break;
    }
    default:
        break;
    }
}
