#include "models3d/cameras_lights/AxisListTransform.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/RotationList.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <array>

namespace orvia {

namespace {

std::array<float, 3> Triple(const CAnimationState& state, int32_t first)
{
    return {static_cast<float>(state.GetAttribute(first, true)), static_cast<float>(state.GetAttribute(first + 1, true)),
            static_cast<float>(state.GetAttribute(first + 2, true))};
}

} // namespace

void AxisListTransform::Apply(CPrimitive& primitive, const RotationList& rotations, CAnimationState* state,
                              int32_t frame, int32_t field, bool follow, bool scale, bool rotate, bool translate)
{
    CNode* node = primitive.GetOwnerNode();
    if (!node) {
        return;
    }
    follow = follow && primitive.GetInheritParentEnabled();
    scale = scale && primitive.GetScaleEnabled();
    rotate = rotate && primitive.GetRotationEnabled();
    translate = translate && primitive.GetTranslationEnabled();
    const CSceneGraph* scene = node->GetScene();
    const int32_t parentFrame = scene && !scene->GetElementsStateBit0() ? -1 : frame;
    CNode* parent = node->GetParent();
    if (follow && parent && parent != node && parent->GetPrimitive()) {
        if (CAnimationState* parentState = parent->GetAnimationState(parentFrame, field)) {
            parent->GetPrimitive()->Transform(parentState, parentFrame, field, follow, scale, rotate, translate);
        }
    }
    if (!state) {
        return;
    }
    const std::array<float, 3> position = Triple(*state, attr::XPosition);
    const std::array<float, 3> centre = Triple(*state, attr::XCenter);
    const std::array<float, 3> angles = Triple(*state, attr::XRotation);
    const std::array<float, 3> scales = Triple(*state, attr::XScale);
    CGL* gl = GL(ContextTypeCurrent);
    if (translate && (position[0] != 0.0f || position[1] != 0.0f || position[2] != 0.0f)) {
        gl->Translatef(position[0], position[1], position[2]);
    }
    std::array<float, 3> pivot = centre;
    if (!primitive.GetCentreRelative()) {
        for (int i = 0; i < 3; ++i) {
            pivot[static_cast<size_t>(i)] -= position[static_cast<size_t>(i)];
        }
    }
    const bool turning = rotate && (angles[0] != 0.0f || angles[1] != 0.0f || angles[2] != 0.0f);
    const bool scaling = scale && (scales[0] != 1.0f || scales[1] != 1.0f || scales[2] != 1.0f);
    const bool pivoted = (turning || scaling) && (pivot[0] != 0.0f || pivot[1] != 0.0f || pivot[2] != 0.0f);
    if (pivoted) {
        gl->Translatef(pivot[0], pivot[1], pivot[2]);
    }
    rotations.ForEachAxisTurn([gl](float angle, float x, float y, float z) {
        gl->XYZRotatef(angle * x, angle * y, angle * z);
    });
    gl->XYZRotatef(angles[0], angles[1], angles[2]);
    if (scaling) {
        gl->Scalef(scales[0], scales[1], scales[2]);
    }
    if (pivoted) {
        gl->Translatef(-pivot[0], -pivot[1], -pivot[2]);
    }
    if (primitive.GetStoreMatrix()) {
        float matrix[16];
        const float* kept = primitive.GetStoredMatrix();
        std::copy(kept, kept + 16, matrix);
        gl->GetFloatv(GL_MODELVIEW_MATRIX, matrix);
        primitive.SetStoredMatrix(matrix);
    }
}

} // namespace orvia
