// The links of a generic 3D primitive's image and movie layers to outside
// data: external updates, VL updates, database links and the Alt+T list.
// The link state lives in each layer (CSurfaceInfo); the primitive's own
// external-update and VL-update marks say whether any layer wants updates,
// which the remote field fill and the update windows read. The element and
// texture interface of the primitive lists the linked layers by kind.

#include "plugins/objects3d/Generic3DPrim.h"

#include "core/strings/StringConversions.h"
#include "objects2d/DBLinkInfo.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"

namespace orvia::plugins {

namespace {

enum PrimLinkKind : int32_t {
    kPrimLinkAny = 0,
    kPrimLinkExternal = 1,
    kPrimLinkVl = 2,
    kPrimLinkData = 3,
    kPrimLinkAltT = 4,
};

bool IsPrimLinkKind(int32_t kind)
{
    return kind >= kPrimLinkExternal && kind <= kPrimLinkAltT;
}

// Clears the "every material" flag unless the layer is still listed in Alt+T.
void DropAllSurfacesUnlessListed(CSurfaceInfo& layer)
{
    if (!(layer.linkFlags & CSurfaceInfo::kLinkShowInAltT))
        layer.linkFlags &= ~CSurfaceInfo::kLinkAllSurfaces;
}

} // namespace

// ---------------------------------------------------------------------------
// Layers and their links

CSurfaceInfo* CGeneric3DPrim::FindLayer(const void* handle) const
{
    if (!handle || handle == static_cast<const CPrimitive*>(this))
        return nullptr;
    for (const auto& [index, base] : m_materials.Materials())
        for (CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get())
            if (layer == handle)
                return layer;
    return nullptr;
}

bool CGeneric3DPrim::AnyLayerLinked(int32_t kind) const
{
    for (const auto& [index, base] : m_materials.Materials())
        for (const CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get())
            if (layer->IsLinkFlagSet(kind))
                return true;
    return false;
}

bool CGeneric3DPrim::IsLinkFlagSet(const void* layer, int32_t kind) const
{
    const CSurfaceInfo* found = FindLayer(layer);
    return found && found->IsLinkFlagSet(kind);
}

bool CGeneric3DPrim::SetLinkFlag(void* layer, int32_t kind)
{
    CSurfaceInfo* found = FindLayer(layer);
    if (!found)
        return false;
    switch (kind) {
    case kPrimLinkExternal:
        // Marks the primitive for external and VL updates.
        CPrimitive::SetElementFlag(this, kPrimLinkExternal);
        found->linkFlags |= CSurfaceInfo::kLinkExternalUpdate;
        return true;
    case kPrimLinkVl:
        CPrimitive::SetElementFlag(this, kPrimLinkVl);
        found->linkFlags |= CSurfaceInfo::kLinkVlUpdate;
        return true;
    case kPrimLinkData:
        found->linkOption = 1;
        return true;
    case kPrimLinkAltT:
        found->linkFlags |= CSurfaceInfo::kLinkShowInAltT;
        return true;
    default:
        return false;
    }
}

bool CGeneric3DPrim::ClearLinkFlag(void* layer, int32_t kind)
{
    CSurfaceInfo* found = FindLayer(layer);
    if (!found || !IsPrimLinkKind(kind))
        return false;
    switch (kind) {
    case kPrimLinkData:
        found->linkOption = 0;
        DropAllSurfacesUnlessListed(*found);
        return true;
    case kPrimLinkAltT:
        found->linkFlags &= ~(CSurfaceInfo::kLinkShowInAltT | CSurfaceInfo::kLinkAllSurfaces);
        return true;
    case kPrimLinkVl: {
        // A VL update goes with the external update it carries.
        found->linkFlags &= ~CSurfaceInfo::kLinkVlUpdate;
        const bool kept = AnyLayerLinked(kPrimLinkVl);
        found->linkFlags &= ~CSurfaceInfo::kLinkExternalUpdate;
        DropAllSurfacesUnlessListed(*found);
        if (!kept)
            CPrimitive::ClearElementFlag(this, kPrimLinkVl); // both marks
        return true;
    }
    default:
        found->linkFlags &= ~CSurfaceInfo::kLinkExternalUpdate;
        DropAllSurfacesUnlessListed(*found);
        if (!AnyLayerLinked(kPrimLinkExternal))
            CPrimitive::ClearElementFlag(this, kPrimLinkExternal);
        return true;
    }
}

bool CGeneric3DPrim::SetLinkFlagOnSurface(int32_t surface, int32_t index, int32_t kind)
{
    if (surface != 0) {
        CSurfaceInfo* layer = FindLinkedLayer(surface, index, kPrimLinkAny, nullptr);
        return layer && SetLinkFlag(layer, kind);
    }
    int32_t at = index;
    CSurfaceInfo* first = FindNextLinkedLayer(nullptr, at, kPrimLinkAny, nullptr);
    if (!first || at != index)
        return false;
    for (const auto& [material, base] : m_materials.Materials()) {
        CSurfaceInfo* layer = m_materials.GetSurface(material, index, false);
        if (layer && layer->IsLinkFlagSet(kPrimLinkAny))
            SetLinkFlag(layer, kind);
    }
    first->linkFlags |= CSurfaceInfo::kLinkAllSurfaces;
    return true;
}

bool CGeneric3DPrim::ClearLinkFlagOnSurface(int32_t surface, int32_t index, int32_t kind)
{
    if (surface != 0) {
        CSurfaceInfo* layer = FindLinkedLayer(surface, index, kind, nullptr);
        return layer && ClearLinkFlag(layer, kind);
    }
    bool cleared = false;
    for (const auto& [material, base] : m_materials.Materials()) {
        CSurfaceInfo* layer = m_materials.GetSurface(material, index, false);
        if (layer && layer->IsLinkFlagSet(kind))
            cleared = ClearLinkFlag(layer, kind) || cleared;
    }
    return cleared;
}

CSurfaceInfo* CGeneric3DPrim::FindNextLinkedLayer(const void* after, int32_t& index, int32_t kind, QString* key)
{
    const CSurfaceInfo* from = nullptr;
    if (after) {
        from = FindLayer(after);
        if (!from)
            return nullptr;
    }
    CSurfaceInfo* found = m_materials.FindNextLayer(from, index, kind);
    if (found && key)
        found->MakeLinkKey(*key, kind, GetOwnerNode(), index);
    return found;
}

CSurfaceInfo* CGeneric3DPrim::FindLinkedLayer(int32_t surface, int32_t index, int32_t kind, QString* key)
{
    if (surface == 0) {
        int32_t at = index;
        CSurfaceInfo* found = FindNextLinkedLayer(nullptr, at, kind, key);
        return found && at == index ? found : nullptr;
    }
    CSurfaceInfo* layer = m_materials.GetSurface(surface - 1, index, false);
    if (!layer || !layer->IsLinkFlagSet(kind))
        return nullptr;
    if (key)
        layer->MakeLinkKey(*key, kind, GetOwnerNode(), index);
    return layer;
}

// ---------------------------------------------------------------------------
// Database links

CSurfaceInfo* CGeneric3DPrim::GetDBLink(const void* layer, ::DBLinkInfo* record)
{
    CSurfaceInfo* found = FindLayer(layer);
    if (!found || !found->IsLinkFlagSet(kPrimLinkData))
        return nullptr;
    if (record)
        found->GetLinkRecord(*record);
    return found;
}

bool CGeneric3DPrim::SetDBLink(void* layer, const ::DBLinkInfo& record)
{
    CSurfaceInfo* found = FindLayer(layer);
    if (!found)
        return false;
    found->SetLinkRecord(record);
    return true;
}

CSurfaceInfo* CGeneric3DPrim::GetNextDBLink(const void* after, int32_t& index, ::DBLinkInfo* record)
{
    CSurfaceInfo* found = FindNextLinkedLayer(after, index, kPrimLinkData, nullptr);
    if (found && record)
        found->GetLinkRecord(*record);
    return found;
}

CSurfaceInfo* CGeneric3DPrim::GetDBLinkOfSurface(int32_t surface, int32_t index, ::DBLinkInfo* record)
{
    if (surface != 0)
        return GetDBLink(m_materials.GetSurface(surface - 1, index, false), record);
    int32_t at = index;
    return GetNextDBLink(nullptr, at, record);
}

bool CGeneric3DPrim::SetDBLinkOfSurface(int32_t surface, int32_t index, const ::DBLinkInfo& record)
{
    CSurfaceInfo* layer = FindLinkedLayer(surface, index, kPrimLinkAny, nullptr);
    if (!layer)
        return false;
    SetDBLink(layer, record);
    if (surface == 0 && layer->linkOption != 0)
        layer->linkFlags |= CSurfaceInfo::kLinkAllSurfaces;
    else if (layer->linkOption == 0)
        DropAllSurfacesUnlessListed(*layer);
    return true;
}

int32_t CGeneric3DPrim::GetNextDataLink(int32_t position, void* record, uint32_t)
{
    if (!record || position < 0)
        return 0;
    int32_t index = 0;
    CSurfaceInfo* layer = GetNextDBLink(nullptr, index, nullptr);
    for (int32_t step = 0; layer && step < position; ++step)
        layer = GetNextDBLink(layer, index, nullptr);
    if (!layer)
        return 0;
    layer->GetLinkRecord(*static_cast<::DBLinkInfo*>(record));
    return position + 1;
}

bool CGeneric3DPrim::SetDataLink(int32_t index, const void* record)
{
    if (!record || index < 0)
        return false;
    int32_t at = 0;
    CSurfaceInfo* layer = GetNextDBLink(nullptr, at, nullptr);
    for (int32_t step = 0; layer && step < index; ++step)
        layer = GetNextDBLink(layer, at, nullptr);
    // The caller's record is taken as bytes: its texts need no terminator.
    ::DBLinkInfo copy;
    return layer && CSurfaceInfo::LinkRecordFromBytes(record, sizeof copy, copy) && SetDBLink(layer, copy);
}

// ---------------------------------------------------------------------------
// The surface page's and automation's view of the links

void* CGeneric3DPrim::SurfaceLinkLayer(int32_t surface, int32_t layer)
{
    return FindLinkedLayer(surface, layer, kPrimLinkAny, nullptr);
}

bool CGeneric3DPrim::SetSurfaceLink(int32_t surface, int32_t layer, int32_t kind)
{
    return IsPrimLinkKind(kind) && SetLinkFlagOnSurface(surface, layer, kind);
}

bool CGeneric3DPrim::ClearSurfaceLink(int32_t surface, int32_t layer, int32_t kind)
{
    return IsPrimLinkKind(kind) && ClearLinkFlagOnSurface(surface, layer, kind);
}

bool CGeneric3DPrim::GetSurfaceDataLink(int32_t surface, int32_t layer, void* record)
{
    return record && GetDBLinkOfSurface(surface, layer, static_cast<::DBLinkInfo*>(record)) != nullptr;
}

bool CGeneric3DPrim::SetSurfaceDataLink(int32_t surface, int32_t layer, const void* record)
{
    // The caller's record is taken as bytes: its texts need no terminator.
    ::DBLinkInfo copy;
    return CSurfaceInfo::LinkRecordFromBytes(record, sizeof copy, copy) && SetDBLinkOfSurface(surface, layer, copy);
}

// ---------------------------------------------------------------------------
// Link values

bool CGeneric3DPrim::ReplaceLayerImage(void* layer, const QString& name)
{
    CSurfaceInfo* found = FindLayer(layer);
    if (!found)
        return false;
    const QString previous = found->fileName;
    const int32_t index = found->GetLayerIndex();
    bool ok = m_materials.SetLayerFile(name, found, index);
    if (!ok && !previous.isEmpty())
        m_materials.SetLayerFile(previous, found, index);
    if (ok && (found->linkFlags & CSurfaceInfo::kLinkAllSurfaces)) {
        for (const auto& [material, base] : m_materials.Materials()) {
            CSurfaceInfo* other = m_materials.GetSurface(material, index, true);
            if (other && other != found)
                m_materials.SetLayerFile(name, other, index);
        }
    }
    return ok;
}

// ---------------------------------------------------------------------------
// The element and texture interface

void* CGeneric3DPrim::GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name)
{
    const CSurfaceInfo* from = after ? FindLayer(after) : nullptr;
    if (after && !from)
        return nullptr;
    int32_t index = from ? from->GetLayerIndex() : 0;
    CSurfaceInfo* found = FindNextLinkedLayer(from, index, kind, name);
    if (found && surface)
        *surface = found->materialIndex + 1;
    return found;
}

bool CGeneric3DPrim::SetTextureImage(void* texture, int32_t, const QString& file)
{
    return ReplaceLayerImage(texture, file);
}

void* CGeneric3DPrim::GetNextElement(void* after, int32_t kind)
{
    return GetNextTexture(after, nullptr, kind, nullptr);
}

bool CGeneric3DPrim::SetElementFlag(void* element, int32_t kind)
{
    return FindLayer(element) ? SetLinkFlag(element, kind) : CPrimitive::SetElementFlag(element, kind);
}

bool CGeneric3DPrim::ClearElementFlag(void* element, int32_t kind)
{
    return FindLayer(element) ? ClearLinkFlag(element, kind) : CPrimitive::ClearElementFlag(element, kind);
}

bool CGeneric3DPrim::SetElementFlagAll(void* element, int32_t index, int32_t kind)
{
    if (!element)
        return SetLinkFlagOnSurface(0, index, kind);
    return FindLayer(element) ? SetLinkFlag(element, kind) : CPrimitive::SetElementFlagAll(element, index, kind);
}

bool CGeneric3DPrim::ClearElementFlagAll(void* element, int32_t index, int32_t kind)
{
    if (!element)
        return ClearLinkFlagOnSurface(0, index, kind);
    return FindLayer(element) ? ClearLinkFlag(element, kind) : CPrimitive::ClearElementFlagAll(element, index, kind);
}

bool CGeneric3DPrim::TestElementFlag(void* element, int32_t kind)
{
    return FindLayer(element) ? IsLinkFlagSet(element, kind) : CPrimitive::TestElementFlag(element, kind);
}

bool CGeneric3DPrim::GetElementName(void* element, int32_t kind, QString* name)
{
    const CSurfaceInfo* layer = FindLayer(element);
    if (!layer || !name)
        return CPrimitive::GetElementName(element, kind, name);
    name->clear();
    layer->MakeLinkKey(*name, kind, GetOwnerNode(), layer->GetLayerIndex());
    return !name->isEmpty();
}

std::string CGeneric3DPrim::GetElementText(void* element)
{
    return WideToAnsi(GetElementTextW(element));
}

QString CGeneric3DPrim::GetElementTextW(void* element)
{
    const CSurfaceInfo* layer = FindLayer(element);
    return layer ? layer->fileName : CPrimitive::GetElementTextW(element);
}

bool CGeneric3DPrim::UpdateElementW(void* element, const QString& text)
{
    return FindLayer(element) ? ReplaceLayerImage(element, text) : CPrimitive::UpdateElementW(element, text);
}

bool CGeneric3DPrim::UpdateElement(void* element, const std::string& text)
{
    return UpdateElementW(element, AnsiToWide(text));
}

} // namespace orvia::plugins
