#include "templates3d/characters/CharacterSurfaces.h"

#include "objects2d/DBLinkInfo.h"
#include "output/compositor/FrameBufferObject.h"
#include "render/PixelBlock.h"

namespace orvia {

SurfaceLayer::SurfaceLayer() = default;
SurfaceLayer::~SurfaceLayer() = default;

void SurfaceLayer::CopySettingsFrom(const SurfaceLayer& other)
{
    ambient = other.ambient;
    diffuse = other.diffuse;
    specular = other.specular;
    emission = other.emission;
    shininess = other.shininess;
    colourFlag = other.colourFlag;
    textureType = other.textureType;
    flags = other.flags & ~kDecodedPixels;
    rgba = other.rgba;
    resizeX = other.resizeX;
    resizeY = other.resizeY;
    extentX = other.extentX;
    extentY = other.extentY;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    rotation = other.rotation;
    transparency = other.transparency;
    reflection = other.reflection;
    projection = other.projection;
    extendToAll = other.extendToAll;
    wrapMode = other.wrapMode;
    generationMode = other.generationMode;
    horizontalFlip = other.horizontalFlip;
    verticalFlip = other.verticalFlip;
    environmentMode = other.environmentMode;
    ramp = other.ramp;
    anchorCount = other.anchorCount;
    linkTexts = other.linkTexts;
    linkWords = other.linkWords;
    sourceWord = other.sourceWord;
}

bool SurfaceLayer::GetDataLink(::DBLinkInfo* record) const
{
    const auto recordNumber = static_cast<int32_t>(linkWords[kLinkRecord]);
    if (!record || linkTexts[kLinkSource].empty() || recordNumber <= 0)
        return false;
    ::DBLinkInfo::CopyText(record->szDataSource, linkTexts[kLinkSource]);
    ::DBLinkInfo::CopyText(record->szTable, linkTexts[kLinkTable]);
    ::DBLinkInfo::CopyText(record->szField, linkTexts[kLinkField]);
    record->nRecord = recordNumber;
    record->nOption = static_cast<int32_t>(linkWords[kLinkOptions]);
    return true;
}

int32_t SurfaceLayer::Index() const
{
    int32_t index = 0;
    for (const SurfaceLayer* layer = previous; layer; layer = layer->previous)
        ++index;
    return index;
}

CharacterSurfaces::CharacterSurfaces()
{
    for (int32_t i = 0; i < kRecordCount; ++i)
        m_records[static_cast<std::size_t>(i)].surfaceIndex = i;
}

SurfaceLayer* CharacterSurfaces::Surface(int32_t index)
{
    return index >= 0 && index < kRecordCount ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

const SurfaceLayer* CharacterSurfaces::Surface(int32_t index) const
{
    return index >= 0 && index < kRecordCount ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

SurfaceLayer* CharacterSurfaces::Layer(int32_t surface, int32_t index) const
{
    const SurfaceLayer* layer = Surface(surface);
    for (int32_t i = 0; layer && i < index; ++i)
        layer = layer->next.get();
    return index >= 0 ? const_cast<SurfaceLayer*>(layer) : nullptr;
}

int32_t CharacterSurfaces::LayerCount(int32_t surface) const
{
    int32_t count = 0;
    for (const SurfaceLayer* layer = Surface(surface); layer; layer = layer->next.get())
        ++count;
    return count;
}

SurfaceLayer* CharacterSurfaces::Append(int32_t surface)
{
    SurfaceLayer* last = Surface(surface);
    if (!last)
        return nullptr;
    while (last->next)
        last = last->next.get();
    last->next = std::make_unique<SurfaceLayer>();
    last->next->previous = last;
    last->next->surfaceIndex = surface;
    return last->next.get();
}

} // namespace orvia
