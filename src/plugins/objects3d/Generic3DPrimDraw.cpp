// CGeneric3DPrim's drawing of one surface: the base layer's colours into
// GL, one texture unit per layer of the chain with its environment,
// texture matrix, wrap and coordinate generation, and the clean-up after
// the surfaces. Textures are made beforehand (CMaterialMap::LoadTextures);
// nothing is loaded while drawing.

#include "plugins/objects3d/Generic3DPrim.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "media/movie/MovieMgr.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"

#include <algorithm>

namespace orvia::plugins {

namespace {

constexpr int32_t kShininessAttribute = 2004;
constexpr double kPercent = 0.01;
constexpr float kColourScale = 1.0f / 255.0f;
constexpr int32_t kTextureUnitsCleared = 4;

void ColourOf(uint32_t colour, float out[4], float alpha)
{
    out[0] = static_cast<float>(colour & 0xFF) * kColourScale;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) * kColourScale;
    out[2] = static_cast<float>((colour >> 16) & 0xFF) * kColourScale;
    out[3] = alpha;
}

double TransparencyOf(uint32_t diffuse)
{
    return static_cast<double>((diffuse >> 24) & 0xFF);
}

// GL_TEXTURE_ENV_COLOR takes four floats, which the rendering interface
// has no call for: the driver's entry when a context offers it.
void SetTextureEnvironmentColour(const float colour[4])
{
    const auto texEnvfv = ProcessGL().TexEnvfv;
    if (texEnvfv && GL(ContextTypeCurrent)->GetCurrentContext())
        texEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
}

// The GL texture a layer shows now: its movie's frame for the frame drawn,
// a render target's picture, else its own texture; 0 when none.
uint32_t LayerTextureName(const CSurfaceInfo& layer, int32_t frame, int32_t field)
{
    if (layer.kind == layerkind::Movie && layer.movie && layer.movie->GetGrabber())
        return layer.movie->UpdateTexture(frame, field, 0, false);
    if (layer.renderTarget && layer.renderTarget->IsValid()) {
        if (const uint32_t drawn = layer.renderTarget->GetAttachmentTexture(GL_COLOR_ATTACHMENT0))
            return drawn;
    }
    return layer.texture ? layer.texture->name : 0;
}

} // namespace

float CGeneric3DPrim::BlendByTransparencyAlpha(double transparency)
{
    return static_cast<float>(std::clamp((100.0 - transparency) * kPercent, 0.0, 1.0));
}

bool CGeneric3DPrim::ApplySurface(CAnimationState* state, const std::string& surfaceName, float alpha)
{
    m_boundUnits = 0;
    if (surfaceName.empty())
        return true;
    CGL* gl = GL(ContextTypeCurrent);
    int renderMode = 0;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (GetOwnerNode() && renderMode == GL_SELECT)
        gl->PushName(GetPickName());
    const CSurfaceInfo* base = m_materials.GetSurfaceByName(surfaceName);
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (base)
        ColourOf(base->diffuse, colour, static_cast<float>(1.0 - TransparencyOf(base->diffuse) * kPercent));
    colour[3] *= alpha;
    gl->Enable(GL_COLOR_MATERIAL, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->Color4fv(colour);
    if (base) {
        float specular[4];
        ColourOf(base->specular, specular, 0.0f);
        gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    }
    double shininess = CSurfaceInfo::kDefaultShininess;
    if (base)
        shininess = base->shininess;
    else
        GetAttributeDefault(kShininessAttribute, &shininess);
    gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<float>(shininess));

    uint32_t unit = 0;
    for (const CSurfaceInfo* layer = base; layer && IsTexturing(); layer = layer->next.get(), ++unit) {
        const uint32_t glUnit = GL_TEXTURE0 + unit;
        gl->ActiveTexture(glUnit);
        gl->ClientActiveTexture(glUnit);
        if (layer->kind == layerkind::None) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            continue;
        }
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->TexCoordPointer(2, GL_FLOAT, 32, nullptr);
        const uint32_t texture = LayerTextureName(*layer, GetCurrentFrame(), GetCurrentField());
        if (texture == 0 || !gl->IsTexture(texture)) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            continue;
        }
        gl->BindTexture(GL_TEXTURE_2D, texture);
        ApplyTextureFilter(static_cast<int32_t>(unit));
        ApplyTextureEnvironment(layer, state, glUnit);
        ApplyTextureMatrix(layer, state, glUnit);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, layer->wrapMode);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, layer->wrapMode);
        if (layer->textureGeneration == 0) {
            gl->Disable(GL_TEXTURE_GEN_S, nullptr);
            gl->Disable(GL_TEXTURE_GEN_T, nullptr);
        } else {
            gl->Enable(GL_TEXTURE_GEN_S, nullptr);
            gl->Enable(GL_TEXTURE_GEN_T, nullptr);
            gl->TexGeni(GL_S, GL_TEXTURE_GEN_MODE, layer->textureGeneration);
            gl->TexGeni(GL_T, GL_TEXTURE_GEN_MODE, layer->textureGeneration);
        }
        m_boundUnits |= 1u << unit;
    }
    for (; unit < static_cast<uint32_t>(kTextureUnits); ++unit) {
        gl->ClientActiveTexture(GL_TEXTURE0 + unit);
        gl->ActiveTexture(GL_TEXTURE0 + unit);
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    gl->ActiveTexture(GL_TEXTURE0);
    return true;
}

bool CGeneric3DPrim::EndSurfaces()
{
    CGL* gl = GL(ContextTypeCurrent);
    int renderMode = 0;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (GetOwnerNode() && renderMode == GL_SELECT)
        gl->PopName();
    for (int32_t unit = kTextureUnitsCleared - 1; unit >= 0; --unit) {
        const uint32_t glUnit = GL_TEXTURE0 + static_cast<uint32_t>(unit);
        gl->ClientActiveTexture(glUnit);
        gl->ActiveTexture(glUnit);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Disable(GL_TEXTURE_GEN_S, nullptr);
        gl->Disable(GL_TEXTURE_GEN_T, nullptr);
    }
    if (m_textureMatrixPushed) {
        gl->MatrixMode(GL_TEXTURE);
        gl->PopMatrix();
        gl->MatrixMode(GL_MODELVIEW);
    }
    m_textureMatrixPushed = false;
    return true;
}

HRESULT CGeneric3DPrim::ApplyTextureEnvironment(const CSurfaceInfo* layer, CAnimationState* state, uint32_t unit)
{
    CGL* gl = GL(ContextTypeCurrent);
    const int32_t mode = layer ? layer->textureMode : texturemode::Modulate;
    switch (mode) {
    case texturemode::Decal:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        break;
    case texturemode::BlendByTransparency: {
        const double transparency =
            GetLayerTextureAttribute(kChannelTransparency, state, layer, static_cast<int32_t>(unit - GL_TEXTURE0));
        const float colour[4] = {0.0f, 0.0f, 0.0f, BlendByTransparencyAlpha(transparency)};
        SetTextureEnvironmentColour(colour);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        break;
    }
    case texturemode::Reserved:
        return kNotImplemented;
    case texturemode::Replace:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    default:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    }
    return S_OK;
}

HRESULT CGeneric3DPrim::ApplyTextureMatrix(const CSurfaceInfo* layer, CAnimationState* state, uint32_t unit)
{
    if (!layer || !state)
        return kInvalidArgument;
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_TEXTURE);
    if (!m_textureMatrixPushed) {
        gl->PushMatrix();
        m_textureMatrixPushed = true;
    }
    gl->LoadIdentity();
    const int32_t n = static_cast<int32_t>(unit - GL_TEXTURE0);
    const auto channel = [&](int32_t c) { return static_cast<float>(GetLayerTextureAttribute(c, state, layer, n)); };
    const float ox = channel(kChannelOffsetX);
    const float oy = -channel(kChannelOffsetY);
    const float cx = channel(kChannelCentreX);
    const float cy = channel(kChannelCentreY);
    const float sx = channel(kChannelScaleX);
    const float sy = channel(kChannelScaleY);
    const float r = channel(kChannelRotation);
    // A ramp's picture has its rows the other way up.
    const bool flipV = layer->kind == layerkind::Ramp ? !layer->flipVertical : layer->flipVertical;
    const bool flipH = layer->flipHorizontal;
    gl->Scalef(flipH ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f, 1.0f);
    gl->Translatef(cx, cy, 0.0f);
    gl->Scalef(sx, sy, 1.0f);
    gl->Rotatef(r, 0.0f, 0.0f, 1.0f);
    gl->Translatef(-cx, -cy, 0.0f);
    gl->Translatef(ox, oy, 0.0f);
    gl->MatrixMode(GL_MODELVIEW);
    return S_OK;
}

double CGeneric3DPrim::GetLayerTextureAttribute(int32_t channel, CAnimationState* state, const CSurfaceInfo* layer,
                                                int32_t unit) const
{
    if (state && layer) {
        const int32_t material = m_materials.FindMaterialIndex(layer->name);
        if (material >= 0)
            return GetSurfaceTextureAttribute(material, unit, state, channel);
    }
    double value = 0.0;
    return GetAttributeDefault(kFirstSurfaceTextureAttribute + channel, &value) ? value : 0.0;
}

double CGeneric3DPrim::GetSurfaceTextureAttribute(int32_t material, int32_t layer, CAnimationState* state,
                                                  int32_t channel) const
{
    double value = 0.0;
    if (material >= 0 && layer >= 0) {
        if (!state || channel < 0)
            return 0.0;
        // A channel nobody keyed has the primitive's default (scales 1),
        // whoever owns the state.
        const int32_t id = SurfaceTextureAttributeId(material, layer, channel);
        if (!state->HasAttribute(id) && GetAttributeDefault(id, &value))
            return value;
        return state->GetAttribute(id, true);
    }
    if (channel < 0 || !GetAttributeDefault(kFirstSurfaceTextureAttribute + channel, &value))
        return 0.0;
    return value;
}

} // namespace orvia::plugins
