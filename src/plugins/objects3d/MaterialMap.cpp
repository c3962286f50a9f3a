#include "plugins/objects3d/MaterialMap.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "media/movie/MovieMgr.h"
#include "platform/archive/Archive.h"
#include "platform/egl/GLHeaders.h"
#include "plugins/objects3d/Generic3DPrim.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "render/TexData.h"
#include "render/TextureManager.h"

#include <algorithm>
#include <vector>

namespace orvia::plugins {

namespace {

using LayerChain = std::vector<std::unique_ptr<CSurfaceInfo>>;

// The name that empties a layer.
const QString kClearLayerName = QStringLiteral("[clear]");
// Texture names are reported to the pool with their pixel format.
const QString kPoolFormatSuffix = QStringLiteral("<BGRA>");

LayerChain DetachChain(std::unique_ptr<CSurfaceInfo> base)
{
    LayerChain chain;
    while (base) {
        std::unique_ptr<CSurfaceInfo> rest = std::move(base->next);
        base->previous = nullptr;
        chain.push_back(std::move(base));
        base = std::move(rest);
    }
    return chain;
}

std::unique_ptr<CSurfaceInfo> RelinkChain(LayerChain chain)
{
    for (size_t i = chain.size(); i-- > 1;) {
        chain[i]->previous = chain[i - 1].get();
        chain[i - 1]->next = std::move(chain[i]);
    }
    chain.front()->previous = nullptr;
    return std::move(chain.front());
}

bool ReportedToPool(const CSurfaceInfo& layer)
{
    return !layer.fileName.isEmpty() && layer.kind != layerkind::Embedded && layer.kind != layerkind::Ramp
        && layer.kind != layerkind::Rendered;
}

} // namespace

CMaterialMap::CMaterialMap(CGeneric3DPrim* owner) : m_owner(owner) {}

CMaterialMap::~CMaterialMap() = default;

CSurfaceInfo* CMaterialMap::GetSurface(int32_t material, int32_t layer, bool create)
{
    const auto found = m_materials.find(material);
    if (found == m_materials.end())
        return nullptr;
    CSurfaceInfo* current = found->second.get();
    if (layer < 1)
        return current;
    if (current->kind == layerkind::None)
        return nullptr;
    for (int32_t step = 1; step <= layer; ++step) {
        if (!current->next) {
            if (!create || step != layer)
                return nullptr;
            current->next = std::make_unique<CSurfaceInfo>(current->materialIndex, current);
        }
        current = current->next.get();
    }
    return current;
}

const CSurfaceInfo* CMaterialMap::GetSurface(int32_t material, int32_t layer) const
{
    return const_cast<CMaterialMap*>(this)->GetSurface(material, layer, false);
}

CSurfaceInfo* CMaterialMap::AddMaterial(int32_t index, const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto named = m_names.find(name);
    if (named != m_names.end() && named->second != -1) {
        const auto found = m_materials.find(named->second);
        return found == m_materials.end() ? nullptr : found->second.get();
    }
    if (m_materials.count(index) != 0)
        return nullptr;
    auto base = std::make_unique<CSurfaceInfo>(index, nullptr);
    base->name = name;
    CSurfaceInfo* made = base.get();
    m_materials.emplace(index, std::move(base));
    m_names[name] = index;
    return made;
}

int32_t CMaterialMap::FindMaterialIndex(const std::string& name) const
{
    const auto found = m_names.find(name);
    return found == m_names.end() ? -1 : found->second;
}

CSurfaceInfo* CMaterialMap::GetSurfaceByName(const std::string& name) const
{
    const int32_t index = FindMaterialIndex(name);
    if (index < 0)
        return nullptr;
    const auto found = m_materials.find(index);
    return found == m_materials.end() ? nullptr : found->second.get();
}

bool CMaterialMap::MoveLayer(int32_t material, int32_t from, int32_t to)
{
    if (from == to || from < 0 || to < 0)
        return false;
    const CSurfaceInfo* moving = GetSurface(material, from, false);
    const CSurfaceInfo* target = GetSurface(material, to, false);
    if (!moving || !target || moving->kind == layerkind::None || target->kind == layerkind::None)
        return false;
    auto& slot = m_materials[material];
    LayerChain chain = DetachChain(std::move(slot));
    CSurfaceInfo* oldBase = chain.front().get();
    std::unique_ptr<CSurfaceInfo> taken = std::move(chain[static_cast<size_t>(from)]);
    chain.erase(chain.begin() + from);
    // Before the target when moving down the chain, after it when moving up:
    // either way the layer ends at place `to`.
    chain.insert(chain.begin() + to, std::move(taken));
    if (chain.front().get() != oldBase)
        chain.front()->TakeMaterialFrom(*oldBase);
    slot = RelinkChain(std::move(chain));
    return true;
}

bool CMaterialMap::RemoveLayer(int32_t material, int32_t layer)
{
    CSurfaceInfo* removing = GetSurface(material, layer, false);
    if (!removing || layer < 0)
        return false;
    ReleaseLayerTexture(removing);
    auto& slot = m_materials[material];
    LayerChain chain = DetachChain(std::move(slot));
    if (chain.size() == 1) {
        CSurfaceInfo& only = *chain.front();
        only.kind = layerkind::None;
        only.fileName.clear();
        only.fallbackFileName.clear();
        only.pixels.reset();
        slot = RelinkChain(std::move(chain));
        return true;
    }
    CSurfaceInfo* oldBase = chain.front().get();
    std::unique_ptr<CSurfaceInfo> removed = std::move(chain[static_cast<size_t>(layer)]);
    chain.erase(chain.begin() + layer);
    if (layer == 0)
        chain.front()->TakeMaterialFrom(*oldBase);
    slot = RelinkChain(std::move(chain));
    return true;
}

void CMaterialMap::Clear()
{
    ReleaseAllTextures();
    m_materials.clear();
    m_names.clear();
}

void CMaterialMap::Serialize(CArchive& ar, bool embedImages, CGeneric3DPrim* owner)
{
    constexpr uint32_t kMapVersion = 1;
    if (!owner)
        owner = m_owner;
    if (ar.IsStoring()) {
        ar << kMapVersion << static_cast<uint32_t>(m_materials.size());
        for (const auto& [index, base] : m_materials) {
            ar << base->name;
            base->Serialize(ar, embedImages, owner);
        }
        return;
    }
    uint32_t version = 0;
    uint32_t count = 0;
    ar >> version >> count;
    Clear();
    if (owner)
        owner->SetObjectTextureCount(0);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        ar >> name;
        CSurfaceInfo* base = AddMaterial(static_cast<int32_t>(i), name);
        if (!base) {
            // A record without a usable name is read and dropped.
            CSurfaceInfo scratch(static_cast<int32_t>(i), nullptr);
            scratch.Serialize(ar, embedImages, owner);
            continue;
        }
        // A name written twice reads its second record into the first.
        base->next.reset();
        base->Serialize(ar, embedImages, owner);
    }
    LoadTextures(nullptr, 0);
}

void CMaterialMap::CollectTextureNames(std::list<std::string>& names) const
{
    for (const auto& [index, base] : m_materials) {
        for (const CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get()) {
            if (!ReportedToPool(*layer))
                continue;
            const std::string name = (layer->fileName + kPoolFormatSuffix).toStdString();
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
}

void CMaterialMap::CollectTextureNamesW(QStringList& names) const
{
    for (const auto& [index, base] : m_materials) {
        for (const CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get()) {
            if (ReportedToPool(*layer))
                names.append(layer->fileName + kPoolFormatSuffix);
        }
    }
}

int32_t CMaterialMap::KindForFileName(const QString& name, int32_t kind)
{
    if (name == kClearLayerName)
        return layerkind::None;
    if (name.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive)
        || name.endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive))
        return layerkind::Movie;
    return kind == layerkind::Movie ? layerkind::ImageFile : kind;
}

bool CMaterialMap::SetLayerFile(const QString& name, CSurfaceInfo* layer, int32_t layerIndex)
{
    if (name.isEmpty())
        return true;
    if (!layer)
        return false;
    ReleaseLayerTexture(layer);
    // Another file is another movie.
    if (name.compare(layer->fileName, Qt::CaseInsensitive) != 0)
        layer->movie.reset();
    layer->kind = KindForFileName(name, layer->kind);
    if (layer->kind == layerkind::None && name == kClearLayerName) {
        layer->fileName.clear();
        return true;
    }
    if (layer->kind == layerkind::None)
        layer->kind = layerkind::ImageFile;
    layer->fileName = name;
    layer->loaded = true;
    LoadTextures(layer, layerIndex);
    if (!layer->loaded && !layer->fallbackFileName.isEmpty()
        && layer->fallbackFileName.compare(name, Qt::CaseInsensitive) != 0) {
        layer->kind = KindForFileName(layer->fallbackFileName, layer->kind);
        layer->fileName = layer->fallbackFileName;
        layer->loaded = true;
        LoadTextures(layer, layerIndex);
    }
    if (layer->fallbackFileName.isEmpty())
        layer->fallbackFileName = layer->fileName;
    return layer->loaded;
}

bool CMaterialMap::LoadTextures(CSurfaceInfo* layer, int32_t layerIndex)
{
    (void)layerIndex;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !gl->GetCurrentContext()) {
        m_texturesPending = true;
        return false;
    }
    if (layer) {
        LoadLayerTexture(*layer);
        return true;
    }
    for (const auto& [index, base] : m_materials) {
        for (CSurfaceInfo* each = base.get(); each; each = each->next.get())
            LoadLayerTexture(*each);
    }
    return true;
}

void CMaterialMap::LoadPendingTextures()
{
    if (m_texturesPending && LoadTextures(nullptr, 0))
        m_texturesPending = false;
}

void CMaterialMap::LoadLayerTexture(CSurfaceInfo& layer)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (layer.texture && layer.texture->name != 0 && gl->IsTexture(layer.texture->name))
        return;
    switch (layer.kind) {
    case layerkind::Embedded:
    case layerkind::Ramp:
    case layerkind::Rendered:
        if (!layer.pixels) {
            if (CSurfaceInfo* same = FindEquivalentLayer(layer)) {
                layer.pixels = same->pixels;
                layer.texture = same->texture;
            }
        }
        if (layer.pixels && !layer.texture)
            CreateTextureFromPixels(layer);
        return;
    case layerkind::ImageFile:
    case layerkind::ImageFileAlias: {
        if (!layer.loaded || layer.fileName.isEmpty())
            return;
        // The pool keys a picture by how it is sampled: a layer shares
        // another's texture only when both sample it alike.
        const TexParams params = LayerParams(layer);
        if (CSurfaceInfo* same = FindEquivalentLayer(layer);
            same && same->texture && same->texture->poolParams == params) {
            layer.texture = same->texture;
            layer.kind = layerkind::ImageFile;
            return;
        }
        TexData data;
        if (!orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(&data, layer.fileName, 0, &params)
            || data.TextureName() == 0) {
            layer.loaded = false;
            return;
        }
        auto texture = std::make_shared<LayerTexture>();
        texture->name = data.TextureName();
        texture->owner = LayerTexture::Owner::Pool;
        texture->poolName = layer.fileName;
        texture->poolParams = params;
        layer.texture = std::move(texture);
        layer.kind = layerkind::ImageFile;
        return;
    }
    case layerkind::Movie:
        if (!layer.loaded || layer.fileName.isEmpty())
            return;
        if (!layer.movie) {
            layer.movie = std::make_unique<CMovieMgr>(true, m_owner);
            layer.movie->SetFileName(layer.fileName);
        }
        if (!layer.movie->GetGrabber() && !layer.movie->LoadMovie(false, false, false))
            layer.loaded = false;
        return;
    default:
        // Plug-in and script textures come from their sources when drawn.
        return;
    }
}

CSurfaceInfo* CMaterialMap::FindNextLayer(const CSurfaceInfo* after, int32_t& index, int32_t kind)
{
    constexpr int32_t kAltTLinkKind = 4;
    constexpr int32_t kAltTLayerLimit = 4;
    if (after && kind == kAltTLinkKind && (after->linkFlags & CSurfaceInfo::kLinkAllSurfaces)) {
        const int32_t material = FindMaterialIndex(after->name);
        ++index;
        if (index >= kAltTLayerLimit || material == -1)
            return nullptr;
        return GetSurface(material, index, false);
    }
    const CSurfaceInfo* firstBase = m_materials.empty() ? nullptr : m_materials.begin()->second.get();
    bool passed = after == nullptr;
    for (const auto& [material, base] : m_materials) {
        int32_t at = 0;
        for (CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get(), ++at) {
            if (!passed) {
                passed = layer == after;
                continue;
            }
            if (!layer->IsLinkFlagSet(kind) || (!after && at < index))
                continue;
            if (kind == kAltTLinkKind && firstBase) {
                // Material 0's entry for every material stands for this one.
                const CSurfaceInfo* first = firstBase;
                for (int32_t step = 0; first && step < at; ++step)
                    first = first->next.get();
                if (first && first != layer && (first->linkFlags & CSurfaceInfo::kLinkAllSurfaces))
                    continue;
            }
            index = at;
            return layer;
        }
    }
    return nullptr;
}

TexParams CMaterialMap::LayerParams(const CSurfaceInfo& layer) const
{
    if (m_owner)
        return m_owner->LayerTexParams(layer.materialIndex, layer.GetLayerIndex());
    return TexParams{};
}

bool CMaterialMap::RekeyLayer(CSurfaceInfo& layer)
{
    const std::shared_ptr<LayerTexture>& held = layer.texture;
    if (!held || held->owner != LayerTexture::Owner::Pool || held->name == 0)
        return false;
    const TexParams fresh = LayerParams(layer);
    if (fresh == held->poolParams)
        return false;
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    if (held.use_count() > 1) {
        // Other layers keep sampling the shared texture as before: this
        // layer takes a reference of its own under its new parameters.
        TexData data;
        if (!pool.RetrieveTexture(&data, held->poolName, 0, &fresh) || data.TextureName() == 0)
            return false;
        auto texture = std::make_shared<LayerTexture>();
        texture->name = data.TextureName();
        texture->owner = LayerTexture::Owner::Pool;
        texture->poolName = held->poolName;
        texture->poolParams = fresh;
        layer.texture = std::move(texture);
        return true;
    }
    const TexData* moved = pool.Rekey(held->poolName, held->poolParams, fresh, true);
    if (!moved)
        return false;
    held->poolParams = fresh;
    if (moved->TextureName() != 0)
        held->name = moved->TextureName();
    return true;
}

bool CMaterialMap::ReleaseLayerTextures(int32_t layerIndex)
{
    for (const auto& [index, base] : m_materials)
        ReleaseLayerTexture(GetSurface(index, layerIndex, false));
    return true;
}

void CMaterialMap::ReplaceEquivalentLayers(CSurfaceInfo* layer)
{
    if (!layer)
        return;
    // Every layer sharing the source lets go of it and names it again, so
    // the next load gives each its own texture.
    for (const auto& [index, base] : m_materials) {
        for (CSurfaceInfo* other = base.get(); other; other = other->next.get()) {
            if (other == layer || other->kind != layer->kind || other->fileName != layer->fileName)
                continue;
            ReleaseLayerTexture(other);
            other->fileName = layer->fileName;
        }
    }
    ReleaseLayerTexture(layer);
}

bool CMaterialMap::SetLayerFileAll(const QString& name, int32_t layerIndex, bool movie)
{
    for (const auto& [index, base] : m_materials) {
        if (base->GetLayerCount(true) < layerIndex)
            continue;
        CSurfaceInfo* layer = GetSurface(index, layerIndex, true);
        if (!layer)
            continue;
        if (movie)
            OpenMovie(name, layer);
        else
            SetLayerFile(name, layer, layerIndex);
    }
    return false;
}

bool CMaterialMap::OpenMovie(const QString& name, CSurfaceInfo* layer)
{
    if (!layer || name.isEmpty())
        return false;
    ReleaseLayerTexture(layer);
    if (name.compare(layer->fileName, Qt::CaseInsensitive) != 0 || layer->kind != layerkind::Movie)
        layer->movie.reset();
    layer->kind = layerkind::Movie;
    layer->fileName = name;
    layer->loaded = true;
    LoadTextures(layer, layer->GetLayerIndex());
    return layer->loaded;
}

CSurfaceInfo* CMaterialMap::FindEquivalentLayer(const CSurfaceInfo& layer) const
{
    if (layer.fileName.isEmpty())
        return nullptr;
    for (const auto& [index, base] : m_materials) {
        for (CSurfaceInfo* other = base.get(); other; other = other->next.get()) {
            if (other != &layer && other->kind == layer.kind && other->fileName == layer.fileName
                && (other->pixels || other->texture))
                return other;
        }
    }
    return nullptr;
}

bool CMaterialMap::CreateTextureFromPixels(CSurfaceInfo& layer)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !layer.pixels || layer.pixels->width <= 0 || layer.pixels->height <= 0)
        return false;
    auto texture = std::make_shared<LayerTexture>();
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->GenTextures(1, &texture->name);
    gl->BindTexture(GL_TEXTURE_2D, texture->name);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->Build2DMipmaps(GL_TEXTURE_2D, 4, layer.pixels->width, layer.pixels->height, GL_BGRA, GL_UNSIGNED_BYTE,
                       layer.pixels->bytes.data());
    gl->Disable(GL_TEXTURE_2D, nullptr);
    layer.texture = std::move(texture);
    return true;
}

bool CMaterialMap::ReleaseLayerTexture(CSurfaceInfo* layer)
{
    if (!layer)
        return false;
    // The texture goes with the last layer holding it (LayerTexture).
    layer->texture.reset();
    if (layer->kind != layerkind::Embedded && layer->kind != layerkind::Ramp)
        layer->pixels.reset();
    return true;
}

void CMaterialMap::ReleaseAllTextures()
{
    for (const auto& [index, base] : m_materials) {
        for (CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get())
            ReleaseLayerTexture(layer);
    }
}

} // namespace orvia::plugins
