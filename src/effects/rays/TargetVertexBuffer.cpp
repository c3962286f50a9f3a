#include "effects/rays/TargetVertexBuffer.h"

#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "render/3DTextVBO.h"
#include "render/VBO.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/characters/CharacterPrimitive.h"

namespace orvia::effects {

namespace {

// How far a 45-degree camera's view moves the scene back.
constexpr float kTargetEyeOffset = -1.2f;

} // namespace

CVBO* TargetVertexBuffer(CPrimitive* target, bool* character)
{
    if (character) {
        *character = false;
    }
    if (auto* mesh = dynamic_cast<C3DObjectPrimitive*>(target)) {
        orvia::MeshVertexBuffer* buffer = mesh->GetVertexBuffer();
        return buffer ? &buffer->Buffer() : nullptr;
    }
    if (auto* glyph = dynamic_cast<CCharacterPrimitive*>(target)) {
        if (character) {
            *character = true;
        }
        return glyph->GetVertexBuffer();
    }
    return nullptr;
}

float TargetGlyphScale(const CPrimitive* target)
{
    const auto* glyph = dynamic_cast<const CCharacterPrimitive*>(target);
    return glyph ? static_cast<float>(glyph->CharacterObject().GetScaleValue(true)) : 1.0f;
}

void EnsureEdgeData(CVBO& buffer)
{
    if (!buffer.HasEdgeData()) {
        buffer.BuildEdgeTable(true);
        buffer.ComputeFacePlanes();
    }
}

bool TargetModelView(CPrimitive& target, double matrix[16])
{
    CNode* node = target.GetOwnerNode();
    const int32_t frame = target.GetCurrentFrame();
    const int32_t field = target.GetCurrentField();
    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
    if (!state) {
        return false;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    orvia::ISceneOutput* output = target.GetFrameBuffer();
    CSceneGraph* scene = target.GetSceneGraph();
    CNode* reference = scene ? scene->GetReferenceNode() : nullptr;
    auto* camera = reference ? dynamic_cast<CCameraPrimitive*>(reference->GetPrimitive()) : nullptr;
    double view[16];
    if (output && output->UsesFields() && camera) {
        // Drawn by fields: the scene camera's own view at this frame and field.
        if (CAnimationState* cameraState = reference->GetAnimationState(frame, field)) {
            camera->Transform(cameraState, frame, field, true, true, true, true);
        }
        if (camera->IsEyeOffset()) {
            glTranslatef(0.0f, 0.0f, kTargetEyeOffset);
        }
    } else if (output && output->GetViewAngleMatrix(view)) {
        glLoadMatrixd(view);
    }
    target.Transform(state, frame, field, true, true, true, true);
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
    return true;
}

} // namespace orvia::effects
