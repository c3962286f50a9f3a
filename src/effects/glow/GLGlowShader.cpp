#include "effects/glow/GLGlowShader.h"

#include "effects/EffectGL.h"
#include "effects/EffectKeyRecords.h"
#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using orvia::effects::GlowKey;

namespace {

constexpr uint32_t kVersionWithoutStrength = 1;
// The near distance without a scene camera to ask.
constexpr double kDefaultNear = 0.01;
// The AoE key the glow sets: interpolation -1 (the default), flags 1.
constexpr int32_t kAoEInterpolation = -1;
constexpr uint32_t kAoEFlags = 1;

bool BuildGlowPrograms(CEffectProgramShare::Objects& objects)
{
    using orvia::effects::BuildShaderProgram;
    CGLSLProgram* specular = BuildShaderProgram("Glow Specular", {{GL_FRAGMENT_SHADER, "Shaders\\SpecularFilter.frag"},
                                                                  {GL_VERTEX_SHADER, "Shaders\\FFVertex.vert"}});
    if (!specular) {
        return false;
    }
    objects.programs.push_back(specular);
    CGLSLProgram* blur = BuildShaderProgram("Glow Blur", {{GL_FRAGMENT_SHADER, "Shaders\\Blur.frag"}});
    if (!blur) {
        return false;
    }
    objects.programs.push_back(blur);
    CGLSLProgram* composite =
        BuildShaderProgram("Glow Composite", {{GL_FRAGMENT_SHADER, "Shaders\\GlowFragMult.frag"}});
    if (!composite) {
        return false;
    }
    objects.programs.push_back(composite);
    return true;
}

void ProjectPoint(const GLdouble* m, const GLdouble* p, const GLint* viewport, const double in[4], double* x, double* y)
{
    double eye[4];
    for (int r = 0; r < 4; ++r) {
        eye[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
    }
    double clip[4];
    for (int r = 0; r < 4; ++r) {
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    }
    const double w = clip[3] == 0.0 ? 1.0 : clip[3];
    *x = viewport[0] + (clip[0] / w * 0.5 + 0.5) * viewport[2];
    *y = viewport[1] + (clip[1] / w * 0.5 + 0.5) * viewport[3];
}

void Quad(double x0, double y0, double x1, double y1, double s0, double t0, double s1, double t1)
{
    glBegin(GL_QUADS);
    glTexCoord2d(s0, t0);
    glVertex2d(x0, y0);
    glTexCoord2d(s0, t1);
    glVertex2d(x0, y1);
    glTexCoord2d(s1, t1);
    glVertex2d(x1, y1);
    glTexCoord2d(s1, t0);
    glVertex2d(x1, y0);
    glEnd();
}

} // namespace

CGLGlowShader::CGLGlowShader(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kGlow;
    m_strName = QString::fromLatin1(kName);
    m_nStartFrame = owner ? owner->GetCurrentFrame() : 0;
}

CGLGlowShader::~CGLGlowShader()
{
    if (m_holdsShare) {
        Share().Release();
    }
    ReleaseBuffers();
    // The timeline's keys of this glow go with it.
    if (CNode* node = GetOwnerNode()) {
        for (const auto& [frame, key] : m_Keys) {
            node->DeleteKey(orvia::attr::AoE, frame, nullptr);
        }
    }
    m_Keys.clear();
    m_pOwner = nullptr;
}

int32_t CGLGlowShader::SharedInstanceCount()
{
    return Share().InstanceCount();
}

bool CGLGlowShader::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildGlowPrograms);
}

void CGLGlowShader::ReleaseBuffers()
{
    m_pGlowFBO1.reset();
    m_pGlowFBO2.reset();
}

void CGLGlowShader::SetColour(float red, float green, float blue)
{
    m_fGlowR = red;
    m_fGlowG = green;
    m_fGlowB = blue;
}

void CGLGlowShader::ReleaseResources()
{
    ReleaseBuffers();
}

bool CGLGlowShader::BuffersOnThisContext() const
{
    return m_pGlowFBO1 && m_pGlowFBO2 && m_pGlowFBO1->IsOnCurrentContext() && m_pGlowFBO2->IsOnCurrentContext();
}

bool CGLGlowShader::Initialize()
{
    if (!CreateBuffers()) {
        return false;
    }
    if (!m_holdsShare) {
        m_holdsShare = Share().Acquire(BuildGlowPrograms);
    }
    return m_holdsShare;
}

bool CGLGlowShader::CreateBuffers()
{
    // Frame-buffer objects belong to the context that made them: buffers of
    // another context (the canvas's, drawn now on an output) are made again.
    if (!BuffersOnThisContext()) {
        ReleaseBuffers();
    }
    QString suffix;
    if (CNode* node = GetOwnerNode()) {
        suffix = QStringLiteral(" - ") + QString::fromStdString(node->GetName());
    }
    constexpr uint32_t kBufferFlags =
        orvia::CFrameBufferObject::kColourTexture | orvia::CFrameBufferObject::kDepth24;
    const std::pair<std::unique_ptr<orvia::CFrameBufferObject>*, const char*> buffers[] = {
        {&m_pGlowFBO1, "Glow[1]"}, {&m_pGlowFBO2, "Glow[2]"}};
    for (const auto& [buffer, name] : buffers) {
        if (*buffer) {
            continue;
        }
        *buffer = std::make_unique<orvia::CFrameBufferObject>(QString::fromLatin1(name) + suffix);
        if (!(*buffer)->Create(kBufferSize, kBufferSize, kBufferFlags)) {
            ReleaseBuffers();
            return false;
        }
    }
    return true;
}

void CGLGlowShader::PostRender(int32_t, int32_t)
{
    EnsureInitialized();
    if (!m_pTarget || !m_pOwner) {
        return;
    }
    // A template draws one halo for all its characters.
    if (m_pTarget != m_pOwner && m_pOwner->GetTypeId() == orvia::ptype::Template3D) {
        return;
    }
    CNode* node = m_pTarget->GetOwnerNode();
    const bool hasChildren = node && node->GetNextChild(nullptr) != nullptr;
    if (!hasChildren || m_pTarget->GetTypeId() == orvia::ptype::Template3D) {
        DrawEffect();
    }
}

bool CGLGlowShader::CanDraw() const
{
    if (m_bDrawing || !m_holdsShare || !m_pTarget || !m_pGlowFBO1 || !m_pGlowFBO2 || m_Keys.empty()) {
        return false;
    }
    if (m_nStartFrame == -1 || m_pTarget->GetCurrentFrame() < m_nStartFrame) {
        return false;
    }
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode != GL_SELECT;
}

double CGLGlowShader::NearDistance() const
{
    const CSceneGraph* scene = m_pTarget->GetSceneGraph();
    const CNode* reference = scene ? scene->GetReferenceNode() : nullptr;
    const auto* camera = reference ? dynamic_cast<const CCameraPrimitive*>(reference->GetPrimitive()) : nullptr;
    return camera ? camera->GetNearPlane() : kDefaultNear;
}

CGLGlowShader::Rect CGLGlowShader::TargetScreenRect(const GLdouble* projection, const GLdouble*,
                                                    const GLint* viewport) const
{
    const Rect whole{static_cast<double>(viewport[0]), static_cast<double>(viewport[1]),
                     static_cast<double>(viewport[2]), static_cast<double>(viewport[3])};
    const float* stored = m_pTarget->GetStoredMatrix();
    GLdouble m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = stored[i];
    }
    const double nearDistance = NearDistance();
    float box[6] = {0, 0, 0, 0, 0, 0};
    m_pTarget->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
    Rect rect{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
              std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (int corner = 0; corner < 8; ++corner) {
        const double point[4] = {box[corner & 1 ? 1 : 0], box[corner & 2 ? 3 : 2], box[corner & 4 ? 5 : 4], 1.0};
        const double z = m[2] * point[0] + m[6] * point[1] + m[10] * point[2] + m[14];
        // A corner at or behind the near plane: the whole viewport blurs.
        if (!(z < -nearDistance)) {
            return whole;
        }
        double x = 0.0;
        double y = 0.0;
        ProjectPoint(m, projection, viewport, point, &x, &y);
        rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x), std::max(rect.y1, y)};
    }
    return rect;
}

void CGLGlowShader::DrawTargetIntoBuffer()
{
    CGLSLProgram* specular = Share().Program(kSpecularProgram);
    if (m_bGleam && specular) {
        specular->Use(true);
        orvia::effects::SetUniformFloat(*specular, "spec_bias", static_cast<GLfloat>(m_dSpecBias));
        orvia::effects::SetUniformFloat(*specular, "glowR", m_fGlowR);
        orvia::effects::SetUniformFloat(*specular, "glowG", m_fGlowG);
        orvia::effects::SetUniformFloat(*specular, "glowB", m_fGlowB);
    }
    CNode* node = m_pTarget->GetOwnerNode();
    const int32_t frame = m_pTarget->GetCurrentFrame();
    const int32_t field = m_pTarget->GetCurrentField();
    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
    m_pGlowFBO1->Bind(GL_FRAMEBUFFER);
    m_bDrawing = true;
    // Nothing but the object covers the buffer (the caller's clear colour
    // may be opaque).
    glClearColor(m_fGlowR, m_fGlowG, m_fGlowB, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, kBufferSize, kBufferSize);
    if (m_pTarget->GetTypeId() == orvia::ptype::TextWindow) {
        glDisable(GL_LIGHTING);
    }
    if (m_pTarget->GetTypeId() == orvia::ptype::Template3D && node) {
        DrawTemplateGlyphs(*node, frame, field);
    } else {
        m_pTarget->Render(state, &frame, field);
    }
    if (specular) {
        specular->Use(false);
    }
    if (!m_bGleam) {
        PaintBufferInGlowColour();
    }
    m_bDrawing = false;
    m_pGlowFBO1->Unbind();
}

void CGLGlowShader::DrawTemplateGlyphs(CNode& templateNode, int32_t frame, int32_t field)
{
    // A template draws nothing of its own: its glyphs are the nodes below
    // it, each placed under the template's transform by its own draw.
    for (CNode* child = templateNode.GetNextChild(nullptr); child; child = templateNode.GetNextChild(child)) {
        CPrimitive* glyph = child->GetPrimitive();
        CAnimationState* state = glyph ? child->GetAnimationState(frame, field) : nullptr;
        if (state) {
            glPushMatrix();
            glyph->Render(state, &frame, field);
            glPopMatrix();
        }
    }
}

void CGLGlowShader::PaintBufferInGlowColour() const
{
    // The object's coverage (its alpha) stays; its colours become the glow
    // colour, so that the halo shines in it.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(m_fGlowR, m_fGlowG, m_fGlowB, 1.0f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

int32_t CGLGlowShader::BlurInto(const Rect& rect, const GLint* viewport)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // The blurred edge fades into the glow colour, never into black.
    glClearColor(m_fGlowR, m_fGlowG, m_fGlowB, 0.0f);
    CGLSLProgram* blur = Share().Program(kBlurProgram);
    blur->Use(true);
    const CGLFunctionTable* table = glewGetContext();
    if (table && table->ActiveTexture) {
        for (GLenum unit = 1; unit <= 3; ++unit) {
            table->ActiveTexture(GL_TEXTURE0 + unit);
            glDisable(GL_TEXTURE_2D);
        }
        table->ActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_TEXTURE_2D);
    m_pGlowFBO1->BindTexture(GL_CLAMP, GL_LINEAR);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    orvia::effects::SetUniformInt(*blur, "sourceTex", 0);
    const double margin = BlurMargin();
    const double x0 = rect.x0 - margin;
    const double x1 = rect.x1 + margin;
    const double y0 = rect.y0 - margin;
    const double y1 = rect.y1 + margin;
    const double width = viewport[2] > 0 ? viewport[2] : 1;
    const double height = viewport[3] > 0 ? viewport[3] : 1;
    const int32_t passes = BlurPassCount();
    for (int32_t pass = 0; pass < passes; ++pass) {
        orvia::CFrameBufferObject& target = pass % 2 == 0 ? *m_pGlowFBO2 : *m_pGlowFBO1;
        orvia::CFrameBufferObject& source = pass % 2 == 0 ? *m_pGlowFBO1 : *m_pGlowFBO2;
        target.Bind(GL_FRAMEBUFFER);
        source.BindTexture(0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        Quad(x0, y0, x1, y1, x0 / width, y0 / height, x1 / width, y1 / height);
        target.Unbind();
    }
    blur->Use(false);
    return passes;
}

void CGLGlowShader::Composite(const GLint* viewport)
{
    const CGLFunctionTable* table = glewGetContext();
    if (table && table->ActiveTexture) {
        table->ActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_TEXTURE_2D);
    // With an even number of passes the picture ends in the first buffer.
    m_pGlowFBO1->BindTexture(GL_CLAMP, GL_LINEAR);
    glEnable(GL_BLEND);
    if (table && table->BlendFuncSeparate) {
        table->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    CGLSLProgram* composite = Share().Program(kCompositeProgram);
    composite->Use(true);
    orvia::effects::SetUniformFloat(*composite, "Strength", m_fStrength);
    orvia::effects::SetUniformInt(*composite, "sourceTex", 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Quad(0, 0, viewport[2], viewport[3], 0, 0, 1, 1);
    composite->Use(false);
    m_pGlowFBO1->UnbindTexture();
}

void CGLGlowShader::DrawEffect()
{
    if (m_holdsShare && !m_bDrawing && !BuffersOnThisContext()) {
        CreateBuffers();
    }
    if (!CanDraw()) {
        return;
    }
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_MULTISAMPLE);
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    const CGLFunctionTable* table = glewGetContext();
    if (table && table->UseProgram) {
        table->UseProgram(0);
    }
    EvaluateKeys();
    GLdouble projection[16];
    GLdouble modelview[16];
    GLint viewport[4];
    GLfloat clear[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const Rect rect = TargetScreenRect(projection, modelview, viewport);
    if (m_bNoCulling) {
        glFrontFace(GL_CCW);
        glDisable(GL_CULL_FACE);
    }
    DrawTargetIntoBuffer();
    BlurInto(rect, viewport);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    Composite(viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glPopAttrib();
    if (table && table->UseProgram) {
        table->UseProgram(static_cast<GLuint>(previousProgram));
    }
}

void CGLGlowShader::EvaluateKeys()
{
    if (!m_pOwner || m_Keys.empty()) {
        return;
    }
    const int32_t f = m_pOwner->GetCurrentFrame();
    CNode* node = GetOwnerNode();
    const int32_t start = node ? node->GetStartFrame() : 0;
    using orvia::effects::InterpolateRecords;
    m_fGlowR = InterpolateRecords(m_Keys, f, start, [](const GlowKey& k) { return k.red; }, m_fGlowR);
    m_fGlowG = InterpolateRecords(m_Keys, f, start, [](const GlowKey& k) { return k.green; }, m_fGlowG);
    m_fGlowB = InterpolateRecords(m_Keys, f, start, [](const GlowKey& k) { return k.blue; }, m_fGlowB);
    m_dSpecBias = InterpolateRecords(m_Keys, f, start, [](const GlowKey& k) { return k.bias; }, m_dSpecBias);
    m_fStrength = InterpolateRecords(m_Keys, f, start, [](const GlowKey& k) { return k.strength; }, m_fStrength);
}

void CGLGlowShader::SetKey(int32_t group)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    const int32_t f = m_pOwner->GetCurrentFrame();
    if (m_nStartFrame != -1) {
        m_nStartFrame = std::min(m_nStartFrame, f);
    }
    std::unique_ptr<GlowKey>& slot = m_Keys[f];
    if (!slot) {
        slot = std::make_unique<GlowKey>();
    }
    slot->frame = f;
    if (group == kColourGroup || (group != kBiasGroup && group != kStrengthGroup)) {
        slot->red = m_fGlowR;
        slot->green = m_fGlowG;
        slot->blue = m_fGlowB;
    }
    if (group == kBiasGroup || (group != kColourGroup && group != kStrengthGroup)) {
        slot->bias = m_dSpecBias;
    }
    if (group == kStrengthGroup || (group != kColourGroup && group != kBiasGroup)) {
        slot->strength = m_fStrength;
    }
    node->SetKeyFrame(orvia::attr::AoE, f, GetIndex(), kAoEInterpolation, kAoEFlags, nullptr, false);
}

void CGLGlowShader::OnKeyFramesChanged(int32_t prune)
{
    CNode* node = GetOwnerNode();
    CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (!active) {
        return;
    }
    const int32_t base = active->GetStart();
    const int32_t first = active->GetNextKeyFrame(orvia::attr::AoE, -1);
    m_nStartFrame = first < 0 ? -1 : first + base;
    auto entry = m_Keys.begin();
    if (first >= 0) {
        const int32_t number = GetIndex();
        for (int32_t k = first; k >= 0 && entry != m_Keys.end();
             k = active->GetNextKeyFrame(orvia::attr::AoE, k)) {
            KeyFrame key;
            const int32_t frame = k + base;
            const bool mine = active->GetKeyData(orvia::attr::AoE, k, key) && static_cast<int32_t>(key.value) == number;
            if (mine && entry->first != frame) {
                std::unique_ptr<GlowKey> moved = std::move(entry->second);
                moved->frame = frame;
                m_nStartFrame = std::min(m_nStartFrame, frame);
                entry = m_Keys.erase(entry);
                m_Keys[frame] = std::move(moved);
                continue;
            }
            ++entry;
        }
    }
    if (prune != 0) {
        m_Keys.erase(entry, m_Keys.end());
    }
}

int32_t CGLGlowShader::GetNextKeyFrame() const
{
    if (!m_pOwner) {
        return -1;
    }
    const auto it = m_Keys.upper_bound(m_pOwner->GetCurrentFrame());
    return it == m_Keys.end() ? -1 : it->first;
}

int32_t CGLGlowShader::GetPrevKeyFrame() const
{
    if (m_Keys.empty() || !m_pOwner) {
        return -1;
    }
    const auto it = m_Keys.lower_bound(m_pOwner->GetCurrentFrame());
    return it == m_Keys.begin() ? m_Keys.begin()->first : std::prev(it)->first;
}

void CGLGlowShader::CopyFrom(const CGLGlowShader& source)
{
    for (const auto& [frame, key] : source.m_Keys) {
        m_Keys[frame] = std::make_unique<GlowKey>(*key);
    }
    m_bNoCulling = source.m_bNoCulling;
    m_bGleam = source.m_bGleam;
    m_dSpecBias = source.m_dSpecBias;
    SetColour(source.m_fGlowR, source.m_fGlowG, source.m_fGlowB);
    m_nSoftness = source.m_nSoftness;
    m_nStrength = source.m_nStrength;
    m_nStartFrame = source.m_nStartFrame;
}

void CGLGlowShader::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << m_nSoftness << m_fGlowR << m_fGlowG << m_fGlowB
           << static_cast<uint32_t>(m_bNoCulling ? 1 : 0) << m_dSpecBias << m_nStrength << m_fStrength
           << static_cast<int32_t>(m_Keys.size());
        for (const auto& [frame, key] : m_Keys) {
            ar << frame << key->red << key->green << key->blue << key->bias << key->strength;
        }
        ar << static_cast<uint32_t>(m_bGleam ? 1 : 0) << m_nStartFrame;
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    m_nSoftness = orvia::archive::ReadLong(ar);
    ar >> m_fGlowR >> m_fGlowG >> m_fGlowB;
    m_bNoCulling = orvia::archive::ReadDwordFlagIsOne(ar);
    m_dSpecBias = orvia::archive::ReadDouble(ar);
    m_nStrength = orvia::archive::ReadLong(ar);
    if (version != kVersionWithoutStrength) {
        ar >> m_fStrength;
    }
    ReadKeys(ar, version);
    m_bGleam = orvia::archive::ReadDwordFlagIsOne(ar);
    m_nStartFrame = orvia::archive::ReadLong(ar);
    InitializeAfterLoad();
}

void CGLGlowShader::ReadKeys(CArchive& ar, uint32_t version)
{
    const int32_t count = orvia::archive::ReadLong(ar);
    // Each key is read before it is kept: a damaged count ends with the
    // archive's end-of-file refusal, never with memory taken up front.
    for (int32_t index = 0; index < count; ++index) {
        GlowKey read;
        read.frame = orvia::archive::ReadLong(ar);
        ar >> read.red >> read.green >> read.blue;
        read.bias = orvia::archive::ReadDouble(ar);
        if (version != kVersionWithoutStrength) {
            ar >> read.strength;
        }
        std::unique_ptr<GlowKey>& slot = m_Keys[read.frame];
        if (!slot) {
            slot = std::make_unique<GlowKey>();
        }
        *slot = read;
    }
}

CEffectProgramShare& CGLGlowShader::Share()
{
    static CEffectProgramShare share;
    return share;
}
