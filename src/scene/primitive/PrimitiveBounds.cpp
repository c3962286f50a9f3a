// CPrimitive's bounding boxes (empty boxes, unions, a box under the current
// modelview matrix, the base bounds that combine the children's, the bounds
// with the flags applied), the window positions of the primitive's corners
// and the canvas standard it is shown on.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

// The current matrices and viewport of the drawing thread's GL.
struct ViewState
{
    double modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 0, 0};

    explicit ViewState(CGL* gl)
    {
        gl->GetDoublev(GL_MODELVIEW_MATRIX, modelview);
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
        gl->GetIntegerv(GL_VIEWPORT, viewport);
    }
};

// A window-coordinate box (x and y in pixels) turned into world
// coordinates at the depth of `z`.
void WindowBoxToWorld(CGL* gl, float box[6], double z)
{
    const ViewState view(gl);
    double wx = 0.0;
    double wy = 0.0;
    double depth = 0.0;
    if (!gl->Project(0.0, 0.0, z, view.modelview, view.projection, view.viewport, &wx, &wy, &depth)) {
        return;
    }
    float result[6];
    CPrimitive::MakeEmptyBox(result);
    for (int corner = 0; corner < 4; ++corner) {
        double p[3] = {0.0, 0.0, 0.0};
        if (!gl->UnProject(box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2], depth, view.modelview,
                           view.projection, view.viewport, &p[0], &p[1], &p[2])) {
            return;
        }
        for (int axis = 0; axis < 3; ++axis) {
            result[2 * axis] = std::min(result[2 * axis], static_cast<float>(p[axis]));
            result[2 * axis + 1] = std::max(result[2 * axis + 1], static_cast<float>(p[axis]));
        }
    }
    std::copy(result, result + 6, box);
}

// A world box turned into the window box of its eight projected corners.
void WorldBoxToWindow(CGL* gl, float box[6])
{
    const ViewState view(gl);
    float result[6];
    CPrimitive::MakeEmptyBox(result);
    for (int corner = 0; corner < 8; ++corner) {
        double w[3] = {0.0, 0.0, 0.0};
        if (!gl->Project(box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2], box[(corner & 4) ? 5 : 4],
                         view.modelview, view.projection, view.viewport, &w[0], &w[1], &w[2])) {
            return;
        }
        for (int axis = 0; axis < 3; ++axis) {
            result[2 * axis] = std::min(result[2 * axis], static_cast<float>(w[axis]));
            result[2 * axis + 1] = std::max(result[2 * axis + 1], static_cast<float>(w[axis]));
        }
    }
    std::copy(result, result + 6, box);
}

double NodeZ(CNode* node, int32_t frame, int32_t field)
{
    CAnimationState* state = node ? node->GetAnimationState(frame, field, false) : nullptr;
    return state ? state->GetAttribute(orvia::attr::ZPosition, true) : 0.0;
}

// Flags of ComputeChildBounds: 0x20 visible children only, 0x40 drawn
// (visual or animated) children only, 0x100 nested groups' boxes taken as
// they are, 0x200 nested groups measured first.
constexpr uint32_t kChildBoundsVisibleOnly = 0x20;
constexpr uint32_t kChildBoundsDrawnOnly = 0x40;
constexpr uint32_t kChildBoundsUntransformed = 0x100;
constexpr uint32_t kChildBoundsNested = 0x200;

// A child's extents under its own transform at the group's frame and field,
// the group's frame of reference being the current modelview matrix.
std::array<float, 6> TransformedChildBox(CNode& child, CPrimitive& primitive, int32_t frame, int32_t field)
{
    CGL* gl = GL(ContextTypeCurrent);
    CAnimationState* state = child.GetAnimationState(frame, field, false);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    primitive.Transform(state, frame, field, false, true, true, true);
    std::array<float, 6> box = primitive.GetExtents();
    primitive.TransformBoundingBox(box.data());
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    return box;
}

std::mutex s_defaultRectLock; // guards s_defaultRect
CS s_defaultRect;
std::mutex s_lastItemResolutionLock; // guards s_lastItemResolution
CS s_lastItemResolution;

} // namespace

// Boxes: min x, max x, min y, max y, min z, max z; empty when a minimum
// is the largest float or a maximum its negation.
void CPrimitive::MakeEmptyBox(float box[6])
{
    for (int axis = 0; axis < 3; ++axis) {
        box[2 * axis] = kLargest;
        box[2 * axis + 1] = -kLargest;
    }
}

bool CPrimitive::IsEmptyBox(const float box[6])
{
    for (int axis = 0; axis < 3; ++axis) {
        if (box[2 * axis] == kLargest || box[2 * axis + 1] == -kLargest) {
            return true;
        }
    }
    return false;
}

// Ignores an empty `other`; else the component-wise union.
void CPrimitive::UnionBox(float box[6], const float other[6])
{
    if (IsEmptyBox(other)) {
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        box[2 * axis] = std::min(box[2 * axis], other[2 * axis]);
        box[2 * axis + 1] = std::max(box[2 * axis + 1], other[2 * axis + 1]);
    }
}

// The axis-aligned box of the eight corners under the current modelview
// matrix; an empty result leaves the box as it was.
void CPrimitive::TransformBoundingBox(float box[6])
{
    // The corners of an empty box span every float: it stays empty.
    if (IsEmptyBox(box)) {
        return;
    }
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GL(ContextTypeCurrent)->GetFloatv(GL_MODELVIEW_MATRIX, m);
    float result[6];
    MakeEmptyBox(result);
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2], box[(corner & 4) ? 5 : 4]};
        for (int axis = 0; axis < 3; ++axis) {
            // Column-major: row `axis` of the matrix times (p, 1).
            const float v = m[axis] * p[0] + m[4 + axis] * p[1] + m[8 + axis] * p[2] + m[12 + axis];
            result[2 * axis] = std::min(result[2 * axis], v);
            result[2 * axis + 1] = std::max(result[2 * axis + 1], v);
        }
    }
    if (!IsEmptyBox(result)) {
        std::copy(result, result + 6, box);
    }
}

// Without children the stored box; else the union of the children's
// boxes moved into this node's space (PrimitiveBounds.cpp).
int32_t CPrimitive::GetChildrenBounds(float box[6], uint32_t flags)
{
    if (!d->m_ownerNode) {
        return 0;
    }
    if (d->m_ownerNode->GetChildCount() == 0) {
        std::copy(d->m_extents.begin(), d->m_extents.end(), box);
        return 0;
    }
    CGL* gl = GL(ContextTypeCurrent);
    for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || ((flags & kBoundsVisibleOnly) && !primitive->IsVisible())) {
            continue;
        }
        float childBox[6];
        MakeEmptyBox(childBox);
        const int32_t result = primitive->GetChildrenBounds(childBox, flags | kBoundsParentSpace);
        if (IsEmptyBox(childBox)) {
            continue;
        }
        const CTransformation* t = child->GetActiveTransformation();
        const int32_t frame = (flags & kBoundsFromStart) && t ? t->GetStart() : primitive->GetCurrentFrame();
        const int32_t field = primitive->GetCurrentField();
        if (result < 0) {
            // A box in window coordinates comes back into the world at the
            // child's depth.
            WindowBoxToWorld(gl, childBox, NodeZ(child, frame, field));
            UnionBox(box, childBox);
            continue;
        }
        CAnimationState* state = child->GetAnimationState(frame, field, false);
        gl->MatrixMode(GL_MODELVIEW);
        gl->PushMatrix();
        gl->LoadIdentity();
        primitive->Transform(state, frame, field, false, true, true, true);
        primitive->TransformBoundingBox(childBox);
        gl->PopMatrix();
        UnionBox(box, childBox);
    }
    return 0;
}

// Neutral (false / 0) until the bounds services are built.
bool CPrimitive::ComputeChildBounds(uint32_t flags)
{
    if (!d->m_ownerNode || d->m_ownerNode->GetChildCount() == 0) {
        return false;
    }
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !gl->GetCurrentContext()) {
        return false;
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    MakeEmptyBox(d->m_extents.data());
    const int32_t frame = GetCurrentFrame();
    const int32_t field = GetCurrentField();
    bool measured = false;
    for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || ((flags & kChildBoundsVisibleOnly) && !primitive->IsVisible())) {
            continue;
        }
        const bool nested = (flags & kChildBoundsNested) && child->GetChildCount() > 0;
        if (nested) {
            const bool childMeasured = primitive->ComputeChildBounds(flags);
            if ((flags & kChildBoundsUntransformed) == 0) {
                UnionBox(d->m_extents.data(), TransformedChildBox(*child, *primitive, frame, field).data());
            } else if (childMeasured) {
                UnionBox(d->m_extents.data(), primitive->GetExtents().data());
            }
            measured |= childMeasured;
            continue;
        }
        const int32_t mask = primitive->GetRenderPassMask();
        if ((flags & kChildBoundsDrawnOnly) == 0 || mask == orvia::ptype::kMaskVisual
            || mask == orvia::ptype::kMaskAnimatedElement) {
            UnionBox(d->m_extents.data(), TransformedChildBox(*child, *primitive, frame, field).data());
            measured = true;
        }
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    return measured;
}

// The primitive's bounds with the flags applied (parent space, window
// coordinates); the box stays untouched without a GL context. Always 0.
int32_t CPrimitive::DrawBoundingBox(float box[6], uint32_t flags, CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl->GetCurrentContext()) {
        return 0;
    }
    const int32_t result = GetChildrenBounds(box, flags);
    if (IsEmptyBox(box)) {
        return 0;
    }
    const int32_t frame = state ? state->GetFrame() : GetCurrentFrame();
    const int32_t field = state ? state->GetField() : GetCurrentField();
    if (result < 0) {
        int viewport[4] = {0, 0, 0, 0};
        gl->GetIntegerv(GL_VIEWPORT, viewport);
        const float height = static_cast<float>(viewport[3]);
        const float top = height - box[2];
        const float bottom = height - box[3];
        box[2] = bottom;
        box[3] = top;
        if ((flags & kBoundsWindow) == 0) {
            WindowBoxToWorld(gl, box, NodeZ(d->m_ownerNode, frame, field));
        }
        return 0;
    }
    if (flags & kBoundsParentSpace) {
        CAnimationState* applied = state;
        if (!applied && d->m_ownerNode) {
            applied = d->m_ownerNode->GetAnimationState(frame, field, false);
        }
        gl->MatrixMode(GL_MODELVIEW);
        gl->PushMatrix();
        gl->LoadIdentity();
        Transform(applied, frame, field, true, true, true, true);
        TransformBoundingBox(box);
        gl->MatrixMode(GL_MODELVIEW);
        gl->PopMatrix();
    }
    if (flags & kBoundsWindow) {
        WorldBoxToWindow(gl, box);
    }
    return 0;
}

// The window positions of the corners (-W/2, -H/2), (W/2, -H/2),
// (W/2, H/2), (-W/2, H/2) of the extent of GetTwoValues under the node's
// transform at the frame and field, through the output's view-angle
// matrix; false without a node, a state or an output (PrimitiveBounds.cpp).
bool CPrimitive::GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4],
                                   bool contextCurrent, const double* projection, const int32_t* viewport)
{
    if (!d->m_ownerNode) {
        return false;
    }
    // Fetching the thread's rendering interface binds its context.
    CGL* gl = GL(ContextTypeCurrent);
    (void)contextCurrent;
    CAnimationState* state = d->m_ownerNode->GetAnimationState(frame, field, false);
    orvia::ISceneOutput* output = GetFrameBuffer();
    double view[16];
    if (!state || !output || !output->GetViewAngleMatrix(view)) {
        return false;
    }
    // The corners are seen from the output's view angle: the primitive's
    // transform applies on top of it. The caller saves and restores the matrix.
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadMatrixd(view);
    Transform(state, frame, field, true, true, true, true);
    double model[16];
    std::copy(view, view + 16, model);
    gl->GetDoublev(GL_MODELVIEW_MATRIX, model);
    double width = 0.0;
    double height = 0.0;
    GetTwoValues(&width, &height);
    const double corners[4][2] = {
        {-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2}, {-width / 2, height / 2}};
    int projected = 0;
    for (int i = 0; i < 4; ++i) {
        projected |= gl->Project(corners[i][0], corners[i][1], 0.0, model, projection, viewport, &x[i], &y[i], &z[i]);
    }
    return projected == 1;
}

// The canvas standard the primitive is shown on: the output's, else the
// process-wide default.
CS CPrimitive::GetOutputRect() const
{
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = GetFrameBuffer();
    CS standard;
    if (scene && output && output->GetCanvasStandard(*scene, &standard)) {
        return standard;
    }
    std::scoped_lock lock(s_defaultRectLock);
    return s_defaultRect;
}

void CPrimitive::SetDefaultOutputRect(const CS& standard)
{
    std::scoped_lock lock(s_defaultRectLock);
    s_defaultRect = standard;
}

// The process-wide default (the canvas's standard).
CS CPrimitive::GetDefaultOutputRect()
{
    std::scoped_lock lock(s_defaultRectLock);
    return s_defaultRect;
}

// Hands the resolution record to the current message of the primitive's
// output and keeps it as the last resolution set, process-wide; true
// when an output took it.
bool CPrimitive::SetItemResolution(const CS& standard)
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    const bool taken = output && output->SetCurrentItemResolution(standard);
    std::scoped_lock lock(s_lastItemResolutionLock);
    s_lastItemResolution = standard;
    return taken;
}

CS CPrimitive::GetLastItemResolution()
{
    std::scoped_lock lock(s_lastItemResolutionLock);
    return s_lastItemResolution;
}
