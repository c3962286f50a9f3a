#include "effects/rays/TargetVertexBuffer.h"

#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/gl/GLHeaders.h"
#include "render/3DTextVBO.h"
#include "render/VBO.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/characters/CharacterPrimitive.h"

namespace orvia::effects {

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
    double view[16];
    if (orvia::ISceneOutput* output = target.GetFrameBuffer(); output && output->GetViewAngleMatrix(view)) {
        glLoadMatrixd(view);
    }
    target.Transform(state, frame, field, true, true, true, true);
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
    return true;
}

} // namespace orvia::effects
