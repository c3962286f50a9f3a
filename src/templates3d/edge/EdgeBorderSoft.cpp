// C3DEdgeBorder: the GL side both modes share (render target, programs,
// gradient texture) and the soft edge: the template rendered into the
// target's first attachment, blurred Steps times in both directions
// between attachments 1 and 2, and composited back over the template's
// screen rectangle with the gradient.

#include "templates3d/edge/EdgeBorder.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/glsl/GLSLVertexShader.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/edge/EdgeBorderSupport.h"
#include "templates3d/template/Template3D.h"

#include <cmath>

using namespace orvia::edge;
using orvia::CFrameBufferObject;

namespace {

constexpr const char* kChannel = "EdgeBorder";
constexpr const char* kBlurProgramName = "GaussianBlur";
constexpr const char* kCompositeProgramName = "3D Edge Strength";
constexpr double kMarginScale = 0.015;
constexpr double kSpreadDivisor = 300.0;

struct ShaderFile
{
    GLenum stage;
    const char* path;
};

// A linked program with its fragment output bound, or null: a program that
// fails to load, attach or link is deleted (it never stays in its slot).
CGLSLProgram* BuildProgram(const char* name, std::initializer_list<ShaderFile> files)
{
    auto* program = new CGLSLProgram;
    if (!program->IsValid()) {
        program->Release();
        return nullptr;
    }
    program->SetName(name);
    for (const ShaderFile& file : files) {
        CGLSLShader* shader = file.stage == GL_VERTEX_SHADER ? static_cast<CGLSLShader*>(new CGLSLVertexShader)
                                                             : static_cast<CGLSLShader*>(new CGLSLFragmentShader);
        if (!shader->LoadFromFile(file.path)) {
            shader->Release();
            program->Release();
            return nullptr;
        }
        if (!program->Attach(shader)) {
            program->Release();
            return nullptr;
        }
    }
    program->BindFragDataLocation(0, "OutputFragColor");
    if (!program->Link()) {
        CLogger::Instance().Log(7, kChannel, "The program \"%s\" does not link: no soft edge", name);
        program->Release();
        return nullptr;
    }
    return program;
}

void SetSamplers(CGLSLProgram* program, std::initializer_list<std::pair<const char*, GLint>> samplers)
{
    program->Use(true);
    for (const auto& [name, unit] : samplers) {
        if (CGLSLUniform* uniform = program->GetUniform(name))
            uniform->SetIntv(&unit, 1);
    }
    program->Use(false);
}

void SetInt(CGLSLProgram* program, const char* name, GLint value)
{
    if (CGLSLUniform* uniform = program->GetUniform(name))
        uniform->SetIntv(&value, 1);
}

void SetFloats(CGLSLProgram* program, const char* name, const float* values, int count)
{
    if (CGLSLUniform* uniform = program->GetUniform(name))
        uniform->SetFloatv(values, 1, count);
}


const char* NodeName(const CPrimitive* primitive, std::string& storage)
{
    CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
    storage = node ? node->GetName() : std::string();
    return storage.c_str();
}

void BlurQuad(double left, double right, double bottom, double top, double width, double height)
{
    glBegin(GL_QUADS);
    glTexCoord2d(left / width, top / height);
    glVertex3d(left, top, 0.0);
    glTexCoord2d(left / width, bottom / height);
    glVertex3d(left, bottom, 0.0);
    glTexCoord2d(right / width, bottom / height);
    glVertex3d(right, bottom, 0.0);
    glTexCoord2d(right / width, top / height);
    glVertex3d(right, top, 0.0);
    glEnd();
}

} // namespace

namespace orvia::edge {

EdgeBorderGpu::EdgeBorderGpu() = default;

EdgeBorderGpu::~EdgeBorderGpu()
{
    Release();
}

void EdgeBorderGpu::ReleasePrograms()
{
    if (blur)
        blur->Release();
    if (composite)
        composite->Release();
    blur = nullptr;
    composite = nullptr;
}

void EdgeBorderGpu::Release()
{
    target.reset();
    ReleasePrograms();
    FreeEdgeBuffers();
}

void EdgeBorderGpu::ResetForModeSwitch()
{
    state.width = 0;
    state.height = 0;
    state.viewport = {0, 0, 0, 0};
    state.sentStrength = 0.0f;
}

} // namespace orvia::edge

// ---------------------------------------------------------------------------
// Target and programs

bool C3DEdgeBorder::InitShaders()
{
    const bool target = CreateRenderTarget(false);
    const bool programs = CreatePrograms();
    if (m_imageEnabled && m_imageTexture == 0)
        TakeImageTexture();
    return target && programs;
}

bool C3DEdgeBorder::CreateRenderTarget(bool recreate)
{
    EdgeBorderGpu& gpu = *m_gpu;
    const bool soft = m_steps > 0;
    if (gpu.target
        && (recreate || !gpu.target->HasSize(m_textureWidth, m_textureHeight) || gpu.softTarget != soft
            || !gpu.target->IsOnCurrentContext()))
        gpu.target.reset();
    if (gpu.target)
        return true;
    if (!orvia::EglContext::Current())
        return false;
    auto target = std::make_unique<CFrameBufferObject>(soft ? QStringLiteral("Soft Edge") : QStringLiteral("Hard Edge"));
    if (!target->CreateWithSize(m_textureWidth, m_textureHeight, soft ? kSoftTargetFlags : kHardTargetFlags))
        return false;
    if (soft) {
        if (!target->Bind(GL_FRAMEBUFFER))
            return false;
        const bool attached =
            target->AddColourAttachment(1) && target->AddColourAttachment(2) && target->AddColourAttachment(3);
        target->Unbind();
        if (!attached)
            return false;
    }
    gpu.target = std::move(target);
    gpu.softTarget = soft;
    // A new target holds no gradient yet.
    gpu.gradient = GradientCache{};
    ++gpu.counters.targetsMade;
    return true;
}

bool C3DEdgeBorder::CreatePrograms()
{
    EdgeBorderGpu& gpu = *m_gpu;
    if (!orvia::EglContext::Current())
        return gpu.blur && gpu.composite;
    if (!gpu.blur) {
        gpu.blur = BuildProgram(kBlurProgramName, {{GL_VERTEX_SHADER, "Shaders\\GaussianBlur.vert"},
                                                   {GL_FRAGMENT_SHADER, "Shaders\\GaussianBlur.frag"}});
        if (gpu.blur)
            SetSamplers(gpu.blur, {{"sourceTex", 0}, {"depthTex", 1}});
    }
    if (!gpu.composite) {
        gpu.composite = BuildProgram(kCompositeProgramName, {{GL_FRAGMENT_SHADER, "Shaders\\3DEdgeMult.frag"}});
        if (gpu.composite)
            SetSamplers(gpu.composite, {{"sourceTex", 0}, {"imageTex", 1}, {"depthTex", 2}});
    }
    return gpu.blur && gpu.composite;
}

// ---------------------------------------------------------------------------
// The gradient

bool C3DEdgeBorder::EdgeParamsHaveChanged(const std::array<float, 16>& colours) const
{
    const GradientCache& cache = m_gpu->gradient;
    std::string name;
    CLogger::Instance().Log(3, kChannel, "Node: %s C3DEdgeBorder::EdgeParamsHaveChanged() CachedAlpha %f %f %f %f",
                            NodeName(m_owner, name), cache.colours[12], cache.colours[13], cache.colours[14],
                            cache.colours[15]);
    const bool unchanged = colours == cache.colours && m_imageTexture == cache.imageTexture
                           && m_textureFlags == cache.textureFlags && m_imageEnabled == cache.imageEnabled
                           && (!m_imageEnabled || m_imageName == cache.imageName);
    return !unchanged;
}

void C3DEdgeBorder::LoadHardEdgeTexture(const std::array<float, 16>& colours)
{
    EdgeBorderGpu& gpu = *m_gpu;
    CFrameBufferObject::SetDrawBuffer(gpu.softTarget ? kSoftGradientAttachment : kHardGradientAttachment);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, m_textureWidth, 0, m_textureHeight, 1, -1);
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, m_textureWidth, m_textureHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    if (m_imageEnabled && m_imageTexture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_imageTexture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        if ((m_textureFlags & kFlipImage) != 0) {
            glTranslatef(0, 1, 0);
            glScalef(1, -1, 1);
        }
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    auto colour = [&](int32_t k) { glColor4f(colours[k], colours[4 + k], colours[8 + k], colours[12 + k]); };
    bool allEqual = true;
    for (int32_t k = 1; k < 4; ++k) {
        for (int32_t channel = 0; channel < 4; ++channel)
            allEqual = allEqual && colours[channel * 4 + k] == colours[channel * 4];
    }
    const auto w = static_cast<float>(m_textureWidth);
    const auto h = static_cast<float>(m_textureHeight);
    glBegin(GL_QUADS);
    colour(0);
    glTexCoord2f(0, 1);
    glVertex2f(0, h);
    if (!allEqual)
        colour(1);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    if (!allEqual)
        colour(2);
    glTexCoord2f(1, 0);
    glVertex2f(w, 0);
    if (!allEqual)
        colour(3);
    glTexCoord2f(1, 1);
    glVertex2f(w, h);
    glEnd();
    std::string name;
    CLogger::Instance().Log(3, kChannel, "Node: %s C3DEdgeBorder::LoadHardEdgeTexture() Alpha Used in Tex %f %f %f %f",
                            NodeName(m_owner, name), colours[12], colours[13], colours[14], colours[15]);
    if (m_imageEnabled && m_imageTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    gpu.gradient.colours = colours;
    gpu.gradient.imageEnabled = m_imageEnabled;
    gpu.gradient.imageTexture = m_imageTexture;
    gpu.gradient.textureFlags = m_textureFlags;
    gpu.gradient.imageName = m_imageName;
    ++gpu.counters.gradientDraws;
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Entry points

bool C3DEdgeBorder::IsQualityTemplate(const CPrimitive* primitive) const
{
    const auto* templ = dynamic_cast<const C3DTemplate*>(primitive);
    return templ && templ->IsQualityMode();
}

void C3DEdgeBorder::RunSoftEntry(const char* marker)
{
    (void)marker;
    glDepthMask(GL_TRUE);
    Render();
}

void C3DEdgeBorder::PreRender(int32_t frame, int32_t field)
{
    (void)frame;
    (void)field;
    EnsureInitialized();
    if (m_steps <= 0 || !m_target || m_target != m_owner)
        return;
    if (dynamic_cast<C3DTemplate*>(m_owner)) {
        if (ScenePlays(m_owner) || IsQualityTemplate(m_owner))
            return;
    } else {
        CNode* node = GetOwnerNode();
        if (node && node->GetNextChild(nullptr))
            return;
    }
    RunSoftEntry("C3DEdgeBorder->PreRender(). Template:'%s' ");
}

void C3DEdgeBorder::PostRender(int32_t frame, int32_t field)
{
    (void)frame;
    (void)field;
    EnsureInitialized();
    if (m_steps <= 0 || !m_target || m_target != m_owner || !dynamic_cast<C3DTemplate*>(m_owner)
        || IsQualityTemplate(m_owner) || !ScenePlays(m_owner))
        return;
    RunSoftEntry("C3DEdgeBorder->PostRender(). Template:'%s' ");
}

void C3DEdgeBorder::PostSceneRender()
{
    EnsureInitialized();
    if (m_steps <= 0 || !IsQualityTemplate(m_target) || !m_target->IsVisible()
        || (m_target != m_owner && dynamic_cast<C3DTemplate*>(m_owner)))
        return;
    RunSoftEntry("C3DEdgeBorder->PostSceneRender(). Template:'%s' ");
}

void C3DEdgeBorder::Render()
{
    if (m_steps > 0)
        RenderSoft();
    else
        RenderHardEdge();
}

// ---------------------------------------------------------------------------
// The soft edge

bool C3DEdgeBorder::CanRender(int32_t* frame, int32_t* field, CAnimationState** state) const
{
    const EdgeBorderGpu& gpu = *m_gpu;
    if (gpu.rendering || !m_enabled || m_startFrame == -1 || !m_target || !gpu.blur || !gpu.composite
        || !gpu.target || m_steps <= 0)
        return false;
    if (!m_target->GetSceneGraph() || PickingPass())
        return false;
    if (const auto* templ = dynamic_cast<const C3DTemplate*>(m_target); templ && templ->IsAnimateElements())
        return false;
    CNode* node = m_target->GetOwnerNode();
    *frame = m_target->GetCurrentFrame();
    *field = m_target->GetCurrentField();
    *state = node ? node->GetAnimationState(*frame, *field) : nullptr;
    return *state != nullptr;
}

std::array<float, 4> C3DEdgeBorder::RenderTemplateToTarget(CAnimationState* state, int32_t frame, int32_t field)
{
    EdgeBorderGpu& gpu = *m_gpu;
    auto* templ = dynamic_cast<C3DTemplate*>(m_target);
    const bool stencil = templ && templ->StencilEdgesAllowed();
    if (templ)
        templ->SetCorrectForOverlap(false);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    CFrameBufferObject::SetDrawBuffer(kPictureAttachment);
    gpu.rendering = true;
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The target's own position and scale for this picture only.
    struct Changed
    {
        int32_t id;
        double old;
    };
    std::vector<Changed> changed;
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (m_offset[axis] != 0.0f) {
            const int32_t id = orvia::attr::XPosition + axis;
            changed.push_back({id, state->GetAttribute(id, false)});
            state->SetAttribute(id, changed.back().old + m_offset[axis]);
        }
        if (m_scale[axis] != 1.0f) {
            const int32_t id = orvia::attr::XScale + axis;
            changed.push_back({id, state->GetAttribute(id, false)});
            state->SetAttribute(id, m_scale[axis]);
        }
    }
    glViewport(0, 0, m_textureWidth, m_textureHeight);
    m_target->Draw(state, &frame, field);
    for (const Changed& c : changed)
        state->SetAttribute(c.id, c.old);

    const std::array<GLint, 4>& viewport = gpu.state.viewport;
    double left = viewport[0], right = viewport[2], bottom = viewport[1], top = viewport[3];
    const bool units = templ && templ->UseTextManager();
    if (!units) {
        const int32_t view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
        if (!m_target->GetScreenRect(&left, &right, &bottom, &top, view, nullptr, nullptr)) {
            left = viewport[0];
            right = viewport[2];
            bottom = viewport[1];
            top = viewport[3];
        }
    }
    gpu.rendering = false;
    if (templ)
        templ->SetCorrectForOverlap(stencil);
    return {static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
            static_cast<float>(top)};
}

void C3DEdgeBorder::UpdateBlurState()
{
    BlurState& blur = m_gpu->state;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    blur.dirty = 0;
    if (blur.width != m_textureWidth || blur.height != m_textureHeight) {
        blur.width = m_textureWidth;
        blur.height = m_textureHeight;
        blur.dirty |= kSizeChanged;
    }
    const int32_t samples = EdgeBlurKernel::SamplesOf(m_taps);
    if (samples != blur.samples) {
        blur.samples = samples;
        blur.dirty |= kSamplesChanged;
    }
    if (!std::equal(std::begin(viewport), std::end(viewport), blur.viewport.begin())) {
        std::copy(std::begin(viewport), std::end(viewport), blur.viewport.begin());
        blur.dirty |= kViewportChanged;
    }
}

void C3DEdgeBorder::RenderSoft()
{
    EdgeBorderGpu& gpu = *m_gpu;
    int32_t frame = 0, field = 0;
    CAnimationState* state = nullptr;
    if (!CanRender(&frame, &field, &state))
        return;
    glDisable(GL_MULTISAMPLE);
    UpdateBlurState();
    const std::array<GLint, 4> viewport = gpu.state.viewport;
    const double W = viewport[2] > 0 ? viewport[2] : 1;
    const double H = viewport[3] > 0 ? viewport[3] : 1;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    if (!gpu.target->Bind(GL_FRAMEBUFFER)) {
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        return;
    }
    const std::array<float, 4> rect = RenderTemplateToTarget(state, frame, field);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The kernel and the blur passes.
    if (gpu.kernel.Compute(m_taps, m_softness, true))
        ++gpu.counters.kernelComputes;
    const double r = gpu.kernel.Softness();
    const int32_t samples = gpu.kernel.Samples();
    gpu.blur->Use(true);
    if (gpu.counters.kernelComputes > gpu.counters.weightSends) {
        SetFloats(gpu.blur, "weights", gpu.kernel.Weights().data(), samples);
        gpu.counters.weightSends = gpu.counters.kernelComputes;
    }
    if ((gpu.state.dirty & (kSizeChanged | kSamplesChanged)) != 0 || gpu.counters.offsetSends == 0) {
        gpu.kernel.ComputeOffsets(m_textureWidth);
        SetFloats(gpu.blur, "offsets", gpu.kernel.Offsets().data(), samples);
        SetInt(gpu.blur, "samples", samples);
        ++gpu.counters.offsetSends;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gpu.target->GetAttachmentTexture(GL_DEPTH_ATTACHMENT));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    const double margin = 3.0 * m_steps * r;
    gpu.counters.lastPassSources.clear();
    for (int32_t step = 0; step < m_steps; ++step) {
        const GLenum source = step == 0 ? kPictureAttachment : kBlurAttachmentB;
        for (const auto& [pass, from, to] :
             {std::tuple{1, source, kBlurAttachmentA}, std::tuple{0, kBlurAttachmentA, kBlurAttachmentB}}) {
            SetInt(gpu.blur, "horzPass", pass);
            CFrameBufferObject::SetDrawBuffer(to);
            glBindTexture(GL_TEXTURE_2D, gpu.target->GetAttachmentTexture(from));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            BlurQuad(rect[0] - margin, rect[1] + margin, rect[2] - margin, rect[3] + margin, W, H);
            gpu.counters.lastPassSources.push_back(from);
            ++gpu.counters.blurPasses;
        }
    }
    gpu.blur->Use(false);
    glClearColor(0, 0, 0, 0);
    const double e = r * m_steps * kMarginScale;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);

    // The composite's geometry: the rectangle widened by the blur margin,
    // the gradient stretched over the widened rectangle.
    const double left = rect[0], right = rect[1], bottom = rect[2], top = rect[3];
    const double s0 = left / W, s1 = right / W, t0 = bottom / H, t1 = top / H;
    const double w = right - left, h = top - bottom;
    // An empty rectangle has nothing to composite (and would divide by 0).
    const bool empty = !(s1 > s0) || !(t1 > t0);
    const double a = empty ? 0.0 : w * e / (s1 - s0);
    const double b = empty ? 0.0 : h * e / (t1 - t0);
    const double sx = r * W / kSpreadDivisor * m_steps, sy = r * H / kSpreadDivisor * m_steps;
    const double scaleX = (2 * a + w) / (2 * sx + w), scaleY = (2 * b + h) / (2 * sy + h);
    const double shiftX = (a - sx) / (2 * a + w), shiftY = (b - sy) / (2 * b + h);

    // This frame's colours: the alphas carry the template's opacity.
    std::array<float, 16> colours = GetColourValues();
    if (m_blendParentAlpha) {
        const double transparency = state->GetAttribute(orvia::attr::Transparency, false);
        const double opacity = (100.0 - transparency) * 0.01
                               * m_owner->GetCumulativeOpacity(m_owner->GetOwnerNode(), nullptr);
        for (int32_t k = 12; k < 16; ++k)
            colours[k] = static_cast<float>(colours[k] * opacity);
    }
    if (EdgeParamsHaveChanged(colours) || (gpu.state.dirty & kSizeChanged) != 0)
        LoadHardEdgeTexture(colours);
    gpu.target->Unbind();

    if (!empty) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, 0, H, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(left, bottom, 0);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        gpu.composite->Use(true);
        glActiveTexture(GL_TEXTURE1);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScaled(scaleX, scaleY, 1);
        glTranslated(-shiftX, -shiftY, 0);
        glBindTexture(GL_TEXTURE_2D, gpu.target->GetAttachmentTexture(kSoftGradientAttachment));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu.target->GetAttachmentTexture(kBlurAttachmentB));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (m_strength != gpu.state.sentStrength) {
            SetFloats(gpu.composite, "Strength", &m_strength, 1);
            gpu.state.sentStrength = m_strength;
            ++gpu.counters.strengthSends;
        }
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glMultiTexCoord2d(GL_TEXTURE0, s0 - e, t1 + e);
        glMultiTexCoord2d(GL_TEXTURE1, 0, 1);
        glVertex3d(-a, b + h, 0);
        glMultiTexCoord2d(GL_TEXTURE0, s0 - e, t0 - e);
        glMultiTexCoord2d(GL_TEXTURE1, 0, 0);
        glVertex3d(-a, -b, 0);
        glMultiTexCoord2d(GL_TEXTURE0, s1 + e, t0 - e);
        glMultiTexCoord2d(GL_TEXTURE1, 1, 0);
        glVertex3d(a + w, -b, 0);
        glMultiTexCoord2d(GL_TEXTURE0, s1 + e, t1 + e);
        glMultiTexCoord2d(GL_TEXTURE1, 1, 1);
        glVertex3d(a + w, b + h, 0);
        glEnd();
        gpu.composite->Use(false);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glLoadIdentity();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        ++gpu.counters.composites;
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glEnable(GL_MULTISAMPLE);
}
