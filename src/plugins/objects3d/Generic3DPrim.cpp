#include "plugins/objects3d/Generic3DPrim.h"

#include "media/movie/MovieMgr.h"
#include "platform/archive/Archive.h"
#include "plugins/objects3d/SurfaceInfo.h"

namespace orvia::plugins {

CGeneric3DPrim::CGeneric3DPrim() : m_materials(this) {}

CGeneric3DPrim::~CGeneric3DPrim() = default;

void CGeneric3DPrim::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kStreamVersion;
    } else {
        uint32_t unused = 0;
        ar >> unused;
    }
    // The record just read or written carries the textured flag, so a
    // message says itself whether embedded pixels follow.
    m_materials.Serialize(ar, IsTextured(), this);
    if (ar.IsLoading())
        CheckMovies();
}

bool CGeneric3DPrim::CheckMovies()
{
    m_holdsMovie = false;
    for (const auto& [index, base] : m_materials.Materials()) {
        for (const CSurfaceInfo* layer = base.get(); layer && !m_holdsMovie; layer = layer->next.get())
            m_holdsMovie = layer->kind == layerkind::Movie;
    }
    return m_holdsMovie;
}

bool CGeneric3DPrim::TakeMediaFrame(int32_t frame)
{
    if (!m_holdsMovie)
        return false;
    bool taken = false;
    for (const auto& [index, base] : m_materials.Materials()) {
        for (const CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get()) {
            if (layer->kind == layerkind::Movie && layer->movie && layer->movie->GetGrabber()) {
                layer->movie->SetRunningFrame(frame);
                taken = true;
            }
        }
    }
    return taken;
}

int32_t CGeneric3DPrim::GetSurfaceCount() const
{
    return m_materials.GetCount();
}

void CGeneric3DPrim::GetFileNames(std::list<std::string>& names)
{
    if (IsTextured())
        m_materials.CollectTextureNames(names);
}

void CGeneric3DPrim::GetFileNamesW(QStringList& names)
{
    if (IsTextured())
        m_materials.CollectTextureNamesW(names);
}

void CGeneric3DPrim::LoadResources(bool load)
{
    if (load)
        m_materials.LoadTextures(nullptr, 0);
    else
        m_materials.ReleaseAllTextures();
}

TexParams CGeneric3DPrim::LayerTexParams(int32_t material, int32_t layer)
{
    TexParams params;
    params.LoadFromPrimitive(static_cast<CPrimitive*>(this), material, layer);
    return params;
}

void CGeneric3DPrim::SetIntProperty(int32_t word, bool writeThrough, int32_t layer)
{
    CPrimitive::SetIntProperty(word, writeThrough, layer);
    // The filters are part of the pool's key of every layer's texture.
    for (const auto& [index, base] : m_materials.Materials()) {
        CSurfaceInfo* found = m_materials.GetSurface(index, layer, false);
        if (found && !found->fileName.isEmpty())
            m_materials.RekeyLayer(*found);
    }
}

CSurfaceInfo* CGeneric3DPrim::GetSurfaceInfo(int32_t material, int32_t layer, bool create)
{
    return m_materials.GetSurface(material, layer, create);
}

CSurfaceInfo* CGeneric3DPrim::GetSurfaceByName(const std::string& name) const
{
    return m_materials.GetSurfaceByName(name);
}

bool CGeneric3DPrim::UpdateFileTextures(const QString& file)
{
    bool taken = false;
    for (const auto& [index, base] : m_materials.Materials()) {
        int32_t layerIndex = 0;
        for (CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get(), ++layerIndex) {
            if (layer->kind != layerkind::ImageFile && layer->kind != layerkind::Movie)
                continue;
            m_materials.SetLayerFile(file, layer, layerIndex);
            taken = true;
        }
    }
    return taken;
}

bool CGeneric3DPrim::MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to)
{
    if (from == to)
        return false;
    if (surface < 1) {
        bool moved = false;
        for (int32_t s = 1; s <= GetSurfaceCount(); ++s)
            moved = MoveTextureChannelKeys(s, from, to) || moved;
        return moved;
    }
    if (!m_materials.MoveLayer(surface - 1, from, to))
        return false;
    CPrimitive::MoveTextureChannelKeys(surface, from, to);
    return true;
}

bool CGeneric3DPrim::GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const
{
    constexpr int32_t kObjectTextureSide = 512;
    const CSurfaceInfo* info = m_materials.GetSurface(surface - 1, layer);
    if (!info)
        return false;
    const bool sized = info->pixels && info->pixels->width > 0 && info->pixels->height > 0;
    *width = sized ? info->pixels->width : kObjectTextureSide;
    *height = sized ? info->pixels->height : kObjectTextureSide;
    return true;
}

void CGeneric3DPrim::ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture)
{
    CSurfaceInfo* info = m_materials.GetSurface(surface - 1, layer, true);
    if (!info)
        return;
    // The target's texture: the scene owns it, the layer only shows it.
    auto shown = std::make_shared<LayerTexture>();
    shown->name = texture;
    shown->owner = LayerTexture::Owner::Elsewhere;
    info->texture = std::move(shown);
    if (info->kind == layerkind::None)
        info->kind = layerkind::Rendered;
}

uint32_t CGeneric3DPrim::GetObjectTexture(int32_t surface, int32_t layer) const
{
    const CSurfaceInfo* info = m_materials.GetSurface(surface - 1, layer);
    return info && info->texture ? info->texture->name : 0;
}

} // namespace orvia::plugins
