// The surface page's "DB Link": the database link of the current texture
// (surface and channel) edited in the database link dialog. Where the link
// lives depends on the object: a 3D character's (a 3D template's text
// characters') and a model's texture layers, each surface's for the whole
// object (surface 0); a 2D image's own link, or its movie's when it shows
// one; a movie object's; a plug-in object's surface layers. Texts go into
// the 80-character fields of the link record, cut to 79 characters.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "media/movie/MoviePrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SurfaceLinkRole.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "templates3d/template/Template3D.h"
#include "ui/DbLinkRecordValues.h"
#include "ui/ports/DbLinkDialog.h"

#include <cstring>
#include <vector>

namespace {

// The places that keep the link of one texture of an object.
struct SurfaceDataLinkTargets
{
    orvia::ISurfaceLinkRole* role = nullptr;          // a plug-in object's layers
    std::vector<orvia::SurfaceLayer*> characterLayers; // 3D characters' layers
    std::vector<orvia::MaterialLayer*> modelLayers;    // a model's layers
    CPrimitive* holder = nullptr;                      // an image's or a movie's own link

    bool IsEmpty() const { return !role && characterLayers.empty() && modelLayers.empty() && !holder; }
};

std::vector<CCharacterPrimitive*> SurfaceDataLinkCharacters(CPrimitive& primitive)
{
    if (primitive.GetTypeId() == orvia::ptype::Template3D) {
        if (auto* target = dynamic_cast<C3DTemplate*>(&primitive))
            return target->GetTextCharacters();
    } else if (primitive.GetTypeId() == orvia::ptype::Character3D) {
        if (auto* character = dynamic_cast<CCharacterPrimitive*>(&primitive))
            return {character};
    }
    return {};
}

// The surfaces a texture of `surface` stands for: itself, or 1 to `count`.
std::pair<int32_t, int32_t> SurfaceDataLinkRange(int32_t surface, int32_t count)
{
    return surface == 0 ? std::pair<int32_t, int32_t>{1, count} : std::pair<int32_t, int32_t>{surface, surface};
}

SurfaceDataLinkTargets FindSurfaceDataLinkTargets(CPrimitive& primitive, int32_t surface, int32_t channel)
{
    SurfaceDataLinkTargets targets;
    const int32_t type = primitive.GetTypeId();
    if (const std::vector<CCharacterPrimitive*> characters = SurfaceDataLinkCharacters(primitive); !characters.empty()) {
        const auto [first, last] = SurfaceDataLinkRange(surface, orvia::CharacterSurfaces::kSurfaceCount);
        for (CCharacterPrimitive* character : characters) {
            for (int32_t each = first; character && each <= last; ++each) {
                if (orvia::SurfaceLayer* layer = character->Surfaces().Layer(each - 1, channel))
                    targets.characterLayers.push_back(layer);
            }
        }
        return targets;
    }
    if (orvia::ui::surface::Is3DObjectType(type)) {
        if (auto* model = dynamic_cast<C3DObjectPrimitive*>(&primitive)) {
            const auto [first, last] = SurfaceDataLinkRange(surface, model->GetSurfaceCount());
            for (int32_t each = first; each <= last; ++each) {
                if (orvia::MaterialLayer* layer = model->GetGroupMaterialLayer(each - 1, channel))
                    targets.modelLayers.push_back(layer);
            }
        }
        return targets;
    }
    if (auto* role = dynamic_cast<orvia::ISurfaceLinkRole*>(&primitive)) {
        targets.role = role;
        return targets;
    }
    if (type == orvia::ptype::Image2D) {
        // An image that shows a movie: the movie keeps the link.
        CPrimitive* parent = primitive.GetParentPrimitive();
        targets.holder = dynamic_cast<orvia::CMoviePrimitive*>(parent) ? parent : &primitive;
    } else if (dynamic_cast<orvia::CMoviePrimitive*>(&primitive)) {
        targets.holder = &primitive;
    }
    return targets;
}

void SurfaceDataLinkToLayer(const ::DBLinkInfo& record, orvia::SurfaceLayer& layer)
{
    using orvia::SurfaceLayer;
    layer.linkTexts[SurfaceLayer::kLinkSource] = ::DBLinkInfo::TextOf(record.szDataSource);
    layer.linkTexts[SurfaceLayer::kLinkTable] = ::DBLinkInfo::TextOf(record.szTable);
    layer.linkTexts[SurfaceLayer::kLinkField] = ::DBLinkInfo::TextOf(record.szField);
    layer.linkWords[SurfaceLayer::kLinkRecord] = static_cast<uint32_t>(record.nRecord);
    layer.linkWords[SurfaceLayer::kLinkOptions] = static_cast<uint32_t>(record.nOption);
}

void SurfaceDataLinkToLayer(const ::DBLinkInfo& record, orvia::MaterialLayer& layer)
{
    static_assert(sizeof layer.link.dataSource == ::DBLinkInfo::kTextChars, "80-character link fields");
    std::memcpy(layer.link.dataSource, record.szDataSource, sizeof layer.link.dataSource);
    std::memcpy(layer.link.table, record.szTable, sizeof layer.link.table);
    std::memcpy(layer.link.column, record.szField, sizeof layer.link.column);
    layer.link.row = record.nRecord;
    layer.link.options = static_cast<uint32_t>(record.nOption);
}

bool SurfaceDataLinkFromLayer(const orvia::MaterialLayer& layer, ::DBLinkInfo* record)
{
    if (!layer.link.IsUsable())
        return false;
    std::memcpy(record->szDataSource, layer.link.dataSource, sizeof record->szDataSource);
    std::memcpy(record->szTable, layer.link.table, sizeof record->szTable);
    std::memcpy(record->szField, layer.link.column, sizeof record->szField);
    // The layer's texts came from outside: each field ends in its terminator.
    record->szDataSource[::DBLinkInfo::kTextChars - 1] = '\0';
    record->szTable[::DBLinkInfo::kTextChars - 1] = '\0';
    record->szField[::DBLinkInfo::kTextChars - 1] = '\0';
    record->nRecord = layer.link.row;
    record->nOption = static_cast<int32_t>(layer.link.options);
    return true;
}

// The object's link into `record`; the last layer that has one wins. False
// (the record as it was) when none has.
bool LoadSurfaceDataLink(const SurfaceDataLinkTargets& targets, int32_t surface, int32_t channel,
                         ::DBLinkInfo* record)
{
    if (targets.role)
        return targets.role->GetSurfaceDataLink(surface, channel, record);
    if (targets.holder)
        return targets.holder->GetDataLink(record);
    bool found = false;
    for (const orvia::SurfaceLayer* layer : targets.characterLayers)
        found = layer->GetDataLink(record) || found;
    for (const orvia::MaterialLayer* layer : targets.modelLayers)
        found = SurfaceDataLinkFromLayer(*layer, record) || found;
    return found;
}

bool StoreSurfaceDataLink(const SurfaceDataLinkTargets& targets, int32_t surface, int32_t channel,
                          const ::DBLinkInfo& record)
{
    if (targets.role)
        return targets.role->SetSurfaceDataLink(surface, channel, &record);
    if (targets.holder)
        return targets.holder->SetDataLink(0, &record);
    for (orvia::SurfaceLayer* layer : targets.characterLayers)
        SurfaceDataLinkToLayer(record, *layer);
    for (orvia::MaterialLayer* layer : targets.modelLayers)
        SurfaceDataLinkToLayer(record, *layer);
    return !targets.characterLayers.empty() || !targets.modelLayers.empty();
}

} // namespace

bool CSurfacePropPage::HasLayerDataLink() const
{
    if (!m_primitive || !orvia::Service<orvia::ui::IDbLinkDialog>())
        return false;
    const SurfaceDataLinkTargets targets = FindSurfaceDataLinkTargets(*m_primitive, m_surface, m_channel);
    // A plug-in object keeps links on its image and movie layers only.
    return targets.role ? !TextureElements().empty() : !targets.IsEmpty();
}

void CSurfacePropPage::OnDBLinkClicked()
{
    auto* links = orvia::Service<orvia::ui::IDbLinkDialog>();
    if (m_showing || !links || !HasLayerDataLink())
        return;
    const SurfaceDataLinkTargets targets = FindSurfaceDataLinkTargets(*m_primitive, m_surface, m_channel);
    ::DBLinkInfo record;
    // The flags start cleared: a texture without a link yet offers one that
    // is off until the operator ticks "Enable"; a stored link brings its own.
    orvia::ui::DbLinkValues values;
    values.linkFlags = 0;
    if (LoadSurfaceDataLink(targets, m_surface, m_channel, &record))
        values = orvia::ui::DbLinkValuesOf(record);
    // A picture shows no numbers.
    values.numericAllowed = false;
    if (!links->Run(this, values))
        return;
    if (StoreSurfaceDataLink(targets, m_surface, m_channel, orvia::ui::DbLinkRecordOf(values)))
        NotifyNodeChanged();
}
