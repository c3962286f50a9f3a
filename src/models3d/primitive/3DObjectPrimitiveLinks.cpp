// The links of a mesh, as the primitive's element interface lists them: the
// primitive itself is the element of its model path, each texture layer the
// element of its texture file. An element's link of kind 1 (external update),
// 2 (remote update), 3 (database: the link record's option word) or 4 (shown
// in the update list) is kept in its link flags; a link value read for an
// element replaces the model or the layer's texture. A layer whose kind-4
// link carries the "all" flag stands for the layers at its chain position in
// every material.

#include "models3d/primitive/3DObjectPrimitive.h"

#include "core/strings/StringConversions.h"
#include "objects2d/DBLinkInfo.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QStringList>

#include <cstring>

namespace {

using orvia::MaterialLayer;

// The element kinds of a link.
enum MeshLinkKind : int32_t {
    kMeshLinkAny = 0,
    kMeshLinkExternal = 1,
    kMeshLinkRemote = 2,
    kMeshLinkData = 3,
    kMeshLinkListed = 4,
    kMeshLinkGroupName = 5,
    kMeshLinkObjectName = 7,
    kMeshLinkIdentity = 8,
};

// A layer's link flags.
constexpr uint32_t kMeshLayerExternal = 0x80;
constexpr uint32_t kMeshLayerRemote = 0x100;
constexpr uint32_t kMeshLayerListed = 0x200;
constexpr uint32_t kMeshLayerAll = 0x800;

int32_t MeshLayerPosition(const MaterialLayer& layer)
{
    int32_t position = 0;
    for (const MaterialLayer* at = layer.parent; at; at = at->parent)
        ++position;
    return position;
}

QString MeshLinkText(const char (&field)[80])
{
    return QString::fromLatin1(field, static_cast<qsizetype>(strnlen(field, sizeof field)));
}

} // namespace

// ---------------------------------------------------------------------------
// Finding layers

MaterialLayer* C3DObjectPrimitive::FindLayerElement(const void* element) const
{
    if (!element || element == this || !m_model)
        return nullptr;
    for (const auto& material : m_model->materials)
        for (MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            if (layer == element)
                return layer;
    return nullptr;
}

bool C3DObjectPrimitive::IsLayerLinkEnabled(const MaterialLayer& layer, int32_t kind)
{
    switch (kind) {
    case kMeshLinkAny: return true;
    case kMeshLinkExternal: return (layer.linkFlags & kMeshLayerExternal) != 0;
    case kMeshLinkRemote: return (layer.linkFlags & kMeshLayerRemote) != 0;
    case kMeshLinkData: return layer.link.options != 0;
    case kMeshLinkListed: return (layer.linkFlags & kMeshLayerListed) != 0;
    default: return false;
    }
}

bool C3DObjectPrimitive::AnyLayerLinked(int32_t kind) const
{
    if (!m_model)
        return false;
    for (const auto& material : m_model->materials)
        for (const MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            if (IsLayerLinkEnabled(*layer, kind))
                return true;
    return false;
}

bool C3DObjectPrimitive::PositionHasAllLink(int32_t position) const
{
    for (const auto& material : m_model->materials) {
        const MaterialLayer* layer = orvia::GetMaterialLayer(material.get(), position);
        if (layer && (layer->linkFlags & kMeshLayerAll))
            return true;
    }
    return false;
}

MaterialLayer* C3DObjectPrimitive::FindLinkedLayer(const MaterialLayer* after, int32_t kind) const
{
    if (!m_model)
        return nullptr;
    bool passed = after == nullptr;
    for (const auto& material : m_model->materials) {
        for (MaterialLayer* layer = material.get(); layer; layer = layer->next.get()) {
            if (!passed) {
                passed = layer == after;
                continue;
            }
            if (!IsLayerLinkEnabled(*layer, kind))
                continue;
            // An "all" link lists its position once, through its own layer.
            if (kind == kMeshLinkListed && !(layer->linkFlags & kMeshLayerAll) &&
                PositionHasAllLink(MeshLayerPosition(*layer)))
                continue;
            return layer;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Template sub-fields: the linked layers, numbered by their place

orvia::MaterialLayer* C3DObjectPrimitive::LayerOfSubField(int32_t handle) const
{
    if (handle < 1 || !m_model)
        return nullptr;
    int32_t place = 0;
    for (const auto& material : m_model->materials)
        for (MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            if (++place == handle)
                return layer;
    return nullptr;
}

int32_t C3DObjectPrimitive::NextTemplateSubField(int32_t kind, int32_t after, QString* name)
{
    const int32_t linkKind = kind == kExternalFields ? kMeshLinkExternal : kind == kRemoteFields ? kMeshLinkRemote : -1;
    if (linkKind < 0 || !m_model)
        return 0;
    int32_t place = 0;
    for (const auto& material : m_model->materials) {
        for (const MaterialLayer* layer = material.get(); layer; layer = layer->next.get()) {
            if (++place <= after || !IsLayerLinkEnabled(*layer, linkKind))
                continue;
            if (name)
                *name = GetLayerLinkText(*layer, kMeshLinkExternal);
            return place;
        }
    }
    return 0;
}

bool C3DObjectPrimitive::GetSubFieldFlag(int32_t handle, int32_t flag) const
{
    const MaterialLayer* layer = LayerOfSubField(handle);
    if (!layer)
        return false;
    if (flag == kExternalFlag)
        return IsLayerLinkEnabled(*layer, kMeshLinkExternal);
    if (flag == kRemoteFlag)
        return IsLayerLinkEnabled(*layer, kMeshLinkRemote);
    return false;
}

QString C3DObjectPrimitive::GetSubFieldFileName(int32_t handle) const
{
    const MaterialLayer* layer = LayerOfSubField(handle);
    return layer ? layer->textureFile : QString();
}

// ---------------------------------------------------------------------------
// Link texts

// The texts are joined from their parts, not formatted: a '%' in a node,
// layer or database name stays as it is.
QString C3DObjectPrimitive::GetLayerLinkText(const MaterialLayer& layer, int32_t kind) const
{
    const CNode* node = GetOwnerNode();
    const QString nodeName = node ? node->GetNodeName() : QString();
    const QString layerName = QString::fromStdString(layer.name);
    const int32_t position = MeshLayerPosition(layer);
    const orvia::MeshGroup* group = FindGroupOfLayer(layer);
    switch (kind) {
    case kMeshLinkExternal:
        return node ? QStringList({nodeName, layerName, QString::number(position)}).join(QLatin1Char(':')) : QString();
    case kMeshLinkRemote:
        return layer.textureFile;
    case kMeshLinkData:
        return QStringList({MeshLinkText(layer.link.dataSource), MeshLinkText(layer.link.table),
                            MeshLinkText(layer.link.column), QString::number(layer.link.row),
                            QString::number(layer.link.options)})
            .join(QLatin1Char(':'));
    case kMeshLinkListed:
        if (!node)
            return QString();
        if (layer.linkFlags & kMeshLayerAll)
            return QStringList({nodeName, QStringLiteral("All"), QString::number(position)}).join(QLatin1Char(':'));
        return QStringList({nodeName, layerName, QString::number(position)}).join(QLatin1Char(':'));
    case kMeshLinkObjectName: {
        const int32_t surface = group ? m_model->FindGroupIndex(group->name) : -1;
        return nodeName + QStringLiteral("-{") + QString::number(surface) + QLatin1Char(',')
               + QString::number(position) + QLatin1Char('}');
    }
    case kMeshLinkIdentity:
        return layer.identity;
    default:
        return (group ? QString::fromStdString(group->name) : QString()) + QStringLiteral(" : ") + layerName;
    }
}

orvia::MeshGroup* C3DObjectPrimitive::FindGroupOfLayer(const MaterialLayer& layer) const
{
    if (!m_model)
        return nullptr;
    for (const auto& group : m_model->groups) {
        const MaterialLayer* material = m_model->GroupMaterial(*group);
        for (const MaterialLayer* at = material; at; at = at->next.get())
            if (at == &layer)
                return group.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Enabling and disabling

bool C3DObjectPrimitive::EnableLayerLink(MaterialLayer& layer, int32_t kind)
{
    switch (kind) {
    case kMeshLinkExternal:
        layer.linkFlags |= kMeshLayerExternal | kMeshLayerRemote;
        CPrimitive::SetElementFlag(this, kMeshLinkExternal);
        return true;
    case kMeshLinkRemote:
        layer.linkFlags |= kMeshLayerRemote;
        CPrimitive::SetElementFlag(this, kMeshLinkRemote);
        return true;
    case kMeshLinkData:
        layer.link.options = 1;
        return true;
    case kMeshLinkListed:
        layer.linkFlags |= kMeshLayerListed;
        return true;
    default:
        return false;
    }
}

bool C3DObjectPrimitive::DisableLayerLink(MaterialLayer& layer, int32_t kind)
{
    switch (kind) {
    case kMeshLinkData:
        layer.link.options = 0;
        return true;
    case kMeshLinkListed:
        layer.linkFlags &= ~(kMeshLayerListed | kMeshLayerAll);
        return true;
    case kMeshLinkRemote:
        // A remote link goes with the external one it carries.
        layer.linkFlags &= ~kMeshLayerRemote;
        if (!AnyLayerLinked(kMeshLinkRemote) && !(m_linkFlags & kLinkKind2))
            CPrimitive::ClearElementFlag(this, kMeshLinkRemote);
        [[fallthrough]];
    case kMeshLinkExternal:
        layer.linkFlags &= ~kMeshLayerExternal;
        if (!AnyLayerLinked(kMeshLinkExternal) && !(m_linkFlags & kLinkKind1))
            CPrimitive::ClearElementFlag(this, kMeshLinkExternal);
        return true;
    default:
        return false;
    }
}

bool C3DObjectPrimitive::EnableOwnLink(int32_t kind)
{
    if (GetTypeId() == orvia::ptype::PictureObject)
        return false;
    switch (kind) {
    case kMeshLinkExternal:
        m_linkFlags |= kLinkKind1 | kLinkKind2;
        break;
    case kMeshLinkRemote:
        m_linkFlags |= kLinkKind2;
        break;
    case kMeshLinkData:
        m_link.options = 1;
        return true;
    case kMeshLinkListed:
        break;
    default:
        return false;
    }
    return CPrimitive::SetElementFlag(this, kind);
}

bool C3DObjectPrimitive::DisableOwnLink(int32_t kind)
{
    switch (kind) {
    case kMeshLinkExternal:
        m_linkFlags &= ~kLinkKind1;
        if (!AnyLayerLinked(kMeshLinkExternal))
            CPrimitive::ClearElementFlag(this, kMeshLinkExternal);
        return true;
    case kMeshLinkRemote:
        m_linkFlags &= ~(kLinkKind1 | kLinkKind2);
        if (!AnyLayerLinked(kMeshLinkRemote))
            CPrimitive::ClearElementFlag(this, kMeshLinkRemote);
        return true;
    case kMeshLinkData:
        m_link.options = 0;
        return true;
    case kMeshLinkListed:
        return CPrimitive::ClearElementFlag(this, kMeshLinkListed);
    default:
        return false;
    }
}

bool C3DObjectPrimitive::EnableSurfaceLink(int32_t surface, int32_t layer, int32_t kind)
{
    if (surface >= 1) {
        MaterialLayer* target = GetGroupMaterialLayer(surface - 1, layer);
        return target && EnableLayerLink(*target, kind);
    }
    // Every surface: the first layer at that position takes the link and
    // stands for the position in every material.
    if (!m_model)
        return false;
    for (const auto& material : m_model->materials) {
        if (MaterialLayer* target = orvia::GetMaterialLayer(material.get(), layer)) {
            EnableLayerLink(*target, kind);
            target->linkFlags |= kMeshLayerAll;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Link values

bool C3DObjectPrimitive::SetLinkValue(void* element, const QString& value)
{
    if (element == this)
        return GetTypeId() != orvia::ptype::PictureObject && ReplaceModelIfChanged(value);
    MaterialLayer* layer = FindLayerElement(element);
    if (!layer)
        return false;
    const CSceneGraph* scene = GetSceneGraph();
    const bool live = scene && scene->IsRunning();
    const bool changed = ChangeLayerTexture(*layer, value, live);
    if (layer->linkFlags & kMeshLayerAll) {
        const int32_t position = MeshLayerPosition(*layer);
        for (const auto& material : m_model->materials) {
            MaterialLayer* other = orvia::GetMaterialLayer(material.get(), position);
            if (other && other != layer)
                ChangeLayerTexture(*other, value, live);
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// The element interface

void* C3DObjectPrimitive::GetNextElement(void* after, int32_t kind)
{
    if (after && !FindLayerElement(after))
        return nullptr;
    return FindLinkedLayer(static_cast<const MaterialLayer*>(after), kind);
}

void* C3DObjectPrimitive::GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name)
{
    if (after == this || (after && !FindLayerElement(after)))
        return nullptr;
    MaterialLayer* layer = FindLinkedLayer(static_cast<const MaterialLayer*>(after), kind);
    if (!layer)
        return nullptr;
    if (surface) {
        const orvia::MeshGroup* group = FindGroupOfLayer(*layer);
        *surface = group ? m_model->FindGroupIndex(group->name) + 1 : 0;
    }
    if (name)
        *name = GetLayerLinkText(*layer, kind == kMeshLinkAny ? kMeshLinkGroupName : kind);
    return layer;
}

bool C3DObjectPrimitive::SetTextureImage(void* texture, int32_t surface, const QString& file)
{
    (void)surface; // the layer knows its surface
    return texture && texture != this && FindLayerElement(texture) && SetLinkValue(texture, file);
}

bool C3DObjectPrimitive::SetElementFlag(void* element, int32_t kind)
{
    if (element == this)
        return EnableOwnLink(kind);
    MaterialLayer* layer = FindLayerElement(element);
    return layer ? EnableLayerLink(*layer, kind) : CPrimitive::SetElementFlag(element, kind);
}

bool C3DObjectPrimitive::ClearElementFlag(void* element, int32_t kind)
{
    if (element == this)
        return DisableOwnLink(kind);
    MaterialLayer* layer = FindLayerElement(element);
    return layer ? DisableLayerLink(*layer, kind) : CPrimitive::ClearElementFlag(element, kind);
}

bool C3DObjectPrimitive::TestElementFlag(void* element, int32_t kind)
{
    if (element == this && kind == kMeshLinkData)
        return m_link.IsUsable();
    const MaterialLayer* layer = FindLayerElement(element);
    if (!layer)
        return CPrimitive::TestElementFlag(element, kind);
    return kind != kMeshLinkAny && IsLayerLinkEnabled(*layer, kind);
}

bool C3DObjectPrimitive::GetElementName(void* element, int32_t kind, QString* name)
{
    if (!name)
        return false;
    const MaterialLayer* layer = FindLayerElement(element);
    if (!layer) {
        if (element != this || GetTypeId() == orvia::ptype::PictureObject)
            return CPrimitive::GetElementName(element, kind, name);
        // The model path's link: named by the node while that link is on.
        name->clear();
        const CNode* node = GetOwnerNode();
        const bool on = kind == kMeshLinkAny || (kind == kMeshLinkExternal && (m_linkFlags & kLinkKind1)) ||
                        (kind == kMeshLinkRemote && (m_linkFlags & kLinkKind2)) ||
                        (kind == kMeshLinkListed && GetShowInAltT());
        if (node && on)
            *name = node->GetNodeName();
        return !name->isEmpty();
    }
    *name = GetLayerLinkText(*layer, kind == kMeshLinkAny ? kMeshLinkGroupName : kind);
    return !name->isEmpty();
}

std::string C3DObjectPrimitive::GetElementText(void* element)
{
    return WideToAnsi(GetElementTextW(element));
}

QString C3DObjectPrimitive::GetElementTextW(void* element)
{
    if (element == this || !element)
        return GetModelPath();
    const MaterialLayer* layer = FindLayerElement(element);
    return layer ? layer->textureFile : QString();
}

bool C3DObjectPrimitive::UpdateElementW(void* element, const QString& text)
{
    return SetLinkValue(element ? element : this, text);
}

bool C3DObjectPrimitive::UpdateElement(void* element, const std::string& text)
{
    return UpdateElementW(element, AnsiToWide(text));
}

bool C3DObjectPrimitive::GetDataLink(void* record)
{
    if (!record || GetTypeId() == orvia::ptype::PictureObject)
        return false;
    auto* out = static_cast<::DBLinkInfo*>(record);
    ::DBLinkInfo::CopyText(out->szDataSource, std::string(m_link.dataSource, strnlen(m_link.dataSource, 80)));
    ::DBLinkInfo::CopyText(out->szTable, std::string(m_link.table, strnlen(m_link.table, 80)));
    ::DBLinkInfo::CopyText(out->szField, std::string(m_link.column, strnlen(m_link.column, 80)));
    out->nRecord = m_link.row;
    out->nOption = static_cast<int32_t>(m_link.options);
    return m_link.IsUsable();
}

int32_t C3DObjectPrimitive::GetNextDataLink(int32_t position, void* record, uint32_t)
{
    if (!record || position < 0)
        return 0;
    const MaterialLayer* layer = FindLinkedLayer(nullptr, kMeshLinkData);
    for (int32_t index = 0; layer && index < position; ++index)
        layer = FindLinkedLayer(layer, kMeshLinkData);
    if (!layer)
        return 0;
    auto* out = static_cast<::DBLinkInfo*>(record);
    const orvia::DBLinkInfo& link = layer->link;
    ::DBLinkInfo::CopyText(out->szDataSource, std::string(link.dataSource, strnlen(link.dataSource, 80)));
    ::DBLinkInfo::CopyText(out->szTable, std::string(link.table, strnlen(link.table, 80)));
    ::DBLinkInfo::CopyText(out->szField, std::string(link.column, strnlen(link.column, 80)));
    out->nRecord = link.row;
    out->nOption = static_cast<int32_t>(link.options);
    return position + 1;
}

bool C3DObjectPrimitive::SetDataLink(int32_t index, const void* record)
{
    if (index != 0 || !record || GetTypeId() == orvia::ptype::PictureObject)
        return false;
    const auto* in = static_cast<const ::DBLinkInfo*>(record);
    const auto copy = [](char (&to)[80], const char (&from)[::DBLinkInfo::kTextChars]) {
        const size_t length = strnlen(from, ::DBLinkInfo::kTextChars);
        const size_t kept = length < sizeof to ? length : sizeof to - 1;
        std::memcpy(to, from, kept);
        std::memset(to + kept, 0, sizeof to - kept);
    };
    copy(m_link.dataSource, in->szDataSource);
    copy(m_link.table, in->szTable);
    copy(m_link.column, in->szField);
    m_link.row = in->nRecord;
    m_link.options = static_cast<uint32_t>(in->nOption);
    return true;
}
