#pragma once

// CCharacterPrimitive: one extruded 3D glyph, primitive type 1 ("3D
// Character"). It owns a CCharacterObject (font data, glyph ids, scale vector
// whose z is the depth, the extruded mesh), the glyph's three surfaces and
// the character's background record (CharacterSurfaces), its drawing record
// and its vertex buffer. Most characters are the children of a 3D template
// (C3DTemplate), one node per glyph; a character also stands alone in a
// scene, loaded from a message or placed by the editor.
//
// Files: CharacterPrimitive.cpp (construction, rebuild, glyph link, clip
// marks, small overrides), CharacterGeometry.cpp (font data, the glyph's
// mesh through the extrusion engine, vertex buffers shared through the glyph
// font cache, extents, the edge ring), CharacterDraw.cpp (the buffered draw,
// the lit mesh draw, the draw by surface group), CharacterTextures.cpp
// (texture layers: binding, opacity, assignment, pooling, release, movies),
// CharacterRamps.cpp (colour ramps: the ramp picture, the layer's ramp, the
// application's default ramps, the ramps of an effect record),
// CharacterRecord.cpp (the stored record, docs/formats/character-3d.md).
//
// Geometry-pending: from the plain constructor until the character is
// loaded or built; nothing is drawn meanwhile. A glyph-constructed character
// is ready when it has font data (its own or the process's default).
//
// Vertex buffers: flat characters (depth 0) of one font and glyph share the
// glyph font cache's buffer; the others, and characters whose glyph is the
// placeholder square of "Wingdings" 'n', get their own. A character under a
// template gets none until it asks (the template may draw all its glyphs
// from one buffer).
//
// Threads: used on the thread that edits or draws its scene, under the
// scene's locks; the character takes no lock of its own.

#include "core/types/CharacterObject.h"
#include "core/types/DrawingParameters.h"
#include "render/EdgeRing.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/characters/CharacterPolygonMesh.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "text/fonts/GlyphBufferClient.h"
#include "text/richtext/RichTextGlyphHolder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class C3DTemplate;
class C3DTextVBO;
class CDib;
class CFontData;
class CRichTextGlyph;
class TexData;
struct PixelBlock;

namespace orvia {
class ICharacterMovie;
namespace extrusion {
struct ExtrusionResult;
}
}

class CCharacterPrimitive : public CPrimitive,
                            public orvia::IGlyphBufferClient,
                            public orvia::IRichTextGlyphHolder,
                            public orvia::IObjectTextureSurfaceRole,
                            public orvia::IMediaFrameRole
{
public:
    // Character codes with a meaning of their own.
    static constexpr int32_t kDefaultCharacterCode = -1;   // a template's format holder
    static constexpr int32_t kCaretCharacterCode = -2;     // a template's caret and empty-text holder
    static constexpr int32_t kLineEnd = 13;
    static constexpr int32_t kSoftBreak = 2;
    static constexpr int32_t kSpace = 32;
    // Glyph constructor arguments: no glyph id given, no build parameter.
    static constexpr uint16_t kNoGlyphId = 0xFFFF;
    static constexpr int32_t kNoBuildParameter = -100000;
    // What a character shows (m_nKind).
    enum Kind : int32_t { kGlyph = 1, kPicture = 2, kMovie = 4 };
    // The drawing pass flags a built character draws with: Render and ShowObject.
    static constexpr uint32_t kDrawPassFlags = CDrawingParameters::kRender | CDrawingParameters::kShowObject;

    // The plain constructor (the scene's factory: code 0, scene character 1;
    // a template's format holders: codes -1 and -2, scene character 0): no
    // geometry until the character is loaded or built.
    CCharacterPrimitive(int32_t code, int32_t sceneCharacter);
    // The glyph constructor: the glyph of `code` (or of `glyphId` below
    // 0xFFFE) in `font` (the process's default when null) at `horizontalScale`
    // times the character object's x scale; under `owner` (may be null) the
    // vertex buffer waits for the template.
    CCharacterPrimitive(int32_t code, CFontData* font, C3DTemplate* owner, uint16_t glyphId, int32_t buildParameter,
                        double horizontalScale, int32_t textFlags);
    ~CCharacterPrimitive() override;

    // Registers type 1 with the primitive factory.
    static void RegisterType();

    // ---- state ----
    int32_t GetCharCode() const { return m_nCharCode; }
    uint16_t GetGlyphId() const { return static_cast<uint16_t>(m_nGlyphId); }
    bool IsGeometryPending() const { return m_bGeometryPending; }
    bool IsSceneCharacter() const { return m_bSceneCharacter != 0; }
    void SetSceneCharacter(bool scene) { m_bSceneCharacter = scene ? 1 : 0; }
    bool IsRebuildable() const { return m_bRebuildable; }
    bool IsVboDeferred() const { return m_bVboDeferred; }
    int32_t GetMeshCount() const { return m_nMeshCount; }
    CCharacterObject& CharacterObject() { return m_CharObject; }
    const CCharacterObject& CharacterObject() const { return m_CharObject; }
    CDrawingParameters& DrawingParameters() { return m_DrawParams; }
    orvia::CharacterSurfaces& Surfaces() { return m_surfaces; }
    const orvia::CharacterSurfaces& Surfaces() const { return m_surfaces; }
    void SetKind(int32_t kind) { m_nKind = kind; }
    int32_t GetKind() const { return m_nKind; }
    bool IsEmbeddedObject() const { return m_nKind == kPicture || m_nKind == kMovie; }
    double GetVisibility() const { return m_dVisibility; }
    void SetVisibility(double visibility) { m_dVisibility = visibility; }
    void SetDrawPasses(bool solid, bool outline)
    {
        m_bDrawSolid = solid;
        m_bDrawOutline = outline;
    }
    const std::array<float, 8>& GetBlockTextureTransform() const { return m_BlockTexXform; }
    void SetBlockTextureTransform(const std::array<float, 8>& transform) { m_BlockTexXform = transform; }

    // ---- rebuild and the glyph link ----
    // Makes the mesh again from the font (scene characters that may be
    // rebuilt only), after releasing a shared buffer; the buffer follows
    // unless it waits for the template.
    void RebuildGeometry();
    CRichTextGlyph* GetGlyph() const { return m_bGlyphLinked ? m_pGlyph : nullptr; }
    // The glyph this character shows; both sides always name each other.
    void SetGlyph(CRichTextGlyph* glyph) override;
    // The nearest ancestor template, or null.
    C3DTemplate* FindTemplate() const;
    bool IsInTemplateBuffer() const;

    // ---- clip marks (the template's clipping) ----
    void HideClippedH();
    void HideClippedV();
    void ShowUnclipped();
    bool IsClippedH() const { return m_bClippedH; }
    bool IsClippedV() const { return m_bClippedV; }
    void GetCachedExtents(double extents[4]) const;
    // The buffer box (x, x, y, y, z, z) times the scale value; a blank
    // (paragraph end, soft break, space) linked with a glyph gets its
    // advance as width (height in vertical text); with a state the position
    // is added and the box drawn 0.001 nearer.
    void GetLocalBounds(float bounds[6], CAnimationState* state) const;
    using CPrimitive::GetExtents;
    // The local bounds as minimum x, maximum x, maximum y, minimum y, kept
    // as the cached extents.
    void GetExtents(double extents[4], CAnimationState* state);
    // The extents at a frame and field of the owner node (zeros without one).
    void GetExtentsAtFrame(double extents[4], int32_t frame, int32_t field);
    // Whether the character, moved by the template's scroll offset and
    // scaled by its fit, lies outside the template's frame. Precise (with
    // JustifyClip) it is cut as soon as it crosses an edge, at 6 decimals,
    // logged on "TextOps" and hidden (HideClippedH or HideClippedV).
    bool IsClipped(CAnimationState* state, const C3DTemplate& owner, bool precise);

    // ---- movie ----
    bool SetMovieFrameRate(int32_t rate);
    bool SetMoviePlaying(bool playing);
    // The node's render flag (set for the bookkeeping pass of a frame) is
    // what lets the movie play: it is handed on to SetMoviePlaying.
    bool TakeNodeRenderFlag(bool renderFlag) override { return SetMoviePlaying(renderFlag); }
    orvia::ICharacterMovie* GetMovie() const { return m_pMovie.get(); }
    void SetMovie(std::unique_ptr<orvia::ICharacterMovie> movie);
    bool TakeMediaFrame(int32_t frame) override;

    // ---- font data and geometry (CharacterGeometry.cpp) ----
    CFontData* GetFontData() const { return m_CharObject.GetFontData(); }
    // The font becomes the character's (and the process's default) and the
    // glyph is built again.
    void SetFontData(CFontData* font);
    // The pointer only (and the default); no rebuild.
    void SetFontDataPtr(CFontData* font);
    // The process's default font data (null when none).
    static CFontData* GetDefaultFontData();
    static void ClearDefaultFontData();
    bool IsLineBreak() const { return m_nCharCode == kLineEnd || m_nCharCode == kSoftBreak; }
    bool IsBlankGlyph() const { return IsLineBreak() || m_nCharCode == kSpace; }
    // Whether this glyph is the "Wingdings" 'n' (the placeholder square the
    // engine makes), which the glyph font cache never shares.
    bool IsPlaceholderGlyph() const;

    bool AcquireVertexBuffer();
    bool CreateOwnVertexBuffer();
    void RefreshVertexBuffer();
    bool ReleaseCachedBuffer();
    bool HasSharedBuffer() const;
    C3DTextVBO* GetVertexBuffer() const { return m_pVBO; }
    // The buffer, or null for the line breaks 13 and 2.
    C3DTextVBO* GetDrawBuffer() const;
    void DropCachedIndices();
    void GetAdvance(double* x, double* y) const;
    void GetTwoValues(double* width, double* height) override;
    void GetBoundingBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1, bool transformed) override;
    void GetBufferBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1, bool withEdge) const;
    bool BuildEdgeRing(float strength, uint32_t textureFlags, bool fixObtuseAngle, float threshold, bool force);
    const orvia::EdgeRingData& GetEdgeRing() const { return m_EdgeGeometry; }
    // The width of the hard edge, in mesh units; 0 without one.
    float GetEdgeWidth() const { return m_fEdgeWidth; }
    void ResetEffects() override;
    bool GetStoreMatrix() const override;
    bool HasEffects() const override;

    // ---- drawing (CharacterDraw.cpp) ----
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool DrawVertexBuffer(CAnimationState* state, const int32_t* frame, int32_t field);
    void DrawLitMesh(bool useDisplayList, CAnimationState* state);
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    bool SetupTextureState(bool enable) override;
    bool SetRenderTarget(int32_t layer) override;

    // ---- texture layers (CharacterTextures.cpp) ----
    int32_t GetSurfaceCount() const override { return orvia::CharacterSurfaces::kSurfaceCount; }
    static QString GetSurfaceName(int32_t surfaceIndex);
    orvia::SurfaceLayer* GetActiveLayer(int32_t surfaceIndex, int32_t layerIndex) const;
    virtual bool BindLayer(CAnimationState* state, int32_t surfaceIndex, int32_t unit, orvia::SurfaceLayer* layer);
    float GetSurfaceOpacity(CAnimationState* state, int32_t surfaceIndex) const;
    uint32_t GetTextureHandle(int32_t surfaceNumber, int32_t layerIndex) const;
    void Enable(int32_t argument) override;
    bool HasMovieTexture();
    void GetFileNames(std::list<std::string>& names) override;
    void GetFileNamesW(QStringList& names) override;
    bool RemoveTexture(int32_t surfaceIndex, int32_t layerIndex, orvia::SurfaceLayer* layer);
    // Removes every layer's texture and frees every chained layer; the
    // number of textures removed.
    int32_t ReleaseAllTextures();
    void UpdateTexelInsets();
    bool LoadPoolTexture(const QString& name, TexData* record, bool rgba, uint32_t* flags);
    // 1 when the surface's layer takes the texture (a file from the pool, a
    // picture, a movie file), 0 otherwise; a new layer only at the layer count.
    int32_t AssignTexture(int32_t surfaceIndex, const QString& fileName, CDib* image, uint32_t sourceWord,
                          uint32_t textureFlags, int32_t layerIndex, orvia::SurfaceLayer* layer, bool deleteImage);
    bool MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to) override;
    // The diffuse colour of surface number 1 to 4 (face, bevels, sides,
    // background) as a packed 0xAABBGGRR word held in a double; false for
    // another number.
    bool SetSurfaceColour(int32_t surfaceNumber, double packed);
    double GetSurfaceColour(int32_t surfaceNumber) const;
    // The face shows a picture file: the face's own texture is removed and
    // the file assigned to its first layer, drawn as it is (replace mode,
    // opaque). Needs a current GL context; false when the file was not taken.
    bool SetFaceTextureFile(const QString& fileName);
    // A texture file a database link gave the layer (surface index 0 to 2):
    // the layer's texture goes and the layer takes the file, as a movie layer
    // for a movie file (the character's movie opens it and plays on that
    // surface; with no movie service the layer stays untextured) or as an
    // image file, loaded when the character can draw it.
    void TakeLinkedTexture(int32_t surfaceIndex, orvia::SurfaceLayer& layer, const QString& fileName);
    int32_t BindMovieTexture(int32_t surfaceIndex, int32_t layerIndex, int32_t frame, int32_t field,
                             orvia::SurfaceLayer* layer, float scale[2], orvia::ICharacterMovie* movie);
    int32_t GetMovieTextureScale(int32_t surfaceIndex, int32_t layerIndex, orvia::SurfaceLayer* layer,
                                 float scale[2]) const;
    // The media hook of Refresh: the audio of the movie layers.
    void RefreshSurface(int32_t surfaceNumber, int32_t word) override;
    bool ExtractMovieAudio(int32_t surfaceNumber);
    void SetIntProperty(int32_t word, bool writeThrough, int32_t layer) override;

    // ---- typed surface properties (CharacterProperties.cpp) ----
    // Corners (0 location, 1 depth, 2 style), 3 extrusion depth and 28
    // curve smoothness (only while rebuildable; the caller rebuilds), 4
    // shininess, 5 transparency in percent, 10 diffuse (and ambient) and 11
    // specular as a packed 0xBBGGRR word (alpha only for surface 4, the
    // background), 21 removes a layer's texture.
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value) override;
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value) override;
    // 14 texture type (the live-texture count follows), 9 environment mode,
    // 41 wrap mode and 42 generation mode (a changed value moves the pooled
    // texture to its new key); get 25 the mesh (polygon) count.
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value) override;
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value) override;
    // 7 and 8 flips, 12 colour flag, 23 extend the face texture, 29
    // rebuildable, 35 reflection, 36 projection.
    bool SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value) override;
    bool GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value) override;
    // 22 the layer's texture file, 37 the surface's name ("All" for 0).
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value) override;
    // 13 a texture file (not empty; it becomes the application's last file
    // of the surface and joins the primitive's texture file list), 43 a
    // plug-in's texture (as 13, neither remembered nor the display list
    // dropped), 38 a texture by name (a movie file as a movie layer), 22 the
    // layer's file name; whether the surface took it.
    bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value) override;
    // The face texture (a movie file as a movie layer) and the first edge's
    // texture on the sides, as the text effects name them, when their ramps
    // are off; the Bevels texture from the application's defaults (the type
    // last set on the Bevels, 1 a picture or 2 a movie, and the last Bevels
    // file); then the ramps (ApplyEffectRamps). Needs a current GL context;
    // whether a texture was taken.
    bool ApplyEffectTextures(const EFFPAR& effects);
    // The application's defaults give the Bevels a texture.
    static bool HasBevelsTextureDefault();

    // ---- colour ramps (CharacterRamps.cpp) ----
    // 32: a ramp picture (a CDib, not taken) becomes the layer's texture
    // (type 4, named by its gradated name).
    bool SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference) override;
    // 33: the layer's ramp (a CharacterRampBlock, or the 192 anchor bytes
    // alone); a get with surface 0 answers true and reads nothing. 34: the
    // application's default ramp of surface 1 (0: also 3), 2 (its switch
    // turns on) or 3.
    bool SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data, uint32_t size) override;
    bool GetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, void* data, uint32_t* size) override;
    // The face and sides ramps of an effect record (the sides from its first
    // edge), the Bevels ramp from the application's defaults; without a
    // record every ramp from the defaults. A ramp rendered from a record
    // becomes the default of its surface; the record's switches become the
    // default switches of the face and sides. Whether a surface changed.
    bool ApplyEffectRamps(const EFFPAR* record);
    // The surface (1 to 3) shows the ramp: a scene glyph renders its ramp
    // texture, a format character (never drawn) keeps the ramp as its
    // layer's type 4 and anchors. Whether the surface took it.
    bool ShowRamp(int32_t surfaceNumber, const AnchorRamp& anchors, uint32_t anchorCount);
    // Whether the surface already shows exactly this ramp.
    bool ShowsRamp(int32_t surfaceNumber, const AnchorRamp& anchors, uint32_t anchorCount) const;
    // A ramp on the surface goes (its texture removed, its type 0); whether
    // there was one.
    bool RemoveRamp(int32_t surfaceNumber);
    // Boolean property 34: the default ramp switch of surface 1 to 3, or of
    // all three for 0; the getter reads surface 1 for 0.
    bool SetRampDefaultSwitch(int32_t surface, bool on);
    bool GetRampDefaultSwitch(int32_t surface) const;

    // ---- object textures (IObjectTextureSurfaceRole) ----
    bool GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const override;
    void ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture) override;
    uint32_t GetObjectTexture(int32_t surface, int32_t layer) const override;

    // ---- record (CharacterRecord.cpp) ----
    static constexpr uint32_t kRecordVersion = 12;
    void Serialize(CArchive& ar) override;
    uint32_t GetRecordFlags() const;
    void SetRecordFlags(uint32_t flags);

    // ---- the glyph font cache's client (IGlyphBufferClient) ----
    uint32_t GlyphId() const override;
    std::unique_ptr<C3DTextVBO> CreateVertexBuffer() override;
    void* BufferOwner() const override { return const_cast<CCharacterPrimitive*>(this); }
    const CCharacterObject* GlyphCharacterObject() const override { return &m_CharObject; }

private:
    void InitialiseMaterials();
    // Whether the mesh has triangles of the surface (a surface without any
    // takes no texture).
    bool SurfaceHasTriangles(int32_t surfaceIndex) const;
    // Builds the mesh from the font through the extrusion engine; whether a
    // mesh (or a blank glyph's advance) was made. A glyph extruded before
    // with the same settings is copied from the extrusion cache.
    bool BuildGlyphMesh();
    // The mesh, advance and corner limit of an extrusion become the character's.
    void TakeExtrusion(const orvia::extrusion::ExtrusionResult& result);
    void AdoptFontData(CFontData* font);
    // One of the geometry properties set on the character object; whether it changed.
    bool SetGeometryValue(int32_t property, double value);
    // A keyed layer setting (9, 41, 42) changed, its pooled texture re-keyed.
    void SetKeyedLayerValue(int32_t property, int32_t surfaceIndex, int32_t layerIndex, int32_t value, bool logRekey);
    void DeleteDisplayList();
    void DetachFromGlyph();
    void ReleaseTextureOf(orvia::SurfaceLayer& layer, int32_t surfaceIndex, int32_t layerIndex);
    void StoreSurfaces(CArchive& ar) const;
    void LoadSurfaces(CArchive& ar, uint32_t version, uint32_t embedTextures);
    // A layer's texture after the record: image files resolved when the
    // message does not carry them and fetched from the pool, movie files
    // resolved, plug-in textures named for this run and fetched.
    void LoadLayerTexture(orvia::SurfaceLayer& layer, int32_t surface, int32_t index, uint32_t version,
                          uint32_t embedTextures);
    // A texture file not where the message names it: its entry in the
    // primitive's texture file list, else its name in the media folder of
    // `category` ("IMAGES", "MOVIES"); false, the path unchanged, when it is
    // where it is named or found nowhere.
    bool ResolveMovedTexture(QString& path, const QString& category);

    CCharacterObject m_CharObject;
    int32_t m_nCharCode = 0;
    int32_t m_nGlyphId = 0;
    CDrawingParameters m_DrawParams;
    bool m_bRebuildable = true;
    bool m_bGeometryPending = true;
    int32_t m_nMeshCount = 0;
    int32_t m_nPolygonCount = 0;
    orvia::CharacterPolygonMesh m_PolyMesh;
    int32_t m_nKind = kGlyph;
    orvia::EdgeRingData m_EdgeGeometry;
    float m_fEdgeWidth = 0.0f;
    bool m_bEdgeFlag = false;
    bool m_bEdgeMode = false;
    bool m_bClippedH = false;
    bool m_bClippedV = false;
    bool m_bDrawSolid = true;
    bool m_bDrawOutline = true;
    double m_dVisibility = 1.0;
    std::unique_ptr<orvia::ICharacterMovie> m_pMovie;
    std::array<float, 8> m_BlockTexXform = {1, 1, 0, 0, 1, 1, 0, 0};
    int32_t m_bSceneCharacter = 1;
    bool m_bVboDeferred = true;
    bool m_bGlyphLinked = true;
    CRichTextGlyph* m_pGlyph = nullptr;   // not owned
    // The packed reference of a loaded character's glyph (bits 0-1 = 3, then
    // glyph in run, run in line, line), until the glyph refresh finds it.
    uint32_t m_glyphReference = 0;
    // The glyph index in the font's face, found when the mesh was built (0: none).
    uint32_t m_glyphIndex = 0;
    std::array<double, 4> m_Extents{};
    orvia::CharacterSurfaces m_surfaces;
    // The vertex buffer: the character's own (m_ownVBO) or the glyph font
    // cache's (m_pVBO only, marked shared).
    std::unique_ptr<C3DTextVBO> m_ownVBO;
    C3DTextVBO* m_pVBO = nullptr;
    std::array<float, 6> m_bufferBox{};   // min x, max x, min y, max y, min z, max z
    // The font data holds one reference of the glyph font cache while it is ours.
    bool m_fontReferenced = false;
    uint32_t m_recordEmbedTextures = 0;

public:
    // Whether the stored message holds the pixels of the character's picture
    // textures (the surface page's "Textures"; a loaded record's own word).
    bool GetEmbeddedTextures() const { return m_recordEmbedTextures != 0; }
    void SetEmbeddedTextures(bool on) { m_recordEmbedTextures = on ? 1u : 0u; }
};
