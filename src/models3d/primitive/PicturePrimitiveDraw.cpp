// CPicturePrimitive's drawing: the material drawn flat into the card's own
// target at the output's video size, then the square drawn in the scene
// with the target's picture, blended as the material asks, or drawn by an
// attached image effect.

#include "models3d/primitive/PicturePrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/glsl/BlinnPhongShader.h"
#include "gl/glsl/DefaultTexture.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/MeshRenderer.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"

namespace {

// Every attribute group (the mask the card pushes around its flat draw).
constexpr unsigned int kPictureAllAttributes = 0xFFFFF;
// The texture environment of the card's flat draw: each layer replaces.
constexpr int32_t kPictureFlatEnvironment = CPicturePrimitive::kEnvironmentReplace;

// The placeholder picture every card without a picture shows: one texture
// of the program's image, shared through its use count.
CDefaultTexture& PicturePlaceholderTexture()
{
    static CDefaultTexture texture(CDefaultTexture::kPlaceholderResourceId);
    return texture;
}

} // namespace

uint32_t CPicturePrimitive::AcquirePlaceholder()
{
    CDefaultTexture& placeholder = PicturePlaceholderTexture();
    if (!m_holdsPlaceholder) {
        placeholder.Acquire();
        m_holdsPlaceholder = true;
    }
    return placeholder.GetTexture();
}

void CPicturePrimitive::ReleasePlaceholder()
{
    if (m_holdsPlaceholder)
        PicturePlaceholderTexture().Release();
    m_holdsPlaceholder = false;
}

void CPicturePrimitive::DrawCardSquare()
{
    static constexpr float kFacing[3] = {0.0f, 0.0f, 1.0f};
    CGL* gl = GL(ContextTypeCurrent);
    gl->Begin(GL_TRIANGLE_STRIP);
    gl->Normal3fv(kFacing);
    gl->TexCoord2f(0.0f, 1.0f);
    gl->Vertex3f(-1.0f, 1.0f, 0.0f);
    gl->TexCoord2f(0.0f, 0.0f);
    gl->Vertex3f(-1.0f, -1.0f, 0.0f);
    gl->TexCoord2f(1.0f, 1.0f);
    gl->Vertex3f(1.0f, 1.0f, 0.0f);
    gl->TexCoord2f(1.0f, 0.0f);
    gl->Vertex3f(1.0f, -1.0f, 0.0f);
    gl->End();
}

bool CPicturePrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!GetModel() || !IsLoaded() || !state)
        return true;
    EnsureVertexBuffer();
    if (!RenderToTexture(state, frame, field))
        return true;
    if (m_effect && m_effect->IsActive() && m_effect->Render(state, frame, field))
        return true;
    Transform(state, frame ? *frame : GetCurrentFrame(), field, true, true, true, true);
    BindPictureTexture(true);
    DrawCardSquare();
    BindPictureTexture(false);
    if (!RenderSettings().vertexBufferOnly && (field == 0 || field == 2))
        MakeRenderer().AdvanceMovies();
    return true;
}

void CPicturePrimitive::TargetSize(int32_t* width, int32_t* height) const
{
    auto* output = dynamic_cast<const orvia::CFrameBuffer*>(GetFrameBuffer());
    if (output && output->GetVideoSize(width, height) && *width > 0 && *height > 0)
        return;
    GLint viewport[4] = {0, 0, 0, 0};
    GL(ContextTypeCurrent)->GetIntegerv(GL_VIEWPORT, viewport);
    *width = viewport[2];
    *height = viewport[3];
}

bool CPicturePrimitive::EnsureTargetSize(int32_t width, int32_t height)
{
    // Once making the target has failed the card draws nothing.
    if (m_targetFailed)
        return false;
    if (!m_target) {
        const CNode* node = GetOwnerNode();
        m_target = std::make_unique<orvia::CFrameBufferObject>(
            QStringLiteral("Picture:%1").arg(node ? node->GetNodeName() : QStringLiteral("????")));
    }
    // The target is kept only on the context that made it: a frame-buffer
    // object is not shared between contexts, so another context (the canvas
    // view's or an output's) makes its own; Create hands the old one back to
    // its context.
    if (m_target->IsValid() && m_target->HasSize(width, height) && m_target->IsOnCurrentContext())
        return true;
    if (m_target->CreateWithSize(width, height, kTargetFlags))
        return true;
    m_target.reset();
    m_targetFailed = true;
    return false;
}

bool CPicturePrimitive::ResizeTarget()
{
    if (!orvia::EglContext::Current())
        return false;
    int32_t width = 0;
    int32_t height = 0;
    TargetSize(&width, &height);
    return EnsureTargetSize(width, height);
}

// ---------------------------------------------------------------------------
// Sizing to the view

bool CPicturePrimitive::MeasureViewport(int32_t width, int32_t height)
{
    if (!orvia::EglContext::Current() || width <= 0 || height <= 0)
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    double modelView[16];
    double projection[16];
    gl->GetDoublev(GL_MODELVIEW_MATRIX, modelView);
    gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
    // The scene camera's own view and projection stand for GL's where it
    // keeps them.
    const CSceneGraph* scene = GetOwnerNode() ? GetSceneGraph() : nullptr;
    if (const auto* camera = scene ? dynamic_cast<const orvia::ICameraRole*>(scene->GetCamera()) : nullptr) {
        double view[16];
        if (camera->GetViewMatrix(view))
            std::copy(std::begin(view), std::end(view), modelView);
        double cameraProjection[16];
        if (camera->GetProjectionMatrix(cameraProjection))
            std::copy(std::begin(cameraProjection), std::end(cameraProjection), projection);
    }
    GLint viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    // The card's plane in front of the eye.
    constexpr double kCardDepth = -2.0;
    double window[3] = {0.0, 0.0, 0.0};
    if (!gl->Project(0.0, 0.0, kCardDepth, modelView, projection, viewport, &window[0], &window[1], &window[2]))
        return false;
    double corner[3] = {0.0, 0.0, 0.0};
    double centre[3] = {0.0, 0.0, 0.0};
    if (!gl->UnProject(0.0, 0.0, window[2], modelView, projection, viewport, &corner[0], &corner[1], &corner[2]) ||
        !gl->UnProject(width / 2.0, height / 2.0, window[2], modelView, projection, viewport, &centre[0],
                       &centre[1], &centre[2]))
        return false;
    SetScale(static_cast<float>(centre[0] - corner[0]), static_cast<float>(centre[1] - corner[1]));
    return true;
}

bool CPicturePrimitive::FitToViewport()
{
    if (!orvia::EglContext::Current())
        return false;
    GLint viewport[4] = {0, 0, 0, 0};
    GL(ContextTypeCurrent)->GetIntegerv(GL_VIEWPORT, viewport);
    return MeasureViewport(viewport[2], viewport[3]);
}

bool CPicturePrimitive::RenderToTexture(CAnimationState* state, const int32_t*, int32_t)
{
    orvia::MeshVertexBuffer* buffer = GetVertexBuffer();
    if (!buffer)
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    GLint renderMode = GL_RENDER;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode == GL_SELECT)
        return true;
    GLint viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    int32_t width = 0;
    int32_t height = 0;
    TargetSize(&width, &height);
    if (!EnsureTargetSize(width, height) || !m_target->Bind())
        return false;
    gl->Viewport(0, 0, width, height);
    gl->PushAttrib(kPictureAllAttributes);
    gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->MatrixMode(GL_PROJECTION);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->Ortho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    gl->MatrixMode(GL_TEXTURE);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->MatrixMode(GL_MODELVIEW);
    gl->Disable(GL_LIGHTING, nullptr);
    DrawMaterialFlat(state);
    gl->MatrixMode(GL_TEXTURE);
    gl->PopMatrix();
    gl->MatrixMode(GL_PROJECTION);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    gl->PopAttrib();
    gl->Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    m_target->Unbind();
    return true;
}

void CPicturePrimitive::DrawMaterialFlat(CAnimationState* state)
{
    orvia::MaterialLayer* material = CardMaterial();
    orvia::MeshModel* model = GetModel();
    const orvia::MeshGroup* group = GetGroup(0);
    if (!material || !model || !group || group->material >= model->texturedLayerCounts.size())
        return;
    // Drawn white and with each layer replacing, so that the picture holds
    // the layers' own colours; the card's blend comes when it is drawn.
    float diffuse[4];
    std::copy(std::begin(material->diffuse), std::end(material->diffuse), diffuse);
    const int32_t environment = material->environmentIndex;
    std::fill(std::begin(material->diffuse), std::end(material->diffuse), 1.0f);
    material->environmentIndex = kPictureFlatEnvironment;
    CGL* gl = GL(ContextTypeCurrent);
    gl->Color4fv(material->diffuse);
    if (model->texturedLayerCounts[group->material] > 0) {
        orvia::MeshVertexBuffer* buffer = GetVertexBuffer();
        buffer->RefreshLayers();
        buffer->Buffer().Draw(state, 0);
        std::copy(std::begin(diffuse), std::end(diffuse), material->diffuse);
        material->environmentIndex = environment;
        buffer->RefreshLayers();
        return;
    }
    const uint32_t placeholder = AcquirePlaceholder();
    if (placeholder != 0) {
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->BindTexture(GL_TEXTURE_2D, placeholder);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    DrawCardSquare();
    if (placeholder != 0) {
        gl->BindTexture(GL_TEXTURE_2D, 0);
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    std::copy(std::begin(diffuse), std::end(diffuse), material->diffuse);
    material->environmentIndex = environment;
}

void CPicturePrimitive::ApplyBlend(const orvia::MaterialLayer& material)
{
    CGL* gl = GL(ContextTypeCurrent);
    switch (material.environmentIndex) {
    case kEnvironmentDecal:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        break;
    case kEnvironmentBlend: {
        // The picture over what lies below, weighted by the layer's opacity.
        const float constant[4] = {0.0f, 0.0f, 0.0f, material.layerOpacity};
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        break;
    }
    case kEnvironmentReplace:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    default:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    }
}

bool CPicturePrimitive::BindPictureTexture(bool bind)
{
    if (GetLighting()) {
        if (CBlinnPhongShader* shader = CurrentShader())
            shader->Use(bind);
    }
    CGL* gl = GL(ContextTypeCurrent);
    if (!bind) {
        if (m_target)
            m_target->UnbindTexture();
        return false;
    }
    const orvia::MaterialLayer* material = CardMaterial();
    if (material) {
        gl->Color4fv(material->diffuse);
        gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material->specular);
        gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, material->shininess);
    }
    gl->ActiveTexture(GL_TEXTURE0);
    if (material && m_target && m_target->BindTexture(GL_CLAMP, GL_LINEAR)) {
        ApplyBlend(*material);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl->Disable(GL_TEXTURE_GEN_S, nullptr);
        gl->Disable(GL_TEXTURE_GEN_T, nullptr);
    } else {
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    return false;
}

bool CPicturePrimitive::PushTextureMatrix(bool enable)
{
    CGL* gl = GL(ContextTypeCurrent);
    BindPictureTexture(enable);
    gl->MatrixMode(GL_TEXTURE);
    if (enable) {
        // The target's rows run bottom up: V turned over for an effect that
        // draws the picture as an image.
        gl->PushMatrix();
        gl->LoadIdentity();
        gl->Scalef(1.0f, -1.0f, 1.0f);
        gl->Translatef(0.0f, -1.0f, 0.0f);
    } else {
        gl->PopMatrix();
    }
    gl->MatrixMode(GL_MODELVIEW);
    return true;
}
