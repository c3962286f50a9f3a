#pragma once

// CMovieMgr: the engine behind every object that shows a movie. It chooses
// and opens a grabber for the file (FFmpeg first when it is available, then
// by extension: ".avi" the AVI grabber, ".mov" the QuickTime one), owns the
// texture the frames go into when asked to, maps scene frames to movie frames
// (in point, out point, loop, rate and the ignore-pauses running frame),
// uploads at most one frame a draw, and stores its settings in message files
// (version 7 of its block).
//
// Used on the thread that draws its owner, with that thread's GL context
// current for every texture operation; configuration comes from the
// user-interface thread between draws.

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieFrameMap.h"
#include "media/movie/MovieShaderPrograms.h"
#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class CArchive;
class CPrimitive;

namespace orvia {

class CMovieCompositor;

class CMovieMgr : public IGrabberOwner
{
public:
    static constexpr int32_t kBlockVersion = 7;
    static constexpr int32_t kMaxTextureSide = 4096;
    static constexpr uint64_t kMaxTextureBytes = 64ull * 1024 * 1024;
    static constexpr int32_t kMostPrefetch = 127;
    static constexpr int32_t kTallMovieLines = 576;
    static constexpr double kRateTolerance = CMovieFrameMap::kRateTolerance;
    static constexpr float kDefaultOutputRate = 29.97f;
    // Settings (section "Settings"): the operator's "Don't show again" of the
    // tall-movie warning, and the https address its tutorial button opens.
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kIgnoreMovieHeightSetting = "Ignore Movie Height";
    static constexpr const char* kTutorialLinkSetting = "Movie Tutorial Link";

    // Flags word bits of the stored block.
    static constexpr uint32_t kFlagLoop = 1u << 0;
    static constexpr uint32_t kFlagIgnorePauses = 1u << 1;
    static constexpr uint32_t kFlagThirdSwitch = 1u << 2;
    static constexpr uint32_t kFlagPlayToEnd = 1u << 3;
    static constexpr uint32_t kFlagPlaybackValid = 1u << 4;
    static constexpr uint32_t kFlagInvertAlpha = 1u << 5;
    static constexpr uint32_t kFlagCompositeMatte = 1u << 6;
    static constexpr uint32_t kFlagExtractAudio = 1u << 8;
    static constexpr uint32_t kFlagAudioOption2 = 1u << 9;
    static constexpr uint32_t kFlagResetOutPoint = 1u << 10;
    static constexpr int kPrefetchShift = 16;
    static constexpr uint32_t kPrefetchMask = 0x7Fu;
    static constexpr uint32_t kFlagPrefetchValid = 1u << 23;

    // The value copied between managers, the movie object and its dialog.
    struct Settings
    {
        bool loop = true;
        bool ignorePauses = false;
        bool playToEnd = false;
        int32_t inPoint = 0;
        int32_t outPoint = -1;
        int32_t loopTo = 0;
        bool invertAlpha = false;
        bool extractAudio = false;
        bool audioOption2 = false;
        bool appliedInvert = false;
        bool compositeMatte = true;
        bool resetOutPoint = false;
        int32_t fieldMode = 0;
    };

    // Makes the grabber for a file (tests give their own).
    using GrabberMaker = std::unique_ptr<CGrabber> (*)(const QString& path, const QString& extension);

    CMovieMgr(bool createTexture, CPrimitive* owner, const CMovieMgr* copyFrom = nullptr);
    ~CMovieMgr() override;
    CMovieMgr(const CMovieMgr&) = delete;
    CMovieMgr& operator=(const CMovieMgr&) = delete;

    // ---- the file ----
    // Backslashes for slashes; false when the path is unchanged (any case).
    bool SetFileName(const QString& path);
    bool LoadMovie(bool decodeAll, bool extractAudio, bool ownerShaders);
    const QString& GetPath() const { return m_path; }
    const QString& GetMovieName() const { return m_fileName; }
    const QString& GetExtension() const { return m_extension; }
    const QString& GetMattePath() const { return m_mattePath; }
    CGrabber* GetMatteGrabber() const { return m_matteGrabber.get(); }
    uint32_t GetMatteTexture() const { return m_matteTexture; }
    // The path as this system opens it (backslashes back to slashes).
    QString GetLocalPath() const;
    CGrabber* GetGrabber() const { return m_grabber.get(); }

    // ---- frames ----
    int32_t GetMovieFrame(int32_t sceneFrame, int32_t field, bool audio) const;
    // The in, out and loop-to points with the loop switch, in movie frames.
    CMovieFrameMap::Range PlayRange() const;
    // Uploads the frame for the scene frame; the texture used, 0 for none.
    uint32_t UpdateTexture(int32_t sceneFrame, int32_t field, uint32_t textureOverride, bool matte);
    // For owners that draw the texture with programs of their own (3D
    // models' movie layers, 3D characters and templates): the frame for the
    // scene frame (and its matte's) uploaded and, when the movie needs a
    // program (a matte, a 32-bit QuickTime movie's alpha), composited through
    // it into a texture the owner samples; else the frame texture. 0 for none.
    uint32_t UpdateComposedTexture(int32_t sceneFrame, int32_t field);
    // A matte, or a 32-bit QuickTime movie's alpha: the frame needs a program.
    bool NeedsComposite() const;
    void RefreshTexture();
    int32_t DecodeAllFrames();
    bool HasReachedEnd(int32_t sceneFrame) const;
    void SetRunningFrame(int32_t frame) { m_runningFrame = static_cast<float>(frame); }
    void AdvanceRunningFrame();
    float GetRunningFrame() const { return m_runningFrame; }
    void SetAdvanceEnabled(bool enabled) { m_advanceEnabled = enabled; }
    int32_t GetUploadedFrame() const { return m_uploadedFrame; }
    double GetOutputFrameRate() const;
    bool SyncOutputFrameRate();

    // ---- textures ----
    uint32_t GetTexture() const { return m_texture; }
    uint32_t GetBoundTexture() const { return m_boundTexture; }
    // Deletes the own texture, or the composited one (with the own texture
    // it was made from); false for any other texture.
    bool ReleaseTexture(uint32_t texture);
    void SetFieldMode(int32_t mode);
    int32_t GetFieldMode() const { return m_settings.fieldMode; }
    float GetTextureScaleX() const { return m_scaleX; }
    float GetTextureScaleY() const { return m_scaleY; }
    void SetTextureScales(float x, float y);
    bool UsesExactSize() const { return m_exactSize; }
    // Textures the movie's own size (true) or padded to powers of two, as
    // the owner's kind chose; for the next allocation.
    void SetExactSize(bool exact);
    // The texture size for a movie: its own with exact size, else each side's
    // next power of two (at most 4096), halved together until 4 bytes a
    // pixel fit in 64 MiB.
    static std::pair<int32_t, int32_t> TextureSizeFor(int32_t width, int32_t height, bool exact);

    // ---- shaders ----
    // Takes this movie's reference on the shared program it needs (the
    // matte's, else a 32-bit QuickTime movie's swizzle as invert alpha
    // says), for movie objects and the 3D owners only. Without a current
    // context the reference is taken by the first BeginDraw. False when
    // nothing was attached.
    bool AttachShaders();
    // After a reopen or an invert change: the reference follows what the
    // movie needs now (`wasQuickTimeAlpha`, `hadMatte`: before).
    void RefreshShaders(bool wasQuickTimeAlpha, bool hadMatte);
    // Around the owner's draw of the texture: binds the program (the matte's
    // samplers on the active unit and the one above, with bindMatte the
    // matte texture bound there). True when a program is bound; EndDraw
    // then undoes it.
    bool BeginDraw(bool bindMatte);
    void EndDraw();
    // Deletes the shared programs (the canvas document closes).
    static void ReleaseSharedShaders();

    // ---- audio ----
    // With extract audio on, once a file: the movie's whole sound read and
    // handed to the owner's output as an audio clip linked to the owner's
    // node (E_NOTIMPL when the owner's scene has no output that takes
    // clips: the sound then stays here for PlayFrameAudio). Any other
    // failure tells the operator "Could not add audio clip" unless movie
    // messages are held back.
    HRESULT ExtractAudio();
    // One output frame of the movie's sound to the output the owner's scene
    // plays on (only while the scene renders as an output renders it; else
    // S_OK with nothing played): `audioFrame` counts output frames from the
    // movie's start. E_POINTER without a scene output or
    // grabber, E_FAIL when the output has no audio device or the movie no
    // sound there.
    HRESULT PlayFrameAudio(int32_t audioFrame);
    // Whether the owner's scene renders as an output renders it (its sound plays).
    bool SoundsOnOutput() const;
    // The draw is an output's play in time (not an unpaced output, an
    // offline render or an export, which take every frame as it is
    // decoded): its fetch never waits for a decode in progress.
    bool DrawsInTime() const;
    bool IsAudioExtracted() const { return m_audioExtracted; }
    // The movie's whole sound saved as a WAVE file (media/export/WaveFile.h),
    // whether extract audio is on or not; a ".mov" goes through the QuickTime
    // layer's extraction. E_POINTER without a grabber, E_FAIL (the reason in
    // `error`) without sound or when the file cannot be written.
    HRESULT SaveAudioAs(const QString& path, QString* error);

    // ---- settings ----
    Settings GetSettings() const { return m_settings; }
    void SetSettings(const Settings& settings);
    void CopySettings(const CMovieMgr& other) { SetSettings(other.GetSettings()); }
    uint32_t GetFlags() const;
    void SetFlags(uint32_t flags);
    bool ApplyRange();
    // The trim as the grabber keeps it.
    GrabberPlayRange GrabberRange() const;
    bool GetLoop() const { return m_settings.loop; }
    // The trim (and the audio clip made from the movie's sound with it).
    void SetLoop(bool loop);
    bool GetIgnorePauses() const { return m_settings.ignorePauses; }
    void SetIgnorePauses(bool on) { m_settings.ignorePauses = on; }
    bool GetPlayToEnd() const { return m_settings.playToEnd; }
    void SetPlayToEnd(bool on) { m_settings.playToEnd = on; }
    bool GetThirdSwitch() const { return m_thirdSwitch; }
    void SetThirdSwitch(bool on) { m_thirdSwitch = on; }
    bool GetInvertAlpha() const { return m_settings.invertAlpha; }
    void SetInvertAlpha(bool on);
    float GetRate() const { return m_rate; }
    void SetRate(float rate) { m_rate = rate; }
    int32_t GetInPoint() const { return m_settings.inPoint; }
    int32_t GetOutPoint() const { return m_settings.outPoint; }
    int32_t GetLoopTo() const { return m_settings.loopTo; }
    void SetRange(int32_t in, int32_t out, int32_t loopTo);
    int32_t GetFrameCount() const { return m_frameCount; }
    // Out point less in point; the points come from message files, so the
    // difference is taken wide and held to the range of the answer.
    int32_t GetRangeLength() const
    {
        const int64_t length = int64_t{m_settings.outPoint} - int64_t{m_settings.inPoint};
        if (length > INT32_MAX)
            return INT32_MAX;
        return length < INT32_MIN ? INT32_MIN : static_cast<int32_t>(length);
    }
    bool GetExtractAudio() const { return m_settings.extractAudio; }
    void SetExtractAudio(bool on) { m_settings.extractAudio = on; }
    bool GetAudioOption2() const { return m_settings.audioOption2; }
    void SetAudioOption2(bool on) { m_settings.audioOption2 = on; }
    bool GetResetOutPoint() const { return m_settings.resetOutPoint; }
    void SetResetOutPoint(bool on) { m_settings.resetOutPoint = on; }
    int32_t GetPrefetchCount() const override { return m_prefetchCount; }
    void SetPrefetchCount(int32_t count);

    // ---- the movie's shape (from the grabber) ----
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int32_t GetBitDepth() const;
    uint32_t GetPixelFormat() const;
    float GetFrameRate() const;
    void SetFrameRate(float rate);
    bool HasVideo() const;
    bool HasAudio() const;
    bool IsQuickTime() const;
    bool IsTopDown() const;
    bool IsQuickTimeAlpha() const;
    bool StartStop(bool start);
    bool Wait(int32_t timeoutMs);

    // ---- stored form ----
    // Stores or loads the block; the version (7 when storing). A version
    // above 7 fails with the archive's bad-schema exception.
    int32_t Serialize(CArchive& ar);

    // ---- process-wide ----
    static int32_t GetMovieDefaultOption();
    static void SetMovieDefaultOption(int32_t frames);
    static int32_t GetMovieDefaultPreloadMode();
    static void SetMovieDefaultPreloadMode(int32_t mode);
    static void SetGrabberMaker(GrabberMaker maker);
    // ".mov" or ".avi", any case.
    static bool IsMovieFileExtension(const QString& path);
    // The tall-movie warning's tutorial address from the settings: an https
    // address, else empty (any other scheme is refused and logged).
    static QString GetTutorialLink();

private:
    // UploadFrame's `shown` when the texture kept what it showed.
    static constexpr int32_t kNoNewFrame = -2;
    // Puts `frame` (or, when it cannot, frame - 1) into `texture`; `shown`
    // is the frame now shown, kNoNewFrame when the texture kept its frame
    // because `frame` is still being decoded ahead. False when nothing could
    // be put there.
    bool UploadFrame(uint32_t texture, int32_t frame, int32_t state, int32_t& shown);
    enum class GrabberKind
    {
        None,
        Test, // made by the grabber maker tests install
        FFmpeg,
        Avi,
        QuickTime,
    };

    std::unique_ptr<CGrabber> MakeGrabber(const QString& path, GrabberKind* kind) const;
    // A grabber of the movie's own kind for its matte; null for QuickTime.
    std::unique_ptr<CGrabber> MakeMatteGrabber() const;
    bool OpenMatte();
    void ReleaseShaders();
    bool OwnerTakesShaders() const;
    bool AllocateTexture(uint32_t texture, const CGrabber& grabber);
    // The own texture, made and sized for the movie on the drawing thread's
    // context when it is wanted and not there yet; 0 without a context.
    uint32_t EnsureOwnTexture();
    // The matte texture, made and sized like the own texture; 0 without matte or context.
    uint32_t EnsureMatteTexture();
    // A movie taller than 576 lines on an output limited to them: the
    // operator is warned once a process, unless "Don't show again" was chosen.
    void WarnOfTallMovie();
    bool IsMovieHeightLimited() const;
    void KeepRangeInTime(float oldRate);
    // The extracted sound handed to the owner's output as an audio clip;
    // E_NOTIMPL when the owner's scene has no output that takes clips.
    HRESULT AddAudioClip();
    // The trim handed again to the audio clip of the movie's sound, if any.
    void RenewAudioClipRange();

    Settings m_settings;
    bool m_thirdSwitch = false;
    float m_rate = 1.0f;
    int32_t m_frameCount = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_advanceEnabled = true;
    int32_t m_prefetchCount = 0;
    int32_t m_uploadedFrame = -1;
    int32_t m_uploadedField = -1;
    int32_t m_audioFrame = -1;
    QString m_path;
    QString m_fileName;
    QString m_extension;
    float m_runningFrame = -1.0f;
    uint32_t m_texture = 0;
    bool m_wantsTexture = false;     // the manager keeps a texture of its own
    bool m_textureAllocated = false; // the own texture is sized for the open movie
    QString m_mattePath;
    bool m_exactSize = true;
    bool m_audioExtracted = false;
    uint32_t m_boundTexture = 0;
    CPrimitive* m_owner = nullptr;
    std::unique_ptr<CGrabber> m_grabber;
    GrabberKind m_grabberKind = GrabberKind::None;
    std::unique_ptr<CGrabber> m_matteGrabber;
    uint32_t m_matteTexture = 0;
    bool m_matteAllocated = false;
    bool m_ownsShaders = true;
    bool m_shadersPending = false; // attach at the first draw with a context
    CMovieShaderPrograms::Reference m_shader;
    bool m_programBound = false;
    bool m_matteBound = false;
    std::unique_ptr<CMovieCompositor> m_compositor; // made at the first composite
};

} // namespace orvia
