#include "output/render/RenderOutputItems.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "output/scenes/PlayItem.h"
#include "platform/gl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

void PrepareOutputPass(CFrameBuffer& buffer, CSceneGraph& scene, int32_t frame, int32_t field, int32_t width,
                       int32_t height)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const CViewAngle view(0, 0, width, height);
    view.ApplyViewport(*gl);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadMatrixd(view.GetProjection().data());
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    scene.BindFrameBuffer(&buffer);
    scene.EnableNodes(-1, frame, field, true);
    scene.BindFrameBuffer(nullptr);
}

bool RenderOutputItems(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return false;
    bool drawn = false;
    for (CPlayItem* item : items) {
        if (!item || !item->GetScene())
            continue;
        buffer.RenderItem(*item, buffer.GetCurrentFrame(), 0, false);
        drawn = true;
    }
    gl->Flush();
    return drawn;
}

} // namespace orvia
