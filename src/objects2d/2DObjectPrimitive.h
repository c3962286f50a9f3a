#pragma once

// C2DObjectPrimitive: the scene object that shows one still image (type 4,
// "2D Image"): logos, bugs, full-frame stills, the canvas background image and
// the pictures inside text windows. It is drawn as one textured quad whose
// size makes the image cover its display size in pixels of the output.
//
// Its picture comes from a file (through the texture pool), from a DIB (the
// clipboard, a still server, another object), or from pixels stored in the
// message. Usually the texture lives in the process-wide pool
// (CTextureManager), keyed by the image's path and texture parameters and
// shared by every object showing the same picture; the object keeps a copy of
// its pool record (m_TexData). While the object holds pixels of its own
// (ImagePixels::m_pPixels) it may have a texture of its own (m_nTexId).
//
// The methods are spread over several files:
//   2DObjectPrimitive.cpp         construction, properties, option words
//   2DObjectPrimitiveRecord.cpp   the record in the message
//   2DObjectPrimitiveTexture.cpp  pool attachment, release, alpha border
//   2DObjectPrimitiveLoad.cpp     file loading and the double buffer
//   2DObjectPrimitiveUpload.cpp   the own texture upload
//   2DObjectPrimitiveDraw.cpp     enable, geometry, the quad and the background draw
//   2DObjectPrimitiveContent.cpp  the content draw of the framework, mask stencil
//   2DObjectPrimitiveGeometry.cpp screen corners, extents, NDC placement, preview
//   2DObjectPrimitiveSources.cpp  other sources, clipboard, copies, stream
//
// Threads: everything runs on the thread that owns the scene (the editing
// thread, or a playout thread under the scene lock). Loads and draws take
// the primitive's own lock (CPrimitive::Lock) around the content they change.

#include "objects2d/BorderFrameRecord.h"
#include "objects2d/DBLinkInfo.h"
#include "objects2d/ImagePixels.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "platform/dispatch/HResult.h"
#include "render/ports/TexturePropertySource.h"
#include "render/TexData.h"
#include "render/TexInfo.h"
#include "render/TexParams.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/Primitive.h"
#include "text/ports/2DTextImage.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGL;
class TextureDroplet;

namespace orvia {
class DdsReader;
class ICameraRole;
class IPreviewWindow;
struct EmbeddedPicture;
}

class C2DObjectPrimitive : public CPrimitive, public C2DTextImage, public orvia::ImagePixels,
                           public orvia::ITexturePropertySource, public orvia::ITemplateValueRole,
                           public orvia::IObjectTextureSurfaceRole
{
public:
    // The record version written; versions 1 to kRecordVersion are read.
    static constexpr int32_t kRecordVersion = 24;
    // The largest image side a record may give.
    static constexpr int32_t kMaxRecordSide = 4096;
    // HRESULTs of LoadImageFile.
    // LoadImageFile flags.
    static constexpr uint32_t kLoadShowNotFound = 0x1;
    static constexpr uint32_t kLoadQueueName = 0x2;
    static constexpr uint32_t kLoadPrepare = 0x4;
    static constexpr uint32_t kLoadFinish = 0x8;
    // LoadImage flag: the object takes the new image's size.
    static constexpr uint32_t kLoadResize = 0x8000;
    // Numbered properties.
    enum Property : int32_t {
        kPropTransparency = 5,
        kPropEnvMode = 9,
        kPropColour = 10,
        kPropSourceKind = 14,
        kPropTexXScale = 16,
        kPropTexYScale = 17,
        kPropTex1XPos = 18,
        kPropTex1YPos = 19,
        kPropTexRot = 20,
        kPropReapplyEffect = 21,
        kPropFileName = 22,
        kPropLODBias = 40,
        kPropWrap = 41,
        kPropTexGen = 42,
        kPropTexFloat45 = 45,
        kPropTexFloat46 = 46,
        kPropTexFloat47 = 47,
        kPropRGBOrder = 48,
    };
    // The image-effect name prefix of pictures an image effect made.
    static constexpr const char* kEffectPrefix = "ImgEffect.";

    C2DObjectPrimitive();
    ~C2DObjectPrimitive() override;

    // ---- C2DTextImage ----
    void DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top, int32_t right,
                    int32_t bottom, int32_t targetWidth, int32_t targetHeight) override;
    void SetFitMode(int32_t mode) override { m_nFitMode = mode; }
    bool GetFirstImageSize(int32_t* width, int32_t* height) const override
    {
        *width = m_nOrigWidth;
        *height = m_nOrigHeight;
        return true;
    }
    void SetFirstImageSize(int32_t width, int32_t height) override
    {
        m_nOrigWidth = width;
        m_nOrigHeight = height;
    }
    bool CopyTo(CPrimitive* target) override;

    // ---- CPrimitive ----
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Enable(int32_t argument) override;
    // The picture's size in pixels (slot 29), through each non-null pointer.
    void GetTwoValues(double* first, double* second) override;
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;
    void Serialize(CArchive& ar) override;
    void ResetEffects() override;
    CPrimitive* Clone() override;
    void SetIntProperty(int32_t word, bool writeThrough, int32_t ignored) override;
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    bool GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4], bool contextCurrent,
                           const double* projection, const int32_t* viewport) override;
    // The stencil and alpha test of the mask options around the framework's draw.
    bool SetupMaskStencil(bool begin) override;
    // The polygon state around the framework's draw: polygon-offset fill on
    // (with the render order's units when it orders by polygon offset), the
    // 2D target on unit 0 without coordinate generation; off again at the
    // end. Answers true: the image sets its own state.
    bool SetupTextureState(bool begin) override;
    int32_t GetSurfaceCount() const override { return 1; }
    bool GetTextureId(uint32_t* texture) override;
    bool PushTextureMatrix(bool enable) override { return BeginFlipMatrix(enable); }
    bool BindTexture() override;
    void Refresh() override;
    // The node's key links (the base), then the image's own data source at
    // the head of the list when its link names one.
    int32_t GetDataSourceNames(QStringList& names) override;
    bool GetDataLink(void* record) override;
    bool SetDataLink(int32_t index, const void* record) override;
    bool SetBoolProperty(int32_t property, int32_t index, bool value) override;
    bool SetStringValue(int32_t property, int32_t index, const std::string& value) override { return false; }
    bool SetIntValue(int32_t property, int32_t index, int32_t value) override;
    bool SetDoubleValue(int32_t property, int32_t index, double value) override;
    bool GetBoolProperty(int32_t property, int32_t index, bool* value) override;
    bool GetStringValue(int32_t property, int32_t index, std::string* value) override;
    bool GetIntValue(int32_t property, int32_t index, int32_t* value) override;
    bool GetDoubleValue(int32_t property, int32_t index, double* value) override;
    bool GetInternalProperty(const QString& name, orvia::Variant* value, int32_t index) override;
    bool SetInternalProperty(const QString& name, const orvia::Variant& value, int32_t index) override;
    bool RemoveInternalProperty(const QString& name, int32_t index) override;
    void GetFileNames(std::list<std::string>& names) override;

    // ---- ITexturePropertySource (surface 1, texture 0 is the image) ----
    bool GetTextureIntProperty(int id, int surface, int texture, int defaultValue, int* value) const override;
    bool GetTextureBoolProperty(int id, int surface, int texture, bool defaultValue, bool* value) const override;
    bool GetTextureFilterProperty(int id, int surface, int texture, unsigned defaultValue,
                                  unsigned* value) const override;
    bool GetTextureDoubleProperty(int id, int surface, int texture, double defaultValue,
                                  double* value) const override;

    // ---- object-texture source (surface 1, layer 0) ----
    // The image shows another node of its scene, rendered by the scene's
    // object-texture pass into a texture of width x height pixels (a text
    // window's effect image shows its window). An empty name ends it.
    void SetObjectTextureSource(const QString& node, int32_t width, int32_t height);
    const QString& ObjectTextureSource() const { return m_objectTextureSource; }
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override;
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value) override;
    int32_t GetSurfaceIntValue(int32_t property, int32_t surface, int32_t channel) override;
    bool GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const override;
    void ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture) override;
    uint32_t GetObjectTexture(int32_t surface, int32_t layer) const override;

    // ---- own virtual operations ----
    virtual int32_t LoadImageFileA(std::string& path, uint32_t flags);
    virtual int32_t LoadImageFile(QString& path, uint32_t flags);
    virtual bool EnableTexture();
    virtual void BeginTextureDraw(bool begin, float alpha = 1.0f);
    int32_t ResetViewport() override;

    // ---- named properties ----
    double GetPixelAspect() const;
    void SetPixelAspect(double aspect);
    double GetAlphaTrim() const;
    void SetAlphaTrim(double trim);
    double GetBorderWidth() const;
    QString GetPathAndFile() const;
    // As a template data message carries it: its file under its object name.
    bool GetTemplateValue(orvia::ITemplateValueRole::Value& out) override;
    void SetPathAndFile(const QString& path);
    // A named property as stored (null Variant when absent).
    bool GetNamedValue(const QString& name, orvia::Variant* value) const;
    void SetNamedValue(const QString& name, const orvia::Variant& value);

    // ---- option words ----
    uint32_t GetOptionBits() const;
    void SetOptionBits(uint32_t bits);
    uint32_t GetStorageBits() const;
    void SetStorageBits(uint32_t bits);
    bool IsEmbedded() const { return m_nEmbedded != 0; }
    void SetEmbedded(bool embedded) { m_nEmbedded = embedded ? 1 : 0; }
    void SetCompressed(bool compressed) { m_bCompressed = compressed; }
    double GetQuadHeight() const { return m_dQuadHeight; }
    bool NeedsRowFlip() const;
    // Bytes the picture takes when streamed (text windows' size request).
    uint64_t GetMemorySize() const;
    // The width the quad is drawn at: m_dQuadWidth x pixel aspect (alone for type 21).
    double GetDisplayWidth() const;
    int32_t GetPixelState();
    bool HasImage() const { return m_pPixels || m_nTexId; }
    bool HasImage() override { return static_cast<const C2DObjectPrimitive&>(*this).HasImage(); }
    // Its pixels or texture; a picture kept by file name, before it is first
    // drawn, while its file is there.
    bool HasPicture() const override;
    // The pool name of its texture: the picture's path.
    void CollectTextureNames(QStringList* names) const override;
    bool GetTextureExtent(double* u, double* v) const;
    // The pixel aspect and the texture extents (a text window's texture rectangle).
    bool GetTextureLayout(double* pixelAspect, double* usedWidth, double* usedHeight) const override;
    // The base's keep-size-on-reload byte.
    bool GetKeepSize() const { return m_bKeepSize; }
    void SetKeepSize(bool keep) { m_bKeepSize = keep; }
    // The rebuild flag (display list and geometry stale).
    bool GetRebuildFlag() const { return m_bRebuild; }
    void SetRebuildFlag(bool rebuild);
    int32_t GetFitMode() const override { return m_nFitMode; }
    const QString& GetPath() const { return m_strPath; }
    const std::string& GetPathA() const { return m_strPathA; }
    const orvia::BorderFrameRecord& GetBorderFrameRecord() const { return m_borderFrame; }
    const orvia::DBLinkRecord& GetDBLinkRecord() const { return m_DBLink; }
    orvia::IImageEffect* GetImageEffect() const { return m_pEffect.get(); }
    void SetImageEffect(std::unique_ptr<orvia::IImageEffect> effect);
    // The effect handed over (to another image object that takes this one's
    // place); this object is left without one.
    std::unique_ptr<orvia::IImageEffect> TakeImageEffect() { return std::move(m_pEffect); }
    // Whether a new image goes into the double buffer: an update was marked,
    // or the scene runs or holds its updates.
    bool IsUpdatePending() const;
    // The pending-update trio. DeferUpdate marks an update while the scene
    // runs; HasPendingUpdate answers a mark, a loaded double buffer, or a
    // scene that holds its updates; ApplyPendingUpdate swaps a loaded double
    // buffer in as the node's primitive (this object becomes the new one's
    // buffer) and clears the mark. The scene calls the last two between
    // frames and when it releases held updates.
    int32_t DeferUpdate(int32_t region, int32_t source, int32_t operation, void* data) override;
    bool HasPendingUpdate() override;
    int32_t ApplyPendingUpdate() override;
    void ResetPendingState();
    C2DObjectPrimitive* GetClone() const { return m_pClone; }
    bool IsSwapPending() const { return m_bSwapPending; }

    // ---- texture attachment (2DObjectPrimitiveTexture.cpp) ----
    // 0 attached, 1 no texture in the pool, 2 released: another file took the name.
    int32_t AttachTexture(const QString* name, uint32_t flags);
    // Counts the pictures the object was given (texture attachments, pictures
    // from a bitmap, releases): an output that redraws only what changed
    // learns from it that the picture did.
    uint32_t GetPictureRevision() const { return m_nPictureRevision.load(std::memory_order_relaxed); }
    bool AddPixelsToPool(bool rectangle);
    // Releases the texture (pool reference, own texture, display list) and,
    // with freeMemory, the pixels; true when the pool kept the entry's pixels.
    bool ReleaseImage(bool freeMemory, bool freeGL);
    // Gives up the image's own copy of its picture (pixels, saved block,
    // preview, compressed source) while the texture pool holds the picture,
    // keeping the pool reference and the texture so that it still draws;
    // false (and nothing dropped) when the own copy is the only one.
    bool ReleaseOwnPictureData();
    bool ApplyAlphaBorder(bool toggle, bool useOwnFrame, TextureDroplet* entry);
    bool HandOverAlphaBorder(bool unused, TextureDroplet* entry);
    bool SyncAlphaBorderState(bool onlyWhenShared, bool unused, TextureDroplet* entry);
    void UpdateMaskUse(bool adding, TextureDroplet* entry);
    int32_t ToggleAlphaBorder(bool force);
    // Has the object's pool entry rewrite its alpha border (toggling the
    // entry's border state with `toggle`), e.g. around an effect that maps
    // the picture onto a closed surface. Without `params` the entry is the
    // one of the object's own texture parameters. With `onlySingleUse` a
    // picture other objects share is left alone. False without an entry or
    // when the entry cannot rewrite its border.
    virtual bool ToggleTextureBorder(bool toggle, bool onlySingleUse, const TexParams* params);
    bool CreateOwnTexture(CGL* gl);
    bool IsInPool();
    void ReloadImage();
    void SetNamesFromText(const std::string& name);
    void SetNamesFromPath(const QString& path);
    // The texture parameters of surface 0, texture 0.
    TexParams MakeTexParams() const;
    // The pool's flag for pixels of 3 bytes (a key bit of the pool entries
    // made from the object's own pixels).
    uint32_t PixelDepthFlag() const;
    TextureDroplet* FindPoolEntry();
    // The flags that key the object's own pixels in the pool.
    uint32_t PoolKeyFlags() const;
    // Whether the scene that holds the image (its own, else its output's)
    // was written by a release whose version-21 and -22 records carried the
    // alpha border frame with the pool (6.14 or later, builds 1228 to 1238).
    bool WriterHandedBorderToPool() const;
    // The texture name in use (the pool's or the own one), 0 when none.
    uint32_t TextureNameInUse() const;
    // The level-0 size of the texture the image draws with: its own
    // texture's as last uploaded, else the pool's texture of its file; false
    // without either.
    bool GetTextureSize(int32_t* width, int32_t* height);

    // ---- file loading (2DObjectPrimitiveLoad.cpp) ----
    bool SetImageFile(const QString& path, bool keepEffect);
    bool SetImageFileA(const std::string& path, bool keepEffect);
    bool LoadImageKeepEffect(const QString& path, bool keepEffect);
    bool LoadImage(const QString& path, uint32_t flags);
    // The narrow twin of LoadImage that text windows, image effects and
    // template updates use: the resize request is its own argument (forced
    // while no displayed size is known), after a resize `releasePixels`
    // frees a held pixel block, and a failure always puts the previous key
    // back. The three integers are not used.
    bool LoadImageA(const std::string& path, int32_t unused1, int32_t unused2, bool resize, bool releasePixels,
                    int32_t unused3, uint32_t flags);
    bool RefreshImage(bool releasePixels);
    void PrepareUpdate();
    void ReloadFromPath();
    // The parts LoadImage and LoadImageA share.
    uint32_t TextureTargetFlags(uint32_t flags) const;
    uint32_t SameFileFlag(const QString& path, const QString& previous, uint32_t flags);
    void TakeLoadedSize(uint32_t flags, bool resize);
    void AfterLoadUnlocked();
    void ShowLoadError(const QString& path);
    bool SetValueText(int32_t element, const QString& text);

    // ---- own texture (2DObjectPrimitiveUpload.cpp) ----
    // The process-wide texture-size cap (starts at 1024, only lowered).
    static int32_t GetTextureSizeCap();
    static void ResetTextureSizeCapForTesting();
    bool UploadPixels(bool keepSize);
    bool RefreshTexture(bool keepSize);
    bool UploadOwnTexture(bool exists);
    bool DecompressTextureObject(const orvia::DdsReader& dds);
    bool DecompressAndDropTextureObject();
    bool BeginFlipMatrix(bool begin);
    void SetTextureMatrix(bool push);
    // The DDS image read from an old record (kept until it is uploaded or decompressed).
    const orvia::DdsReader* GetTexSource() const { return m_pTexSource.get(); }

    // ---- enable and drawing (2DObjectPrimitiveDraw.cpp) ----
    void EnableWithState(CAnimationState* state) override;
    void DrawQuad(uint32_t* listName, bool compile, CAnimationState* state);
    bool UpdateGeometry();
    // The size in pixels of a `viewportHeight`-high viewport that the image's
    // quad spans before its own pixel aspect narrows it (its display size at
    // the share of the picture it has on the canvas the message is laid out
    // on, its width in pixels of the raster drawn into).
    void TargetSize(int32_t viewportHeight, double* width, double* height) const;
    bool GetObjectSize(double* width, double* height) const;
    void GetQuadInfo(float info[8]) const;
    void RenderAsBackground(float x, float y, float width, float height, int32_t targetWidth, int32_t targetHeight);
    void RenderBackgroundFaded(CAnimationState* state, float x, float y, float width, float height,
                               int32_t targetWidth, int32_t targetHeight);
    void RenderBackgroundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t targetWidth,
                              int32_t targetHeight);
    // ---- screen geometry and preview (2DObjectPrimitiveGeometry.cpp) ----
    // The quad's extents as the scene's background raster sees it through
    // the scene camera: x from, x to, y from, y to and two depths; false
    // without a background record or a camera. 1 (extents in scene units),
    // or 0.
    int32_t GetProjectedExtents(float extents[6]) override;
    // Keys the node so that the image fills the part (x, y, width, height)
    // of the viewport, in fractions of it from the top left, at the current
    // frame; false when nothing could be keyed.
    bool SetSizeAndPositionNDC(double x, double y, double width, double height);
    // Draws the pixels scaled to the window's client area (rows reversed
    // unless they are already in place).
    void DrawPreview(orvia::IPreviewWindow* window, bool rowsInPlace);
    // The quad corners (top-left, bottom-left, bottom-right, top-right).
    const std::array<std::array<float, 3>, 4>& GetCorners() const { return m_Corners; }
    void SetDisplaySize(int32_t width, int32_t height);
    double GetQuadWidth() const { return m_dQuadWidth; }
    // Whether the primitive takes part in drawing.
    bool IsShown() const { return m_bShown; }
    void SetShown(bool shown) { m_bShown = shown; }
    // Mask options of the object (the option word and the mask layer).
    void SetMaskGroup(uint8_t group) { m_nMaskGroup = group; }
    uint8_t GetMaskGroup() const { return m_nMaskGroup; }
    void SetMaskInside(bool inside) { m_bMaskInside = inside; }
    bool IsMaskInside() const { return m_bMaskInside; }
    void SetAlphaTrimObject(bool on);
    bool IsAlphaTrimObject() const { return m_bAlphaTrimObject; }
    void SetSoftMask(bool on);
    bool IsSoftMask() const { return m_bSoftMask; }
    // The output draws masks with stencil interlace (its mask-group mode);
    // the output sets it on the images it plays.
    void SetStencilInterlaced(bool on) { m_bStencilInterlaced = on; }
    // The scene's playable flag, which orders the two passes of the
    // level-of-detail blur; true until the scene says otherwise.
    void SetPlayable(bool playable) { m_bPlayable = playable; }
    // Whether the last content draw drew the quad as its own outline.
    bool IsQuadDrawnAsOutline() const { return m_bQuadDrawnAsOutline; }
    // The display list the quad was compiled into (0: none).
    uint32_t GetDisplayList() const { return m_displayList; }

    // ---- other sources, copies, stream (2DObjectPrimitiveSources.cpp) ----
    // Imports a packed DIB (ImagePixels::ImportDib), names the image after
    // the object and offers the pixels to the pool.
    bool ImportDib(const void* dib, size_t size, bool keepAlpha);
    bool LoadFromStillServer(const std::string& name);
    bool LoadFromPixels(const uint8_t* pixels, int32_t width, int32_t height);
    bool CreateBlankImage(const void* id, int32_t width, int32_t height, bool resize, uint32_t flags);
    bool SetImageFromDib(int32_t kind, int32_t unused, CDib* dib);
    bool CopyToClipboard();
    bool PasteFromClipboard();
    bool PasteDib();
    // The packed 24-bit DIB the clipboard gets (empty without pixels).
    std::vector<uint8_t> MakeClipboardDib();
    void CopySettingsFrom(const C2DObjectPrimitive& source);
    bool IsDifferent(const C2DObjectPrimitive& other) const;
    void ToggleAlphaBorderShown();
    bool ToggleMatte();
    // Writes (storing) or reads the embedded-picture record of a text window.
    void SerializeEmbedded(CArchive& ar);
    bool AssignXmp();
    QString GetRawXmpData();
    void SetRawXmpData(const QString& text);
    bool HasMetaDataXml() const;
    bool GetXmpSceneAndName(int32_t* scene, std::string* name) const;
    QString GetXmpRules() const;
    void SetXmpRules(const QString& rules);
    bool HasClipboardMetafile() const { return false; }

    // ---- state (the image's members) ----
    bool m_bNoTexFlip = false;
    bool m_bAlphaBorderOff = true;
    bool m_bAnimatedColour = false;
    bool m_bPixelAlign = false;
    std::array<int32_t, 4> m_rcViewport{};
    std::array<std::array<float, 3>, 4> m_Corners{};
    QString m_strPath;
    QString m_strFirstPath;
    uint32_t m_nTexId = 0;
    std::array<int32_t, 2> m_ownTextureSize{0, 0};   // the own texture's level 0 as last uploaded
    uint32_t* m_pTexId = nullptr;
    bool m_bToggleOrder = false;
    std::string m_strPathA;
    double m_dQuadWidth = 0.0;
    double m_dQuadHeight = 0.0;
    bool m_bLegacyRecord = false;
    int32_t m_nFitMode = -1;
    bool m_bStreamLoading = false;
    int32_t m_nDBLinkIndex = 0;
    bool m_bKeepNonPow2 = false;
    bool m_bNoLoadFlag80 = true;
    bool m_bUseMsgPixels = true;
    std::array<float, 3> m_fTint = {1.0f, 1.0f, 1.0f};
    bool m_bCompressed = false;
    int32_t m_nXmpScene = 0;
    bool m_bHasXmp = false;
    int32_t m_nRecordVersion = -1;
    bool m_bExternalLoad = false;
    TexData m_TexData;
    double m_dPixelAspect = 1.0;
    // The node shown as the image's picture, its raster, and the texture
    // the object-texture pass rendered it into (not owned: the output's).
    QString m_objectTextureSource;
    std::array<int32_t, 2> m_objectTextureSize{0, 0};
    uint32_t m_objectTexture = 0;

protected:
    bool IsMaskImage() const override { return IsMaskObject(); }

private:
    // Whether the picture is drawn as a texture: not while this object's
    // texturing is off, nor while that of the object it shows the pictures
    // of (a movie's frames, an element of a text window) is.
    bool DrawsPicture() const;
    // The pixels, saved block, preview and compressed source, dropped.
    void DropOwnPictureData();
    // Properties that the base does not keep itself.
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    void LoadInlinePixels(CArchive& ar, int32_t version, int32_t schema);
    void LoadSavedBlock(CArchive& ar);
    bool ReadCompressedPixels(CArchive& ar, int32_t version);
    void LoadEffect(CArchive& ar);
    void AttachAfterLoad(int32_t version, uint32_t poolFlags);
    void LogUpload(bool ok, uint32_t name, int32_t width, int32_t height, uint32_t error);
    bool UploadScaled(CGL* gl, int32_t width, int32_t height, int32_t internalFormat, uint32_t format,
                      bool downscaled, bool keepSize);
    void DrawLodPasses(CGL* gl, CAnimationState* state, bool mipmap);
    void DrawQuadGeometry(CGL* gl);
    void DrawLegacyQuad(CGL* gl, float u, float v);
    void SetupQuadStencil(CGL* gl, bool* stencilWasOn);
    void RestoreQuadStencil(CGL* gl, bool stencilWasOn);
    void ApplyImageFilter(CGL* gl) const;
    // The content draw (2DObjectPrimitiveContent.cpp).
    bool DrawImageContent(CAnimationState* state, const int32_t* frame, int32_t field);
    bool DrawContentEffect(CAnimationState* state, const int32_t* frame, int32_t field);
    std::array<float, 4> ContentColour(CAnimationState* state);
    void ApplyContentColour(CGL* gl, CAnimationState* state);
    void ApplyTexGen(CGL* gl);
    std::pair<int, int> ContentTextureSize(CGL* gl);
    void PushContentTextureMatrix(CGL* gl, CAnimationState* state);
    void DrawContentGeometry(CGL* gl, unsigned mode);
    void DrawContentPasses(CGL* gl, CAnimationState* state, bool mipmap);
    void DrawContentOutline(CGL* gl, CAnimationState* state);
    // Which side of the quad the viewer sees under the current matrices:
    // positive for the front, negative for the back (the winding of the
    // projected corners against the effective front face), 0 when a corner
    // lies behind the eye.
    double GetFacing(CGL* gl, CAnimationState* state) const;
    void BeginMaskStencil(CGL* gl);
    void BeginAlphaTrim(CGL* gl);
    void LoadCameraAndImage(CGL* gl, orvia::ICameraRole* camera, CAnimationState* state, int32_t frame,
                            bool scale, double cameraMatrix[16], float model[16]);
    bool BuildPreview(int32_t width, int32_t height, bool rowsInPlace);
    // The camera of the image's scene as the image uses it, or null.
    orvia::ICameraRole* GetSceneCamera() const;
    // The modelview matrix of the camera's eye offset alone (identity
    // without a camera), read back through GL; the matrix stack is left
    // as it was.
    void GetCameraEyeMatrix(CGL* gl, double matrix[16]) const;
    bool IsContextCurrent() const;
    double GetAttributeValue(CAnimationState* state, int32_t id, double fallback) const;
    bool SetColourProperty(double value);
    int32_t GetSourceKind() const;
    bool GetFileNameProperty(std::string* name) const;

    int32_t m_nEmbedded = 1;            // the embedded-pixels integer
    bool m_bKeepSize = true;            // keep the displayed size when the image changes
    bool m_bRebuild = true;             // display list and geometry stale
    bool m_bShown = true;
    bool m_bUpdatePending = false;
    bool m_bSwapPending = false;
    std::atomic<uint32_t> m_nPictureRevision{0};
    C2DObjectPrimitive* m_pClone = nullptr;   // owned
    std::unique_ptr<orvia::DdsReader> m_pTexSource;
    std::unique_ptr<uint8_t[]> m_pPreview;
    std::array<int32_t, 2> m_previewSize{};   // client size m_pPreview was scaled to
    std::unique_ptr<orvia::IImageEffect> m_pEffect;
    orvia::DBLinkRecord m_DBLink;
    orvia::BorderFrameRecord m_borderFrame;
    std::array<float, 8> m_texFloats = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_nWrap = 0x2901;          // GL_REPEAT
    std::map<QString, orvia::Variant> m_namedProperties;
    std::map<QString, QString> m_xmpRules;
    bool m_bMaterial = false;
    bool m_bUseTransparency = true;
    bool m_bAlphaTrimObject = false;
    bool m_bSoftMask = false;
    bool m_bMaskInside = false;
    uint8_t m_nMaskGroup = 0;
    std::array<int32_t, 3> m_baseWords{};
    uint32_t m_displayList = 0;
    bool m_bStencilInterlaced = false;
    bool m_bPlayable = true;
    // The last content draw's passes came out as lines (both faces' polygon
    // mode was GL_LINE): the quad was itself drawn as the outline.
    bool m_bQuadDrawnAsOutline = false;
};
