#include "effects/shading/RefractionEffect.h"

#include "effects/EffectGL.h"
#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

namespace {

constexpr size_t kScreenTexture = 0;

bool BuildRefractionProgram(CEffectProgramShare::Objects& objects)
{
    CGLSLProgram* program = orvia::effects::BuildShaderProgram(
        CRefractionEffect::kName,
        {{GL_FRAGMENT_SHADER, "Shaders\\Refract.frag"}, {GL_VERTEX_SHADER, "Shaders\\Refract.vert"}});
    if (!program) {
        return false;
    }
    objects.programs.push_back(program);
    return true;
}

// The output draws the field its field order names (field 1 while field one
// comes first, field 2 while field two does): the screen copy made for the
// other field of the frame is kept and not made again.
bool KeepsEarlierScreenCopy(const orvia::ISceneOutput* output)
{
    if (!output) {
        return false;
    }
    const int32_t field = output->GetCurrentField();
    const bool fieldOneFirst = output->IsFieldOneFirst();
    return (field == 1 && fieldOneFirst) || (field == 2 && !fieldOneFirst);
}

} // namespace

CRefractionEffect::CRefractionEffect(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kRefraction;
    m_strName = QString::fromLatin1(kName);
    m_dwPassFlags = orvia::effects::kPassPostScene;
    // Its own draw samples the screen copy; the object's textures stay off.
    if (m_pOwner) {
        m_pOwner->SetTexturing(false);
    }
}

CRefractionEffect::~CRefractionEffect()
{
    if (m_holdsShare) {
        Share().Release();
    }
    if (m_pOwner) {
        m_pOwner->SetTexturing(true);
    }
}

int32_t CRefractionEffect::SharedInstanceCount()
{
    return Share().InstanceCount();
}

bool CRefractionEffect::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildRefractionProgram);
}

CGLSLProgram* CRefractionEffect::SharedProgram()
{
    return Share().Program(0);
}

GLuint CRefractionEffect::SharedScreenTexture()
{
    return Share().Texture(kScreenTexture);
}

bool CRefractionEffect::Initialize()
{
    // One instance holds one count, however often it is initialised.
    if (!m_holdsShare) {
        m_holdsShare = Share().Acquire(BuildRefractionProgram);
    }
    if (!m_holdsShare) {
        return false;
    }
    HoldShaderProgram(SharedProgram());
    if (SharedScreenTexture() != 0) {
        return true;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        Share().Release();
        m_holdsShare = false;
        return false;
    }
    glBindTexture(GL_TEXTURE_RECTANGLE, texture);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, viewport[2], viewport[3], 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    Share().SetTexture(kScreenTexture, texture);
    return true;
}

void CRefractionEffect::PreRenderScene()
{
    EnsureInitialized();
    // The primitive is drawn by the effect after the scene's nodes.
    m_bDrawObject = false;
}

void CRefractionEffect::PostRender(int32_t, int32_t)
{
    if (CGLSLProgram* program = m_holdsShare ? SharedProgram() : nullptr) {
        program->Use(false);
    }
    glDisable(GL_TEXTURE_RECTANGLE);
}

void CRefractionEffect::CaptureScreen(CGLSLProgram& program)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint drawBuffer = GL_BACK;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glEnable(GL_TEXTURE_RECTANGLE);
    glBindTexture(GL_TEXTURE_RECTANGLE, SharedScreenTexture());
    // At the viewport's size now, also when it grew since the texture was made.
    if (!KeepsEarlierScreenCopy(m_pTarget->GetFrameBuffer())) {
        glCopyTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, 0, 0, viewport[2], viewport[3], 0);
    }
    glReadBuffer(static_cast<GLenum>(readBuffer));
    const GLfloat correction = GetCorrection();
    const GLint unit = 0;
    const GLint adjust = viewport[2] / kAdjustDivisor;
    if (CGLSLUniform* uniform = program.GetUniform("ICorrection")) {
        uniform->SetFloatv(&correction, 1);
    }
    if (CGLSLUniform* uniform = program.GetUniform("tex")) {
        uniform->SetIntv(&unit, 1);
    }
    if (CGLSLUniform* uniform = program.GetUniform("adjust")) {
        uniform->SetIntv(&adjust, 1);
    }
}

void CRefractionEffect::PostRenderScene()
{
    if (!m_pTarget) {
        return;
    }
    CGLSLProgram* program = m_holdsShare ? SharedProgram() : nullptr;
    if (program && !orvia::effects::InSelectionMode()) {
        program->Use(true);
        CaptureScreen(*program);
    }
    DrawTarget();
    PostRender(0, 0);
}

void CRefractionEffect::DrawTarget()
{
    m_bDrawObject = true;
    CNode* node = m_pTarget->GetOwnerNode();
    if (!node) {
        return;
    }
    const int32_t frame = m_pTarget->GetCurrentFrame();
    const int32_t field = m_pTarget->GetCurrentField();
    CAnimationState* state = node->GetAnimationState(frame, field);
    glLoadName(static_cast<GLuint>(node->GetId()) + kSelectionNameBase);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_pTarget->SetDrawObject(true);
    m_pTarget->DrawForPicking(state, &frame, field);
    glPopMatrix();
}

void CRefractionEffect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << GetCorrection();
        return;
    }
    (void)orvia::archive::ReadDword(ar); // any version reads the same
    float correction = 0.0f;
    ar >> correction;
    SetCorrection(correction);
    InitializeAfterLoad();
}

CEffectProgramShare& CRefractionEffect::Share()
{
    static CEffectProgramShare share;
    return share;
}
