#include "output/compositor/CanvasFramePasses.h"

#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

int32_t CCanvasFramePasses::Count(const CSceneGraph& scene)
{
    return scene.GetTwoPassDepth() ? 2 : 1;
}

void CCanvasFramePasses::Begin(CSceneGraph& scene, int32_t pass, int32_t count)
{
    if (count < 2)
        return;
    glEnable(GL_ALPHA_TEST);
    if (pass == 0) {
        glAlphaFunc(GL_EQUAL, 1.0f);
        glDepthMask(GL_TRUE);
        scene.SetFirstPassFlag(true);
    } else {
        glAlphaFunc(GL_LESS, 1.0f);
        glDepthMask(GL_FALSE);
        scene.SetFirstPassFlag(false);
    }
}

void CCanvasFramePasses::End(CSceneGraph& scene, int32_t count)
{
    if (count < 2)
        return;
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glDepthMask(GL_TRUE);
    scene.SetFirstPassFlag(false);
}

} // namespace orvia
