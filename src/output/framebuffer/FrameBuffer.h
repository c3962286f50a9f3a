#pragma once

// CFrameBuffer: one video output channel, "FB%d", numbered from 0 in
// creation order. It owns a canvas scene manager (the messages being edited)
// and an output scene manager (the messages on air), each with its play
// thread, and keeps the output's standard, picture size, frames, option and
// feature words, status, errors and events. Back-ends derive from it; the
// base answers their hooks with false, 0 or nothing. Destruction ends both
// play threads first; a back-end whose hooks a play calls calls
// StopPlayThreads in its own destructor first.
//
// What callers may use; each section names the files that implement it,
// where every function is described at its definition. Pairs (get and set,
// begin and end) share a line. The state (atomic or under a lock of its own:
// any thread may ask) and the steps only the buffer's own files take are in
// FrameBufferPrivate.h.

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
#include "scene/ports/OutputStatus.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/PlayItemOutput.h"
#include "scene/ports/SceneEditorServices.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/StereoOutputRole.h"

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
                     public ITextWindowOverlayHost,
                     public IOutputStatus, public IStereoOutputRole
{
public:
    // Bits of the channel's frame answer (COutputChannel::RunFrame); flags of DeleteScene.
    static constexpr int32_t kOutputFrameRendered = 0x1, kOutputFrameEnded = 0x2, kOutputFrameStreamError = 0x4;
    static constexpr int32_t kDeleteTakeOff = 0x4, kDeleteItem = 0x8, kDeleteHeld = 0x10;
    // The words' sizes and the feature target's bit (OutputOptions.h, OutputFeatures.h).
    static constexpr int32_t kOptionCount = OutputOption::kCount;
    static constexpr int32_t kFeatureTargetBit = OutputFeature::kFeatureTarget;
    // The standard number in a standard word's low bits (the scan code above them).
    static int32_t StandardNumberOf(uint32_t word);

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
    virtual bool ApplyBoardSettings(const BoardSettings& settings);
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
    CViewAngle& GetViewAngle(int32_t index);
    uint32_t GetCurrentViewAngle() const; void SetCurrentViewAngle(uint32_t index);
    int32_t GetViewAngleIndex() const override; int32_t GetViewAngleKind() const override;
    bool GetEditingViewDistance(double* distance) const override; uint32_t GetEyeFlags() const override;

    // ---- lookups of the buffer's messages, loops, view angles (FrameBufferLookups.cpp) ----
    // Search modes of the text lookups: output then canvas, output, canvas (any other finds nothing).
    static constexpr int32_t kSearchBoth = 0, kSearchOutput = 1, kSearchCanvas = 2;
    // The find mode of GetSceneByGUID that automation passes (the GUID).
    static constexpr int32_t kFindByGuid = 4;
    CPlayItem* GetSceneByID(int32_t id) const;
    CPlayItem* GetSceneByName(const QString& name, int32_t mode) const;
    CPlayItem* GetSceneByFilename(const QString& file, int32_t mode) const;
    CPlayItem* GetSceneByDescription(const QString& text, int32_t mode) const;
    CPlayItem* GetSceneByGUID(const QString& text, int32_t findMode) const;
    CPlayItem* GetSelectedItem() const;
    void GetSceneList(std::vector<CPlayItem*>& items, bool fromOutput) const;
    bool SelectSceneByName(CPlayItem* item, bool onOutput, bool notify);
    void SelectInSceneTree(CPlayItem* item);
    int32_t GetLoopIterations() const;
    CViewAngle& GetAltViewAngle(); uint32_t GetAltViewAngleIndex() const; void SetAltViewAngleIndex(uint32_t index);
    bool ExtractField(uint32_t* destination, const uint32_t* source, int32_t firstLine);

    // ---- screen alignment and the preview's size (FrameBufferAlign.cpp) ----
    // Modes of AlignToScreen per axis (any other leaves that output alone).
    static constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
    static constexpr int32_t kAlignTop = 0, kAlignBottom = 2;
    bool AlignToScreen(int32_t horizontal, int32_t vertical, CNode* node, int32_t frame, double* x, double* y);
    void GetPreviewSize(int32_t* width, int32_t* height) const;

    // ---- play state (FrameBufferState.cpp, FrameBufferPlayout.cpp) ----
    bool IsPlaying() const override; void SetPlaying(bool on);
    void SetRenderingMarks(bool on); bool HasRenderingMarks() const;
    void SetBusy(bool on); bool IsBusy() const; // one output frame of a play renders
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
    void SignalAsyncStop(); bool IsAsyncStopSignalled();
    void NotifyPlayFinished();
    void SetPlayEvents(bool set);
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
    bool IsMainReportOff() const; void SetMainReportOff(bool off);
    bool GetMainOutputFlag() const; void SetMainOutputFlag(bool on); // the main frame's, copied

    // ---- error and status (FrameBuffer.cpp, FrameBufferPlayout.cpp) ----
    void SetErrorMessage(const QString& text) override; QString GetErrorMessage() const;
    bool HasErrorMessage() const { return !GetErrorMessage().isEmpty(); }
    void SetPreview(bool on); bool IsPreview() const;
    void SetImportPixelAspect(int32_t value); int32_t GetImportPixelAspect() const;
    void SetImportStandardsConversion(int32_t value); int32_t GetImportStandardsConversion() const;
    virtual bool SignalStreamError(int32_t code);
    void ReportStreamError();
    virtual void SignalEvent(int32_t code) { (void)code; } // a root buffer's events
    void ShowStatus(const QString& text) override; void SetStatusText(const QString& text);
    static void PostStatusRefresh(bool statusText);
    QString GetStatusText() const; bool StoreStatusText(const QString& text);
    virtual QString GetDefaultStatusText();
    virtual void OnStatusTextChanged(const QString& text);
    QString GetMessageLabel();
    bool HasStatusText(); // the scenes on air ask for a status text now

    // ---- scene managers and items (FrameBuffer.cpp, FrameBufferActiveManager.cpp) ----
    CSceneManager* GetCanvasSceneManager() const; CSceneManager* GetOutputSceneManager() const;
    CSceneManager* GetSceneManager(bool overlay) const; // the output one when `overlay`
    bool IsOverlayActive() const; void SetOverlayActive(bool on);
    CSceneManager* GetActiveSceneManager() const;
    ISceneManager* GetMainSceneManager() override;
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
    bool IsSceneLengthMode() const; void SetSceneLengthMode(bool on, bool notify);

    // ---- transfer, deletion, the cached item (FrameBufferTransfer.cpp, FrameBufferDeletion.cpp) ----
    bool AddSceneToPlayMap(bool useManagerRate, int32_t ignored, bool makeCurrent);
    bool HasTextWindowView() const; // only then do its scenes answer it as their output
    CSceneGraph* AddScene();
    CSceneGraph* AppendScene();
    virtual bool ShowCurrentItem(bool setUp);
    static constexpr int32_t kTransferDone = 0, kTransferFailed = 1; // what Take and Swap answer
    virtual int32_t Take(bool confirm, CSceneManager* source, CSceneManager* target);
    virtual bool TakeScene(bool confirm);
    virtual int32_t Swap(); virtual bool SwapOutput();
    bool RefreshAfterTransfer(CSceneManager* target);
    bool ExchangeScenes(CFrameBuffer* other);
    virtual bool TransferSceneToOutput(); // to the paired output, taken there
    bool DeleteScene(int32_t flags, int32_t ignored, CPlayItem* item);
    bool DeleteCanvasScene(int32_t flags);
    void PlaceItemOnCanvas(CPlayItem* item, const QString& title, bool replace);
    void DeleteCanvasItem(CPlayItem* item); // every deletion of the buffer's messages
    void ResetViewAngles(CPlayItem* item);
    void SetCachedItem(CPlayItem* item, bool release); CPlayItem* GetCachedItem() const;
    void ForgetCachedItem(CPlayItem* item);
    bool ResetAddedScene(bool announce); // the buffer's own message to its standard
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
    virtual bool ConfirmPlayStart();
    virtual void OnPlayThreadExit() {}
    int32_t Prompt(const PromptRequest& request);

    // ---- output back-end slots (FrameBufferOutputSlots.cpp, FrameBufferLiveRender.cpp) ----
    // A back-end replaces these; the base shows nothing ("Offline", kind 1).
    // In that order on the playout thread: PrepareOutputBuffers, StartOutput,
    // the channel's RunFrame once a frame (to the back-end's frame target), FinishOutput.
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
    static constexpr uint32_t kFinishCancelled = 0x1, kFinishStarted = 0x2, kFinishAfterShown = 0x4;
    virtual bool FinishOutput(int32_t framesPlayed, uint32_t flags);
    virtual bool RedrawOutput(bool skipRender);
    virtual HRESULT GetCaptureTarget(int32_t strip, uint8_t** address);
    virtual HRESULT FinishCaptureStrip(int32_t strip);
    bool AddOutputConsumer(IOutputConsumer* consumer); bool RemoveOutputConsumer(IOutputConsumer* consumer);
    COutputChannel& OutputChannel(); // stage, compositor, consumers: the frame step
    virtual bool CreateSharedMemory(int32_t frameCount); virtual void DeleteSharedMemory();
    CFrameBufferSharedMemory* GetSharedMemory() const;
    bool SharedMemoryFits(int32_t frameCount);
    bool CopyFrameToSharedMemory(int32_t width, int32_t height, int32_t rowLength);
    virtual void BeforeSharedFrameWritten() {} // a back-end stops showing shared frame 0
    uint32_t GetPixelFormat() const; void SetPixelFormat(uint32_t format); // GL_BGRA by default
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
    bool GetLayoutCanvas(CS* standard) const override; void SetLayoutCanvas(const CS& canvas);
    bool GetViewAngleViewport(int32_t viewport[4]) const override;
    bool HasBoardObject() const override { return GetBoardNum() >= 0; }
    int32_t GetBoardOutputNumber() const override { return GetBoardNum(); }
    bool HasActiveOutput() const override { return GetBoardNum() >= 0; }
    void SetOverlayLayer(std::unique_ptr<IOverlayLayer> layer); bool HasOverlayLayer() const;
    bool WithOverlayLayer(const std::function<void(IOverlayLayer&)>& use) const;
    HRESULT SetTouchscreenId(int32_t n);
    void NotifyOverlayLayer(IOverlayLayer::OutputEvent event);
    bool RefreshOverlayLayer() override;
    bool ShowsHotSpots() const override;
    bool IsInvertingOption() const override;
    CTextureSourceList& GetTextureSources(); // registered by the media subsystem
    bool GetStreamingTexture(const QString& name, StreamingTexture* texture) override;
    QStringList AvailableSourceNames() const override;
    void Event24Failed(const QString& notice) override;
    bool IsEditingOnOutput() const override { return GetOutputSelected(); }
    bool KeepsMessageNumbers() const override;
    void ForgetItem(CSceneElements& item) override;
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
    int32_t GetFieldWord() const; void SetTransportMode(int32_t field);
    virtual bool IsOutputHeld() const { return false; }
    virtual int32_t GetReadbackStrips() const { return 1; }
    virtual IOutputCutEffect* GetCutEffectIn();
    virtual IOutputCutEffect* GetEffectOutFor(CPlayItem* item);
    std::unique_lock<std::recursive_mutex> LockCutEffects() const;
    std::unique_lock<std::recursive_mutex> LockCutEffects(std::try_to_lock_t) const;
    virtual bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass);
    virtual void ReadOutputRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address);
    CFrameBuffer* GetCloneParent() const; void SetCloneParent(CFrameBuffer* parent); // preview clones
    CFrameBuffer* GetAlternateBuffer() const; void SetAlternateBuffer(CFrameBuffer* buffer);
    bool IsStereo() const override; // hands its play to an alternate buffer (a stereo pair's left eye)
    bool TriggerOperation(int32_t operation, uintptr_t argument, uint32_t timeoutMs);
    virtual bool ReceiveOperation(int32_t operation, uintptr_t argument);
    int32_t ServeOperations(); CPairedOperations& GetOperationQueue();
    ThreadEvent& EnsureTagEvent(const QString& name);
    ThreadEvent* GetTagEvent() const; QString GetTagEventName() const;
    int32_t GetPairingWord(int32_t index) const; void SetPairingWord(int32_t index, int32_t value);
    void ResetPairingWords();
    virtual bool PlaySlave(CSceneManager& manager); // the base has no slave side: false

    // ---- pauses and loops (FrameBufferPlayTables.cpp) ----
    CPauseCheck& GetPauseCheck();
    bool PollPause(const PauseEntry* entry);  // the per-frame form: true when no pause holds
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
    void SetHardwareBusy(bool on); bool IsHardwareBusy() const;
    void SetRenderBusy(bool on);
    bool BeginBoardPlay(bool boardReady);
    void BeginPlayAt(int32_t frame);
    bool DrawBoardFrame(const char* logChannel);
    void FinishBoardPlay(int32_t shown);
    bool IsLoopReleased() const; void SetLoopRelease(bool on);
    bool StepPause(const PauseEntry* entry);
    int32_t PrepareCutEffect();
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
    ITextWindowOverlayView* GetTextWindowOverlayView() override;
    ITransportView* GetCanvasTransportView() override;
    ICanvasEditorView* GetEditorView() override;
    bool QueryProjection(int32_t mode, int32_t plane, int32_t reserved, int32_t frame, double* x, double* y) override;
    bool StartPlayThread(); void SuspendPlayThread();
    int32_t PlayOnCanvas();
    int32_t DrawFrame();
    bool IsCanvasPlayActive() const; bool IsCanvasThreadBusy() const;
    int32_t GetEndFrame() const; void SetEndFrame(int32_t frame);
    void SetTimingStatistics(bool on); bool GetTimingStatistics() const;
    const CPlayTimingStats& GetTimingStats() const; CPlayTimingStats& GetTimingStats();
    virtual bool RenderCanvasItem(CPlayItem& item, int32_t frame);
    bool RenderCanvasFrame(bool clear, uint32_t displayList, CGL* gl, CPlayItem* item, bool direct);
    // A scene without a camera is drawn in the raster's pixels, depth -2000..2000.
    static constexpr double kRasterDepth = 2000.0;
    static void LoadProjectionWithoutCamera(CGL& gl, int32_t width, int32_t height);
    void SetFourViewMode(bool on); bool GetFourViewMode() const; // changed only while idle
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
    void AddAcceleratedPlay(int32_t delta);
    void SetAcceleratedPlay(int32_t value); int32_t GetAcceleratedPlay() const;
    bool TakeAcceleratedPlay(); bool AdvanceAcceleratedFrame();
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
    bool PrepareCapture(int32_t width, int32_t height, CPlayItem& item);
    void SetEndCapture(bool on);
    int32_t RenderCurrentScene();
    IPlayRangeRing* GetCaptureRing(const CPlayItem* item) const;
    bool ShowStreamError(int32_t frame);
    uint8_t* BeginSharedCaptureFrame(int32_t width, int32_t height);
    void EndSharedCaptureFrame(int32_t frame, int32_t width, int32_t height);

    // ---- touch (FrameBufferTouch.cpp) ----
    void DoTouch(float x, float y, int32_t frame, const QString& name);
    void DoTouch(const std::vector<QPointF>& points, int32_t frame, const QString& name);
    static int32_t TouchFrame(int32_t current, int32_t start, int32_t length, int32_t touchFrame, int32_t goToFrame);
    int32_t GetGoToFrame() const; void SetGoToFrame(int32_t frame); // the back-end's go-to (-1: none)

    // ---- masks and the buffer's own targets (FrameBufferMaskSlots.cpp, FrameBufferTargets.h) ----
    IMaskResources* GetMaskResources() override;
    IFilterResources* GetFilterResources() override;
    IObjectTextureResources* GetObjectTextureResources() override;
    CMaskingStructures* GetMaskingStructures();
    CFrameBufferObject* GetMaskTarget();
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
    bool IsInPlayRun() const override;
    bool IsRenderBusy() const override { return IsInPlayRun(); }
    void BeginPlayRun(); void EndPlayRun();
    int32_t GetFramePass() const override;
    bool IsRelayoutRequested() const override;
    void RequestRelayout(); void ConsumeRelayoutRequest();

    // ---- resolutions, scene managers replaced (FrameBufferItemResolution.cpp, FrameBufferContextRaster.cpp) ----
    bool SetCurrentItemResolution(const CS& standard) override;
    void GetResolution(CS* standard, CPlayItem* item = nullptr);
    bool ReplaceSceneManager(std::unique_ptr<CSceneManager>& manager, bool output, bool deleteOld);
    CPBufferContext* SetItemSizeFromContext(const int32_t* size, CPlayItem* item);
    virtual CPBufferContext* GetCaptureContext(int32_t width, int32_t height);
    virtual CPBufferContext* GetAlternateContext(int32_t width, int32_t height);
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
    std::vector<uint8_t>& PixelBuffer(); void SizePixelBuffer(size_t bytes);
    COutputConsumerList& OutputConsumers(); // the channel's, handed each composed frame

private:
    friend class CSceneCapture; // the capture play draws through the buffer's state (FrameBufferPrivate.h)
    struct Data;
    std::unique_ptr<Data> m_state; // made with the buffer, kept for its whole life
};

} // namespace orvia
