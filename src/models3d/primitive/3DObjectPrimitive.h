#pragma once

// C3DObjectPrimitive: the scene object that shows a polygon model (a
// Wavefront or 3D Studio model read from a file). It owns one MeshModel,
// the vertex buffer that draws it, the depth-sort tree of its translucent
// drawing, the model file's path and database link, and draws, stores and
// loads them. Its subclasses (CWavefrontPrimitive, ...) differ by type id
// and by the tail of their stored form.
//
// The framework draw reaches the mesh's hooks through CPrimitive's slots:
// SetupTextureState is the render state around the draw, SetGLRenderState
// the stencil state, DrawContent the buffered draw (always drawn) and
// Render the direct draw of picking.

#include "models3d/mesh/MeshDrawHost.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/MeshRenderer.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvia {
class CMovieMgr;
class MeshVertexBuffer;
struct LayerTextureScope;
}

class C3DObjectPrimitive : public CPrimitive,
                           public orvia::IObjectTextureSurfaceRole,
                           public orvia::IMediaFrameRole,
                           public orvia::ITemplateSubFieldsRole,
                           private orvia::IMeshDrawHost
{
public:
    // The version of the stored form written; newer ones are refused.
    static constexpr int32_t kStoredVersion = 27;
    // Bool property 24: the mesh draws translucent, through its depth-sort tree.
    static constexpr int32_t kDepthSortedProperty = 24;
    // Link flags of the model path's database link.
    static constexpr uint32_t kLinkKind1 = 0x80;
    static constexpr uint32_t kLinkKind2 = 0x100;
    // The named property listing the model's own files, each followed by a comma.
    static inline const QString kGeometryFilesProperty = QStringLiteral("_3D Geometry Files");
    // The named property with the material count a stored Wavefront object expects.
    static inline const QString kWavefrontMaterialsProperty = QStringLiteral("_Wavefront Materials");

    explicit C3DObjectPrimitive(const QString& modelPath = QString());
    ~C3DObjectPrimitive() override;

    // ---- the model ----
    orvia::MeshModel* GetModel() const { return m_model.get(); }
    bool IsLoaded() const { return m_loaded; }
    // The movie settings prototype a message gave the primitive (its
    // movies' playback settings); null for none.
    const orvia::CMovieMgr* GetMoviePrototype() const { return m_moviePrototype.get(); }
    // A primitive with a movie settings prototype shows a movie: it is
    // evaluated every frame, its node never static.
    bool GetUpdateFlag() const override;
    // Takes the model (its owner becomes this primitive); not yet loaded.
    void AttachModel(std::unique_ptr<orvia::MeshModel> model);
    // Gives up the model (and the buffer and tree drawn from it).
    std::unique_ptr<orvia::MeshModel> DetachModel();
    uint32_t GetTriangleCount() const { return m_triangleCount; }
    uint32_t GetSortedPolygonCount() const { return m_sortedPolygonCount; }

    // The model file: the "_3D Geometry Files" property when it holds a
    // text, else the path the model was read from.
    QString GetModelPath();
    const QString& GetModelPathMember() const { return m_modelPath; }
    void SetModelPathMember(const QString& path) { m_modelPath = path; }
    void SetModelPath(const QString& files);

    // Reads a Wavefront model file (the expected material count steers how
    // its library's materials are kept) and, with `complete`, completes it.
    // False, with the reader's message, when no model results.
    bool LoadWavefront(const QString& path, uint32_t expectedMaterials, bool complete);
    // Reads a 3D Studio model file (its faces drawn depth-sorted when
    // asked) and, with `complete`, completes it. False, after the message
    // "3D Studio Object %s could not be loaded!", when it cannot be read.
    bool Load3DStudio(const QString& path, bool depthSorted, bool complete);
    // Completes a freshly read model: layer groups, validation, normals;
    // sets the loaded flag. False ("Error loading 3D object from file!")
    // for a model that fails validation.
    bool FinishLoad();
    // Makes the vertex buffer of the model; false (drawing immediately)
    // when it cannot be made.
    bool CreateVertexBuffer();
    // Makes the vertex buffer a loaded primitive waits for, when a context
    // is current (Enable and the draws call it).
    void EnsureVertexBuffer();
    orvia::MeshVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer.get(); }
    // Builds the depth-sort tree from the model's triangles; false, and
    // the model unloaded, when they give no polygon.
    bool BuildDepthSortTree();
    const orvia::DepthSortTree& GetDepthSortTree() const { return m_tree; }

    // ---- replacing the model ----
    // Replaces the model by the one of another model file (its type id
    // follows the file); with `keepMaterials` the groups keep the
    // materials they had, position by position. False, with the model on
    // air untouched, when the file gives no model.
    virtual bool ReplaceModelFromFile(const QString& path, bool triangleStrip, bool keepMaterials);
    // The replacement an operator or automation asks for: refused while
    // the scene runs, outside a scene or without an output showing it
    // ("3D Object replace failed" when the file gives no model).
    bool ReplaceModel(const QString& path);
    // ReplaceModel for a path that differs from the model's (a link
    // delivering the same path changes nothing).
    bool ReplaceModelIfChanged(const QString& path);
    // Gives the groups of this (new) model the materials of the old
    // primitive's groups at the same positions; groups beyond the old ones
    // get fresh materials "Default 1", "Default 2", ...
    void TakeMaterialsFrom(C3DObjectPrimitive& old);
    // Makes this primitive the owner of every layer again.
    void RelinkTextures();
    // Smooths the vertex normals again with the smoothing angle and makes
    // the vertex buffer again; without a buffer "Error recalculating
    // normals" and nothing else.
    bool RecalculateNormals();
    bool GetKeepMaterials() const { return m_keepMaterials; }
    void SetKeepMaterials(bool keep) { m_keepMaterials = keep; }

    // ---- settings ----
    float GetSmoothingAngle() const { return m_smoothingAngle; }
    void SetSmoothingAngle(float degrees) { m_smoothingAngle = degrees; }
    bool GetTriangleStrip() const { return m_triangleStrip; }
    void SetTriangleStrip(bool on) { m_triangleStrip = on; }
    bool GetGeometryInMessage() const { return m_geometryInMessage != 0; }
    void SetGeometryInMessage(bool on) { m_geometryInMessage = on ? 1 : 0; }
    bool GetEmbeddedTextures() const { return m_embeddedTextures != 0; }
    void SetEmbeddedTextures(bool on) { m_embeddedTextures = on ? 1 : 0; }
    bool GetStoredFormFlag() const { return m_storedFormFlag != 0; }
    orvia::MeshRenderSettings& RenderSettings() { return m_settings; }
    const orvia::DBLinkInfo& GetLinkInfo() const { return m_link; }
    void SetLinkInfo(const orvia::DBLinkInfo& link) { m_link = link; }
    uint32_t GetLinkFlags() const { return m_linkFlags; }
    void SetLinkFlags(uint32_t flags) { m_linkFlags = flags; }
    const std::string& GetNarrowName() const { return m_narrowName; }
    void SetNarrowName(const std::string& name) { m_narrowName = name; }
    int32_t GetLiveLayerCount() const { return m_liveLayers; }
    // On a part split from a model: the label of the object it came from
    // (the group node over the parts); empty on ordinary objects.
    const QString& GetSourceObjectName() const { return m_sourceObjectName; }
    void SetSourceObjectName(const QString& name) { m_sourceObjectName = name; }
    // Where an imported scene has the mesh at rest: its node's own
    // translation, rotation (degrees) and scaling, in the canvas's axes.
    // Kept beside the node's animation, which is what places the mesh.
    struct RestTransform
    {
        std::array<float, 3> translation{0.0f, 0.0f, 0.0f};
        std::array<float, 3> rotation{0.0f, 0.0f, 0.0f};
        std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    };
    const RestTransform& GetRestTransform() const { return m_rest; }
    void SetRestTransform(const RestTransform& rest) { m_rest = rest; }

    // ---- accessors over the model (null or 0 past the end) ----
    // The group at list position n (below 1: the head, the group made last).
    orvia::MeshGroup* GetGroup(int32_t n) const;
    // Layer `layer` of the material of the group at 0-based position `group`.
    orvia::MaterialLayer* GetGroupMaterialLayer(int32_t group, int32_t layer) const;
    int32_t FindGroupIndex(const std::string& name) const;

    // ---- CPrimitive ----
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool SetupTextureState(bool begin) override;
    void SetGLRenderState(int32_t pass, CAnimationState* state) override;
    void Enable(int32_t argument) override;
    void ResetEffects() override;
    // The primitive's refresh (legacy texture properties, surfaces), then
    // the audio of its movie layers extracted (ExtractMovieAudio(0, 0)).
    void Refresh() override;
    void Serialize(CArchive& ar) override;
    int32_t GetSurfaceCount() const override;
    // The materials and layers of surfaces as typed properties (surface 0:
    // every surface; surface s: the group at position s - 1 and its
    // material; the channel is the layer, 0 the material itself).
    bool SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value) override;
    bool GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value) override;
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value) override;
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value) override;
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value) override;
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value) override;
    // Object textures rendered for a surface's layer (surfaces from 1):
    // the size is the layer's held image's, else a square of
    // kObjectTextureSide; the texture stays the target's.
    static constexpr int32_t kObjectTextureSide = 512;
    bool GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const override;
    void ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture) override;
    uint32_t GetObjectTexture(int32_t surface, int32_t layer) const override;
    // The render-target slot of layer `layer` of surface `surface`
    // (surfaces from 1) that the output draws a 3D template into; the
    // layer shows it while it is a live object layer. Null when the layer
    // does not exist.
    std::unique_ptr<orvia::CFrameBufferObject>* GetLayerRenderTargetSlot(int32_t surface, int32_t layer);
    // Extracts the audio of movie layers (surface 0: the movie layers of
    // every material in turn until one succeeds; surface s: that layer,
    // which must be an open movie layer). Whether the last attempt succeeded
    // (false without a movie layer or a media part).
    bool ExtractMovieAudio(int32_t surface, int32_t layer);
    // Gives every image or movie file layer the texture file `file`, as an
    // update from a remote or template field names no surface: true when a
    // layer took it, false when the mesh shows no such texture.
    bool UpdateFileTextures(const QString& file);
    // Hands the scene's media frame to every open movie layer.
    bool TakeMediaFrame(int32_t frame) override;
    // Texture files as text properties: 13 and 43 load one into the layer
    // (a layer just past the chain's end is appended), 38 sets it up without
    // making textures for surface 0, 22 renames the file only; read: 22 the
    // layer's file, 37 the surface's "group : material" name ("All" for
    // surface 0), 44 the layer's identity.
    bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value) override;
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value) override;
    // Pictures a layer shows itself (a `CDib`): 13 an object snapshot under
    // the picture's name, 32 a colour ramp under its gradient name with its
    // anchors and drawing case; 33 (block) a ramp's anchors and case.
    bool SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference) override;
    bool SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data, uint32_t size) override;
    // Moves a texture layer of a surface's material from one chain position
    // to another (surface 0: every material once), its animated texture values
    // along with it; position 0 is the material record, which stays first
    // and keeps its group. False when either position is missing or has no
    // texture kind.
    bool MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to) override;
    // Gives a layer a new texture file ("[clear]": none; ".mov", ".avi": a
    // movie). While the scene plays, the same file in another letter case
    // changes nothing and the new texture is made beside the old one, which
    // goes only once the new one is in place. Falls back to the layer's
    // first texture path once; whether a texture or movie loaded.
    bool ChangeLayerTexture(orvia::MaterialLayer& layer, const QString& file, bool createNow);

    // ---- links: the primitive is the element of its model path, each
    // texture layer the element of its texture file (kinds 1 external
    // update, 2 remote update, 3 database, 4 listed for updates) ----
    // The texture iteration: the texture layers with that kind of link on
    // (4: listed for the template update; 0: every layer), each with its
    // surface (its group, from 1) and its link text as the name; the
    // handle is the layer. Null at the end, and after the object itself
    // (the model path's element, which is no texture).
    void* GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name) override;
    // The layer takes the image or movie file as a linked value does (an
    // "all" layer for its position in every material); false for a handle
    // that is no layer of this object or a file that did not load.
    bool SetTextureImage(void* texture, int32_t surface, const QString& file) override;
    // Layers in material and chain order with that kind of link enabled
    // (0: every layer), from after `after`; a listed "all" link once for
    // its position.
    void* GetNextElement(void* after, int32_t kind) override;
    bool SetElementFlag(void* element, int32_t kind) override;
    bool ClearElementFlag(void* element, int32_t kind) override;
    bool TestElementFlag(void* element, int32_t kind) override;
    // A layer's link text of the kind (0: "group : layer"); the primitive's,
    // its node's name while that link is on.
    bool GetElementName(void* element, int32_t kind, QString* name) override;
    // The linked value: the model path, or a layer's texture file.
    std::string GetElementText(void* element) override;
    QString GetElementTextW(void* element) override;
    // A value read for the element: the primitive takes another model (a
    // path that differs), a layer another texture file (live while the
    // scene plays; an "all" layer for its position in every material).
    bool UpdateElementW(void* element, const QString& text) override;
    bool UpdateElement(void* element, const std::string& text) override;
    // The model path's database record (index 0 only).
    bool GetDataLink(void* record) override;
    bool SetDataLink(int32_t index, const void* record) override;
    // The database record (a ::DBLinkInfo) of the layer at `position` (from
    // 0) among the layers GetNextElement lists for the data kind, in the same
    // order; position + 1, or 0 when there is no such layer.
    int32_t GetNextDataLink(int32_t position, void* record, uint32_t flags) override;
    // A link of the kind on layer `layer` of a surface (from 1); surface 0:
    // on the first layer at that position, which then stands for it in
    // every material.
    bool EnableSurfaceLink(int32_t surface, int32_t layer, int32_t kind);
    // The text of a layer's link of the kind (1 "node:layer:position", 2 the
    // file, 3 "source:table:column:row:option", 4 as 1 or "node:All:position",
    // 7 "node-{surface,position}", 8 the identity, others "group : layer").
    QString GetLayerLinkText(const orvia::MaterialLayer& layer, int32_t kind) const;

    // ---- ITemplateSubFieldsRole (3DObjectPrimitiveLinks.cpp) ----
    // The model's template fields are its surfaces' layers linked for
    // external (kind 1) or remote (kind 2) updates, by a handle from 1 (the
    // layer's place among all layers of all materials), named by the
    // layer's external link text ("node:layer:position").
    int32_t NextTemplateSubField(int32_t kind, int32_t after, QString* name) override;
    bool GetSubFieldFlag(int32_t handle, int32_t flag) const override;
    QString GetSubFieldFileName(int32_t handle) const override;

    // Property 14: the layer's kind; appends the layer for the kinds that
    // need one, removes it for kind 0 unless `keep`.
    bool SetLayerKind(int32_t surface, int32_t layer, int32_t kind, bool keep);

    // The stored form's parts.
    void SerializeGeometry(CArchive& ar, int32_t version);
    void SerializeGroups(CArchive& ar, int32_t version);
    void SerializeMaterials(CArchive& ar, int32_t version, int32_t countDifference);

protected:
    // Loads the textures of every layer (with the current context).
    bool CreateLayerTextures();
    // The mesh draw hooks over the model, its buffer, tree and movies.
    orvia::MeshRenderer MakeRenderer();
    // Asks for the vertex buffer to be made when the primitive is next
    // enabled or drawn with a context current.
    void RequestVertexBuffer() { m_bufferWanted = true; }

private:
    struct MaterialStoreState;

    // IMeshDrawHost
    void ApplyTransform() override;
    void ApplySceneBlend() override;
    int32_t OutputMode() const override;
    bool SceneRenderFlag() const override;
    bool StencilMaskFlag() const override;
    bool ShowsPivotOf() const override;
    void PivotCentre(float centre[3]) const override;
    bool DrawsTextures() const override { return IsTexturing(); }

    orvia::MaterialLayer* FindLayerElement(const void* element) const;
    orvia::MaterialLayer* LayerOfSubField(int32_t handle) const; // null for no such handle
    static bool IsLayerLinkEnabled(const orvia::MaterialLayer& layer, int32_t kind);
    bool AnyLayerLinked(int32_t kind) const;
    bool PositionHasAllLink(int32_t position) const;
    orvia::MaterialLayer* FindLinkedLayer(const orvia::MaterialLayer* after, int32_t kind) const;
    orvia::MeshGroup* FindGroupOfLayer(const orvia::MaterialLayer& layer) const;
    bool EnableLayerLink(orvia::MaterialLayer& layer, int32_t kind);
    bool DisableLayerLink(orvia::MaterialLayer& layer, int32_t kind);
    bool EnableOwnLink(int32_t kind);
    bool DisableOwnLink(int32_t kind);
    bool SetLinkValue(void* element, const QString& value);
    orvia::MaterialLayer* SurfaceMaterial(int32_t surface) const;
    orvia::MaterialLayer* SurfaceLayer(int32_t surface, int32_t layer) const;
    int32_t SurfaceMaterialIndex(int32_t surface) const;
    bool ForEachLayer(int32_t surface, int32_t layer, const std::function<void(orvia::MaterialLayer&)>& change);
    bool SetLayerKindOf(orvia::MaterialLayer& material, uint32_t index, int32_t layer, int32_t kind, bool keep,
                        bool everySurface);
    void ReloadLayerTexture(orvia::MaterialLayer& layer);
    orvia::MaterialLayer* FindOrAppendLayer(orvia::MaterialLayer& material, int32_t layer);
    std::vector<orvia::MaterialLayer*> AddressLayers(int32_t surface, int32_t layer);
    std::vector<uint32_t> MaterialsInGroupOrder(int32_t minimumTextured) const;
    void RaiseTexturedCount(const orvia::MaterialLayer& layer);
    void NoteLayerFile(orvia::MaterialLayer& layer);
    void SetUpLayerFile(orvia::MaterialLayer& layer, const QString& file);
    bool SetLayerFile(int32_t surface, int32_t layer, const QString& file, bool load);
    bool LoadFileIntoLayer(orvia::MaterialLayer& layer, const QString& file);
    void SurfacesChanged();
    bool MoveMaterialLayer(int32_t materialIndex, int32_t from, int32_t to);
    void MoveLayerKeys(int32_t materialIndex, int32_t from, int32_t to);

    orvia::LayerTextureScope TextureScope() const;
    void ReleaseDrawing();
    // Lets the movie slots of the model's layers go (no context to give
    // their textures back with).
    void CloseMovieSlots();
    void NoteDraw(CAnimationState* state, const int32_t* frame, int32_t field);

    void Store(CArchive& ar);
    void Load(CArchive& ar);
    void LoadGeometryFromFile(CArchive& ar, int32_t version, uint32_t storedMaterials);
    bool LoadStoredObjectFile(CArchive& ar, const QString& path);
    uint32_t ExpectedWavefrontMaterials(int32_t version, uint32_t storedMaterials);
    void LoadVertexBuffer(CArchive& ar, int32_t version, float smoothingBefore);
    void StoreLink(CArchive& ar) const;
    void LoadLink(CArchive& ar);
    void StoreMoviePrototype(CArchive& ar);
    void LoadMoviePrototype(CArchive& ar);
    void StoreLayerMovie(CArchive& ar, const orvia::MaterialLayer& layer);
    void LoadLayerMovie(CArchive& ar, orvia::MaterialLayer& layer, bool adopt);
    void ResolveLayerPath(orvia::MaterialLayer& layer) const;

    void StoreMaterial(CArchive& ar, uint32_t index, MaterialStoreState& state);
    void StoreLayer(CArchive& ar, const orvia::MaterialLayer& layer, MaterialStoreState& state);
    void LoadMaterial(CArchive& ar, orvia::MaterialLayer& material, uint8_t* countByte, int32_t version,
                      MaterialStoreState& state, uint32_t index);
    void ReadMaterialLayer(CArchive& ar, orvia::MaterialLayer& layer, int32_t version, MaterialStoreState& state,
                           uint32_t index);
    void ReadTexturedLayer(CArchive& ar, orvia::MaterialLayer& layer, int32_t version, MaterialStoreState& state);
    void ReadOldLayerWords(CArchive& ar, orvia::MaterialLayer& layer, int32_t version);
    void ReadHeldImage(CArchive& ar, orvia::MaterialLayer& layer, int32_t depth);
    void MergeSurplusMaterials(CArchive& ar, int32_t version, uint32_t surplus, MaterialStoreState& state);

    std::unique_ptr<orvia::MeshModel> m_model;
    bool m_loaded = false;
    QString m_modelPath;
    orvia::DBLinkInfo m_link;
    uint32_t m_linkFlags = 0;
    RestTransform m_rest;
    float m_smoothingAngle = 15.0f;
    int32_t m_storedFormFlag = 0;
    bool m_triangleStrip = false;
    std::string m_narrowName;
    uint32_t m_triangleCount = 0;
    uint32_t m_sortedPolygonCount = 0;
    int32_t m_geometryInMessage = 1;
    int32_t m_embeddedTextures = 0;
    QString m_sourceObjectName;
    int32_t m_liveLayers = 0;
    bool m_keepMaterials = true;
    bool m_bufferWanted = false;  // loaded without a buffer: make one when first drawn
    orvia::DepthSortTree m_tree;
    std::unique_ptr<orvia::MeshVertexBuffer> m_vertexBuffer;
    std::unique_ptr<orvia::CMovieMgr> m_moviePrototype;
    orvia::MeshRenderSettings m_settings;
    // The draw under way (read by the draw host's callbacks).
    CAnimationState* m_drawState = nullptr;
    int32_t m_drawFrame = 0;
    int32_t m_drawField = 0;
};
