#include "output/masks/MaskProgram.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/gl/EglContext.h"

#include <cstring>

namespace orvia {

namespace {

struct MaskProgramRow
{
    const char* name;
    const char* file;
    const char* outputs[2];
};

constexpr MaskProgramRow kMaskProgramRows[CMaskProgram::kKindCount] = {
    {"MaskSource", "Shaders\\MaskSource.frag", {"mask_surface_1", "mask_surface_2"}},
    {"MaskSourceLuma", "Shaders\\MaskSourceLuma.frag", {"mask_surface_1", "mask_surface_2"}},
    {"MaskTarget", "Shaders\\MaskTarget.frag", {"OutputFragColor", nullptr}},
    {"MaskTargetMS", "Shaders\\MaskTargetMS.frag", {"OutputFragColor", nullptr}},
    {"ShowMaskSource", "Shaders\\ShowMaskSource.frag", {"outColor", nullptr}},
};

const MaskProgramRow& MaskProgramRowOf(CMaskProgram::Kind kind)
{
    return kMaskProgramRows[static_cast<int32_t>(kind)];
}

} // namespace

bool CMaskProgram::KindOf(const char* name, Kind* kind)
{
    for (int32_t i = 0; name && i < kKindCount; ++i) {
        if (std::strcmp(kMaskProgramRows[i].name, name) == 0) {
            *kind = static_cast<Kind>(i);
            return true;
        }
    }
    return false;
}

const char* CMaskProgram::NameOf(Kind kind)
{
    return MaskProgramRowOf(kind).name;
}

const char* CMaskProgram::FileOf(Kind kind)
{
    return MaskProgramRowOf(kind).file;
}

CMaskProgram::CMaskProgram(Kind kind) : m_kind(kind), m_program(new CGLSLProgram)
{
    Build();
}

CMaskProgram::~CMaskProgram()
{
    if (EglContext::Current() && m_program->IsCurrent())
        m_program->Use(false);
    m_program->Release();
}

bool CMaskProgram::Build()
{
    const MaskProgramRow& row = MaskProgramRowOf(m_kind);
    m_program->SetName(row.name);
    if (!m_program->Create())
        return false;
    auto* shader = new CGLSLFragmentShader;
    if (!shader->LoadFromFile(row.file)) {
        shader->Release();
        return false;
    }
    if (!m_program->Attach(shader)) {
        if (!m_program->IsValid())
            shader->Release();
        return false;
    }
    for (GLuint i = 0; i < 2; ++i) {
        if (row.outputs[i])
            m_program->BindFragDataLocation(i, row.outputs[i]);
    }
    if (!m_program->Link())
        return false;
    m_linked = true;
    if (m_kind == Kind::Target || m_kind == Kind::TargetMultisample)
        SetSamplers();
    return true;
}

void CMaskProgram::SetSamplers()
{
    // The attachments' texture units: layers 1 to 4 on unit 0, the depth on
    // 1, layers 5 to 8 on 2, the object's picture on 3. Left current.
    if (!m_program->Use(true))
        return;
    SetUniform("depth_tex", 1);
    SetUniform("layers_5to8", 2);
    SetUniform("source_tex", 3);
}

bool CMaskProgram::Use()
{
    return m_linked && m_program->Use(true);
}

void CMaskProgram::Stop()
{
    if (m_program->IsCurrent())
        m_program->Use(false);
}

bool CMaskProgram::IsInUse() const
{
    return m_program->IsCurrent();
}

void CMaskProgram::SetUniform(const char* name, int32_t value)
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr) {
        const GLint v = value;
        uniform->SetIntv(&v, 1);
    }
}

void CMaskProgram::SetUniform4(const char* name, const int32_t values[4])
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr) {
        const GLint v[4] = {values[0], values[1], values[2], values[3]};
        uniform->SetIntv(v, 4);
    }
}

void CMaskProgram::SetUniformFloat(const char* name, float value)
{
    if (CGLSLUniform* uniform = m_linked ? m_program->GetUniform(name) : nullptr)
        uniform->SetFloatv(&value, 1);
}

} // namespace orvia
