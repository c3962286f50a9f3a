#include "effects/shading/MetallicPaint.h"

#include "effects/EffectGL.h"
#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/math/NoiseLattice.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

namespace {

constexpr float kScaleTop = 25.0f;
constexpr float kSmoothnessTop = 100.0f;
constexpr float kShininessTop = 25.0f;
constexpr size_t kNoiseTexture = 0;

GLuint BuildMetallicNoiseTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_3D, texture);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The lattice's own 15-bit generator with its fixed seed: the same
    // flecks on every machine and in every process.
    const CNoiseLattice lattice(CMetallicPaint::kLatticeSize, CMetallicPaint::kLatticeSize,
                                CMetallicPaint::kLatticeSize);
    lattice.MakeTexture3D(CMetallicPaint::kNoiseSize, CMetallicPaint::kNoiseSize, CMetallicPaint::kNoiseSize, 1.0f,
                          1.0f, 0);
    glBindTexture(GL_TEXTURE_3D, 0);
    return texture;
}

bool BuildMetallicPaintObjects(CEffectProgramShare::Objects& objects)
{
    CGLSLProgram* program = orvia::effects::BuildShaderProgram(
        CMetallicPaint::kName,
        {{GL_FRAGMENT_SHADER, "Shaders\\MetalPaint.frag"}, {GL_VERTEX_SHADER, "Shaders\\MetalPaint.vert"}});
    if (!program) {
        return false;
    }
    objects.programs.push_back(program);
    const GLuint noise = BuildMetallicNoiseTexture();
    if (noise == 0) {
        return false;
    }
    objects.textures.push_back(noise);
    return true;
}

} // namespace

CMetallicPaint::CMetallicPaint(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kMetallicPaint;
    m_strName = QString::fromLatin1(kName);
}

CMetallicPaint::~CMetallicPaint()
{
    if (m_holdsShare) {
        Share().Release();
    }
}

int32_t CMetallicPaint::SharedInstanceCount()
{
    return Share().InstanceCount();
}

bool CMetallicPaint::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildMetallicPaintObjects);
}

CGLSLProgram* CMetallicPaint::SharedProgram()
{
    return Share().Program(0);
}

GLuint CMetallicPaint::SharedNoiseTexture()
{
    return Share().Texture(kNoiseTexture);
}

bool CMetallicPaint::Initialize()
{
    // One instance holds one count, however often it is initialised.
    if (!m_holdsShare) {
        m_holdsShare = Share().Acquire(BuildMetallicPaintObjects);
    }
    if (m_holdsShare) {
        HoldShaderProgram(SharedProgram());
    }
    return m_holdsShare;
}

CMetallicPaint::Uniforms CMetallicPaint::GetUniforms() const
{
    return {m_specular, kScaleTop - GetSpeckleScale(), kSmoothnessTop - GetSmoothness(), GetLocality(),
            kShininessTop - GetShininess()};
}

void CMetallicPaint::PreRender(int32_t, int32_t)
{
    EnsureInitialized();
    CGLSLProgram* program = m_holdsShare ? SharedProgram() : nullptr;
    if (!program || orvia::effects::InSelectionMode()) {
        return;
    }
    const Uniforms values = GetUniforms();
    program->Use(true);
    orvia::effects::SetUniformFloats(*program, "specularColor", values.specularColor.data(), 3);
    orvia::effects::SetUniformFloats(*program, "speckleScale", &values.speckleScale, 1);
    orvia::effects::SetUniformFloats(*program, "clearcoat_smoothness", &values.clearcoatSmoothness, 1);
    orvia::effects::SetUniformFloats(*program, "fleck_locality", &values.fleckLocality, 1);
    orvia::effects::SetUniformFloats(*program, "clearcoat_shininess", &values.clearcoatShininess, 1);
    orvia::effects::SetUniformInt(*program, "texMap1", 1);
    orvia::effects::SetUniformInt(*program, "texMap2", 2);
    orvia::effects::SetUniformInt(*program, "noiseMap", kNoiseUnit);
    const CGLFunctionTable* table = glewGetContext();
    if (table && table->ActiveTexture) {
        table->ActiveTexture(GL_TEXTURE0 + kNoiseUnit);
        glBindTexture(GL_TEXTURE_3D, SharedNoiseTexture());
        glEnable(GL_TEXTURE_3D);
        table->ActiveTexture(GL_TEXTURE0);
    }
}

void CMetallicPaint::PostRender(int32_t, int32_t)
{
    CGLSLProgram* program = m_holdsShare ? SharedProgram() : nullptr;
    if (!program) {
        return;
    }
    program->Use(false);
    const CGLFunctionTable* table = glewGetContext();
    if (table && table->ActiveTexture) {
        table->ActiveTexture(GL_TEXTURE0 + kNoiseUnit);
        glDisable(GL_TEXTURE_3D);
        table->ActiveTexture(GL_TEXTURE0);
    }
}

void CMetallicPaint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << m_specular[0] << m_specular[1] << m_specular[2] << GetSpeckleScale() << GetLocality()
           << GetSmoothness() << GetShininess();
        return;
    }
    (void)orvia::archive::ReadDword(ar); // any version reads the same
    float scale = 0.0f;
    float locality = 0.0f;
    float smoothness = 0.0f;
    float shininess = 0.0f;
    ar >> m_specular[0] >> m_specular[1] >> m_specular[2] >> scale >> locality >> smoothness >> shininess;
    SetSpeckleScale(scale);
    SetLocality(locality);
    SetSmoothness(smoothness);
    SetShininess(shininess);
    InitializeAfterLoad();
}

CEffectProgramShare& CMetallicPaint::Share()
{
    static CEffectProgramShare share;
    return share;
}
