#include "effects/colorshift/ColorShiftShader.h"

#include "core/types/ColorHls240.h"
#include "effects/EffectGL.h"
#include "effects/ShaderProgramBuild.h"
#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/math/Spline.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/dispatch/HResult.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr double kColourScale = 255.0;

bool BuildColorShiftProgram(CEffectProgramShare::Objects& objects)
{
    CGLSLProgram* program = orvia::effects::BuildShaderProgram(
        CColorShiftShader::kName,
        {{GL_FRAGMENT_SHADER, "Shaders\\TintShift.frag"}, {GL_VERTEX_SHADER, "Shaders\\TintShift.vert"}});
    if (!program) {
        return false;
    }
    objects.programs.push_back(program);
    return true;
}

int32_t ToByte(float component)
{
    return static_cast<int32_t>(component * kColourScale);
}

} // namespace

CColorShiftShader::CColorShiftShader(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kColorShift;
    m_strName = QString::fromLatin1(kName);
}

CColorShiftShader::~CColorShiftShader()
{
    if (m_nLookupTexture != 0) {
        glDeleteTextures(1, &m_nLookupTexture);
        m_nLookupTexture = 0;
    }
    if (m_holdsShare) {
        Share().Release();
    }
}

int32_t CColorShiftShader::SharedInstanceCount()
{
    return Share().InstanceCount();
}

bool CColorShiftShader::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildColorShiftProgram);
}

CGLSLProgram* CColorShiftShader::SharedProgram()
{
    return Share().Program(0);
}

C2DObjectPrimitive* CColorShiftShader::GetImagePrimitive(CPrimitive* target)
{
    if (!target) {
        return nullptr;
    }
    if (target->GetTypeId() == orvia::ptype::Image2D) {
        return dynamic_cast<C2DObjectPrimitive*>(target);
    }
    if (target->GetTypeId() == orvia::ptype::Media) {
        const auto* movie = dynamic_cast<const orvia::CMoviePrimitive*>(target);
        return movie ? movie->GetEmbeddedImage() : nullptr;
    }
    return nullptr;
}

bool CColorShiftShader::Initialize()
{
    const bool media = m_pOwner && m_pOwner->GetTypeId() == orvia::ptype::Media;
    if (!GetImagePrimitive(m_pTarget) && !media) {
        return false;
    }
    // One instance holds one count, however often it is initialised.
    if (!m_holdsShare) {
        if (!Share().Acquire(BuildColorShiftProgram)) {
            return false;
        }
        m_holdsShare = true;
    }
    HoldShaderProgram(SharedProgram());
    if (m_nLookupTexture == 0) {
        glGenTextures(1, &m_nLookupTexture);
        if (m_nLookupTexture == 0) {
            return false;
        }
    }
    glBindTexture(GL_TEXTURE_1D, m_nLookupTexture);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_LUMINANCE, kLookupSize, 0, GL_LUMINANCE, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_1D, 0);
    // The curve of the colour last drawn (a loaded effect's stored colour).
    RebuildLookup(m_fLookupRed, m_fLookupGreen, m_fLookupBlue);
    return true;
}

std::array<float, CColorShiftShader::kLookupSize> CColorShiftShader::ToneCurve(float red, float green, float blue)
{
    const orvia::Hls240 hls = orvia::RGBToHLS240(ToByte(red), ToByte(green), ToByte(blue));
    const double y = hls.lightness / 240.0;
    const CSpline curve({0.0, 0.0}, {1.0, 1.0}, {0.5, y}, {0.5, y});
    std::array<float, kLookupSize> values{};
    for (int32_t i = 0; i < kLookupSize - 1; ++i) {
        values[static_cast<size_t>(i)] = static_cast<float>(curve.YForX(i / static_cast<double>(kLookupSize)));
    }
    values[kLookupSize - 1] = 1.0f;
    return values;
}

void CColorShiftShader::RebuildLookup(float red, float green, float blue)
{
    if (m_nLookupTexture == 0) {
        return;
    }
    const std::array<float, kLookupSize> values = ToneCurve(red, green, blue);
    glBindTexture(GL_TEXTURE_1D, m_nLookupTexture);
    glTexSubImage1D(GL_TEXTURE_1D, 0, 0, kLookupSize, GL_LUMINANCE, GL_FLOAT, values.data());
    glBindTexture(GL_TEXTURE_1D, 0);
}

std::array<float, 3> CColorShiftShader::ImageColour(C2DObjectPrimitive& image) const
{
    std::array<float, 3> colour = image.m_fTint;
    CNode* node = image.GetOwnerNode();
    if (image.m_bAnimatedColour && node) {
        if (const CAnimationState* state = node->GetCurrentAnimationState()) {
            const auto packed = static_cast<uint32_t>(state->GetAttribute(orvia::attr::RGBADiffuse, true));
            colour[0] = static_cast<float>(packed & 0xFFu) / 255.0f;
            colour[1] = static_cast<float>((packed >> 8) & 0xFFu) / 255.0f;
            colour[2] = static_cast<float>((packed >> 16) & 0xFFu) / 255.0f;
        }
    }
    return colour;
}

std::array<GLint, 3> CColorShiftShader::UniformsFor(float red, float green, float blue) const
{
    const orvia::Hls240 hls = orvia::RGBToHLS240(ToByte(red), ToByte(green), ToByte(blue));
    return {std::max(0, hls.saturation + GetSaturationBias()), hls.hue,
            std::max(0, hls.lightness + GetLuminanceBias())};
}

void CColorShiftShader::PreRender(int32_t, int32_t)
{
    EnsureInitialized();
    C2DObjectPrimitive* image = GetImagePrimitive(m_pTarget);
    CGLSLProgram* program = SharedProgram();
    const CGLFunctionTable* table = glewGetContext();
    if (!image || !program || !table || !table->ActiveTexture) {
        return;
    }
    const std::array<float, 3> colour = ImageColour(*image);
    if (colour[0] != m_fLookupRed || colour[1] != m_fLookupGreen || colour[2] != m_fLookupBlue) {
        m_fLookupRed = colour[0];
        m_fLookupGreen = colour[1];
        m_fLookupBlue = colour[2];
        RebuildLookup(colour[0], colour[1], colour[2]);
    }
    table->ActiveTexture(GL_TEXTURE0 + kLookupUnit);
    glEnable(GL_TEXTURE_1D);
    glBindTexture(GL_TEXTURE_1D, m_nLookupTexture);
    table->ActiveTexture(GL_TEXTURE0);
    const std::array<GLint, 3> values = UniformsFor(colour[0], colour[1], colour[2]);
    program->Use(true);
    orvia::effects::SetUniformInt(*program, "Sat", values[0]);
    orvia::effects::SetUniformInt(*program, "Hue", values[1]);
    orvia::effects::SetUniformInt(*program, "Lum", values[2]);
    orvia::effects::SetUniformInt(*program, "lookup", kLookupUnit);
}

void CColorShiftShader::PostRender(int32_t, int32_t)
{
    CGLSLProgram* program = SharedProgram();
    const CGLFunctionTable* table = glewGetContext();
    if (!GetImagePrimitive(m_pTarget) || !program || !table || !table->ActiveTexture) {
        return;
    }
    program->Use(false);
    table->ActiveTexture(GL_TEXTURE0 + kLookupUnit);
    glDisable(GL_TEXTURE_1D);
    table->ActiveTexture(GL_TEXTURE0);
}

void CColorShiftShader::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << m_fLookupRed << m_fLookupGreen << m_fLookupBlue << GetSaturationBias()
           << GetLuminanceBias();
        return;
    }
    (void)orvia::archive::ReadDword(ar); // any version reads the same
    ar >> m_fLookupRed >> m_fLookupGreen >> m_fLookupBlue;
    SetSaturationBias(orvia::archive::ReadLong(ar));
    SetLuminanceBias(orvia::archive::ReadLong(ar));
    // Without an image the effect stays attached and draws nothing; the
    // lookup is ready before the first draw.
    InitializeAfterLoad();
}

int32_t CColorShiftShader::SetParam(const char* name, const orvia::Variant& value)
{
    const bool luminance = name && strcasecmp(name, "Luminance") == 0;
    const bool saturation = name && strcasecmp(name, "Saturation") == 0;
    if (!luminance && !saturation) {
        return kParamInvalid;
    }
    int32_t converted = 0;
    if (value.ChangeTypeToI4(&converted) < 0) {
        return kParamBadType;
    }
    if (converted < -kBiasLimit || converted > kBiasLimit) {
        return kParamInvalid;
    }
    if (luminance) {
        SetLuminanceBias(converted);
    } else {
        SetSaturationBias(converted);
    }
    return kParamDone;
}

int32_t CColorShiftShader::GetParam(const char* name, orvia::Variant* value) const
{
    if (!value || !name) {
        return kParamInvalid;
    }
    if (strcasecmp(name, "Luminance") == 0) {
        *value = orvia::Variant::FromI4(GetLuminanceBias());
        return kParamDone;
    }
    if (strcasecmp(name, "Saturation") == 0) {
        *value = orvia::Variant::FromI4(GetSaturationBias());
        return kParamDone;
    }
    return kParamInvalid;
}

CEffectProgramShare& CColorShiftShader::Share()
{
    static CEffectProgramShare share;
    return share;
}
