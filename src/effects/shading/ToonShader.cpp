#include "effects/shading/ToonShader.h"

#include "effects/EffectGL.h"
#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/glsl/GLSLProgram.h"
#include "platform/archive/Archive.h"

namespace {

bool BuildToonProgram(CEffectProgramShare::Objects& objects)
{
    CGLSLProgram* program = orvia::effects::BuildShaderProgram(
        CToonShader::kName, {{GL_VERTEX_SHADER, "Shaders\\toon.vert"}, {GL_FRAGMENT_SHADER, "Shaders\\toon.frag"}});
    if (!program) {
        return false;
    }
    objects.programs.push_back(program);
    return true;
}

} // namespace

CToonShader::CToonShader(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kToon;
    m_strName = QString::fromLatin1(kName);
}

CToonShader::~CToonShader()
{
    if (m_holdsShare) {
        Share().Release();
    }
}

int32_t CToonShader::SharedInstanceCount()
{
    return Share().InstanceCount();
}

bool CToonShader::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildToonProgram);
}

CGLSLProgram* CToonShader::SharedProgram()
{
    return Share().Program(0);
}

bool CToonShader::Initialize()
{
    // One instance holds one count, however often it is initialised.
    if (!m_holdsShare) {
        m_holdsShare = Share().Acquire(BuildToonProgram);
    }
    if (m_holdsShare) {
        HoldShaderProgram(SharedProgram());
    }
    return m_holdsShare;
}

void CToonShader::PreRender(int32_t, int32_t)
{
    EnsureInitialized();
    if (CGLSLProgram* program = m_holdsShare ? SharedProgram() : nullptr) {
        program->Use(true);
    }
}

void CToonShader::PostRender(int32_t, int32_t)
{
    if (CGLSLProgram* program = m_holdsShare ? SharedProgram() : nullptr) {
        program->Use(false);
    }
}

void CToonShader::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        InitializeAfterLoad();
    }
}

CEffectProgramShare& CToonShader::Share()
{
    static CEffectProgramShare share;
    return share;
}
