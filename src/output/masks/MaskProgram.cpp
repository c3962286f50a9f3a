#include "output/masks/MaskProgram.h"

#include "gl/glsl/GLSLProgram.h"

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

CMaskProgram::CMaskProgram(Kind kind) : m_kind(kind)
{
    const MaskProgramRow& row = MaskProgramRowOf(kind);
    if (Build(row.name, row.file, row.outputs, 2) && (kind == Kind::Target || kind == Kind::TargetMultisample))
        SetSamplers();
}

void CMaskProgram::SetSamplers()
{
    // The attachments' texture units: layers 1 to 4 on unit 0, the depth on
    // 1, layers 5 to 8 on 2, the object's picture on 3. Left current.
    if (!GetProgram()->Use(true))
        return;
    SetUniform("depth_tex", 1);
    SetUniform("layers_5to8", 2);
    SetUniform("source_tex", 3);
}

} // namespace orvia
