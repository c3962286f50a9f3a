// CCameraPrimitive: the editor symbol, a small white sphere at the camera
// (turned by its rotation) and, for an aimed camera, a line to its target.

#include "models3d/cameras_lights/CameraPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/QuadricShapes.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace attr = orvia::attr;

bool CCameraPrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    const CSceneGraph* scene = GetSceneGraph();
    if (!state || !scene || !scene->HasSceneElements()) {
        return true;
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->PointSize(2.0f);
    gl->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float p[3] = {static_cast<float>(state->GetAttribute(attr::XPosition, true)),
                        static_cast<float>(state->GetAttribute(attr::YPosition, true)),
                        static_cast<float>(state->GetAttribute(attr::ZPosition, true))};
    gl->PushMatrix();
    gl->Translatef(p[0], p[1], p[2]);
    if (!m_target) {
        gl->Rotatef(static_cast<float>(-state->GetAttribute(attr::XRotation, true)), 1.0f, 0.0f, 0.0f);
        gl->Rotatef(static_cast<float>(-state->GetAttribute(attr::YRotation, true)), 0.0f, 1.0f, 0.0f);
        gl->Rotatef(static_cast<float>(-state->GetAttribute(attr::ZRotation, true)), 0.0f, 0.0f, 1.0f);
    }
    orvia::QuadricShapes::FilledSphere(*gl, 1.0f, 8, 8);
    gl->PopMatrix();
    CNode* targetNode = m_target ? m_target->GetOwnerNode() : nullptr;
    CAnimationState* target = targetNode ? targetNode->GetAnimationState(frame ? *frame : 0, field) : nullptr;
    if (target) {
        gl->Begin(GL_LINES);
        gl->Vertex3f(p[0], p[1], p[2]);
        gl->Vertex3f(static_cast<float>(target->GetAttribute(attr::XPosition, true)),
                     static_cast<float>(target->GetAttribute(attr::YPosition, true)),
                     static_cast<float>(target->GetAttribute(attr::ZPosition, true)));
        gl->End();
    }
    return true;
}
