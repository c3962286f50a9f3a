#pragma once

// CFlipbookPrimitive: a numbered image sequence played as one scene object
// (primitive type 19). Each image is a 2D image (C2DObjectPrimitive) kept
// in key order; every rendered frame (or field, in field mode) picks one by
// the rules of FrameToImageIndex and draws it. It loops or holds its last
// image, can count its images on its own counter so that it runs through
// timeline pauses, and carries its images inside the message or reloads
// them from their files.
//
// Images load through the 2D image, so their pixels come through the
// process's texture pool. The file list is kept in two properties:
// "_Flipbook Path" (the folder, ending in a separator) and "_Flipbook
// Files" (file names, each followed by a TAB).
//
// Record (after the base primitive's, 32-bit little-endian): version 3;
// image count; frame count; loop (from version 2); option word (from 3);
// extension length and that many bytes (from 3); then one 2D image record
// per image.
//
// The class spreads over FlipbookPrimitive.cpp (frames to images, drawing,
// options), FlipbookLoad.cpp (sequences and file lists) and
// FlipbookRecord.cpp (the record) and FlipbookImages.cpp (what the images
// answer for it).
//
// Threads: rendering on a playout thread under the scene's lock; loading on
// the user-interface thread.

#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "text/ports/2DTextImage.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class C2DObjectPrimitive;

class CFlipbookPrimitive : public CPrimitive,
                           public C2DTextImage,
                           public orvia::IMediaFrameRole,
                           public orvia::IPlayToEndSceneRole
{
public:
    static constexpr uint32_t kRecordVersion = 3;
    static constexpr int32_t kMaxFileName = 260;
    static const char* const kPathProperty;   // "_Flipbook Path"
    static const char* const kFilesProperty;  // "_Flipbook Files"
    // Bits of the option word.
    static constexpr uint32_t kOptMaskObject = 1u << 0;
    static constexpr uint32_t kOptAlphaTrim = 1u << 1;
    static constexpr uint32_t kOptIgnorePauses = 1u << 2;
    static constexpr uint32_t kOptSoftMask = 1u << 3;
    static constexpr uint32_t kOptPlayToEnd = 1u << 4;
    static constexpr uint32_t kOptNonPowerOfTwo = 1u << 5;
    static constexpr uint32_t kOptCompress = 1u << 6;
    static constexpr uint32_t kOptFieldMode = 1u << 7;

    CFlipbookPrimitive();
    ~CFlipbookPrimitive() override;

    static void RegisterType();

    // ---- Frames to images
    int32_t FrameToImageIndex(int32_t frame) const;
    C2DObjectPrimitive* GetImageAtIndex(int32_t frame) const;
    C2DObjectPrimitive* GetFrameImage(int32_t frame, bool useCounter) const;
    C2DObjectPrimitive* GetFieldImage(int32_t frame, int32_t field) const;
    void AdvanceCounter(int32_t frame, int32_t field);
    bool IsFinished(int32_t frame) const;

    // ---- IPlayToEndSceneRole: a flipbook set to play to its end keeps a
    // still scene on output until its last image has shown.
    bool PlaysToItsEnd() const override { return m_bPlayToEnd; }
    bool IsFinishedAt(int32_t frame) const override { return IsFinished(frame); }

    // ---- Primitive overrides
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    // The scene's draw of the node's content: the image of the frame draws
    // itself and the flipbook takes its extents (x and y; no depth). True
    // with or without an image. In field mode the image is picked by the
    // field as the render picks it and draws for ImageField (field); the
    // counter advances by the field as given.
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Enable(int32_t argument) override;
    // The first image's size in pixels (slot 29); 0.0 and 0.0 without images.
    void GetTwoValues(double* first, double* second) override;
    void Serialize(CArchive& ar) override;
    // Rebuilds the images from the file list (slot 36, the reload of a
    // primitive from its sources).
    void OnMadeOrphan() override { LoadFromFileList(); }
    // The node leaves its scene (slot 37): with `releaseMedia` (as the
    // scene asks of flipbooks) every image is deleted; otherwise nothing.
    void OnLeavingScene(bool releaseMedia, bool leaving) override;
    // At least one image (slot 38).
    bool HasImage() override { return !m_images.empty(); }
    // The file names of embedded images (slot 40): with embed image data
    // set every image is marked embedded and adds its name; else none.
    void GetFileNames(std::list<std::string>& names) override;
    // The node's render flag of each pass (slot 81) runs or stops the image
    // counter: only passes that keep the scene's books advance it. True.
    bool TakeNodeRenderFlag(bool renderFlag) override { return SetRunning(renderFlag); }
    void Refresh() override;
    QString GetTypeName() const override;

    // ---- C2DTextImage
    void DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top, int32_t right,
                    int32_t bottom, int32_t targetWidth, int32_t targetHeight) override;
    void SetFitMode(int32_t mode) override;
    void SetName(const char* name) override;
    bool GetFirstImageSize(int32_t* width, int32_t* height) const override;

    // ---- What the images answer for the flipbook (FlipbookImages.cpp).
    // The current image is the one the primitive's own frame and field pick.
    int32_t GetSurfaceCount() const override { return 1; }
    // Draw states (slot 111): 1 lighting and 2D texturing on; 4 white at
    // the state's opacity with a white material shining by the Shine
    // attribute, smooth shading; 2 2D texturing and lighting off.
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    // The polygon state around the draw (slot 112): the first image takes
    // the flipbook's polygon offset and push-back and answers; false
    // without images. While an image answers, the draw path leaves the
    // draw state alone (state 1 would light the picture).
    bool SetupTextureState(bool begin) override;
    // The flipbook's own options, given to every image too (each image
    // draws by its own: alpha trim, soft mask, mask inside, mask group).
    void SetAlphaTrimOn(bool value) override;
    void SetSecondMask(bool value) override;
    void SetMaskInverted(bool inverted) override;
    void SetRenderLayerBits(uint8_t bits) override;
    bool IsSoftMask() const { return IsSecondMask(); }
    // Every image under its object name, then the flipbook's own key (slot 170).
    void RegisterByKey(std::map<QString, CPrimitive*>* map) override;
    // Turns the mask-object option over and gives every image the new value,
    // each renewing its use of the alpha border; answers the new value.
    bool ToggleMatte();
    // The same through the primitive (slot 123): answers the value before the turn.
    bool ToggleMaskObject() override;
    // The image of `frame` answers; false without one.
    bool GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4], bool contextCurrent,
                           const double* projection, const int32_t* viewport) override;
    // Soft mask: the current image's stencil, else the first image's;
    // without images the base's, unless the flipbook is a mask object.
    bool SetupMaskStencil(bool begin) override;
    // The current image's mask pass; the flipbook's own word follows it.
    int32_t GetMaskPass() const override;
    void ResetMaskPass() override;
    void NextMaskPass() override;
    // The current image's extents; 0 without one. In field mode the
    // current field, mapped by ImageField, picks the image.
    int32_t GetProjectedExtents(float extents[6]) override;
    // The field of the first image named `key` (ignoring case), on the
    // flipbook's node; else the flipbook's own, as any primitive's.
    std::unique_ptr<CTemplateData> CreateTemplateData(const QString& key) override;

    // ---- Loading (FlipbookLoad.cpp)
    // The current file: prefix, the number with at least `width` digits, ".", extension.
    void SetFramePath(const QString& prefix, const QString& extension, int32_t number, int32_t width);
    static QString SequenceFileName(const QString& prefix, const QString& extension, int32_t number, int32_t width);
    // Loads the current file as the next image; null when it does not load.
    C2DObjectPrimitive* AddFrame();
    void AppendFrameFile(QString* list, const C2DObjectPrimitive& image, bool setFolder);
    // Loads the files numbered first to last; on a failure shows "Flipbook
    // Load failed at frame %d\n%s" and leaves no images.
    bool LoadSequence(const QString& prefix, const QString& extension, int32_t first, int32_t last, int32_t width);
    // Rebuilds the images from the two file-list properties.
    void LoadFromFileList();
    // Every image again from its file (slot 84); false when the images are
    // embedded or there are none.
    bool ReloadFromDisk() override;
    QString GetFlipbookPath();
    void UpdateEndPaths();
    void ReleaseImages();

    // ---- Options and state
    uint32_t GetOptionBits() const;
    void SetOptionBits(uint32_t bits);
    bool GetPlayToEnd() const { return m_bPlayToEnd; }
    void SetPlayToEnd(bool value) { m_bPlayToEnd = value; }
    bool GetLoop() const { return m_bLoop; }
    void SetLoop(bool loop) { m_bLoop = loop; }
    bool GetFieldMode() const { return m_bFieldMode; }
    void SetFieldMode(bool on) { m_bFieldMode = on; }
    bool GetIgnorePauses() const { return m_bIgnorePauses; }
    void SetIgnorePauses(bool on) { m_bIgnorePauses = on; }
    float GetCounter() const { return m_fCounter; }
    void SetCounter(float counter) { m_fCounter = counter; }
    bool SetRunning(bool running);
    // The scene's media frame (play start 0, a reset -1) becomes the
    // counter while the flipbook runs; false, and the counter kept, when it
    // does not.
    bool TakeMediaFrame(int32_t frame) override;
    void SetCompressImageData(bool compress);
    // Images with textures of their exact size (set at construction and by
    // the record only where the GL offers them).
    bool IsNonPowerOfTwo() const { return m_bNonPowerOfTwo; }
    // Whether the GL offers textures of any size: the current context asked,
    // the canvas view's context borrowed while the thread has none.
    static bool GLHasNonPowerOfTwo();
    bool IsEmbedImageData() const { return m_nEmbed == 1; }
    void SetEmbedImageData(bool embed) { m_nEmbed = embed ? 1 : 0; }
    int32_t GetFrameCount() const { return m_nFrameCount; }
    int32_t GetImageCount() const { return static_cast<int32_t>(m_images.size()); }
    const QString& GetCurrentFile() const { return m_strCurrentFile; }
    const QString& GetFirstPath() const { return m_strFirstPath; }
    const QString& GetLastPath() const { return m_strLastPath; }
    // The ANSI path of every image, each followed by a TAB.
    std::string GetTextureKeyList() const;
    // The picture's name, kept in the Windows code page (characters it has
    // no place for become '?').
    void SetImageName(const QString& name);
    // A flipbook without images has no picture; its images' pool names.
    bool HasPicture() const override { return !m_images.empty(); }
    void CollectTextureNames(QStringList* names) const override;
    C2DObjectPrimitive* ImageByKey(int32_t key) const;
    // The index-th page that holds an image, in key order (0 the first); null past the end.
    C2DObjectPrimitive* PageImage(int32_t index) const;
    int32_t PageCount() const;
    bool GetCompressImageData() const { return m_bCompress; }

private:
    // The images take this flipbook's node and scene.
    void Adopt(C2DObjectPrimitive& image);
    QString StringProperty(const char* name, bool* present);
    void SetStringPropertyValue(const char* name, const QString& value);
    C2DObjectPrimitive* CurrentImage(int32_t frame, int32_t field) const;
public:
    // The field a field-mode image draws for: 2 -> 0, 1 -> 1, above 2 ->
    // field - 1, 0 or less unchanged.
    static int32_t ImageField(int32_t field);

private:
    // The image of the primitive's own current frame and field.
    C2DObjectPrimitive* ImageNow() const;

    QString m_strCurrentFile;
    bool m_bLoop = true;
    int32_t m_nEmbed = 1;
    int32_t m_nFrameCount = 0;
    int32_t m_nNextKey = 0;
    bool m_bFieldMode = false;
    bool m_bIgnorePauses = false;
    float m_fCounter = -1.0f;
    bool m_bRunning = true;
    bool m_bNonPowerOfTwo = false;
    std::map<int32_t, std::unique_ptr<C2DObjectPrimitive>> m_images;
    QString m_strFirstPath;
    QString m_strLastPath;
    bool m_bCompress = false;
    bool m_bPlayToEnd = false;
};
