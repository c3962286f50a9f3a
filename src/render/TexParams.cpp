#include "render/TexParams.h"

#include "platform/egl/GLHeaders.h"
#include "render/MaterialLayerTexture.h"
#include "render/ports/TexturePropertySource.h"
#include "render/PrimitiveTextureProperties.h"

namespace {

} // namespace

void TexParams::LoadFromPrimitive(const orvia::ITexturePropertySource* primitive, int surfaceIndex, int textureIndex)
{
    surface = surfaceIndex;
    texture = textureIndex;
    if (!primitive)
        return;
    const int oneBased = surfaceIndex + 1;

    int intValue = 0;
    if (primitive->GetTextureIntProperty(kEnvModeProperty, oneBased, textureIndex, 0, &intValue))
        envMode = EnvModeFromIndex(intValue);
    if (primitive->GetTextureIntProperty(kWrapProperty, oneBased, textureIndex, static_cast<int>(GL_REPEAT),
                                         &intValue))
        wrap = static_cast<uint32_t>(intValue);
    if (primitive->GetTextureIntProperty(kTexGenProperty, oneBased, textureIndex, 0, &intValue))
        texGen = intValue;

    bool rgbOrder = false;
    if (primitive->GetTextureBoolProperty(kRGBOrderProperty, oneBased, textureIndex, false, &rgbOrder))
        bBGR = rgbOrder ? 0 : 1;

    unsigned filter = GL_LINEAR;
    if (primitive->GetTextureFilterProperty(kMinFilterProperty, oneBased, textureIndex, GL_LINEAR, &filter))
        minFilter = filter;
    if (primitive->GetTextureFilterProperty(kMagFilterProperty, oneBased, textureIndex, GL_LINEAR, &filter))
        magFilter = filter;

    double anisotropy = 1.0;
    if (primitive->GetTextureDoubleProperty(kAnisotropyProperty, oneBased, textureIndex, 1.0, &anisotropy))
        maxAnisotropy = static_cast<float>(anisotropy);
}

void TexParams::LoadFromPrimitive(CPrimitive* primitive, int surfaceIndex, int textureIndex)
{
    if (!primitive) {
        LoadFromPrimitive(static_cast<const orvia::ITexturePropertySource*>(nullptr), surfaceIndex, textureIndex);
        return;
    }
    const orvia::PrimitiveTextureProperties properties(primitive);
    LoadFromPrimitive(&properties, surfaceIndex, textureIndex);
}

void TexParams::LoadFromMaterialLayer(const orvia::MaterialLayerTexture* layer,
                                      const orvia::ITexturePropertySource* primitive)
{
    if (!layer)
        return;
    envMode = EnvModeFromIndex(layer->environmentIndex);
    wrap = layer->wrapMode;
    texGen = layer->texGen;
    bBGR = layer->nativeByteOrder ? 0 : 1;
    LoadFromPrimitive(primitive, layer->groupIndex, layer->ChainPosition());
}

uint32_t TexParams::EnvModeFromIndex(int index)
{
    switch (index) {
    case 0:
        return GL_DECAL;
    case 2:
        return 2;
    case 4:
        return GL_REPLACE;
    default:
        return GL_MODULATE;
    }
}

bool TexParams::operator==(const TexParams& other) const
{
    return envMode == other.envMode && wrap == other.wrap && texGen == other.texGen && bBGR == other.bBGR &&
           minFilter == other.minFilter && magFilter == other.magFilter && maxAnisotropy == other.maxAnisotropy;
}
