#include "models3d/cameras_lights/GlobalLightPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

std::atomic<int32_t> CGlobalLightPrimitive::s_liveCount{0};

namespace {

CSceneGraph* SceneToAsk(CNode* node, CSceneGraph* shown)
{
    if (node && node->GetScene()) {
        return node->GetScene();
    }
    return shown;
}

} // namespace

CGlobalLightPrimitive::CGlobalLightPrimitive(CNode* node, CSceneGraph* shown)
{
    const CSceneGraph* scene = SceneToAsk(node, shown);
    if (GlobalLightExists() && scene && scene->GetGlobalLight()) {
        SetValid(false);
        return;
    }
    SetTypeId(orvia::ptype::GlobalLight);
    SetLightKind(kGlobal);
    if (node) {
        SetOwnerNode(node);
    }
    ResetColors(orvia::ptype::GlobalLight);
    SetValid(true);
    s_liveCount.fetch_add(1);
    m_counted = true;
}

CGlobalLightPrimitive::~CGlobalLightPrimitive()
{
    if (m_counted) {
        s_liveCount.fetch_sub(1);
    }
}

void CGlobalLightPrimitive::Refresh()
{
    CLightPrimitive::Refresh();
    // The scene's settings travel as this light's properties: the scene
    // takes them again from the light it holds.
    CSceneGraph* scene = GetSceneGraph();
    if (scene && scene->GetGlobalLight() == this) {
        scene->ReadSceneSettings();
    }
}

bool CGlobalLightPrimitive::GlobalLightExists()
{
    return s_liveCount.load() > 0;
}

void CGlobalLightPrimitive::Enable(CAnimationState* state)
{
    if (!state) {
        return;
    }
    static constexpr float kNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CGL* gl = GL(ContextTypeCurrent);
    if (IsOn()) {
        const std::array<float, 4> rgba = ColorToRGBA(StateColor(*state));
        gl->LightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba.data());
    } else {
        gl->LightModelfv(GL_LIGHT_MODEL_AMBIENT, kNone);
    }
}

void CGlobalLightPrimitive::Disable()
{
    static constexpr float kNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GL(ContextTypeCurrent)->LightModelfv(GL_LIGHT_MODEL_AMBIENT, kNone);
}

void CGlobalLightPrimitive::ApplyColor(uint32_t, CAnimationState* state)
{
    Enable(state);
}

void CGlobalLightPrimitive::ClearLight(uint32_t)
{
    Disable();
}
