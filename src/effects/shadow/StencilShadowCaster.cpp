#include "effects/shadow/StencilShadowCaster.h"

#include "effects/EffectGL.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/math/NoiseLattice.h"
#include "scene/primitive/Primitive.h"

namespace {

constexpr GLfloat kShadowDiffuse[3] = {0.2f, 0.2f, 0.5f};
constexpr GLfloat kShadowSpecular[3] = {0.5f, 0.5f, 0.5f};
constexpr GLfloat kShadowAmbient[3] = {0.2f, 0.2f, 0.2f};
constexpr int kShadowColourComponents = 3;

} // namespace

CStencilShadowCaster::CStencilShadowCaster(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kShadowCaster;
    m_strName = QString::fromLatin1(kName);
}

CStencilShadowCaster::~CStencilShadowCaster()
{
    if (m_nNoiseTexture != 0 && glIsTexture(m_nNoiseTexture)) {
        glDeleteTextures(1, &m_nNoiseTexture);
    }
    m_nNoiseTexture = 0;
    if (m_pShadowProgram) {
        m_pShadowProgram->Release();
        m_pShadowProgram = nullptr;
    }
}

void CStencilShadowCaster::BuildNoiseTexture()
{
    glGenTextures(1, &m_nNoiseTexture);
    if (m_nNoiseTexture == 0) {
        return;
    }
    glBindTexture(GL_TEXTURE_3D, m_nNoiseTexture);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const CNoiseLattice lattice(kLatticeSize, kLatticeSize, kLatticeSize);
    lattice.MakeTexture3D(kNoiseSize, kNoiseSize, kNoiseSize, 1.0f, 1.0f, 0);
    glBindTexture(GL_TEXTURE_3D, 0);
}

bool CStencilShadowCaster::Initialize()
{
    if (m_nNoiseTexture == 0) {
        BuildNoiseTexture();
    }
    if (m_pShadowProgram) {
        return true;
    }
    m_pShadowProgram = orvia::effects::BuildShaderProgram(
        kName, {{GL_FRAGMENT_SHADER, "Shaders\\MetalPaint.frag"}, {GL_VERTEX_SHADER, "Shaders\\MetalPaint.vert"}});
    return m_pShadowProgram != nullptr;
}

void CStencilShadowCaster::PreRender(int32_t, int32_t)
{
    if (!m_pShadowProgram || orvia::effects::InSelectionMode()) {
        return;
    }
    m_pShadowProgram->Use(true);
    m_programInUse = true;
    orvia::effects::SetUniformFloats(*m_pShadowProgram, "diffuseColor", kShadowDiffuse, kShadowColourComponents);
    orvia::effects::SetUniformFloats(*m_pShadowProgram, "specularColor", kShadowSpecular, kShadowColourComponents);
    orvia::effects::SetUniformFloats(*m_pShadowProgram, "ambientColor", kShadowAmbient, kShadowColourComponents);
    // The object draws under the noise alone, without its own surface textures.
    if (m_pTarget) {
        m_pTarget->SetTexturing(false);
    }
    if (m_nNoiseTexture != 0) {
        glBindTexture(GL_TEXTURE_3D, m_nNoiseTexture);
        glEnable(GL_TEXTURE_3D);
    }
}

void CStencilShadowCaster::PostRender(int32_t, int32_t)
{
    if (m_programInUse) {
        m_pShadowProgram->Use(false);
        m_programInUse = false;
        if (m_pTarget) {
            m_pTarget->SetTexturing(true);
        }
    }
    // Whatever the object drew, nothing after it draws with a 3D texture.
    glDisable(GL_TEXTURE_3D);
}
