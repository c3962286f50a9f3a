// A node's motion path in the canvas view: drawn into the canvas frame
// through the node's position keys, its key points and handles drawn with
// pick names so that a press grabs one, and the drags of a grabbed key
// point, tangent handle or secondary tangent handle. "Show Path" makes and
// shows the selected object's path.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

using Point = C3DMotionPath::Point;
using HandleKind = C3DMotionPath::HandleKind;

constexpr std::array<int32_t, 3> kPathPositionAxes = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                      orvia::attr::ZPosition};
constexpr int32_t kPathDecimals = 4;
using Colour = std::array<float, 3>;
// The path's line and samples in its blue, every fifth sphere darker; the
// first point in amber, the end points and the spline handles in red, the
// ease points in green; the selected point in white.
constexpr Colour kPathColour = {0.337f, 0.522f, 0.796f};
constexpr Colour kPathMarkerColour = {0.204f, 0.392f, 0.671f};
constexpr Colour kPathStartColour = {0.905f, 0.568f, 0.114f};
constexpr Colour kPathHandleColour = {0.8f, 0.0f, 0.0f};
constexpr Colour kPathEaseColour = {0.409f, 0.792f, 0.384f};
constexpr Colour kPathSelectedColour = {1.0f, 1.0f, 1.0f};
constexpr int32_t kPathMarkerEvery = 5;
// Sphere sizes in scene units, and their tessellation.
constexpr float kPathKeyRadius = 0.03f;
constexpr float kPathPointRadius = 0.025f;
constexpr int kPathFineFacets = 8;
constexpr int kPathSampleFacets = 6;
// An ease point's bar, across x.
constexpr float kPathEaseBarHalf = 0.1f;
constexpr float kPathEaseBarWidth = 3.0f;
// A broken tangent's handle line is dotted.
constexpr GLint kPathStippleFactor = 10;
constexpr GLushort kPathStipplePattern = 0x5555;
// A jump segment's trail: spheres on the way from its start to its end,
// fading away from each end.
constexpr std::array<float, 6> kPathJumpShares = {0.05f, 0.12f, 0.26f, 0.95f, 0.88f, 0.74f};
constexpr std::array<float, 6> kPathJumpAlphas = {0.75f, 0.5f, 0.25f, 0.75f, 0.5f, 0.25f};
// No handle under the name the path's handles load theirs into.
constexpr uint32_t kNoPathHandle = 0;
constexpr float kPathPi = 3.14159265358979f;

// A frame's position of the node; false when it has none there.
bool PositionAt(CNode& node, int32_t frame, std::array<float, 3>& at)
{
    for (size_t axis = 0; axis < at.size(); ++axis) {
        double value = 0.0;
        if (!node.GetAttributeAt(kPathPositionAxes[axis], &value, frame, 0))
            return false;
        at[axis] = static_cast<float>(value);
    }
    return true;
}

// The node whose position keys the path follows.
CNode* OwnerNodeOf(const C3DMotionPath& path)
{
    const CPrimitive* owner = path.GetOwner();
    return owner ? owner->GetOwnerNode() : nullptr;
}

bool IsSelected(const C3DMotionPath& path, HandleKind kind, int32_t index)
{
    return path.GetSelectedKind() == kind && path.GetSelectedIndex() == index;
}

void PathColour(CGL& gl, bool selected, const Colour& colour)
{
    const Colour& shown = selected ? kPathSelectedColour : colour;
    gl.Color4f(shown[0], shown[1], shown[2], 1.0f);
}

Point PathLerpPoint(const Point& from, const Point& to, float share)
{
    return {from[0] + (to[0] - from[0]) * share, from[1] + (to[1] - from[1]) * share,
            from[2] + (to[2] - from[2]) * share};
}

// A sphere of the path at a point, as GLU's quadric draws one.
void DrawPathSphere(CGL& gl, const Point& at, float radius, int facets)
{
    gl.PushMatrix();
    gl.Translatef(at[0], at[1], at[2]);
    for (int stack = 0; stack < facets; ++stack) {
        const float a0 = kPathPi * static_cast<float>(stack) / static_cast<float>(facets);
        const float a1 = kPathPi * static_cast<float>(stack + 1) / static_cast<float>(facets);
        gl.Begin(GL_QUAD_STRIP);
        for (int slice = 0; slice <= facets; ++slice) {
            const float b = 2.0f * kPathPi * static_cast<float>(slice) / static_cast<float>(facets);
            for (const float a : {a0, a1}) {
                gl.Vertex3f(radius * std::sin(a) * std::cos(b), radius * std::sin(a) * std::sin(b),
                            radius * std::cos(a));
            }
        }
        gl.End();
    }
    gl.PopMatrix();
}

void DrawPathLine(CGL& gl, const Point& from, const Point& to, bool dotted)
{
    if (dotted) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(kPathStippleFactor, kPathStipplePattern);
    }
    gl.Begin(GL_LINES);
    gl.Vertex3f(from[0], from[1], from[2]);
    gl.Vertex3f(to[0], to[1], to[2]);
    gl.End();
    if (dotted) {
        glDisable(GL_LINE_STIPPLE);
    }
}

// An ease point: a small sphere with a bar across x.
void DrawPathEasePoint(CGL& gl, const Point& at, bool selected)
{
    PathColour(gl, selected, kPathEaseColour);
    DrawPathSphere(gl, at, kPathPointRadius, kPathFineFacets);
    gl.LineWidth(kPathEaseBarWidth);
    DrawPathLine(gl, {at[0] - kPathEaseBarHalf, at[1], at[2]}, {at[0] + kPathEaseBarHalf, at[1], at[2]}, false);
    gl.LineWidth(1.0f);
}

} // namespace

void CMfcglView::Data::RebuildPath(C3DMotionPath& path)
{
    CNode* owner = OwnerNodeOf(path);
    if (const CTransformation* transformation = owner ? owner->GetActiveTransformation() : nullptr)
        path.Build(*transformation, path.OwnerPlaysFields());
}

C3DMotionPath* CMfcglView::Data::GetEditedPath(CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetMotionPathEditing() ? primitive->GetMotionPath(true) : nullptr;
}

// The node's path in the current model-view space: a line through its
// positions at every frame from its start to its end, with a square at
// each end; its key frames are marked. The number of paths drawn.
void CMfcglView::DrawMotionPath(const C3DMotionPath& shown, const CNode& node)
{
    // The positions are read, not changed; the node's reads are not const.
    CNode& walked = const_cast<CNode&>(node);
    const int32_t first = walked.GetStartFrame();
    const int32_t last = walked.GetEndFrame();
    if (last <= first)
        return;
    // A path read from a message knows its segments, not yet its key points.
    auto& path = const_cast<C3DMotionPath&>(shown);
    if (!path.HasKeyPoints())
        m_state->RebuildPath(path);
    CGL* gl = GL(ContextTypeCurrent);
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool picking = renderMode == GL_SELECT;
    gl->PushAttrib(GL_ALL_ATTRIB_BITS);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_CULL_FACE, nullptr);
    gl->LineWidth(1.0f);
    if (path.IsInStepWith(*walked.GetActiveTransformation())) {
        m_state->DrawPathSamples(path, picking);
    } else {
        // Keys changed since the last build: the line the keys give.
        gl->Color4f(kPathColour[0], kPathColour[1], kPathColour[2], 1.0f);
        std::array<float, 3> at{};
        gl->Begin(GL_LINE_STRIP);
        for (int32_t frame = first; frame <= last; ++frame) {
            if (PositionAt(walked, frame, at))
                gl->Vertex3f(at[0], at[1], at[2]);
        }
        gl->End();
    }
    m_state->DrawPathHandles(path, picking);
    gl->PopAttrib();
    m_state->motionPathsDrawn.fetch_add(1);
}

// Each segment's samples: a line for linear and spline segments with a
// sphere on every inner sample under its point number (every fifth sphere
// of the whole path, counting the key points, in the marker colour), so
// that a press picks it; a fading trail of spheres from its start to its
// end for a jump.
void CMfcglView::Data::DrawPathSamples(const C3DMotionPath& path, bool picking)
{
    CGL* gl = GL(ContextTypeCurrent);
    const CPrimitive* owner = path.GetOwner();
    const bool editing = owner && owner->GetMotionPathEditing();
    int32_t drawn = 1; // the start point counts as the first
    glPushName(kNoPathHandle);
    for (int32_t index = 0; index < path.GetSegmentCount(); ++index) {
        const C3DMotionPath::Segment& segment = path.GetSegments()[static_cast<size_t>(index)];
        if (segment.kind == C3DMotionPath::kJump) {
            if (!picking) {
                DrawPathJumpTrail(segment.start, segment.end, path.GetSelectedSegment() == index);
            }
            ++drawn; // the end point
            continue;
        }
        if (!picking) {
            gl->Color4f(kPathColour[0], kPathColour[1], kPathColour[2], 1.0f);
            gl->Begin(GL_LINE_STRIP);
            for (const Point& at : segment.samples)
                gl->Vertex3f(at[0], at[1], at[2]);
            gl->End();
        }
        const int32_t base = path.SegmentPointBase(index);
        // Only a path being edited gives its samples to a press.
        const auto count = picking && !editing ? 0 : static_cast<int32_t>(segment.samples.size());
        for (int32_t sample = 1; sample + 1 < count; ++sample) {
            ++drawn;
            const int32_t point = base + sample;
            const bool named = static_cast<uint32_t>(point) < Data::kNamePathSampleBlock;
            glLoadName(named ? Data::kNamePathSample + static_cast<uint32_t>(point) : kNoPathHandle);
            const Colour& colour = drawn % kPathMarkerEvery == 0 ? kPathMarkerColour : kPathColour;
            PathColour(*gl, IsSelected(path, HandleKind::Sample, point), colour);
            DrawPathSphere(*gl, segment.samples[static_cast<size_t>(sample)], kPathPointRadius, kPathSampleFacets);
        }
        ++drawn; // the end point
    }
    glPopName();
}

void CMfcglView::Data::DrawPathJumpTrail(const Point& from, const Point& to, bool selected)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Enable(GL_BLEND, nullptr);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t mark = 0; mark < kPathJumpShares.size(); ++mark) {
        const float shade = selected ? 1.0f : 0.0f;
        gl->Color4f(1.0f, shade, shade, kPathJumpAlphas[mark]);
        DrawPathSphere(*gl, PathLerpPoint(from, to, kPathJumpShares[mark]), kPathPointRadius, kPathFineFacets);
    }
    gl->Disable(GL_BLEND, nullptr);
}

// While the path is edited: per linear or spline segment its handle lines
// (a spline's P0-P1 and P2-P3, dotted where the tangent is broken; a
// linear segment's P0-P1 and P3-P2), a spline's handles and the ease
// points (a linear segment's both, a spline's start one: its samples
// follow e1 alone). Always: the first point and every segment's end.
void CMfcglView::Data::DrawPathHandles(const C3DMotionPath& path, bool picking)
{
    CGL* gl = GL(ContextTypeCurrent);
    const CPrimitive* owner = path.GetOwner();
    const bool editing = owner && owner->GetMotionPathEditing() && path.GetShowHandles();
    // Each handle under a name of its own, in a name pushed for them.
    glPushName(kNoPathHandle);
    for (int32_t segment = 0; editing && segment < path.GetSegmentCount(); ++segment) {
        const C3DMotionPath::Segment& of = path.GetSegments()[static_cast<size_t>(segment)];
        if (of.kind == C3DMotionPath::kJump)
            continue;
        const bool spline = of.kind == C3DMotionPath::kSpline;
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t index = 2 * segment + side;
            const Point from = path.SecondaryLineStart(segment, side);
            const Point tangent = path.SecondaryLineEnd(segment, side);
            if (!picking) {
                glLoadName(kNoPathHandle);
                gl->Color4f(kPathHandleColour[0], kPathHandleColour[1], kPathHandleColour[2], 1.0f);
                DrawPathLine(*gl, from, tangent, spline && (side == 0 ? of.dashStart : of.dashEnd));
            }
            if (spline) {
                glLoadName(Data::kNamePathTangent + static_cast<uint32_t>(index));
                PathColour(*gl, IsSelected(path, HandleKind::Tangent, index), kPathHandleColour);
                DrawPathSphere(*gl, tangent, kPathPointRadius, kPathFineFacets);
            }
            if (side == 0 || !spline) {
                glLoadName(Data::kNamePathSecondary + static_cast<uint32_t>(index));
                DrawPathEasePoint(*gl, path.SecondaryHandleAt(segment, side),
                                  IsSelected(path, HandleKind::SecondaryTangent, index));
            }
        }
    }
    // The key points over the handles: the first in the start colour.
    for (int32_t index = 0; index < path.GetKeyPointCount(); ++index) {
        glLoadName(Data::kNamePathKeyPoint + static_cast<uint32_t>(index));
        PathColour(*gl, IsSelected(path, HandleKind::KeyPoint, index), index == 0 ? kPathStartColour : kPathHandleColour);
        DrawPathSphere(*gl, path.KeyPointAt(index), kPathKeyRadius, kPathFineFacets);
    }
    glPopName();
}

bool CMfcglView::Data::SelectPathHandle(int32_t code, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    C3DMotionPath* path = primitive ? primitive->GetMotionPath(true) : nullptr;
    if (!path)
        return false;
    HandleKind kind = HandleKind::None;
    uint32_t base = 0;
    const auto name = static_cast<uint32_t>(code);
    for (const auto& [first, of] : {std::pair{Data::kNamePathKeyPoint, HandleKind::KeyPoint},
                                    {Data::kNamePathTangent, HandleKind::Tangent},
                                    {Data::kNamePathSecondary, HandleKind::SecondaryTangent}}) {
        if (code >= 0 && name >= first && name < first + Data::kNamePathBlock) {
            kind = of;
            base = first;
        }
    }
    if (code >= 0 && name >= Data::kNamePathSample && name < Data::kNamePathSample + Data::kNamePathSampleBlock) {
        kind = HandleKind::Sample;
        base = Data::kNamePathSample;
    }
    // A press elsewhere lets the path's handle go and ends its editing.
    const bool selected =
        kind != HandleKind::None && path->SelectHandle(kind, static_cast<int32_t>(name - base));
    if (!selected)
        path->ClearSelectedHandle();
    else
        path->SetShowHandles(true);
    if (CPrimitive* owner = path->GetOwner())
        owner->SetMotionPathEditing(selected);
    if (primitive != path->GetOwner())
        primitive->SetMotionPathEditing(selected);
    return selected;
}

bool CMfcglView::Data::PathHandleStep(CNode* node, const Point& from, int32_t dx, int32_t dy, uint32_t flags,
                                bool depthByView, Point* to)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!node || !buffer)
        return false;
    *to = from;
    if (!(flags & kMouseControl)) {
        // The handle stands where a node with no centre offset would.
        CAnimationState scratch;
        for (size_t axis = 0; axis < 3; ++axis)
            scratch.SetAttribute(kPathPositionAxes[axis], from[axis]);
        for (const int32_t centre : {orvia::attr::XCenter, orvia::attr::YCenter, orvia::attr::ZCenter})
            scratch.SetAttribute(centre, 0.0);
        std::array<double, 3> moved{};
        if (!ScreenDeltaToScene(dx, dy, node, &scratch, &moved))
            return false;
        for (size_t axis = 0; axis < 3; ++axis)
            (*to)[axis] = static_cast<float>(RoundToDecimals(moved[axis], kPathDecimals));
        return true;
    }
    // A depth move: the vertical step along z.
    double sx = 0.0;
    double sy = 0.0;
    GetPixelSize(-1.0, &sx, &sy);
    if (sy == 0.0)
        return false;
    (*to)[2] = static_cast<float>(dy / sy + from[2]);
    if (!depthByView)
        return true;
    // Looking down or from the side, the depth is the scene's y or x.
    const int32_t kind = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetKind();
    if (kind == orvia::CViewAngle::kTop) {
        (*to)[1] = ((*to)[2] - from[2]) + from[1];
        (*to)[2] = from[2];
    } else if (kind == orvia::CViewAngle::kLeft) {
        (*to)[0] = (from[2] - (*to)[2]) + from[0];
        (*to)[2] = from[2];
    }
    return true;
}

void CMfcglView::Data::DragPathPoint(CNode* node, int32_t dx, int32_t dy, uint32_t flags)
{
    C3DMotionPath* path = GetEditedPath(node);
    const std::optional<Point> at = path ? path->GetSelectedHandle() : std::nullopt;
    if (!at || path->GetSelectedKind() != HandleKind::KeyPoint)
        return;
    // The keys go to the node whose position keys the path follows.
    CNode* owner = OwnerNodeOf(*path);
    const int32_t frame = path->GetSelectedKeyFrame();
    Point moved{};
    if (!owner || frame < 0 || !PathHandleStep(owner, *at, dx, dy, flags, false, &moved))
        return;
    if (!(flags & kMouseShift)) {
        for (size_t axis = 0; axis < 3; ++axis) {
            if (moved[axis] != (*at)[axis])
                owner->SetKeyFrame(kPathPositionAxes[axis], frame, moved[axis], -1, 1, nullptr, false);
        }
        path->MoveSelectedKeyPoint(moved);
        owner->GetAnimationState(frame, 0, false);
        return;
    }
    // With Shift the whole path moves, every key point keyed again.
    Point offset{};
    bool any = false;
    for (size_t axis = 0; axis < 3; ++axis) {
        offset[axis] = -static_cast<float>(RoundToDecimals((*at)[axis] - moved[axis], kPathDecimals));
        any = any || offset[axis] != 0.0f;
    }
    if (!any)
        return;
    path->Translate(offset);
    for (int32_t index = 0; index < path->GetKeyPointCount(); ++index) {
        const C3DMotionPath::Segment& segment =
            path->GetSegments()[static_cast<size_t>(std::min(index, path->GetSegmentCount() - 1))];
        const int32_t keyFrame = index < path->GetSegmentCount() ? segment.startFrame : segment.endFrame;
        const Point point = path->KeyPointAt(index);
        for (size_t axis = 0; axis < 3; ++axis) {
            if (offset[axis] != 0.0f)
                owner->SetKeyFrame(kPathPositionAxes[axis], keyFrame, point[axis], -1, 1, nullptr, false);
        }
    }
    owner->GetAnimationState(frame, 0, false);
}

void CMfcglView::Data::DragPathTangent(CNode* node, int32_t dx, int32_t dy, uint32_t flags)
{
    C3DMotionPath* path = GetEditedPath(node);
    const std::optional<Point> at = path ? path->GetSelectedHandle() : std::nullopt;
    CNode* owner = path ? OwnerNodeOf(*path) : nullptr;
    Point moved{};
    if (!at || !owner || path->GetSelectedKind() != HandleKind::Tangent ||
        !PathHandleStep(owner, *at, dx, dy, flags, true, &moved))
        return;
    // The path carries its handles: no key changes.
    path->MoveSelectedTangent(moved);
    RebuildPath(*path);
}

void CMfcglView::Data::DragPathSecondaryHandle(CNode* node, int32_t dx, int32_t dy, uint32_t flags)
{
    C3DMotionPath* path = GetEditedPath(node);
    const std::optional<Point> at = path ? path->GetSelectedHandle() : std::nullopt;
    CNode* owner = path ? OwnerNodeOf(*path) : nullptr;
    Point moved{};
    if (!at || !owner || path->GetSelectedKind() != HandleKind::SecondaryTangent ||
        !PathHandleStep(owner, *at, dx, dy, flags, true, &moved))
        return;
    path->MoveSelectedSecondary(moved);
    RebuildPath(*path);
}

bool CMfcglView::Data::DragPathHandle(uint32_t flags, double dx, double dy, CNode* node)
{
    C3DMotionPath* path = GetEditedPath(node);
    if (!path)
        return false;
    const auto stepX = static_cast<int32_t>(dx);
    const auto stepY = static_cast<int32_t>(dy);
    switch (path->GetSelectedKind()) {
    case HandleKind::KeyPoint:
        DragPathPoint(node, stepX, stepY, flags);
        RebuildPath(*path);
        break;
    case HandleKind::Tangent:
        DragPathTangent(node, stepX, stepY, flags);
        break;
    case HandleKind::SecondaryTangent:
        DragPathSecondaryHandle(node, stepX, stepY, flags);
        break;
    case HandleKind::Sample:
    case HandleKind::None:
        // Editing the path with no handle grabbed (or a sample) moves nothing.
        return true;
    }
    edited = true;
    return true;
}

// "Show Path": shows or hides the selected object's motion path, making
// it through the node's position keys the first time (none without
// keys to go through).
void CMfcglViewCommands::OnShowPath(CMfcglView& view)
{
    CNode* node = view.m_state->document ? view.m_state->document->GetSelectedNode() : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return;
    if (C3DMotionPath* path = primitive->GetMotionPath(true)) {
        CPrimitive* shown = path->GetOwner() ? path->GetOwner() : primitive;
        shown->SetShowMotionPath(!shown->GetShowMotionPath());
        view.m_state->InvalidateWhole();
        return;
    }
    // The first time: a path through the node's position keys, kept when
    // there are keys to go through.
    auto path = std::make_shared<C3DMotionPath>(primitive);
    const CTransformation* transformation = node->GetActiveTransformation();
    if (!transformation || path->Build(*transformation, path->OwnerPlaysFields()) <= 0)
        return;
    primitive->AdoptMotionPath(std::move(path));
    primitive->SetShowMotionPath(true);
    for (const int32_t attribute : kPathPositionAxes)
        view.m_state->document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, attribute),
                                               node);
    view.m_state->InvalidateWhole();
}
