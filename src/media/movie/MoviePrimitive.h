#pragma once

// CMoviePrimitive: the scene object that shows a movie file (type 27,
// "Media"). It owns a movie manager (CMovieMgr), which opens the file and
// uploads the frame each draw needs into its texture, and draws that texture
// through an embedded 2D image it creates and owns, so that geometry, colour
// and effects are the image's. A file set while the scene plays goes into a
// replacement object that the end of the update swaps in between frames, so
// no frame sees a half-loaded movie.
//
// A text window shows the movie inside its text through the movie's
// C2DTextImage part: the embedded image draws the frame of the window's
// current frame into the element's rectangle, in the fit mode and under the
// name the window gives it.
//
// The stored form (Serialize): the base primitive, the manager's block, the
// attached image effect's kind (-1: none), the image's two texture flags, the
// data-link record (three texts and two numbers) and the image-switch word.
//
// Drawn on the thread that draws its scene with that thread's context
// current; configured from the user-interface thread and automation.

#include "media/movie/MovieMgr.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/Primitive.h"
#include "text/ports/2DTextImage.h"

#include <QString>

#include <array>
#include <memory>
#include <string>

class C2DObjectPrimitive;

namespace orvia {

class CMoviePrimitive : public CPrimitive,
                        public C2DTextImage,
                        public IMediaFrameRole,
                        public IMediaSceneRole,
                        public ITemplateValueRole
{
public:
    static constexpr const char* kPathProperty = "_Movie Path and File";
    static constexpr const char* kPreloadProperty = "_PreloadMovie";
    static constexpr const char* kInterlacingProperty = "MovieInterlacing";
    static constexpr const char* kClearName = "[clear]";
    static constexpr int32_t kNoEffect = -1;
    static constexpr size_t kLinkTextBytes = 80;
    static constexpr uint32_t kImageSwitchMask = 0x7;
    static constexpr uint32_t kTextureMatrixSwitch = 0x8;

    CMoviePrimitive();
    ~CMoviePrimitive() override;

    static void RegisterType();

    // ---- the file ----
    // Loads now, or into a replacement while the object is live.
    bool SetMovieFile(const QString& path, bool revert, bool suppress, bool extractAudio);
    bool LoadMovieFile(const QString& path, bool revert, bool suppress, bool extractAudio);
    // The size the next files keep: KeepSize takes the picture's size as it
    // shows now, ResetSize goes back to each movie's own size (0, 0, the
    // default).
    void KeepSize();
    void ResetSize() { m_keptWidth = m_keptHeight = 0; }
    // Opens the movie (decoded whole when it preloads, its sound extracted
    // when asked) and lays the embedded image out for its frames; the
    // image's effect is switched off meanwhile and on again after, and
    // starts over when the sound was extracted. False when it does not open.
    bool AssignMovieToTexture(bool extractAudio);
    // The name the movie's texture goes by: "<MOVIEFILE> <node>:<address>"
    // (the movie's name without a node). While a movie is assigned the
    // texture pool lists the manager's texture under it (an entry the
    // manager's upload fills), and the embedded image draws through it.
    QString MovieTextureName() const;
    bool SetMoviePath(const QString& path);
    // A still image file shown in place of the movie: true when it loaded
    // (a file that does not load keeps what was shown). An empty path drops
    // the still and the movie shows again; true when its picture is ready.
    // Not stored with the object.
    bool SetThumbnailImage(const QString& path);
    bool ShowsStill() const { return m_still != nullptr; }
    QString GetMovieFileName(bool fromProperty) const;
    QString GetMovieName() const;
    // As a template data message carries it: its picture takes the movie's
    // name; while the picture takes remote updates the value is the movie's
    // file. Field collections look at the picture in the movie's place.
    bool GetTemplateValue(ITemplateValueRole::Value& out) override;
    CPrimitive* GetTemplateTarget() const override;
    // A remote or template update by name: "[name]" loses its brackets, an
    // empty name or a lone CR or blank changes nothing, "-" hides the object,
    // "[clear]" clears it; other names must resolve to a movie in the media
    // folders (see MovieNameResolver.h). False when nothing was set.
    bool LoadTextureByNameW(const QString& name);

    // ---- range ----
    bool SetInPoint(int32_t frame);
    bool SetOutPoint(int32_t frame);
    void SetLoopFrame(int32_t frame);
    int32_t GetTotalFrames() const { return m_manager->GetFrameCount(); }
    int32_t GetRangeLength() const { return m_manager->GetRangeLength(); }
    void ResetRangeToMovie();
    // Sets the node's transformation end from the movie: with play to end
    // the current end is kept (start + length - 1, at least start + 1, when
    // the end is not after the start); otherwise the trim's length at the
    // output rate (scaled by output rate / movie rate when they differ by
    // more than 0.01 frames a second). Nothing without a node.
    void FitTimelineToMovie(int32_t start, int32_t end, double outputRate, int32_t length);
    // FitTimelineToMovie at the output's rate for the node's start, end and
    // length, under the scene's active transformation ("Default" without).
    void RefitTimeline();

    // ---- playback ----
    int32_t GetRunningFrame() const { return static_cast<int32_t>(m_manager->GetRunningFrame()); }
    void SetRunningFrame(int32_t frame) { m_manager->SetRunningFrame(frame); }
    bool HasReachedEnd(int32_t frame) const { return m_manager->HasReachedEnd(frame); }
    bool IsPreloadMovie();
    void SetPreloadMovie(bool preload, bool decodeNow);
    // Uploads the frame for the movie time into the manager's texture.
    bool UpdateMovieTexture(int32_t movieFrame, int32_t field);

    CMovieMgr& GetMovieMgr() { return *m_manager; }
    const CMovieMgr& GetMovieMgr() const { return *m_manager; }
    C2DObjectPrimitive* GetEmbeddedImage() const { return m_image.get(); }
    bool IsReplacementPending() const { return m_replacementPending; }
    const QString& GetFirstFile() const { return m_firstFile; }

    // The data-link record.
    const std::array<std::string, 3>& GetLinkTexts() const { return m_linkTexts; }
    void SetLinkRecord(const std::array<std::string, 3>& texts, int32_t number, int32_t value);
    int32_t GetLinkNumber() const { return m_linkNumber; }
    int32_t GetLinkValue() const { return m_linkValue; }
    // The image-switch word, stored with the object: bit 0 the mask-object
    // switch, bit 1 alpha trim, bit 2 the second-mask switch (each this
    // object's and its image's), bit 3 the image's texture-matrix switch,
    // which this image does not use and which is kept as it was read.
    uint32_t GetImageSwitchWord() const;
    // Sets the three switches of the word (mirrored to the image).
    void SetImageSwitchWord(uint32_t word);
    void SetTextureFlags(int32_t first, int32_t second);
    int32_t GetFirstTextureFlag() const { return m_textureFlag1; }
    int32_t GetSecondTextureFlag() const { return m_textureFlag2; }

    // ---- CPrimitive ----
    // The data-link record (a ::DBLinkInfo): the three texts, the record
    // number and the option word; false while the link is off.
    bool GetDataLink(void* record) override;
    bool SetDataLink(int32_t index, const void* record) override;
    // The movie's own link kinds (no element or the movie itself, index 0;
    // anything else as the base): 1 the first texture flag (the external
    // update), 2 the second (the remote-control update), 3 the data link
    // (setting it does nothing, clearing it makes the link value 0), 4 the
    // listing in the template-update window; each change is made in the
    // embedded image too. True for kinds 1 to 4.
    bool SetElementFlagAll(void* element, int32_t index, int32_t kind) override;
    bool ClearElementFlagAll(void* element, int32_t index, int32_t kind) override;
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Enable(int32_t argument) override;
    void Disable() override;
    void Serialize(CArchive& ar) override;
    bool HasImage() override;
    QString GetTypeName() const override;
    int32_t GetSurfaceCount() const override { return 1; }
    bool TakeOverFrom(CPrimitive* source) override;
    // The image switches, mirrored to the embedded image.
    void SetAlphaTrimOn(bool value) override;
    bool ToggleMaskObject() override;
    void SetMaskObject(bool mask) override;
    void SetSecondMask(bool value) override;
    void Refresh() override;
    void GetFileNamesW(QStringList& names) override;
    int32_t DeferUpdate(int32_t region, int32_t source, int32_t operation, void* data) override;
    int32_t ApplyPendingUpdate() override;
    bool HasPendingUpdate() override;
    void GetTwoValues(double* first, double* second) override;

    // ---- C2DTextImage (inside a text window) ----
    // The frame of `owner`'s current frame (field 0) drawn by the embedded
    // image into the rectangle; nothing without a picture. The running frame
    // does not move here: the scene's own draws move it.
    void DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top, int32_t right,
                    int32_t bottom, int32_t targetWidth, int32_t targetHeight) override;
    // Kept for an image made later as well.
    void SetFitMode(int32_t mode) override;
    int32_t GetFitMode() const override { return m_fitMode; }
    void SetName(const char* name) override;
    bool HasPicture() const override { return m_image && m_textureReady; }
    bool GetFirstImageSize(int32_t* width, int32_t* height) const override;
    bool GetTextureLayout(double* pixelAspect, double* usedWidth, double* usedHeight) const override;

    // ---- IMediaFrameRole / IMediaSceneRole ----
    bool TakeMediaFrame(int32_t frame) override;
    bool IsPlaying() const override;
    bool IsReady() const override;
    bool PrepareFrame(int32_t frame) override;

    // Reads "MovieInterlacing" into the manager's field mode; a value outside
    // 0..2 is logged and changes nothing.
    void ApplyInterlacing();

private:
    bool IsLive();
    void EnsureImage();
    // The image takes this object's image switches.
    void MirrorImageSwitches();
    bool ChangeOwnLink(int32_t kind, bool on);
    void LayOutImage();
    void ReleaseImage();
    // The pool entry of the movie's texture: registered under
    // MovieTextureName for the movie just assigned (giving back the one
    // held), released when the movie goes or changes.
    void RegisterPoolTexture();
    void ReleasePoolTexture();
    // After an upload: the pool entry takes the manager's texture, and the
    // image draws through it. False when no entry is held.
    bool FillPoolTexture();
    bool DrawFrame(CAnimationState* state, const int32_t* frame, int32_t field);
    // Draws the still when one stands in for the movie; false when none does.
    bool DrawStill(CAnimationState* state, const int32_t* frame, int32_t field);
    void StoreBlock(CArchive& ar);
    void LoadBlock(CArchive& ar);

    std::unique_ptr<CMovieMgr> m_manager;
    bool m_deferredLoad = false;
    bool m_replacementPending = false;
    std::unique_ptr<CMoviePrimitive> m_replacement;
    QString m_firstFile;
    int32_t m_keptWidth = 0;
    int32_t m_keptHeight = 0;
    std::array<std::string, 3> m_linkTexts;
    int32_t m_linkNumber = 1;
    int32_t m_linkValue = 0;
    float m_savedMovieRate = 0.0f;
    bool m_textureReady = false;
    std::unique_ptr<C2DObjectPrimitive> m_image;
    QString m_poolTextureName;              // empty while no pool entry is held
    uint32_t m_poolTextureFlags = 0;
    uint32_t* m_poolTextureSlot = nullptr;  // the entry's texture name, which the image reads
    // The still shown in place of the movie, or null.
    std::unique_ptr<C2DObjectPrimitive> m_still;
    int32_t m_fitMode = -1; // the text window's fit mode (-1: none given)
    int32_t m_textureFlag1 = 0;
    int32_t m_textureFlag2 = 0;
    uint32_t m_textureMatrixSwitch = 0; // bit 3 of the image-switch word, as read
};

} // namespace orvia
