// CPrimitive's bounding boxes: empty boxes, unions, a box under the current
// modelview matrix, and the base bounds that combine the children's.

#include "scene/primitive/Primitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/gl/GLHeaders.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

} // namespace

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

int32_t CPrimitive::GetChildrenBounds(float box[6], uint32_t flags)
{
    if (!m_ownerNode) {
        return 0;
    }
    if (m_ownerNode->GetChildCount() == 0) {
        std::copy(m_extents.begin(), m_extents.end(), box);
        return 0;
    }
    CGL* gl = GL(ContextTypeCurrent);
    for (CNode* child = m_ownerNode->GetNextChild(nullptr); child; child = m_ownerNode->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || ((flags & kBoundsVisibleOnly) && !primitive->IsVisible())) {
            continue;
        }
        float childBox[6];
        MakeEmptyBox(childBox);
        // Window-coordinate results (negative) come only from subclasses
        // that draw in window space; they have no place in a world box.
        if (primitive->GetChildrenBounds(childBox, flags | kBoundsParentSpace) < 0 || IsEmptyBox(childBox)) {
            continue;
        }
        const CTransformation* t = child->GetActiveTransformation();
        const int32_t frame = (flags & kBoundsFromStart) && t ? t->GetStart() : primitive->GetCurrentFrame();
        const int32_t field = primitive->GetCurrentField();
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
