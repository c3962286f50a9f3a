#pragma once

// CMaterialMap: the materials (surfaces) of a generic 3D primitive, by
// index and by name, each a chain of texture layers (CSurfaceInfo). It
// finds, adds, moves and removes layers, loads and releases their textures
// and reads and writes all of it in message files; a stored map numbers
// its materials 0, 1, 2 ... in the order they were written.

#include "render/TexParams.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class CArchive;

namespace orvia::plugins {

class CGeneric3DPrim;
class CSurfaceInfo;

class CMaterialMap
{
public:
    explicit CMaterialMap(CGeneric3DPrim* owner);
    virtual ~CMaterialMap();
    CMaterialMap(const CMaterialMap&) = delete;
    CMaterialMap& operator=(const CMaterialMap&) = delete;

    virtual void Serialize(CArchive& ar, bool embedImages, CGeneric3DPrim* owner);
    // The file names of every layer whose kind is reported to the texture
    // pool (not embedded images, ramps or rendered textures), each followed
    // by "<BGRA>"; a name already listed is not listed again.
    virtual void CollectTextureNames(std::list<std::string>& names) const;
    virtual void CollectTextureNamesW(QStringList& names) const;

    // Layer `layer` of material `material` (0-based); with `create` a
    // missing layer right after the chain's end is appended. Null for a
    // missing material, a base without texture (layers above 0) or a chain
    // too short.
    CSurfaceInfo* GetSurface(int32_t material, int32_t layer, bool create);
    const CSurfaceInfo* GetSurface(int32_t material, int32_t layer) const;
    // The base layer of a material named `name` (made under `index` when
    // the name is new); null for an empty name or a taken index.
    CSurfaceInfo* AddMaterial(int32_t index, const std::string& name);
    int32_t FindMaterialIndex(const std::string& name) const;
    CSurfaceInfo* GetSurfaceByName(const std::string& name) const;
    // Moves layer `from` of the material to place `to`; both must exist
    // with a texture. A new base takes the old base's colours.
    bool MoveLayer(int32_t material, int32_t from, int32_t to);
    // Removes layer `layer` of the material, its texture released; the
    // following layers move up one place (a new base takes the material's
    // colours). A material's only layer is emptied instead. False when the
    // layer does not exist.
    bool RemoveLayer(int32_t material, int32_t layer);
    // The next layer after `after` (null: from the first) carrying a link
    // of the kind (CSurfaceInfo::IsLinkFlagSet), walking the materials in
    // index order and each chain from its base; without `after` layers
    // below `index` are passed over. On an answer `index` is its place in
    // its chain. For kind 4 an entry standing for every material at its
    // place (flag 0x8) on material 0 hides the other materials' layers
    // there, and continuing from such an entry gives the next layer of its
    // own material (none from the fourth layer on).
    CSurfaceInfo* FindNextLayer(const CSurfaceInfo* after, int32_t& index, int32_t kind);
    // Releases the textures and drops every material.
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(m_materials.size()); }
    // The materials in index order (material index, base layer).
    const std::map<int32_t, std::unique_ptr<CSurfaceInfo>>& Materials() const { return m_materials; }

    // ---- textures ----
    // Loads the textures of one layer or (null) of every layer; false
    // without a current GL context (they load on the next call).
    bool LoadTextures(CSurfaceInfo* layer, int32_t layerIndex);
    // The textures a load without a GL context left for later (all of them).
    void LoadPendingTextures();
    bool ReleaseLayerTexture(CSurfaceInfo* layer);
    void ReleaseAllTextures();
    // Releases layer `layerIndex` of every material that has one.
    bool ReleaseLayerTextures(int32_t layerIndex);
    // Releases the layer and every other layer naming the same source
    // (they keep their names and load their own textures again).
    void ReplaceEquivalentLayers(CSurfaceInfo* layer);
    // Moves the layer's pool texture to the sampling its properties ask for
    // now (mode, wrap, generation, filters); false when it holds none or
    // its key is already right.
    bool RekeyLayer(CSurfaceInfo& layer);
    // The sampling the layer's properties ask for.
    TexParams LayerParams(const CSurfaceInfo& layer) const;
    // Gives the layer a new file: "[clear]" empties it (kind 0), ".mov" and
    // ".avi" names make a movie layer (kind 2), another name on a movie
    // layer an image layer (kind 1). A failed load tries the layer's
    // fallback name once. Returns the loaded flag.
    bool SetLayerFile(const QString& name, CSurfaceInfo* layer, int32_t layerIndex);
    // The file (a movie with `movie`) for layer `layerIndex` of every
    // material whose named layers reach it (the layer appended when the
    // chain ends just before it). Returns false, as callers expect.
    bool SetLayerFileAll(const QString& name, int32_t layerIndex, bool movie);
    // Opens the movie file into the layer (kind 2); the loaded flag.
    bool OpenMovie(const QString& name, CSurfaceInfo* layer);
    // The kind a layer of kind `kind` takes for the file name.
    static int32_t KindForFileName(const QString& name, int32_t kind);

private:
    void LoadLayerTexture(CSurfaceInfo& layer);
    // Another layer of the map with the same kind and file name that holds
    // a texture or pixels; null when none.
    CSurfaceInfo* FindEquivalentLayer(const CSurfaceInfo& layer) const;
    bool CreateTextureFromPixels(CSurfaceInfo& layer);

    std::map<int32_t, std::unique_ptr<CSurfaceInfo>> m_materials;
    CGeneric3DPrim* m_owner;
    std::map<std::string, int32_t> m_names;
    bool m_texturesPending = false;
};

} // namespace orvia::plugins
