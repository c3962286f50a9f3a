#include "templates3d/fborender/TemplateFboRenderer.h"

#include "gl/CS.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/OutputRenderState.h"
#include "scene/ports/SceneOutput.h"
#include "templates3d/template/Template3D.h"

#include <array>
#include <cmath>

namespace orvia {

namespace {

// The attributes set aside while the template draws centred: position,
// rotation and scale, and the rotation quaternion.
constexpr std::array<int32_t, 13> kTemplateFboPlacement = {
    attr::XPosition, attr::YPosition, attr::ZPosition, attr::XRotation, attr::YRotation,
    attr::ZRotation, attr::XScale, attr::YScale, attr::ZScale, attr::QuaternionRotationX,
    attr::QuaternionRotationY, attr::QuaternionRotationZ, attr::QuaternionRotationW};

// Room on every side of the text frame, as the clip size takes it, and the
// largest target side made for a clip.
constexpr double kTemplateFboMargin = 3.0;
constexpr double kTemplateFboMaxSize = 8192.0;

bool IsTemplateFboUnitAttribute(int32_t id)
{
    return id == attr::XScale || id == attr::YScale || id == attr::ZScale || id == attr::QuaternionRotationW;
}

// The state's placement set aside while it lives: at the origin, unturned,
// at scale 1; put back as it was at the end.
class SetAside
{
public:
    explicit SetAside(CAnimationState& state) : m_state(state)
    {
        for (size_t i = 0; i < kTemplateFboPlacement.size(); ++i) {
            const int32_t id = kTemplateFboPlacement[i];
            m_values[i] = state.GetAttribute(id, false);
            state.SetAttribute(id, IsTemplateFboUnitAttribute(id) ? 1.0 : 0.0);
        }
    }
    ~SetAside()
    {
        for (size_t i = 0; i < kTemplateFboPlacement.size(); ++i)
            m_state.SetAttribute(kTemplateFboPlacement[i], m_values[i]);
    }
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

private:
    CAnimationState& m_state;
    std::array<double, kTemplateFboPlacement.size()> m_values{};
};

// The template's scene as its output shows it: the viewport the clip is
// measured in; false without a camera or an output raster.
bool TemplateFboViewport(C3DTemplate& text, std::array<int32_t, 4>* viewport)
{
    CSceneGraph* scene = text.GetSceneGraph();
    const ISceneOutput* output = text.GetFrameBuffer();
    if (!scene || !output)
        return false;
    if (!output->GetViewAngleViewport(viewport->data())) {
        CS raster;
        if (!output->GetCanvasStandard(*scene, &raster))
            return false;
        *viewport = {0, 0, raster.width, raster.height};
    }
    return (*viewport)[2] > 0 && (*viewport)[3] > 0;
}

} // namespace

bool CTemplateFboRenderer::RenderTemplateToFbo(CFrameBuffer& buffer, CNode& node, CFrameBufferObject& fbo)
{
    (void)buffer;
    auto* text = dynamic_cast<C3DTemplate*>(node.GetPrimitive());
    if (!text)
        return false;
    if (text->IsLayoutPending())
        text->Relayout();
    Evaluated at;
    if (!Evaluate(node, *text, &at))
        return false;
    // The frame measured as the template will draw: centred, its own
    // rotation and scale set aside.
    Clip clip;
    {
        SetAside placement(*at.state);
        if (!MeasureClip(*text, at, &clip))
            return false;
    }
    if (!SizeTarget(node, fbo, clip))
        return false;
    const uint32_t generation = text->GetLayoutGeneration() + 1;
    if (fbo.IsStale(&node) || !fbo.IsTagged(static_cast<int32_t>(generation))) {
        Draw(node, *text, at, clip, fbo);
        fbo.SetSource(&node);
        fbo.SetTag(static_cast<int32_t>(generation));
    }
    return true;
}

bool CTemplateFboRenderer::Evaluate(CNode& node, C3DTemplate& text, Evaluated* at)
{
    // Its own frame and field; without a state there, its start, then its end.
    const std::array<std::array<int32_t, 2>, 3> tries = {{{text.GetCurrentFrame(), text.GetCurrentField()},
                                                           {node.GetStartFrame(), 0},
                                                           {node.GetEndFrame(), 0}}};
    for (const auto& attempt : tries) {
        if (CAnimationState* state = node.GetAnimationState(attempt[0], attempt[1], false)) {
            *at = {state, attempt[0], attempt[1]};
            return true;
        }
    }
    return false;
}

bool CTemplateFboRenderer::MeasureClip(C3DTemplate& text, const Evaluated& at, Clip* clip)
{
    if (!text.GetTextBoxScreenRect(&clip->left, &clip->right, &clip->lower, &clip->upper, true, false, at.frame,
                                   at.field))
        return false;
    const double width = std::ceil(clip->right - clip->left) + 2.0 * kTemplateFboMargin;
    const double height = std::ceil(clip->lower - clip->upper) + 2.0 * kTemplateFboMargin;
    // A frame of no size, or one no target could hold, draws nothing.
    if (!(width > 2.0 * kTemplateFboMargin) || !(height > 2.0 * kTemplateFboMargin) || width > kTemplateFboMaxSize
        || height > kTemplateFboMaxSize)
        return false;
    clip->width = static_cast<int32_t>(width);
    clip->height = static_cast<int32_t>(height);
    return true;
}

bool CTemplateFboRenderer::SizeTarget(CNode& node, CFrameBufferObject& fbo, const Clip& clip)
{
    // Kept on the context that made it only (frame-buffer objects are per
    // context); on another one it is made again and its stamps start over.
    if (fbo.IsValid() && fbo.HasSize(clip.width, clip.height) && fbo.IsOnCurrentContext())
        return true;
    CLogger::Instance().Log(3, "FBO", "%s clip changed to %f %f %f %f", node.GetName().c_str(), clip.left,
                            clip.upper, clip.right, clip.lower);
    const uint32_t flags = fbo.IsValid() && fbo.GetFlags() != 0 ? fbo.GetFlags() : kTargetFlags;
    if (!fbo.CreateWithSize(clip.width, clip.height, flags)) {
        fbo.Cleanup();
        return false;
    }
    fbo.ResetStamps();
    fbo.SetTag(0);
    return true;
}

void CTemplateFboRenderer::Draw(CNode& node, C3DTemplate& text, const Evaluated& at, const Clip& clip,
                                CFrameBufferObject& fbo)
{
    CSceneGraph* scene = text.GetSceneGraph();
    auto* camera = scene ? dynamic_cast<ICameraRole*>(scene->GetCamera()) : nullptr;
    std::array<int32_t, 4> viewport{};
    std::array<double, 16> projection{};
    if (!camera || !camera->GetProjectionMatrix(projection.data()) || !TemplateFboViewport(text, &viewport)
        || !fbo.Bind())
        return;
    std::array<double, 16> view{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    camera->GetViewMatrix(view.data());
    SetAside placement(*at.state);

    GLint oldViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    GLfloat oldClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
    glViewport(0, 0, fbo.Width(), fbo.Height());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    {
        // The projection cut down to the clip: the clip's window box (with
        // its room) fills the target, a pixel of the output a pixel here.
        const double vw = viewport[2];
        const double vh = viewport[3];
        const double x0 = clip.left - viewport[0] - kTemplateFboMargin;
        const double y0 = vh - clip.lower - kTemplateFboMargin;
        const double x1 = x0 + fbo.Width();
        const double y1 = y0 + fbo.Height();
        const double nx0 = 2.0 * x0 / vw - 1.0, nx1 = 2.0 * x1 / vw - 1.0;
        const double ny0 = 2.0 * y0 / vh - 1.0, ny1 = 2.0 * y1 / vh - 1.0;
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glScaled(2.0 / (nx1 - nx0), 2.0 / (ny1 - ny0), 1.0);
        glTranslated(-(nx0 + nx1) / 2.0, -(ny0 + ny1) / 2.0, 0.0);
        glMultMatrixd(projection.data());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(view.data());
        node.RenderPrimitive(at.frame, at.field);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glFlush();
    glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    fbo.Unbind();
}

} // namespace orvia
