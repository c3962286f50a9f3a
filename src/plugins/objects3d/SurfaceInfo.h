#pragma once

// CSurfaceInfo: one texture layer of a material of a generic 3D primitive.
// The layers of a material form a chain from its base layer, which also
// holds the material's colours and shininess; every layer of a chain has
// the base's material index and name. A layer names its texture source by
// kind and file name; the texture itself is made by the material map
// (CMaterialMap::LoadTextures) and may be shared by layers that name the
// same source. Deleting a layer deletes the rest of its chain.

#include "render/TexParams.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CNode;
struct DBLinkInfo;

namespace orvia {
class CFrameBufferObject;
class CMovieMgr;
}

namespace orvia::plugins {

class CGeneric3DPrim;
class CMaterialMap;

// A layer's texture kinds.
namespace layerkind {
inline constexpr int32_t None = 0;
inline constexpr int32_t ImageFile = 1;
inline constexpr int32_t Movie = 2;
inline constexpr int32_t Embedded = 3;
inline constexpr int32_t Ramp = 4;
inline constexpr int32_t ImageFileAlias = 5;
inline constexpr int32_t Rendered = 6;
inline constexpr int32_t PluginTexture = 7;
inline constexpr int32_t Script = 8;
} // namespace layerkind

// A layer's texture modes (the unit's environment).
namespace texturemode {
inline constexpr int32_t Decal = 0;
inline constexpr int32_t Modulate = 1;
inline constexpr int32_t BlendByTransparency = 2;
inline constexpr int32_t Reserved = 3;
inline constexpr int32_t Replace = 4;
} // namespace texturemode

// A GL texture one or more layers show, let go of with the last layer that
// holds it: deleted when the layers made it, released to the texture pool
// when the pool gave it, left alone when it belongs to a render target.
struct LayerTexture
{
    enum class Owner
    {
        Layers,
        Pool,
        Elsewhere,
    };
    uint32_t name = 0;
    Owner owner = Owner::Layers;
    QString poolName;
    // The sampling the pool keys the texture by (a pool texture is let go
    // of under the parameters it was taken with).
    TexParams poolParams;
    LayerTexture() = default;
    LayerTexture(const LayerTexture&) = delete;
    LayerTexture& operator=(const LayerTexture&) = delete;
    ~LayerTexture();
};

// The pixels of an embedded image or a ramp: width x height BGRA.
struct LayerPixels
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

class CSurfaceInfo
{
public:
    static constexpr uint32_t kDefaultColour = 0x007F7F7F;
    static constexpr float kDefaultShininess = 64.0f;
    static constexpr uint32_t kRepeat = 0x2901;
    static constexpr size_t kRampBytes = 192;
    static constexpr size_t kLinkTextBytes = 80;
    // Link flags.
    static constexpr uint32_t kLinkExternalUpdate = 0x1;
    static constexpr uint32_t kLinkVlUpdate = 0x2;
    static constexpr uint32_t kLinkShowInAltT = 0x4;
    static constexpr uint32_t kLinkAllSurfaces = 0x8;

    // A layer of material `materialIndex` after `previous` (null: a base
    // layer); a following layer takes the previous one's name.
    CSurfaceInfo(int32_t materialIndex, CSurfaceInfo* previous);
    virtual ~CSurfaceInfo();
    CSurfaceInfo(const CSurfaceInfo&) = delete;
    CSurfaceInfo& operator=(const CSurfaceInfo&) = delete;

    // Stores or loads the chain from this (base) layer; `embedImages`
    // stores embedded images' pixels, once per file name of the chain.
    virtual void Serialize(CArchive& ar, bool embedImages, CGeneric3DPrim* owner);
    // Kinds 6 and 7 change by themselves every frame.
    virtual bool IsDynamic() const;
    // The layer's place in its material's chain (0: the base).
    int32_t GetLayerIndex() const;

    // Without `namedOnly` the layers from this one to the end of the chain;
    // with it 0 for a layer without a file name, else 1 and the directly
    // following layers that have one.
    int32_t GetLayerCount(bool namedOnly) const;

    int32_t materialIndex;
    std::string name;
    int32_t kind = layerkind::None;
    std::shared_ptr<LayerPixels> pixels;
    std::shared_ptr<LayerTexture> texture;
    QString fileName;
    QString fallbackFileName;
    bool loaded = true;
    int32_t wrapMode = static_cast<int32_t>(kRepeat);
    int32_t textureGeneration = 0;
    CSurfaceInfo* previous = nullptr;
    std::unique_ptr<CSurfaceInfo> next;
    bool flipHorizontal = false;
    bool flipVertical = false;
    int32_t textureMode = texturemode::Modulate;
    std::string linkDataSource;
    std::string linkTable;
    std::string linkField;
    int32_t linkRecord = 0;
    int32_t linkOption = 0;
    uint32_t diffuse = kDefaultColour;
    uint32_t secondColour = kDefaultColour;
    uint32_t specular = kDefaultColour;
    int32_t materialWord = 0;
    float shininess = kDefaultShininess;
    uint32_t linkFlags = 0;
    std::array<uint8_t, kRampBytes> ramp{};
    int32_t rampWord = 0;
    std::array<uint8_t, 16> guid{};
    // The target a frame buffer draws a 3D template into for this layer
    // (the layer shows its picture); null until one is made.
    std::unique_ptr<CFrameBufferObject> renderTarget;
    // The movie of a movie layer (kind 2), made when its file is opened or
    // when a message brings its record.
    std::unique_ptr<CMovieMgr> movie;

    // ---- links to outside data (SurfaceInfoLinks.cpp) ----
    // Link kinds: 0 any image or movie layer, 1 external update, 2 VL
    // update, 3 database link (option word not 0), 4 shown in Alt+T.
    // Only image (1) and movie (2) layers count as linked.
    bool IsLinkFlagSet(int32_t linkKind) const;
    // The name updaters know the layer by, for a link kind: 1, 2
    // "node:material:index", 3 "source:table:field:record:option", 4 as 1
    // or "node:All:index" for an entry standing for every material, 8 the
    // layer's GUID text, 7 nothing, any other the material name. Kinds 1, 2
    // and 4 leave the key as it is without a node.
    void MakeLinkKey(QString& key, int32_t linkKind, const CNode* node, int32_t layerIndex) const;
    // The layer's GUID in registry text form ("{XXXXXXXX-...}").
    std::string GuidText() const;
    // The database link record in and out (texts bounded to 79 characters).
    void SetLinkRecord(const ::DBLinkInfo& record);
    void GetLinkRecord(::DBLinkInfo& record) const;
    // A record of exactly the record's size from outside bytes; false for
    // any other size. The texts need no terminator.
    static bool LinkRecordFromBytes(const void* bytes, size_t size, ::DBLinkInfo& record);

    // The base layer's colours and shininess, as a new base takes them.
    void TakeMaterialFrom(const CSurfaceInfo& base);

private:
    void StoreLayer(CArchive& ar, bool embedImages, std::vector<QString>& embedded) const;
    void LoadLayer(CArchive& ar, uint32_t version, bool embedImages, std::vector<QString>& embedded,
                   CGeneric3DPrim* owner);
};

} // namespace orvia::plugins
