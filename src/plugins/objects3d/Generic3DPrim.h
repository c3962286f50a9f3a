#pragma once

// CGeneric3DPrim: a 3D primitive whose geometry comes from elsewhere (its
// subclass, the plug-in object) and which adds the material side: named
// materials (surfaces) with colours, shininess and chains of texture
// layers (CMaterialMap), their textures, the GL state of drawing one
// surface (ApplySurface ... EndSurfaces) and their stream.
//
// Surfaces count from 1 in the surface operations (0: all of them),
// layers from 0; GetSurfaceInfo takes a 0-based material.

#include "plugins/objects3d/MaterialMap.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/ports/SurfaceLinkRole.h"
#include "scene/primitive/Primitive.h"

#include <cstdint>
#include <string>
#include <vector>

struct DBLinkInfo;

namespace orvia::plugins {

class CSurfaceInfo;

class CGeneric3DPrim : public CPrimitive,
                       public IObjectTextureSurfaceRole,
                       public ISurfaceLinkRole,
                       public IMediaFrameRole
{
public:
    // The version word of the stream after the primitive's record.
    static constexpr uint32_t kStreamVersion = 1;
    // The texture units a surface may use.
    static constexpr int32_t kTextureUnits = 5;
    // The first per-surface texture attribute (material 0, layer 0, channel 0).
    static constexpr int32_t kFirstSurfaceTextureAttribute = 2010;
    // Texture attribute channels.
    static constexpr int32_t kChannelScaleX = 0;
    static constexpr int32_t kChannelScaleY = 1;
    static constexpr int32_t kChannelOffsetX = 2;
    static constexpr int32_t kChannelOffsetY = 3;
    static constexpr int32_t kChannelRotation = 4;
    static constexpr int32_t kChannelTransparency = 5;
    static constexpr int32_t kChannelCentreX = 6;
    static constexpr int32_t kChannelCentreY = 7;
    // HRESULTs of the texture-unit set-up.
    static constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);
    static constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001u);

    CGeneric3DPrim();
    ~CGeneric3DPrim() override;

    // ---- CPrimitive ----
    void Serialize(CArchive& ar) override;
    int32_t GetSurfaceCount() const override;
    void GetFileNames(std::list<std::string>& names) override;
    void GetFileNamesW(QStringList& names) override;
    // Moves texture layer `from` of surface `surface` (0: of every surface)
    // to place `to`, with the keys of its texture attributes.
    bool MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to) override;
    // Releases the surfaces' textures and movies (names kept) or loads them again.
    void LoadResources(bool load) override;

    // ---- surface properties by id (Generic3DPrimSurfaceProperties.cpp) ----
    // Surfaces count from 1 (0: every material; the getters read material 0
    // for it), the channel is the layer. Ids these do not answer go to the
    // primitive's own.
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value) override;
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t layer, std::string* value) override;
    bool GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value) override;
    bool SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value) override;
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value) override;
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value) override;
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value) override;
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value) override;
    // Texture sources (Generic3DPrimSurfaceSources.cpp): image and movie
    // files (13, 43, 38), a layer's name alone (22), pictures (13) and
    // ramps (32) as CDib the caller keeps, the ramp definition (33: 192
    // bytes and the 32-bit ramp word).
    bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value) override;
    bool SetSurfaceString(int32_t property, int32_t surface, int32_t layer, const std::string& value) override;
    bool SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference) override;
    bool SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data, uint32_t size) override;
    bool GetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, void* data, uint32_t* size) override;
    // The texture filter word, then the pool textures of layer `layer` of
    // every material move to the sampling it asks for.
    void SetIntProperty(int32_t word, bool writeThrough, int32_t layer) override;
    // How layer `layer` of material `material` (from 0) samples its texture,
    // as its surface properties say.
    TexParams LayerTexParams(int32_t material, int32_t layer);

    // ---- IObjectTextureSurfaceRole (surfaces from 1) ----
    bool GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const override;
    void ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture) override;
    uint32_t GetObjectTexture(int32_t surface, int32_t layer) const override;

    // ---- links of the layers to outside data (Generic3DPrimLinks.cpp) ----
    // A layer handle is a CSurfaceInfo of this primitive; null, the
    // primitive itself or any other pointer is no layer. Kinds: 0 any image
    // or movie layer, 1 external update, 2 VL update, 3 database link, 4
    // shown in Alt+T. Setting kind 1 also marks the primitive for external
    // and VL updates, kind 2 for VL updates; clearing the last layer of a
    // kind takes the mark away.
    bool IsLinkFlagSet(const void* layer, int32_t kind) const;
    bool SetLinkFlag(void* layer, int32_t kind);
    bool ClearLinkFlag(void* layer, int32_t kind);
    // Surface 0: every material's layer at the index, the first one found
    // standing for all of them (flag 0x8); false when the first image or
    // movie layer from the index on is not at the index.
    bool SetLinkFlagOnSurface(int32_t surface, int32_t index, int32_t kind);
    bool ClearLinkFlagOnSurface(int32_t surface, int32_t index, int32_t kind);
    // The next linked layer (CMaterialMap::FindNextLayer) with its key.
    CSurfaceInfo* FindNextLinkedLayer(const void* after, int32_t& index, int32_t kind, QString* key);
    // The linked layer of a surface at an index (surface 0: the first
    // found, only when it sits at the index), with its key.
    CSurfaceInfo* FindLinkedLayer(int32_t surface, int32_t index, int32_t kind, QString* key);
    // Database link records: GetDBLink answers image and movie layers with
    // a link only.
    CSurfaceInfo* GetDBLink(const void* layer, ::DBLinkInfo* record);
    bool SetDBLink(void* layer, const ::DBLinkInfo& record);
    CSurfaceInfo* GetNextDBLink(const void* after, int32_t& index, ::DBLinkInfo* record);
    CSurfaceInfo* GetDBLinkOfSurface(int32_t surface, int32_t index, ::DBLinkInfo* record);
    // Stores a record in the image or movie layer of a surface at the index;
    // surface 0: in the first one found at the index, which then stands for
    // every material while the link exists.
    bool SetDBLinkOfSurface(int32_t surface, int32_t index, const ::DBLinkInfo& record);
    // Loads a new file into a layer (its old file again when the new one
    // fails); an entry standing for every material passes it to the layer
    // at its place in every material.
    bool ReplaceLayerImage(void* layer, const QString& name);
    // The handle as a layer of this primitive, or null.
    CSurfaceInfo* FindLayer(const void* handle) const;

    // ---- ISurfaceLinkRole: the same for the surface page and automation ----
    void* SurfaceLinkLayer(int32_t surface, int32_t layer) override;
    bool SetSurfaceLink(int32_t surface, int32_t layer, int32_t kind) override;
    bool ClearSurfaceLink(int32_t surface, int32_t layer, int32_t kind) override;
    bool GetSurfaceDataLink(int32_t surface, int32_t layer, void* record) override;
    bool SetSurfaceDataLink(int32_t surface, int32_t layer, const void* record) override;

    // ---- the element and texture interface over those links ----
    void* GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name) override;
    bool SetTextureImage(void* texture, int32_t surface, const QString& file) override;
    void* GetNextElement(void* after, int32_t kind) override;
    bool SetElementFlag(void* element, int32_t kind) override;
    bool ClearElementFlag(void* element, int32_t kind) override;
    bool TestElementFlag(void* element, int32_t kind) override;
    bool GetElementName(void* element, int32_t kind, QString* name) override;
    std::string GetElementText(void* element) override;
    QString GetElementTextW(void* element) override;
    bool UpdateElementW(void* element, const QString& text) override;
    bool UpdateElement(void* element, const std::string& text) override;
    // The database links in walk order: the link at `position`, and the
    // record for the link at `index` (a layer gets one by SetElementFlag
    // with kind 3 first).
    int32_t GetNextDataLink(int32_t position, void* record, uint32_t flags) override;
    bool SetDataLink(int32_t index, const void* record) override;
    // Without an element: the link on every material's layer at `index`
    // (SetLinkFlagOnSurface / ClearLinkFlagOnSurface with surface 0); with
    // a layer: that layer's link.
    bool SetElementFlagAll(void* element, int32_t index, int32_t kind) override;
    bool ClearElementFlagAll(void* element, int32_t index, int32_t kind) override;
    // The show-in-Alt+T mark lives in the layers.
    void SetShowInAltT(bool) override {}

    // The library file that gives the geometry; empty here.
    virtual QString GetPluginName() const { return QString(); }

    // ---- surfaces ----
    CMaterialMap& Materials() { return m_materials; }
    const CMaterialMap& Materials() const { return m_materials; }
    CSurfaceInfo* GetSurfaceInfo(int32_t material, int32_t layer, bool create);
    CSurfaceInfo* GetSurfaceByName(const std::string& name) const;
    void ClearMaterials() { m_materials.Clear(); }
    // A texture file for every image and movie layer (a remote update names
    // no surface); true when any layer took it.
    bool UpdateFileTextures(const QString& file);
    // Loads the textures that could not load without a GL context.
    void LoadPendingTextures() { m_materials.LoadPendingTextures(); }

    // ---- drawing one surface ----
    // The material colours, then one texture unit per layer of the chain
    // (layer n on unit n); further units up to the fifth are turned off.
    virtual bool ApplySurface(CAnimationState* state, const std::string& surfaceName, float alpha);
    // Turns the units off again and pops the texture matrix.
    virtual bool EndSurfaces();
    virtual HRESULT ApplyTextureEnvironment(const CSurfaceInfo* layer, CAnimationState* state, uint32_t unit);
    virtual HRESULT ApplyTextureMatrix(const CSurfaceInfo* layer, CAnimationState* state, uint32_t unit);
    // The units the last ApplySurface bound a texture to (bit n: unit n).
    uint32_t GetBoundUnits() const { return m_boundUnits; }
    // The value of a layer's texture channel for unit index `unit`.
    double GetLayerTextureAttribute(int32_t channel, CAnimationState* state, const CSurfaceInfo* layer,
                                    int32_t unit) const;
    double GetSurfaceTextureAttribute(int32_t material, int32_t layer, CAnimationState* state,
                                      int32_t channel) const;
    // The node attribute of a layer's texture channel.
    static int32_t SurfaceTextureAttributeId(int32_t material, int32_t layer, int32_t channel);
    // Texture mode 2's constant alpha for a layer transparency in percent.
    static float BlendByTransparencyAlpha(double transparency);

    // The movie flag: set when a layer of some material is a movie layer
    // (kind 2), cleared when none is; the answer. Run after a layer's
    // texture is released (id 21), a movie file is given, a layer's kind
    // changes and the object is read.
    bool CheckMovies();
    bool HoldsMovie() const { return m_holdsMovie; }
    // The scene's media frame (IMediaFrameRole): while the movie flag is
    // set, every open movie of a layer takes the frame as its running
    // frame (-1 resets); true when any took it.
    bool TakeMediaFrame(int32_t frame) override;

protected:
    bool m_textureMatrixPushed = false;

private:
    // The materials a setter's surface stands for (0: all of them).
    std::vector<int32_t> SurfaceRange(int32_t surface) const;
    // A key of the node's attribute at the current frame, by the canvas
    // document's key mode (offset mode moves every key of the attribute).
    bool KeyAttribute(int32_t attribute, double value);
    bool SetLayerKind(int32_t material, int32_t layer, int32_t kind);
    // Layer `layer` of the material, made when missing: appended right
    // after the chain's end or after layer - 1; null when neither can be.
    CSurfaceInfo* TakeOrAppendLayer(int32_t material, int32_t layer);
    // Whether any layer of any material carries a link of the kind.
    bool AnyLayerLinked(int32_t kind) const;
    // Releases a layer's texture by id 21 (surface 0: that layer of every material).
    bool ReleaseSurfaceTexture(int32_t surface, int32_t layer);

private:
    CMaterialMap m_materials;
    uint32_t m_boundUnits = 0;
    bool m_holdsMovie = false;
};

} // namespace orvia::plugins
