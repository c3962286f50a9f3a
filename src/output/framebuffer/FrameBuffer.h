#pragma once

// CFrameBuffer: one video output channel, "FB%d", numbered from 0 in
// creation order. It owns a canvas scene manager (the messages being edited)
// and an output scene manager (the messages on air), each with its play
// thread, and keeps the output's standard, picture size, frames, option and
// feature words, status and error texts and events ("FB%d Async Stop", "FB%d
// Playing Event", "FB%d Accel Play", objects of this process). Back-ends
// derive from it; the base answers their hooks with false, 0 or nothing.
//
// This header is what callers may use; each section names the files that
// implement it, where every function is described in full. The state (atomic
// or under a lock of its own: any thread may ask) and the steps only the
// buffer's own files take are in FrameBufferPrivate.h. Pairs (get and set,
// begin and end, in and out) share a line. Destruction ends both play threads
// before anything they touch goes; a back-end whose hooks a play calls calls
// StopPlayThreads in its own destructor first.

#include "media/ports/AudioClipOutput.h"
#include "output/compositor/FieldMask.h"
#include "output/framebuffer/OutputFeatures.h"
#include "output/framebuffer/OutputOptions.h"
#include "output/ports/OutputCameraView.h"
#include "output/ports/OverlayLayer.h"
#include "platform/dispatch/HResult.h"
#include "scene/ports/CanvasOverlays.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/OutputMainFrameOptions.h"
#include "scene/ports/OutputOverlayLayer.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/PlayItemOutput.h"
#include "scene/ports/SceneEditorServices.h"
#include "scene/ports/SceneOutput.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class CDib;
class CGL;
class CGLSLProgram;
class CNode;
class CPBufferContext;
class CS;
class CSceneGraph;
class CustomCS;
class QPointF;

namespace orvia {

class CFrameBufferMasks;
class CFrameBufferObject;
class CFrameBufferPreview;
class CFrameBufferSharedMemory;
class CFrameBufferTargets;
class CMaskingStructures;
class COutputChannel;
class COutputConsumerList;
class CPairedOperations;
class CPauseCheck;
class CPlayItem;
class CPlayTimingStats;
class CSceneManager;
class CTextureSourceList;
class CViewAngle;
class IFrameBufferManager;
class IOutputAudio;
class IOutputCanvasView;
class IOutputConsumer;
class IOutputCutEffect;
class IOutputDocument;
class IPlayRangeRing;
class ThreadEvent;
struct CapturedPicture;
struct HardwareSettingsRecord;
struct InputTexture;
struct LoopEntry;
struct OutputBoardSettings;
struct PauseEntry;
struct PlaylistLineRequest;
struct PromptRequest;

class CFrameBuffer : public ISceneOutput,
                     public IAudioClipOutput,
                     public IPlayItemOutput,
                     public ICanvasViewOwner,
                     public IOutputOverlayLayer,
                     public IOutputHotSpots,
                     public IOutputMainFrameOptions,
                     public IOutputTextureSources,
                     public IOutputCameraView,
                     public ITextWindowOverlayHost
{
public:
    // Bits of RenderOutputFrame's answer; flags of DeleteScene.
    static constexpr int32_t kOutputFrameRendered = 0x1, kOutputFrameEnded = 0x2, kOutputFrameStreamError = 0x4;
    static constexpr int32_t kDeleteTakeOff = 0x4, kDeleteItem = 0x8, kDeleteHeld = 0x10;
    // The words' sizes and the feature target's bit (OutputOptions.h, OutputFeatures.h).
    static constexpr int32_t kOptionCount = OutputOption::kCount;
    static constexpr int32_t kFeatureCount = OutputFeature::kCount;
    static constexpr int32_t kFeatureTargetBit = OutputFeature::kFeatureTarget;
    // The standard word: the standard number in its low bits, the scan code above.
    static constexpr uint32_t kStandardNumberBits = 0xF, kScanCodeBits = 0xF;
    static constexpr int32_t kScanCodeShift = 4;
    static constexpr int32_t StandardNumberOf(uint32_t word) { return static_cast<int32_t>(word & kStandardNumberBits); }

    explicit CFrameBuffer(IFrameBufferManager* manager); // numbered by the manager's count
    ~CFrameBuffer() override;
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;
    void StopPlayThreads(); // both play threads end (joined); the scene managers stay

    // ---- naming, board, standards, picture size (FrameBuffer.cpp) ----
    int32_t GetNumber() const override; virtual void SetNumber(int32_t number);
    virtual QString GetName() const; // "FB%d", with " (HD)", " (SD)" or " (Custom)"
    QString GetShortName() const; QString GetLongName() const;
    virtual void CreatePreviewClone(int32_t number);
    int32_t GetBoardNum() const; void SetBoardNum(int32_t board);
    int32_t GetOutputIndex() const; void SetOutputIndex(int32_t index); // -1: the canvas buffer
    virtual bool HasBoardLink() const { return false; } // an older SD board's chain
    int32_t GetBoardSlot() const; void SetBoardSlot(int32_t slot);
    virtual bool SetStandard(uint32_t word);
    virtual bool ChangeStandard(uint32_t word, int32_t ignored = 0);
    virtual bool CanChangeStandard(int32_t number) const;
    virtual bool IsStandardSupported(int32_t number) const;
    virtual bool SetVideoRes(int32_t number);
    virtual bool GetStandard(uint32_t* word) const;
    int32_t GetStandardNumber() const; int32_t GetScanCode() const;
    virtual bool IsHD() const; virtual bool IsSD() const;
    virtual bool IsInterlaced() const;
    bool IsProgressive() const; bool IsSegmentedScan() const; bool IsFrameScan() const;
    // The raster of a standard number (6: the buffer's own).
    static bool GetVideoStandardSize(int32_t number, int32_t* width, int32_t* height, const CFrameBuffer* buffer);
    static bool IsStandardRasterSize(int32_t width, int32_t height);
    bool GetVideoSize(int32_t* width, int32_t* height) const;
    virtual int32_t GetWidth(); virtual int32_t GetHeight();
    void SetPictureSize(int32_t width, int32_t height);
    virtual void GetCS(CS* standard) const; virtual bool SetResolution(const CS& standard);

    // ---- option and feature words, board settings (FrameBuffer.cpp) ----
    virtual bool TestFlags(uint32_t mask) const; virtual bool SetFlags(uint32_t mask, bool on);
    virtual uint32_t GetOption(int32_t number) const; virtual bool SetOption(int32_t number, int32_t value);
    virtual bool SetRenderOptions(uint32_t mask);
    uint32_t GetOptionWord() const;
    virtual uint32_t GetFeature(int32_t number) const; virtual void SetFeature(int32_t number, bool on);
    using BoardSettings = OutputBoardSettings; // OutputBoardSettings.h
    // Each field in order, even after a failure; true only when all succeeded.
    virtual bool ApplyBoardSettings(const BoardSettings& settings);
    // The offset pair: a board's settings set B, an edit of the canvas clears both.
    int32_t GetOffsetA() const; virtual bool SetOffsetA(int32_t value);
    int32_t GetOffsetB() const; virtual bool SetOffsetB(int8_t value);
    void ClearOffsets();
    virtual bool SetGenlock(int32_t source); // the base has no genlock: false

    // ---- user resolutions (the process's one set) and view angles (FrameBuffer.cpp) ----
    virtual bool LoadUserResolutions(); virtual bool SaveUserResolutions();
    virtual bool AddUserResolution(CustomCS* standard); virtual bool RemoveUserResolution(CustomCS* standard);
    virtual CustomCS* FindUserResolution(const QString& name) const;
    virtual CustomCS* GetUserResolution(int32_t id) const;
    virtual void DeleteUserResolutions();
    // Four records (camera, top, front, left); an index outside 0 to 3 gives the first.
    CViewAngle& GetViewAngle(int32_t index);
    uint32_t GetCurrentViewAngle() const; void SetCurrentViewAngle(uint32_t index);
    // What a camera drawn here asks (FrameBufferCameraView.cpp): the current
    // view angle's index and kind; the viewing distance of the current view
    // angle when it is an editing view (not the camera view) and the buffer
    // neither plays nor prepares a play; the eye word of a pass (one pass
    // for both eyes: the buffer draws no stereo pair itself).
    int32_t GetViewAngleIndex() const override;
    int32_t GetViewAngleKind() const override;
    bool GetEditingViewDistance(double* distance) const override;
    uint32_t GetEyeFlags() const override;

    // ---- lookups of the buffer's messages, loops, view angles (FrameBufferLookups.cpp) ----
    // Search modes of the text lookups: the output manager first, then the
    // canvas one; the output only; the canvas only. Any other finds nothing.
    static constexpr int32_t kSearchBoth = 0, kSearchOutput = 1, kSearchCanvas = 2;
    // The find mode of GetSceneByGUID that automation passes (the GUID).
    static constexpr int32_t kFindByGuid = 4;
    // The output manager's item, else the canvas one's; null without one.
    CPlayItem* GetSceneByID(int32_t id) const;
    CPlayItem* GetSceneByName(const QString& name, int32_t mode) const;
    CPlayItem* GetSceneByFilename(const QString& file, int32_t mode) const;
    CPlayItem* GetSceneByDescription(const QString& text, int32_t mode) const;
    CPlayItem* GetSceneByGUID(const QString& text, int32_t findMode) const;
    // The current item of the manager the operator last selected in.
    CPlayItem* GetSelectedItem() const;
    // The play items in play-map order: the output's (when asked and there
    // is one), else the canvas's.
    void GetSceneList(std::vector<CPlayItem*>& items, bool fromOutput) const;
    bool SelectSceneByName(CPlayItem* item, bool onOutput, bool notify);
    bool RemoveCanvasItem(CPlayItem* item); // leaves the play map, stays current
    // The current buffer's document shows the item as its current scene;
    // another buffer selects it on the side its play range is on.
    void SelectInSceneTree(CPlayItem* item);
    CNode* FindCutEffectNode() const; // the canvas scene's first cut-effect picture
    // The first enabled loop of the canvas message: its iterations, -1
    // endless; 0 without one.
    int32_t GetLoopIterations() const;
    CViewAngle& GetAltViewAngle(); uint32_t GetAltViewAngleIndex() const; void SetAltViewAngleIndex(uint32_t index);
    // The current view angle's stored matrices into `gl`.
    void LoadViewAngleMatrix(CGL& gl); void LoadViewAngleProjection(CGL& gl); void LoadViewAngleMatrices(CGL& gl);
    // Every second line of a 720-pixel-wide picture from `firstLine`, packed
    // one after another; false for any other width.
    static constexpr int32_t kFieldLineWidth = 720;
    bool ExtractField(uint32_t* destination, const uint32_t* source, int32_t firstLine);

    // ---- screen alignment and the preview's size (FrameBufferAlign.cpp) ----
    // Modes of AlignToScreen per axis (any other leaves that output alone).
    static constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
    static constexpr int32_t kAlignTop = 0, kAlignBottom = 2;
    // The position that puts `node` (null: a point at depth -2) at an edge
    // or the centre of the canvas picture under the current view angle, at
    // `frame`. False, writing nothing, for a node without a primitive or
    // state, or a rotated one. User-interface thread.
    bool AlignToScreen(int32_t horizontal, int32_t vertical, CNode* node, int32_t frame, double* x, double* y);
    void GetPreviewSize(int32_t* width, int32_t* height) const;

    // ---- play state (FrameBufferState.cpp, FrameBufferPlayout.cpp) ----
    // Playing, a play pending, or a back-end drawing outside a play (RedrawOutput).
    bool IsPlaying() const override; void SetPlaying(bool on);
    void SetRenderingMarks(bool on); bool HasRenderingMarks() const;
    void SetBusy(bool on); bool IsBusy() const; // one output frame of a play renders
    // Set while a frame whose transport moves on from the one before renders.
    virtual void SetRenderMark(bool on); bool HasRenderMark() const;
    void SetPlayPending(bool on);
    bool IsRunning() const; void SetRunning(bool on);
    bool IsCancelRequested() const; void SetCancelRequested(bool on);
    bool IsOutputThreadBusy() const; bool IsOutputPlayThreadBusy() const;
    int32_t GetCurrentFrame() const; void SetCurrentFrame(int32_t frame);
    int32_t GetCueFrame() const override; void SetCueFrame(int32_t frame);
    bool UsesFields() const override { return IsInterlaced(); } // fields 2 then 1, half a step each
    double GetViewFrameRate() const override { return GetFrameRate(); } // crawls and timers run by it
    int32_t GetDisplayFrame() const override; // the cue frame while running, else the current
    virtual double GetFrameRate() const;
    ThreadEvent& GetPlayingEvent(); // set whenever no play runs on the buffer
    ThreadEvent& GetAsyncStopEvent();
    ThreadEvent& GetAccelPlayEvent();
    static constexpr intptr_t kCanvasPlayEnded = 0, kCanvasPlayStarted = 1; // UWM_CANVAS_PLAY's
    // The end of an output play for whoever waits (the canvas view told too).
    void SignalAsyncStop(); bool IsAsyncStopSignalled();
    // A back-end's play has ended (event 9 for a cancelled run, the playing event set).
    void NotifyPlayFinished();
    void SetPlayEvents(bool set);
    // Moves to `frame`: automation hears of it, the canvas message follows.
    void GoToFrame(int32_t frame);
    void SetStopped(bool on); bool WasStopped() const; // the play ending reports no cancel
    void AddRequestBits(uint32_t bits); // into the word the output's next frame clears
    uint32_t GetRenderRequest() const; void SetRenderRequest(uint32_t word);
    virtual void SetStopRequested(bool on); bool IsStopRequested() const;
    void SetHoldFlag(bool on); bool GetHoldFlag() const;
    int32_t GetAuxiliary2() const; void SetAuxiliary2(int32_t value);
    void SetCaptureLock(bool on); bool GetCaptureLock() const; // a back-end captures
    // True releases a held pause (kind 1) at once; the question answers false.
    void SetPauseReleased(bool on); bool IsPauseReleased() const { return false; }
    // The end of a cancelled play goes to the main window only while this is clear.
    bool IsMainReportOff() const; void SetMainReportOff(bool off);
    bool GetMainOutputFlag() const; void SetMainOutputFlag(bool on); // the main frame's, copied

    // ---- error and status (FrameBuffer.cpp, FrameBufferPlayout.cpp) ----
    void SetErrorMessage(const QString& text) override; QString GetErrorMessage() const;
    bool HasErrorMessage() const { return !GetErrorMessage().isEmpty(); }
    // The canvas shows the buffer's message as a preview of one of its frames.
    void SetPreview(bool on); bool IsPreview() const;
    // The buffer's own import settings of graphics (negative: the preferences').
    void SetImportPixelAspect(int32_t value); int32_t GetImportPixelAspect() const;
    void SetImportStandardsConversion(int32_t value); int32_t GetImportStandardsConversion() const;
    // A stream error of this output, reported while "ReportStreamError" is on.
    virtual bool SignalStreamError(int32_t code);
    void ReportStreamError();
    virtual void SignalEvent(int32_t code) { (void)code; } // a root buffer's events
    // The status text (empty: what the scenes ask for), each change announced once.
    void ShowStatus(const QString& text); void SetStatusText(const QString& text);
    static void PostStatusRefresh(bool statusText);
    QString GetStatusText() const; bool StoreStatusText(const QString& text);
    virtual QString GetDefaultStatusText();
    virtual void OnStatusTextChanged(const QString& text);
    QString GetMessageLabel();
    bool HasStatusText(); // the scenes on air ask for a status text now

    // ---- scene managers and items (FrameBuffer.cpp, FrameBufferActiveManager.cpp) ----
    CSceneManager* GetCanvasSceneManager() const; CSceneManager* GetOutputSceneManager() const;
    CSceneManager* GetSceneManager(bool overlay) const; // the output one when `overlay`
    // Set: the scene-entry commands step through the output manager.
    bool IsOverlayActive() const; void SetOverlayActive(bool on);
    CSceneManager* GetActiveSceneManager() const;
    ISceneManager* GetMainSceneManager() override;
    // The output manager's current item on its play thread, else the canvas's.
    CPlayItem* GetCurrentItem();
    CSceneGraph* GetScene();
    QString GetMessagePath(); QString GetMessageName(); // empty: never saved
    QString GetSelectedSceneGUID() const; void SetSelectedSceneGUID(const QString& guid);
    CPlayItem* GetActiveItem(); // of the manager the last selection went to
    void SetCurrentFrameOrCue(int32_t frame, bool cueWhenRunning);
    virtual void ClearClip() {}
    // The alternate output buffer the back-end shows (the base: only 0).
    virtual int32_t GetActiveOutputBuffer() const { return 0; }
    virtual bool SetActiveOutputBuffer(int32_t value) { return value == 0; }
    bool GetOutputSelected() const; void SetOutputSelected(bool on);
    CSceneGraph* GetLastAddedScene() const;
    IFrameBufferManager* GetManager() const; // null: none
    IOutputDocument* GetOutputDocument() const;
    int32_t GetMessageNumber() const; void SetMessageNumber(int32_t number); // -1: none known
    // The canvas message plays to its own length instead of the application's.
    bool IsSceneLengthMode() const; void SetSceneLengthMode(bool on, bool notify);

    // ---- transfer, deletion, the cached item (FrameBufferTransfer.cpp, FrameBufferDeletion.cpp) ----
    bool AddSceneToPlayMap(bool useManagerRate, int32_t ignored, bool makeCurrent);
    bool HasTextWindowView() const; // only then do its scenes answer it as their output
    CSceneGraph* AddScene();
    // As AddScene, but the canvas's other messages stay, saved or not: the
    // new one is appended beside them.
    CSceneGraph* AppendScene();
    virtual bool ShowCurrentItem(bool setUp);
    static constexpr int32_t kTransferDone = 0, kTransferFailed = 1; // what Take and Swap answer
    virtual int32_t Take(bool confirm, CSceneManager* source, CSceneManager* target);
    virtual bool TakeScene(bool confirm);
    virtual int32_t Swap(); virtual bool SwapOutput();
    bool RefreshAfterTransfer(CSceneManager* target);
    // Two outputs change places: every item of both managers, and the marks.
    bool ExchangeScenes(CFrameBuffer* other);
    virtual bool TransferSceneToOutput(); // to the paired output, taken there
    bool DeleteScene(int32_t flags, int32_t ignored, CPlayItem* item);
    bool DeleteCanvasScene(int32_t flags);
    void PlaceItemOnCanvas(CPlayItem* item, const QString& title, bool replace);
    void DeleteCanvasItem(CPlayItem* item); // every deletion of the buffer's messages
    bool IsCanvasFrameClaimed(const CPlayItem* item) const; // a frame of it is being drawn now
    void ResetViewAngles(CPlayItem* item);
    // A play item the buffer keeps (not owned); user-interface thread.
    void SetCachedItem(CPlayItem* item, bool release); CPlayItem* GetCachedItem() const;
    void ForgetCachedItem(CPlayItem* item);
    bool ResetAddedScene(bool announce); // the buffer's own message to its standard
    // The picture an output redraws itself from while nothing plays.
    bool HasPixelBuffer() const; const std::vector<uint8_t>& GetPixelBuffer() const;
    virtual bool ReadOutputImage(uint8_t* pixels, size_t bytes);
    bool TakeOutputImage(CFrameBuffer& source);

    // ---- hooks the scene managers call (FrameBufferOutputSlots.cpp) ----
    virtual bool SizePBufferContext(int32_t standard);
    virtual void RenderPlayItem(CPlayItem& item, int32_t frame);
    virtual void OnItemDropped(CPlayItem* item); // the base deletes it
    virtual void NotifyMainWindow(uint32_t message, CPlayItem* item, const QString& text);
    virtual void NotifySceneListChanged(CPlayItem* item);
    // Change hints for the document's views.
    static constexpr uint32_t kHintOutputsChanged = 1615, kHintSceneChanged = 23, kHintCurrentNode = 1;
    static constexpr uint32_t kHintSceneLeavesView = 0x10011, kHintSceneArrives = 0x10012;
    virtual void NotifyViews(uint32_t hint, CPlayItem* item);
    bool IsCurrent() const; // the manager's current buffer (true without a manager)
    CFrameBuffer* GetStereoPartner() const;
    virtual void OnCanvasItemSelected(CPlayItem* item);
    // "Animation Ready. Continue?" before a play when the option asks for it.
    virtual bool ConfirmPlayStart();
    virtual void OnPlayThreadExit() {}
    int32_t Prompt(const PromptRequest& request);

    // ---- output back-end slots (FrameBufferOutputSlots.cpp, FrameBufferLiveRender.cpp) ----
    // A back-end replaces these; the base shows nothing ("Offline", kind 1).
    // The play loop calls PrepareOutputBuffers, StartOutput, RenderOutputFrame
    // once a frame and FinishOutput, in that order, on the playout thread.
    virtual bool Open(int32_t mode, int32_t board, int32_t argument); virtual void Close();
    virtual int32_t GetOutputKind() const;
    virtual QString GetBoardType() const;
    virtual void SetOutputState(uint32_t word) { (void)word; }
    virtual uint32_t GetOutputState() const { return 0; }
    virtual bool GetVersion(QString* text) const;
    virtual bool GetModeMask(uint32_t* mask) const;
    virtual int32_t GetMaxBufferDepth() const; virtual int32_t GetMinBufferDepth() const;
    virtual bool PrepareOutputBuffers(int32_t depth);
    static constexpr int32_t kNoFrameLimit = 0x7FFFFFFF; // StartOutput shows every frame
    virtual bool StartOutput(int32_t limit);
    virtual int32_t RenderOutputFrame(int32_t frame, bool is720p, const std::vector<CPlayItem*>* items);
    static constexpr uint32_t kFinishCancelled = 0x1, kFinishStarted = 0x2, kFinishAfterShown = 0x4;
    virtual bool FinishOutput(int32_t framesPlayed, uint32_t flags);
    virtual bool RedrawOutput(bool skipRender);
    // The read-back of a frame in strips (E_INVALIDARG without a capture slot).
    virtual HRESULT GetCaptureTarget(int32_t strip, uint8_t** address);
    virtual HRESULT FinishCaptureStrip(int32_t strip);
    // Consumers of the frames the back-end hands on (not owned).
    bool AddOutputConsumer(IOutputConsumer* consumer); bool RemoveOutputConsumer(IOutputConsumer* consumer);
    COutputChannel& OutputChannel(); // stage, compositor, consumers: the frame step
    // The shared memory "OrviaFB%dFrameData" of `frameCount` frames.
    virtual bool CreateSharedMemory(int32_t frameCount); virtual void DeleteSharedMemory();
    CFrameBufferSharedMemory* GetSharedMemory() const;
    bool SharedMemoryFits(int32_t frameCount);
    bool CopyFrameToSharedMemory(int32_t width, int32_t height, int32_t rowLength);
    virtual void BeforeSharedFrameWritten() {} // a back-end stops showing shared frame 0
    uint32_t GetPixelFormat() const; void SetPixelFormat(uint32_t format); // GL_BGRA by default
    // The default cut effects' type names ("None" or empty: none).
    void SetDefaultEffectIn(const QString& type); void SetDefaultEffectOut(const QString& type);
    QString GetDefaultEffectIn() const; QString GetDefaultEffectOut() const;
    void FireFrameEventChain(int32_t frame, int32_t kind, int32_t extra);
    bool HasOutputMode() const;
    bool SupportsRenderToOutput() const; // the canvas view's LIVE mode
    bool RenderToOutput();
    bool RenderCanvasStill(uint8_t* pixels, int32_t width, int32_t height, uint32_t format);
    virtual bool ApplyHardwareSettings(const HardwareSettingsRecord& record); // the board's start-up

    // ---- ISceneOutput, IPlayItemOutput and the other roles (FrameBufferSceneRoles.cpp) ----
    bool IsFieldOneFirst() const override { return GetOption(OutputOption::kFieldOneFirst) != 0; }
    int32_t GetCurrentField() const override { return GetFieldWord(); }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph& scene) const override;
    void ForgetScene(CSceneGraph& scene) override;
    void ClearTrackedPrimitive() override {}
    bool IsClone() const override;
    bool IsPlayRequested() const override;
    bool IsOutputRunning() const override;
    bool GetCanvasStandard(const CSceneGraph& scene, CS* standard) const override;
    // The editor's canvas, which the editor window gives every buffer.
    bool GetLayoutCanvas(CS* standard) const override; void SetLayoutCanvas(const CS& canvas);
    bool GetViewAngleViewport(int32_t viewport[4]) const override;
    bool HasBoardObject() const override { return GetBoardNum() >= 0; }
    int32_t GetBoardOutputNumber() const override { return GetBoardNum(); }
    bool HasActiveOutput() const override { return GetBoardNum() >= 0; }
    // The touch overlay layer, owned from here on (null removes it); never
    // handed out, only lent to `use` under its lock.
    void SetOverlayLayer(std::unique_ptr<IOverlayLayer> layer); bool HasOverlayLayer() const;
    bool WithOverlayLayer(const std::function<void(IOverlayLayer&)>& use) const;
    HRESULT SetTouchscreenId(int32_t n);
    void NotifyOverlayLayer(IOverlayLayer::OutputEvent event);
    bool RefreshOverlayLayer() override;
    // The hot spots of its scenes are drawn over its canvas while the
    // hot-spot dialog is shown (IOutputHotSpots).
    bool ShowsHotSpots() const override;
    bool IsInvertingOption() const override;
    CTextureSourceList& GetTextureSources(); // registered by the media subsystem
    bool GetStreamingTexture(const QString& name, StreamingTexture* texture) override;
    QStringList AvailableSourceNames() const override;
    void Event24Failed(const QString& notice) override;
    bool IsEditingOnOutput() const override { return GetOutputSelected(); }
    bool KeepsMessageNumbers() const override;
    void ForgetItem(CSceneElements& item) override;
    // Frame-buffer events (7 start gate, 28 output start confirmed, 8 started,
    // 9 cancelled, 13 ended, 29 play ended, 34 preload, 35 play loop, 37 frame
    // loop ended, 41 stopped) to the plug-ins and automation, then the pair.
    void FireFrameBufferEvent(int32_t code);
    int32_t FireFrameEventAll(int32_t frame, int32_t kind);

    // ---- scene enabling, frames, the view's own drawing (FrameBufferSceneFrames.cpp) ----
    // Render categories EnableScene passes on: 4, 51, 64; 64; 4, 51.
    static constexpr int32_t kEnableSoftwarePlay = 0x77, kEnableForOutput = 0x40, kEnableSelection = 55;
    bool EnableScene(int32_t mask, int32_t ignored, CPlayItem* item);
    void EnableScene(CSceneGraph& scene, int32_t mask) override;
    void EnableItemScene(CSceneElements& item, int32_t mask) override;
    bool ApplyFrameToScene(CSceneGraph* scene);
    void ApplyFrameToScene(CSceneElements& item) override;
    static int32_t GetGlobalCurrentFrame(); static void SetGlobalCurrentFrame(int32_t frame);
    void SetCurrentFrame(int32_t frame, bool reattach);
    void ShowPreviewFrame(bool on, bool notify);
    bool GetRestart() const; void SetRestart(bool on);
    void SetRangePlay(bool on); bool IsRangePlay() const; // a frame range for an editing host
    void SetPlayState(bool on); bool IsPreparing() const; // the preparing and play-pending pair
    static constexpr uint32_t kDrawDepthOnly = 0x1, kDrawFlushOnly = 0x2, kDrawDepthWrites = 0x4,
                              kDrawPreparation = 0x8; // flags of DrawToView
    bool DrawToView(uint32_t flags);

    // ---- preload (FrameBufferPreload.cpp) ----
    virtual int32_t GetDefaultPreloadFrames() const { return GetMinBufferDepth(); }
    bool IsPreloading() const; void SetPreloading(bool on);
    bool IsPreloaded() const; void SetPreloaded(bool on);
    int32_t GetPreloadedFrames() const; void SetPreloadedFrames(int32_t frames);
    bool ClearPreload(); // when none is in progress
    uint32_t GetLastReadKind() const; void SetLastReadKind(uint32_t kind); // of the last read message
    virtual int32_t Preload(bool prepareTemplates);
    virtual int32_t GetMaxPreloadFrames() const { return 0; }
    virtual int32_t GetMinPreloadFrames() const { return 0; }
    virtual int32_t GetPreloadFloor() const { return GetMinPreloadFrames(); }
    virtual bool PreloadFrame(int32_t frame, bool frameScan);

    // ---- the compositor's questions, paired buffers (FrameBufferPlayout.cpp) ----
    bool GetConfirmStartOption() const; void SetConfirmStartOption(bool on);
    bool PassStartGate(bool ask); // false when cancelled or refused
    // The field being rendered (2 then 1 for an interlaced frame, 0 progressive).
    int32_t GetFieldWord() const; void SetTransportMode(int32_t field);
    virtual bool IsOutputHeld() const { return false; }
    virtual int32_t GetReadbackStrips() const { return 1; }
    // The cut effects of the next take, asked before a frame is drawn.
    virtual IOutputCutEffect* GetCutEffectIn();
    virtual IOutputCutEffect* GetEffectOutFor(CPlayItem* item);
    // Held while a frame stages and draws its cut effects.
    std::unique_lock<std::recursive_mutex> LockCutEffects() const;
    std::unique_lock<std::recursive_mutex> LockCutEffects(std::try_to_lock_t) const;
    // One pass (field) of an item; true when it has nothing left to play.
    virtual bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass);
    virtual void ReadOutputRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address);
    CFrameBuffer* GetCloneParent() const; void SetCloneParent(CFrameBuffer* parent); // preview clones
    // Paired buffers: operations sent to the alternate buffer, first in, first out.
    CFrameBuffer* GetAlternateBuffer() const; void SetAlternateBuffer(CFrameBuffer* buffer);
    bool CanTriggerOperation() const;
    bool TriggerOperation(int32_t operation, uintptr_t argument, uint32_t timeoutMs);
    virtual bool ReceiveOperation(int32_t operation, uintptr_t argument);
    int32_t ServeOperations(); CPairedOperations& GetOperationQueue();
    // The pacing event of a linked pair ("TagMaster", "TagSlave"), made once.
    ThreadEvent& EnsureTagEvent(const QString& name);
    ThreadEvent* GetTagEvent() const; QString GetTagEventName() const;
    int32_t GetPairingWord(int32_t index) const; void SetPairingWord(int32_t index, int32_t value);
    void ResetPairingWords();
    virtual bool PlaySlave(CSceneManager& manager); // the base has no slave side: false

    // ---- pauses and loops (FrameBufferPlayTables.cpp) ----
    CPauseCheck& GetPauseCheck();
    bool PollPause(const PauseEntry* entry);  // the per-frame form: true when no pause holds
    bool CheckPause(const PauseEntry* entry); // the blocking form
    static bool WaitPause(const PauseEntry* entry, CFrameBuffer* buffer);
    virtual bool OnPauseWaitCancelled() { return false; }
    bool BuildPause(std::list<PauseEntry>& table); void BuildLoops(std::vector<LoopEntry>& table);
    std::list<PauseEntry>& GetPauseTable(); std::vector<LoopEntry>& GetLoopTable();
    bool GetStartFromCue() const; void SetStartFromCue(bool on);
    virtual bool ReleasePause(int32_t kind);
    virtual void OnPauseStateChanged(bool paused) { (void)paused; }

    // ---- the output play of the canvas message (FrameBufferSoftwarePlay.cpp) ----
    virtual bool Play(bool useConfirmSetting, int32_t playArgument);
    // PlayCap bits only (its kind: GetOutputKind). Bit 0: plays by itself (PlayHardware); else PlayAnimation.
    virtual uint32_t GetPlayCaps() const { return 1; }
    virtual bool PlayHardware(int32_t argument); virtual bool PlayAnimation();
    // ---- a back-end's own play loop (FrameBufferBoardPlay.cpp) ----
    // The board is busy with a play of its own (a still waits until it is over).
    void SetHardwareBusy(bool on); bool IsHardwareBusy() const;
    // One frame of the back-end's own play renders: transport mode 3 and the busy flag.
    void SetRenderBusy(bool on);
    // The start of a back-end's own play: false (the play ended at once)
    // without a scene, without its board (`boardReady`) or a usable play
    // context; else the context is begun and the buffer runs, busy.
    bool BeginBoardPlay(bool boardReady);
    // The back-end's play starts at `frame`: the cue, the transport, the
    // timed events, and the scene enabled for the play.
    void BeginPlayAt(int32_t frame);
    // One frame of the message drawn on the play's context, which the
    // back-end then reads; false without a context (logged once a play on
    // `logChannel`: the board still gets the frame, and its place in the play).
    bool DrawBoardFrame(const char* logChannel);
    // The end of a back-end's own play: the context ended, the output
    // standing at `shown`, the flags cleared, and the play thread told.
    void FinishBoardPlay(int32_t shown);
    // The back-end's play is over: the play thread ends it as it ends a software play.
    void EndHardwarePlay();
    // Whoever waits for the end of the output play hears of it.
    void SignalPlayEnd();
    // The operator let the running loop go on (ReleasePause); the play clears it once used.
    bool IsLoopReleased() const; void SetLoopRelease(bool on);
    // One frame of a pause of the back-end's play (`entry` starts it, null goes on
    // with it): true while the pause holds.
    bool StepPause(const PauseEntry* entry);
    // The cut effect of a take (the current pair, else the defaults) set up
    // for the output's size: its frame count, 0 without one.
    int32_t PrepareCutEffect();
    // Frame `frame` of that effect drawn on the current context and read
    // back as width x height pixels in `format`; false without an effect or a context.
    bool RenderCutEffectFrame(int32_t frame, uint8_t* pixels, uint32_t format);
    virtual bool Stop(bool erase); virtual void StopBuffer(bool erase);
    static constexpr uint32_t kStopAllScenes = 0x1, kStopEvenIfCanvasSelected = 0x8; // StopOutputScenes
    bool StopOutputScenes(uint32_t flags);
    bool CancelActiveOutputItem();
    void StopAndEndOutput();
    virtual void Erase() {}
    virtual bool OnResetAfterPlay() { return true; }
    virtual void AbortPlay(int32_t argument);
    virtual bool IsAnimationLengthLimited() const { return false; } // an older SD board: six seconds
    virtual bool PlayPlaylistLine(bool synchronous, PlaylistLineRequest* line);
    virtual bool SetupEffect(IOutputCutEffect* effect, bool out);

    // ---- canvas playback and canvas frames (FrameBufferCanvasPlay.cpp, FrameBufferCanvasFrame.cpp) ----
    void SetCanvasView(IOutputCanvasView* view); IOutputCanvasView* GetCanvasView() const; // not owned
    // The canvas view when it draws the text windows' editing overlays.
    ITextWindowOverlayView* GetTextWindowOverlayView() override;
    ITransportView* GetCanvasTransportView() override;
    ICanvasEditorView* GetEditorView() override;
    // The screen point a text effect's zoom anchors to, through the current
    // scene's camera (FrameBufferProjection.cpp).
    bool QueryProjection(int32_t mode, int32_t plane, int32_t reserved, int32_t frame, double* x, double* y) override;
    bool StartPlayThread(); void SuspendPlayThread();
    int32_t PlayOnCanvas();
    int32_t DrawFrame();
    bool IsCanvasPlayActive() const; bool IsCanvasThreadBusy() const;
    int32_t GetEndFrame() const; void SetEndFrame(int32_t frame);
    // The per-frame timing of playbacks (the canvas play and the compositor measure).
    void SetTimingStatistics(bool on); bool GetTimingStatistics() const;
    const CPlayTimingStats& GetTimingStats() const; CPlayTimingStats& GetTimingStats();
    virtual bool RenderCanvasItem(CPlayItem& item, int32_t frame);
    bool RenderCanvasFrame(bool clear, uint32_t displayList, CGL* gl, CPlayItem* item, bool direct);
    // A scene without a camera is drawn in the raster's pixels, depth -2000..2000.
    static constexpr double kRasterDepth = 2000.0;
    static void LoadProjectionWithoutCamera(CGL& gl, int32_t width, int32_t height);
    void SetFourViewMode(bool on); bool GetFourViewMode() const; // changed only while idle
    int32_t GetCanvasViewCount(CGL& gl) const;
    // Full-scene antialiasing ("FSA", "FSASETTING": modes 0 to 8).
    void SetAntialiasOn(bool on); bool GetAntialiasOn() const;
    bool IsAntialiased() const override { return GetAntialiasOn(); }
    void SetAntialiasSetting(int32_t mode); int32_t GetAntialiasSetting() const;
    int32_t GetAntialiasSamples() const; void SetAntialiasSamples(int32_t samples);
    bool GetAntialiasQuality() const; void SetAntialiasQuality(bool nicest);
    QString GetViewTitle();
    virtual QString GetBufferName() const { return QString(); }

    // ---- selection, off-screen frames, field masks, accelerated play (FrameBufferSelection.cpp,
    // FrameBufferOffscreen.cpp) ----
    bool RenderSelection(int32_t argument, CPlayItem* item, bool direct);
    uint32_t GetSelectFlags() const; // while RenderSelection draws, else 0
    bool RenderFrame(int32_t width, int32_t height, uint8_t* pixels, uint32_t format, const int32_t* origin,
                     const int32_t* size, CFrameBufferObject* target, bool forwardOnly);
    virtual bool IsOwnContextCurrent() const { return false; }
    static constexpr uint32_t kFieldMaskFull = CFieldMask::kFull, kFieldMaskOdd = CFieldMask::kOdd,
                              kFieldMaskDarken = CFieldMask::kDarken;
    void DrawFieldMask(int32_t field, int32_t width, int32_t height, uint32_t flags);
    // Each request adds one second of frames to the end of the running play.
    void AddAcceleratedPlay(int32_t delta);
    void SetAcceleratedPlay(int32_t value); int32_t GetAcceleratedPlay() const;
    bool TakeAcceleratedPlay(); bool AdvanceAcceleratedFrame();
    int32_t GetPlayEndFrame() const; void SetPlayEndFrame(int32_t frame);
    double GetPlaySpeed() const; void SetPlaySpeed(double speed);

    // ---- object captures, the page grab (FrameBufferCaptureSlots.cpp, FrameBufferCanvasLayers.cpp) ----
    // Capture flags: rows bottom-up (else top row first), B, G, R, A (else R, G, B, A).
    static constexpr uint32_t kCaptureBottomUp = 0x4, kCaptureBgra = 0x20;
    CapturedPicture CaptureObjectPixels(CNode* node, uint32_t flags, CGL* context);
    std::unique_ptr<CDib> CaptureObjectDib(CNode* node, uint32_t flags, CGL* context);
    std::unique_ptr<CDib> CaptureObjectDibOffscreen(CNode* node, uint32_t flags);
    uint32_t CaptureObjectTexture(CNode* node);
    bool ApplyObjectTexture(CNode* source, CNode* target, int32_t a, int32_t b);
    bool GrabFullPage();
    bool ReadMessageIntoCanvas(const QString& text, bool keepFrame, bool refreshOnFailure);
    bool ReadMessageAndGrab(const QString& text, bool keepFrame, bool refreshOnFailure);
    bool DrawCanvasOverlay();
    bool RenderTemplateToFbo(CNode* node, CFrameBufferObject* fbo);
    bool RenderTemplateToTarget(CNode& node, CFrameBufferObject& target) override;

    // ---- off-air scene capture for an exporter (FrameBufferSceneCapture.cpp, SceneCapture.h) ----
    // Ends a capture still running and prepares one of width x height for
    // `item` (its render target rounded up, its ring of 4-byte pixels).
    // False for sizes of 0 or less or above the targets' limit, or when the
    // ring cannot be made.
    bool PrepareCapture(int32_t width, int32_t height, CPlayItem& item);
    // The end-of-capture request: a running capture play ends at its next wait.
    void SetEndCapture(bool on);
    // Plays the prepared capture's scene once, off air, from the current
    // frame into the capture's ring: 1 when it plays; 0, with "Scene not
    // eligible for playback" on "Main", when nothing is prepared, another
    // play holds the buffer or no render target can be made.
    int32_t RenderCurrentScene();
    // The ring of the capture prepared for `item` (null for another item).
    IPlayRangeRing* GetCaptureRing(const CPlayItem* item) const;
    // A stream error for the frame a client waited for in vain, reported
    // as the buffer's stream errors are.
    bool ShowStreamError(int32_t frame);
    // Frame 0 of the shared frames "OrviaFB%dFrameData", made or grown to
    // hold width x height 4-byte pixels, opened for writing; null when the
    // frames cannot be made. EndSharedCaptureFrame turns the RGBA pixels
    // written into the frames' own pixel order and publishes them as `frame`.
    uint8_t* BeginSharedCaptureFrame(int32_t width, int32_t height);
    void EndSharedCaptureFrame(int32_t frame, int32_t width, int32_t height);

    // ---- touch (FrameBufferTouch.cpp) ----
    void DoTouch(float x, float y, int32_t frame, const QString& name);
    void DoTouch(const std::vector<QPointF>& points, int32_t frame, const QString& name);
    static int32_t TouchFrame(int32_t current, int32_t start, int32_t length, int32_t touchFrame, int32_t goToFrame);
    int32_t GetGoToFrame() const; void SetGoToFrame(int32_t frame); // the back-end's go-to (-1: none)

    // ---- masks and the buffer's own targets (FrameBufferMaskSlots.cpp, FrameBufferTargets.h) ----
    // The calling thread's mask, filter and object-texture resources.
    IMaskResources* GetMaskResources() override;
    IFilterResources* GetFilterResources() override;
    IObjectTextureResources* GetObjectTextureResources() override;
    CMaskingStructures* GetMaskingStructures();
    CFrameBufferObject* GetMaskTarget();
    CGLSLProgram* GetMaskSourceProgram(); CGLSLProgram* GetMaskSourceLumaProgram();
    CGLSLProgram* GetMaskTargetProgram(); CGLSLProgram* GetShowMaskSourceProgram();
    void ReleaseMaskingData();
    CFrameBufferMasks& GetMasks();
    bool CreateCanvasFBO(int32_t width, int32_t height, bool rebuild, uint32_t format);
    CFrameBufferObject* GetCanvasFBO() const;
    CFrameBufferObject* GetSupersampleFBO(bool forOutput);
    CFrameBufferTargets& GetTargets();

    // ---- render contexts, GL resources, input textures (FrameBufferGLResources.cpp) ----
    virtual CPBufferContext* GetRenderContext(bool create); // the base has none
    static constexpr int32_t kOutputBusy = static_cast<int32_t>(0x800700AA); // DeletePBuffer while playing
    virtual int32_t DeletePBuffer() { return 1; }
    void SaveContext(); bool RestoreContext();
    bool MakeCurrent(bool make, bool save);
    static bool HasFboTextures();
    bool CreateFeatureFBO(); CFrameBufferObject* GetFeatureFBO() const;
    CFrameBufferObject* GetPassTarget() const;
    bool ReleaseGLResources(); // before the GL layer shuts down
    bool PrepareInputTexture(CNode* node, InputTexture* record);
    bool PrepareInputFbo(CNode* node, InputTexture* record);
    static constexpr uint32_t kReadToPackBuffer = 0x1; // a flag of RenderAndRead
    bool RenderAndRead(const int32_t rect[4], uint8_t* pixels, uint32_t format, int32_t boardKind, uint32_t flags,
                       bool* result, CFrameBufferObject* fbo);

    // ---- previews and the buffer's own view (FrameBufferPreviewSlots.cpp, FrameBufferViews.cpp) ----
    void ShowPreviewClone();
    bool PreviewTo(CFrameBuffer* target);
    virtual bool ShowPicture(const uint8_t* pixels); // a still; the base shows none
    void StopForPreview();
    virtual bool RenderPreviewFrame(uint8_t* pixels, int32_t width, int32_t height, uint32_t format);
    virtual const void* GetPreviewContext() const { return nullptr; }
    CFrameBufferPreview& GetPreview();
    bool EndPreview(bool redraw);
    void SetPreviewHeld(bool on); bool IsPreviewHeld() const; // a still of another's message
    bool CreateView(); bool DestroyView();
    bool HasOwnView() const;

    // ---- play runs, frame passes, re-layout (PlayRunScope.h, FrameBufferState.cpp) ----
    // A play run: an output play or a scene manager's play loop (runs may overlap).
    bool IsInPlayRun() const override;
    bool IsRenderBusy() const override { return IsInPlayRun(); }
    void BeginPlayRun(); void EndPlayRun();
    // 1 in the record pass of a frame drawn twice, 2 in its replay pass, else 0.
    int32_t GetFramePass() const override;
    static int32_t FramePassFor(int32_t field, bool firstPass) { return field == 0 ? 0 : (firstPass ? 1 : 2); }
    bool IsRelayoutRequested() const override;
    void RequestRelayout(); void ConsumeRelayoutRequest();

    // ---- resolutions, scene managers replaced (FrameBufferItemResolution.cpp, FrameBufferContextRaster.cpp) ----
    bool SetCurrentItemResolution(const CS& standard) override;
    void GetResolution(CS* standard, CPlayItem* item = nullptr);
    bool ReplaceSceneManager(std::unique_ptr<CSceneManager>& manager, bool output, bool deleteOld);
    CPBufferContext* SetItemSizeFromContext(const int32_t* size, CPlayItem* item);
    virtual CPBufferContext* GetCaptureContext(int32_t width, int32_t height);
    // A second pixel buffer of `width` x `height` for captures beside the output's own context, left
    // current; the base has none.
    virtual CPBufferContext* GetAlternateContext(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
        return nullptr;
    }
    CS GetContextCS();
    virtual bool GetOwnContextSize(int32_t* width, int32_t* height) const;
    static bool IsQuadroFx(); static bool IsQuadroFxRenderer(const QString& renderer);

    // ---- the transport, timed events, play contexts (FrameBufferTransport.cpp, FrameBufferTimedEvents.cpp,
    // FrameBufferPlayContext.cpp) ----
    bool HasTransport() const;
    bool StartTransportTimer(int32_t intervalMs, int32_t frame, bool callback); bool StopTransportTimer();
    bool WaitTransportTimer(uint32_t timeoutMs);
    int32_t WaitTransport(uint32_t timeoutMs); // 0 ticked, 1 timed out, -1 not running
    bool SetTransportFrame(int32_t frame, bool post); int32_t GetTransportFrame() const;
    virtual bool SetTransportPosition(int32_t frame);
    virtual bool TransportPlay(int32_t frame);
    virtual bool TransportStep(int32_t frame, int32_t value);
    virtual bool TransportStop();
    virtual bool TransportIsRunning();
    virtual bool EndTransportPlay();
    void UpdateTransportState();
    bool BuildTimedEventMap(); void ReleaseTimedEventMap(); bool HasTimedEventMap() const;
    bool IsPlayContextUsable();
    bool BeginPlayContext(); void EndPlayContext();
    void KeepPlayContextCurrent();
    bool ReleaseRenderContextHere();
    static bool ReleaseCallingThreadContext();
    bool IsRenderedOutput() const; bool IsRenderedOutputNotLight() const; // every kind but the plain window

    // ---- board hooks (FrameBufferBackEndHooks.cpp): a back-end with a board answers them ----
    virtual bool GetSerialNumber(QString* text) const; // "N/A" without a board
    virtual bool HasVideoInput() const { return false; }
    virtual bool HasCapabilityA() const { return false; } // bits 1-2 (6) of GetCapabilities
    virtual bool HasCapabilityB() const { return false; } // bits 3-4 (24)
    virtual bool HasCapabilityC() const { return false; } // bit 11 (0x800)
    uint32_t GetCapabilities() const;                     // 894, or 895 with video inputs
    virtual bool SwapBoard(CFrameBuffer* other);
    virtual void DumpRegisters() {}
    virtual bool ClearAllFrameBuffers() { return false; }
    virtual int32_t GenlockAvailable() const { return 0; }
    virtual bool GetGenlock(int32_t* source) const; virtual bool SetGenlockEx(int32_t source, int32_t ignored);
    virtual bool PrepareTranscode(bool force); virtual bool TranscodeYuva() { return false; }
    virtual int32_t GetAudioSampleRate() const { return 0; }
    virtual int32_t GetAudioChannels() const { return 0; }
    virtual bool AdvancedSettings(void* parent);
    virtual void CaptureStreamStart() {}
    virtual void CaptureStreamStop() {}
    virtual int32_t GetNextBufferName() const { return 0; }
    // Audio clips (FrameBufferAudioClips.cpp).
    HRESULT AddAudioClip(CNode& node, std::unique_ptr<CAudioBlock>& block, int32_t frameCount, int32_t inPoint,
                         int32_t outPoint, bool loop, int32_t loopTo, float frameRate) override;
    HRESULT SetAudioClipRange(CNode& node, int32_t inPoint, int32_t outPoint, bool loop, int32_t loopTo) override;
    void PlayAudioClips(const std::vector<CPlayItem*>& items, IOutputAudio& device);

    // ---- cut effects and transitions (FrameBufferCutEffects.cpp, FrameBufferCutTransitions.cpp,
    // FrameBufferEffectPictures.cpp, FrameBufferObjectLayers.cpp) ----
    // The pair a take runs (either may be null; not owned).
    struct CutEffectSet
    {
        IOutputCutEffect* out = nullptr;
        IOutputCutEffect* in = nullptr;
    };
    bool SetCutEffectIn(const QString& name); bool SetCutEffectOut(const QString& name);
    IOutputCutEffect* GetDefaultCutEffect(bool out) const;
    void SetCurrentEffectIn(IOutputCutEffect* effect); void SetCurrentEffectOut(IOutputCutEffect* effect);
    IOutputCutEffect* GetCurrentEffect(bool out) const;
    std::shared_ptr<IOutputCutEffect> HandOverCutEffectIn();
    bool TakeSceneCutEffects(CPlayItem& item);
    bool CreateEffectTarget();
    CFrameBufferObject* GetEffectTarget() const;
    std::shared_ptr<CFrameBufferObject> EnsureEffectTarget();
    int32_t SetupEffect(const CutEffectSet* set); // the transition's length (0: no effect)
    bool SetupCurrentEffects();
    bool RenderEffect(int32_t frame, uint8_t* pixels, uint32_t format, bool interlaced, int32_t field);
    void ReleaseCutEffects();
    void ResizeOutputDependents(const CS& raster, bool force, bool valid);
    static CFrameBufferObject* GetObjectFbo(CNode* node, int32_t surface, int32_t layer);
    bool PrepareObjectFbo(CNode* node, int32_t surface, int32_t layer);
    virtual bool IsOutputReady() const;
    virtual bool RenderCutEffect(const CutEffectSet* pair);
    virtual bool RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d);
    bool RedrawCurrentFrame();
    int32_t SetupEffectFromPicture(int32_t width, int32_t height, uint32_t format, const uint8_t* picture);
    virtual bool GetOutputPicture(std::vector<uint8_t>* pixels, int32_t width, int32_t height, uint32_t format) const;
    bool IsEffectRendering() const;

protected:
    void SetHardwarePlayStarted(bool on); // PlayHardware's play reports its own end
    // The back-end's pixel buffer (HasPixelBuffer); SizePixelBuffer zero-fills a new size.
    std::vector<uint8_t>& PixelBuffer(); void SizePixelBuffer(size_t bytes);
    COutputConsumerList& OutputConsumers(); // the channel's, handed each composed frame

private:
    friend class CSceneCapture; // the capture play draws through the buffer's state (FrameBufferPrivate.h)
    struct Data;
    std::unique_ptr<Data> m_state; // made with the buffer, kept for its whole life
};

} // namespace orvia
