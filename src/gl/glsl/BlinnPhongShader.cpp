#include "gl/glsl/BlinnPhongShader.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/glsl/GLSLVertexShader.h"
#include "gl/ports/ShadedObject.h"

namespace {

// The fragment shader file of each mode, by mode number.
constexpr const char* kFragmentFiles[] = {nullptr, "Blend.frag", "Decal.frag", "Fade.frag", "Replace.frag"};

} // namespace

CBlinnPhongShader::CBlinnPhongShader(const orvia::IShadedObject* owner) : CBlinnPhongShader(owner, kShaderFolder)
{
}

CBlinnPhongShader::CBlinnPhongShader(const orvia::IShadedObject* owner, const char* folder)
    : m_owner(owner), m_folder(folder ? folder : kShaderFolder)
{
    SetName(kProgramName);
}

CBlinnPhongShader::~CBlinnPhongShader() = default;

std::string CBlinnPhongShader::FilePath(const char* name) const
{
    return m_folder + "\\" + name;
}

bool CBlinnPhongShader::LoadVertexShader()
{
    auto* vertex = new CGLSLVertexShader;
    if (!vertex->LoadFromFile(FilePath("Vertex.vert").c_str())) {
        vertex->Release();
        return false;
    }
    if (!Attach(vertex)) {
        // A shader that this program without an OpenGL object would not take.
        if (!IsValid())
            vertex->Release();
        return false;
    }
    m_vertex = vertex;
    return true;
}

bool CBlinnPhongShader::LoadFragmentShader(int mode)
{
    auto* fragment = new CGLSLFragmentShader;
    if (!fragment->LoadFromFile(FilePath(kFragmentFiles[mode]).c_str())) {
        fragment->Release();
        return false;
    }
    if (!Attach(fragment)) {
        // A shader without an OpenGL object is not taken by Attach.
        if (!IsValid())
            fragment->Release();
        return false;
    }
    m_fragment = fragment;
    return true;
}

bool CBlinnPhongShader::SetMode(int mode)
{
    if (!m_vertex && !LoadVertexShader())
        return false;
    if (mode == m_mode)
        return true;
    if (mode < ModeBlend || mode > ModeReplace)
        return false;
    if (m_fragment && Detach(m_fragment))
        m_fragment = nullptr;
    if (m_fragment) {
        // The driver would not detach it: the program cannot change modes.
        m_mode = ModeNone;
        return false;
    }
    if (!LoadFragmentShader(mode)) {
        m_mode = ModeNone;
        return false;
    }
    m_mode = Link() ? mode : ModeNone;
    return m_mode == mode;
}

bool CBlinnPhongShader::Use(bool enable)
{
    // Without a mode the program has no fragment shader, though the driver
    // may still hold the executable of an earlier mode: drawing with it would
    // apply the wrong mode, so the caller skips the effect instead.
    if (enable && m_mode == ModeNone)
        return false;
    const bool result = CGLSLProgram::Use(enable);
    if (result && enable)
        SetUniforms();
    return result;
}

void CBlinnPhongShader::SetUniforms()
{
    if (m_mode == ModeFade) {
        if (CGLSLUniform* fade = GetUniform("the_fade")) {
            const GLfloat value = m_owner ? m_owner->TextureFade() : 1.0f;
            fade->SetFloatv(&value, 1);
        }
    }
    if (CGLSLUniform* texture = GetUniform("the_texture")) {
        const GLint unit = 0;
        texture->SetIntv(&unit, 1);
    }
    GLint lights = kLightCountWithoutScene;
    if (m_owner) {
        if (const std::optional<int32_t> count = m_owner->SceneLightCount())
            lights = *count;
    }
    if (CGLSLUniform* lightCount = GetUniform("the_light_count"))
        lightCount->SetIntv(&lights, 1);
}
