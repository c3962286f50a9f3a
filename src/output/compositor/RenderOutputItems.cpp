#include "output/compositor/RenderOutputItems.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

// Every render category.
constexpr int32_t kAllCategories = -1;

bool SameCameraPass(const CameraPassView& view, const CSceneGraph& scene, const CGL* gl, int32_t frame, int32_t field)
{
    return view.scene == &scene && view.gl == gl && view.frame == frame && view.field == field;
}

} // namespace

void PrepareOutputPass(CFrameBuffer& buffer, CSceneGraph& scene, int32_t frame, int32_t field, int32_t width,
                       int32_t height, OutputNodePass nodes, CameraPassView* view)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    gl->Viewport(0, 0, width, height);
    CFrameBuffer::LoadProjectionWithoutCamera(*gl, width, height);
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    scene.BindFrameBuffer(&buffer);
    if (nodes == OutputNodePass::kCameraOnly && view && SameCameraPass(*view, scene, gl, frame, field)) {
        // The camera pass of this frame ran already (the nodes' pass after
        // it changes neither matrix the camera loads): its projection and
        // view, as enabling the camera again would load them.
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadMatrixd(view->projection);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadMatrixd(view->modelview);
        *view = CameraPassView{};
    } else {
        if (view)
            *view = CameraPassView{};
        scene.EnableNodes(ptype::kMaskCamera, frame, field, true);
        if (nodes == OutputNodePass::kAll && view) {
            gl->GetDoublev(GL_PROJECTION_MATRIX, view->projection);
            gl->GetDoublev(GL_MODELVIEW_MATRIX, view->modelview);
            view->scene = &scene;
            view->gl = gl;
            view->frame = frame;
            view->field = field;
        }
    }
    if (nodes == OutputNodePass::kAll)
        scene.EnableNodesAfterCamera(kAllCategories, frame, field);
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
        // Not through the compositor: a redraw at the current frame (not the cue frame) over the
        // target as it is, with no overlay or input events.
        buffer.RenderItem(*item, buffer.GetCurrentFrame(), 0, false);
        drawn = true;
    }
    gl->Flush();
    return drawn;
}

} // namespace orvia
