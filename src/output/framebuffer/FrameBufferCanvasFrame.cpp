// The drawing of one canvas frame (RenderCanvasFrame) and the render state
// that scene rendering on a frame buffer shares (SetupRenderState,
// PushOverlayState). The canvas playback draws each of its frames this way.
//
// A canvas frame shows the scene as air does: the camera view (view angle
// 0) looks through the scene's reference camera, whose projection and view
// the enable pass loads (categories 4 and 51 while editing, 0x77 while a
// canvas playback runs); the front, top and left views look at it in
// parallel. Only the message's background and the view's overlay are drawn
// in a pixel projection over the viewport (and a scene without a camera,
// which has no scene units, as air draws it). The matrices a view drew with are
// read back into its view-angle record, through which the editor maps the
// mouse into the scene. While the canvas is idle a buffer in four-view mode
// with a canvas view draws its four view angles; while a play runs it draws
// one.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/compositor/CanvasFramePasses.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr int32_t kFourViews = 4;
// Every render category: the camera's own draw hides itself in the camera view.
constexpr int32_t kAllCategories = -1;
// The render categories a canvas frame enables: the camera and the picture
// categories while editing, with the clips while a canvas playback runs.
constexpr int32_t kEnableEditing = CFrameBuffer::kEnableSelection;
constexpr int32_t kEnableCanvasPlay = CFrameBuffer::kEnableSoftwarePlay;
// The parallel views show as much of the scene as the default camera sees
// at the depth new objects are placed at (2 x 3.2 x tan 22.5 degrees high).
constexpr double kParallelHalfHeight = 1.3254834;

// The state the channel's scenes are drawn in, as on air: no depth test,
// lighting or culling (the primitives switch on what they need), alpha
// blending, textures modulated.
void ApplyCanvasDrawState(CGL& gl)
{
    gl.Disable(GL_DEPTH_TEST, nullptr);
    gl.Disable(GL_LIGHTING, nullptr);
    gl.Disable(GL_CULL_FACE, nullptr);
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

} // namespace

void CFrameBuffer::LoadProjectionWithoutCamera(CGL& gl, int32_t width, int32_t height)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Ortho(0.0, std::max(width, 1), 0.0, std::max(height, 1), -kRasterDepth, kRasterDepth);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
}

bool CFrameBuffer::Data::LoadSceneCameraView(CGL& gl, const CSceneGraph& scene)
{
    const auto* camera = dynamic_cast<const ICameraRole*>(scene.GetCamera());
    double view[16];
    gl.MatrixMode(GL_MODELVIEW);
    if (!camera || !camera->GetViewMatrix(view)) {
        gl.LoadIdentity();
        return false;
    }
    gl.LoadMatrixd(view);
    return true;
}

void CFrameBuffer::Data::SetUpCanvasView(CGL& gl, CViewAngle& angle, CSceneGraph& scene, CPlayItem* item, bool playing)
{
    const int32_t mask = playing ? kEnableCanvasPlay : kEnableEditing;
    int32_t viewport[4];
    angle.GetViewport(viewport);
    // A frame drawn to fill the picture (a board's own play, a capture)
    // is projected over the picture, not over the view angle's viewport
    // (one a canvas view sized for its window, or never sized).
    if (masks.IsViewportSizing()) {
        viewport[0] = 0;
        viewport[1] = 0;
        viewport[2] = owner.GetWidth();
        viewport[3] = owner.GetHeight();
    }
    if (angle.IsCameraView()) {
        // Without a camera the scene is drawn as air draws it without one.
        owner.LoadProjectionWithoutCamera(gl, viewport[2], viewport[3]);
        EnableSceneOf(&scene, mask, item, QString());
        // The enable pass leaves the projection the camera loaded; each
        // category after the camera's started from the identity view.
        LoadSceneCameraView(gl, scene);
    } else {
        EnableSceneOf(&scene, mask, item, QString());
        CS standard;
        owner.GetCS(&standard);
        const double pixelAspect = standard.GetPixelAspect() > 0.0 ? standard.GetPixelAspect() : 1.0;
        const double aspect = viewport[3] > 0 ? pixelAspect * viewport[2] / viewport[3] : 1.0;
        if (!angle.SetupParallelView(gl, aspect, kParallelHalfHeight)) {
            owner.LoadProjectionWithoutCamera(gl, viewport[2], viewport[3]);
        }
    }
    angle.ReadMatrices(gl);
}

bool CFrameBuffer::Data::IsCanvasFramePlaying() const
{
    return owner.IsCanvasPlayActive() || (outputManager && outputManager->IsPlayThread());
}

int32_t CFrameBuffer::Data::GetCanvasViewCount(CGL& gl) const
{
    const bool withViews = owner.GetCanvasView() != nullptr && &gl != GL(ContextTypePBuf);
    const bool idle = !IsCanvasFramePlaying() && !owner.IsRunning();
    return withViews && fourViewMode.load() && idle ? kFourViews : 1;
}

// Draws one canvas frame of the item (null: the canvas's current item)
// at the current frame (of the clone parent for a clone): each view's
// viewport and projection, the scene enabled and rendered, compiled into
// `displayList` when it is not 0; `clear` clears colour, depth and
// stencil first; `direct` renders each node at its own frame in one
// view. `gl` null: the calling thread's. The scene's render result;
// false without a scene or GL.
bool CFrameBuffer::RenderCanvasFrame(bool clear, uint32_t displayList, CGL* gl, CPlayItem* item, bool direct)
{
    const bool itemGiven = item != nullptr;
    if (!item) {
        item = m_state->canvasManager ? m_state->canvasManager->GetCurrentItem() : nullptr;
    }
    CSceneGraph* scene = item && item->GetScene() ? item->GetScene() : GetScene();
    if (!scene) {
        return false;
    }
    if (!gl) {
        gl = GL(ContextTypeCurrent);
    }
    if (!gl) {
        return false;
    }
    const bool playing = m_state->IsCanvasFramePlaying();
    // The field drawn: the buffer's field word while a play is being
    // prepared, a whole frame otherwise.
    int32_t field = m_state->playPending.load() ? GetFieldWord() : 0;
    if (itemGiven && !playing) {
        field = 0;
    }
    if ((playing || m_state->playPending.load()) && field != 1) {
        AdvanceAcceleratedFrame();
    }
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const int32_t frame = direct ? -1 : root->GetCurrentFrame();

    scene->BindFrameBuffer(this);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    if (clear) {
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    const int32_t views = direct ? 1 : m_state->GetCanvasViewCount(*gl);
    const bool viewportSizing = m_state->masks.IsViewportSizing();
    bool rendered = false;
    for (int32_t view = 0; view < views; ++view) {
        if (displayList != 0) {
            gl->NewList(displayList, GL_COMPILE);
        }
        const int32_t index = views == kFourViews ? view : (playing ? 0 : static_cast<int32_t>(GetCurrentViewAngle()));
        CViewAngle& angle = m_state->viewAngles[static_cast<size_t>(index)];
        if (!viewportSizing) {
            angle.ApplyViewport(*gl);
        }
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
        gl->LoadIdentity();
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        ApplyCanvasDrawState(*gl);
        m_state->RenderBackground(item);
        m_state->SetUpCanvasView(*gl, angle, *scene, item, playing);
        const int32_t passes = CCanvasFramePasses::Count(*scene);
        for (int32_t pass = 0; pass < passes; ++pass) {
            CCanvasFramePasses::Begin(*scene, pass, passes);
            rendered = scene->Render(kAllCategories, frame, field, CCanvasFramePasses::RenderOptions(pass), false);
        }
        CCanvasFramePasses::End(*scene, passes);
        DrawCanvasOverlay();
        gl->MatrixMode(GL_PROJECTION);
        gl->PopMatrix();
        gl->MatrixMode(GL_MODELVIEW);
        if (displayList != 0) {
            gl->EndList();
        }
    }
    if (views == kFourViews && !viewportSizing) {
        m_state->viewAngles[GetCurrentViewAngle()].ApplyViewport(*gl);
    }
    gl->PopMatrix();
    scene->BindFrameBuffer(nullptr);
    ConsumeRelayoutRequest();
    return rendered;
}

void CFrameBuffer::Data::SetupRenderState(bool on, CPlayItem* item)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl) {
        return;
    }
    if (!on) {
        gl->Disable(GL_STENCIL_TEST, nullptr);
        return;
    }
    (void)item;
    gl->Enable(GL_BLEND, nullptr);
    gl->Disable(GL_POLYGON_SMOOTH, nullptr);
    gl->Enable(GL_NORMALIZE, nullptr);
    gl->PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->FrontFace(GL_CCW);
    gl->Enable(GL_CULL_FACE, nullptr);
    gl->LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    if (antialiasOn.load()) {
        gl->Enable(GL_MULTISAMPLE, nullptr);
    } else {
        gl->Disable(GL_MULTISAMPLE, nullptr);
    }
    gl->Enable(GL_LIGHTING, nullptr);
    gl->Enable(GL_DEPTH_TEST, nullptr);
    gl->DepthMask(GL_TRUE);
    gl->LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    gl->DepthFunc(GL_LEQUAL);
    gl->Clear(GL_STENCIL_BUFFER_BIT);
    gl->Enable(GL_STENCIL_TEST, nullptr);
}

void CFrameBuffer::Data::PushOverlayState(bool begin)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl) {
        return;
    }
    if (begin) {
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
        gl->LoadIdentity();
        gl->MatrixMode(GL_MODELVIEW);
        gl->PushMatrix();
        gl->LoadIdentity();
        overlayLighting = gl->IsEnabled(GL_LIGHTING) != 0;
        overlayTexturing = gl->IsEnabled(GL_TEXTURE_2D) != 0;
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Disable(GL_CULL_FACE, nullptr);
        gl->DepthMask(GL_FALSE);
        return;
    }
    if (overlayLighting) {
        gl->Enable(GL_LIGHTING, nullptr);
    }
    if (overlayTexturing) {
        gl->Enable(GL_TEXTURE_2D, nullptr);
    }
    gl->MatrixMode(GL_PROJECTION);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    gl->Enable(GL_CULL_FACE, nullptr);
    gl->DepthMask(GL_TRUE);
}

} // namespace orvia
