#pragma once

// CFrameBuffer: one video output channel, named "FB%d" and numbered from 0 in
// creation order. It owns a canvas scene manager (the messages being edited)
// and an output scene manager (the messages on air), each with its play
// thread, four view-angle records (camera, top, front, left), the video
// standard and picture size, the current and cue frame, the option and
// feature words, the status and error texts, and three events. Back-ends
// (GPU outputs, virtual output windows, device libraries, boards) derive
// from it; the base class answers its hooks with false, 0 or nothing.
//
// It is the scene's output (ISceneOutput): scenes it plays ask it their
// number, field order, cue frame, play state and error text.
//
// The events ("FB%d Async Stop", "FB%d Playing Event", "FB%d Accel Play")
// are objects of this process: no other process can reach or signal them.
//
// Destruction ends both scene managers' play threads (cancel, wake, join)
// before anything they touch is deleted. A back-end whose hooks a play calls
// calls StopPlayThreads in its own destructor first.

#include "gl/CS.h"
#include "gl/SavedContextStack.h"
#include "media/ports/AudioClipOutput.h"
#include "output/TextureSourceList.h"
#include "output/OutputConsumer.h"
#include "output/compositor/FieldMask.h"
#include "output/framebuffer/OutputFeatures.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/framebuffer/OutputOptions.h"
#include "output/ViewAngle.h"
#include "output/masks/FrameBufferMasks.h"
#include "platform/messaging/WindowMessages.h"
#include "output/preview/FrameBufferPreview.h"
#include "output/compositor/CapturedPicture.h"
#include "output/compositor/FrameBufferTargets.h"
#include "output/playout/PlayTimingStats.h"
#include "output/playout/PreloadPlan.h"
#include "output/ports/OverlayLayer.h"
#include "output/ports/TimedEventMap.h"
#include "platform/dispatch/HResult.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/OutputMainFrameOptions.h"
#include "scene/ports/OutputOverlayLayer.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/PlayItemOutput.h"
#include "scene/ports/SceneOutput.h"

#include <QPointF>
#include <QString>

#include <array>
#include <list>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CGL;
class CDib;
class CGLSLProgram;
class CNode;
class CSceneGraph;
class CustomCS;
class CPBufferContext;

namespace orvia {

class COutputPlayThread;
class CPairedOperations;
class CPauseCheck;
class CPlayItem;
class IOutputAudio;
class CFrameBufferSharedMemory;
class CFrameBufferObject;
class CMaskingStructures;
class COutputChannel;
class COutputConsumerList;
class CSceneManager;
class IFrameBufferManager;
class IOutputCanvasView;
class IOutputCutEffect;
class IOutputTransport;
class IOutputDocument;
struct HardwareSettingsRecord;
struct PlaylistLineRequest;
struct InputTexture;

class CFrameBuffer : public ISceneOutput,
                     public IAudioClipOutput,
                     public IPlayItemOutput,
                     public ICanvasViewOwner,
                     public IOutputOverlayLayer,
                     public IOutputMainFrameOptions,
                     public IOutputTextureSources
{
public:
    // Bits of RenderOutputFrame's answer.
    static constexpr int32_t kOutputFrameRendered = 0x1;
    static constexpr int32_t kOutputFrameEnded = 0x2;
    static constexpr int32_t kOutputFrameStreamError = 0x4;
    // Flags of DeleteScene.
    static constexpr int32_t kDeleteTakeOff = 0x4;
    static constexpr int32_t kDeleteItem = 0x8;
    static constexpr int32_t kDeleteHeld = 0x10;
    // The option and feature words' sizes and the feature that draws
    // through the feature target (OutputOptions.h, OutputFeatures.h).
    static constexpr int32_t kOptionCount = OutputOption::kCount;
    static constexpr int32_t kFeatureCount = OutputFeature::kCount;
    static constexpr int32_t kFeatureTargetBit = OutputFeature::kFeatureTarget;
    // The standard word: the standard number in its low bits, the scan
    // code above it; higher bits are kept and not read.
    static constexpr uint32_t kStandardNumberBits = 0xF;
    static constexpr int32_t kScanCodeShift = 4;
    static constexpr uint32_t kScanCodeBits = 0xF;
    static constexpr int32_t StandardNumberOf(uint32_t word) { return static_cast<int32_t>(word & kStandardNumberBits); }

    // The number is the count of the manager's buffers (0 without one).
    explicit CFrameBuffer(IFrameBufferManager* manager);
    ~CFrameBuffer() override;
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;

    // Ends both play threads (joined); the scene managers stay.
    void StopPlayThreads();

    // ---- naming ----
    int32_t GetNumber() const override;
    // A new number (the manager's renumbering).
    virtual void SetNumber(int32_t number);
    virtual QString GetName() const;
    QString GetShortName() const;
    QString GetLongName() const;
    virtual void CreatePreviewClone(int32_t number);

    // ---- board, standards, picture size ----
    int32_t GetBoardNum() const;
    void SetBoardNum(int32_t board);
    // The entry of the manager's output table (-1: none, the canvas buffer).
    int32_t GetOutputIndex() const;
    // An open link to a board of the older standard-definition family, which
    // chains its outputs; the other kinds have none.
    virtual bool HasBoardLink() const { return false; }
    void SetOutputIndex(int32_t index);
    int32_t GetBoardSlot() const;
    void SetBoardSlot(int32_t slot);
    virtual bool SetStandard(uint32_t word);
    virtual bool ChangeStandard(uint32_t word, int32_t ignored = 0);
    virtual bool CanChangeStandard(int32_t number) const;
    virtual bool IsStandardSupported(int32_t number) const;
    virtual bool SetVideoRes(int32_t number);
    virtual bool GetStandard(uint32_t* word) const;
    int32_t GetStandardNumber() const;
    int32_t GetScanCode() const;
    virtual bool IsHD() const;
    virtual bool IsSD() const;
    virtual bool IsInterlaced() const;
    bool IsProgressive() const;
    bool IsSegmentedScan() const;
    bool IsFrameScan() const;
    // The raster of a standard number (6: the buffer's own); false for a
    // null output, a number above 8, or 6 without a buffer.
    static bool GetVideoStandardSize(int32_t number, int32_t* width, int32_t* height, const CFrameBuffer* buffer);
    static bool IsStandardRasterSize(int32_t width, int32_t height);
    // The raster of the buffer's own standard; false as GetVideoStandardSize.
    bool GetVideoSize(int32_t* width, int32_t* height) const
    {
        return GetVideoStandardSize(GetStandardNumber(), width, height, this);
    }
    virtual int32_t GetWidth();
    virtual int32_t GetHeight();
    virtual void GetCS(CS* standard) const;
    virtual bool SetResolution(const CS& standard);
    // Sets the picture size GetWidth and GetHeight answer.
    void SetPictureSize(int32_t width, int32_t height);

    // ---- option and feature words ----
    virtual bool TestFlags(uint32_t mask) const;
    virtual bool SetFlags(uint32_t mask, bool on);
    virtual uint32_t GetOption(int32_t number) const;
    virtual bool SetOption(int32_t number, int32_t value);
    virtual bool SetRenderOptions(uint32_t mask);
    // A board's settings as its configuration stores them.
    struct BoardSettings
    {
        uint32_t standard = 0;    // the standard word, applied first
        int32_t timing = 0;       // 1: option 0, else option 1
        int32_t keying = 0;       // 1: option 2, else option 3
        int32_t loop = 0;         // 1: option 19, else option 20
        bool colourBars = false;  // 1: option 9, else option 8
        bool blanking = false;    // 1: option 6, else option 7
        int32_t offsetH = 0;      // option 18
        int16_t offsetV = 0;      // option 17
        int8_t offsetB = 0;       // SetOffsetB
        int32_t delay = 0;        // option 25
        int32_t genlock = 0;      // SetGenlock
        int32_t level = 0;        // option 23 (selector 1) or 24
        int32_t levelSelector = 0;
        uint32_t renderMask = 0;  // SetRenderOptions
        bool downstream = false;  // 1: option 45, else option 44
        bool fieldDominance = false; // 1: option 43, else option 42
        bool audio = false;       // 1: option 49, else option 48
    };
    // Applies every field in the order above, even after one failed; true
    // only when every call succeeded (the base has no board options, so it
    // answers false).
    virtual bool ApplyBoardSettings(const BoardSettings& settings);
    // The buffer's output offset pair: a board's settings set the second
    // one; an edit of the canvas clears both (ClearOffsets).
    int32_t GetOffsetA() const;
    virtual bool SetOffsetA(int32_t value);
    int32_t GetOffsetB() const;
    virtual bool SetOffsetB(int8_t value);
    void ClearOffsets();
    // The board's genlock source; the base has none.
    virtual bool SetGenlock(int32_t source)
    {
        (void)source;
        return false;
    }
    uint32_t GetOptionWord() const;
    virtual uint32_t GetFeature(int32_t number) const;
    virtual void SetFeature(int32_t number, bool on);

    // ---- user resolutions (the process's one set, CUserResolutions) ----
    virtual bool LoadUserResolutions();
    virtual bool SaveUserResolutions();
    virtual bool AddUserResolution(CustomCS* standard);
    virtual bool RemoveUserResolution(CustomCS* standard);
    virtual CustomCS* FindUserResolution(const QString& name) const;
    virtual CustomCS* GetUserResolution(int32_t id) const;
    virtual void DeleteUserResolutions();

    // ---- view angles ----
    // Values outside 0 to 3 give the first record.
    CViewAngle& GetViewAngle(int32_t index);
    uint32_t GetCurrentViewAngle() const;
    void SetCurrentViewAngle(uint32_t index);

    // ---- play state ----
    bool IsPlaying() const override;
    void SetPlaying(bool on);
    // Set while a back-end draws a frame outside a play (RedrawOutput):
    // meanwhile IsPlaying answers true, so no play, swap or second redraw
    // takes the buffer, and the scenes draw as on a playing output.
    void SetRenderingMarks(bool on);
    bool HasRenderingMarks() const;
    // The busy flag: set while a back-end renders one output frame of a play
    // (from before its render to after the frame is queued).
    void SetBusy(bool on);
    bool IsBusy() const;
    // The render mark of an output frame: set while a frame whose transport
    // moves on from the frame before (an interlaced frame of a play) is
    // rendered; cleared when it is done.
    virtual void SetRenderMark(bool on);
    bool HasRenderMark() const;
    void SetPlayPending(bool on);
    bool IsRunning() const;
    void SetRunning(bool on);
    bool IsCancelRequested() const;
    void SetCancelRequested(bool on);
    bool IsOutputThreadBusy() const;
    int32_t GetCurrentFrame() const;
    int32_t GetCueFrame() const override;
    // Interlaced outputs draw every frame in two passes (fields 2 then 1),
    // so what counts or steps per field takes half a frame's step a pass.
    bool UsesFields() const override { return IsInterlaced(); }
    // The rate the output's time runs at: its own frame rate (crawls,
    // timers and auto-follow animations are timed with it).
    double GetViewFrameRate() const override { return GetFrameRate(); }
    // The frame the output shows: the cue frame while it runs, else the
    // current frame (of the clone parent for a clone).
    int32_t GetDisplayFrame() const override;
    void SetCueFrame(int32_t frame);
    virtual double GetFrameRate() const;
    // The playing event: set whenever no play runs on the buffer.
    ThreadEvent& GetPlayingEvent();
    ThreadEvent& GetAsyncStopEvent();
    // The end of an output play for whoever waits: the asynchronous stop is
    // signalled and, unless the canvas view captures the frames, the view is
    // told (UWM_CANVAS_PLAY with the buffer number and kCanvasPlayEnded).
    // A canvas playback posts it at its start (kCanvasPlayStarted) and when
    // it played to its end (kCanvasPlayEnded).
    static constexpr intptr_t kCanvasPlayEnded = 0;
    static constexpr intptr_t kCanvasPlayStarted = 1;
    void SignalAsyncStop();
    bool IsAsyncStopSignalled();
    // A back-end's play has ended: a cancelled run reports event 9; the
    // playing event is set (not for the current buffer when its play caps
    // have bit 0: that play reports through its own end); the next play
    // starts from the cue only when asked again.
    void NotifyPlayFinished();
    // Sets (a play has ended) or resets (a play starts) the playing event.
    void SetPlayEvents(bool set);
    // Moves to `frame`: automation clients hear of it (frame event 1) and
    // the canvas message's current frame becomes it.
    void GoToFrame(int32_t frame);
    ThreadEvent& GetAccelPlayEvent();

    // ---- error and status ----
    void SetErrorMessage(const QString& text) override;
    QString GetErrorMessage() const;
    bool HasErrorMessage() const { return !GetErrorMessage().isEmpty(); }
    // The preview state: the canvas shows the buffer's message as a preview
    // of one of its frames (the main window's version pane says so while it
    // is on). Switching the preview mode off clears it.
    void SetPreview(bool on);
    bool IsPreview() const;
    // The buffer's own import settings of graphics: the pixel-aspect
    // correction and the automatic standards conversion; negative (the
    // default) when the buffer has none and the preferences apply.
    void SetImportPixelAspect(int32_t value);
    int32_t GetImportPixelAspect() const;
    void SetImportStandardsConversion(int32_t value);
    int32_t GetImportStandardsConversion() const;
    // A stream error `code` of this output goes to the main window when the
    // setting "ReportStreamError" (section "Settings", default 0) is on;
    // false only when it is on and there is no main window to tell.
    virtual bool SignalStreamError(int32_t code);
    // Reads the setting again and clears this output's stream-error report
    // (its and its alternate buffer's error message) through the main window.
    void ReportStreamError();
    // A back-end's hook for the buffer events of a root buffer (one without
    // a clone parent), called by FireFrameBufferEvent; the base does nothing.
    virtual void SignalEvent(int32_t code) { (void)code; }

    // ---- scene managers and items ----
    CSceneManager* GetCanvasSceneManager() const;
    CSceneManager* GetOutputSceneManager() const;
    // The overlay (output) scene manager when `overlay`, else the main
    // (canvas) one; never the other one in place of a missing one.
    CSceneManager* GetSceneManager(bool overlay) const;
    // The overlay-active flag: set, the output (overlay) scene manager is the
    // active one the scene-entry commands step through, else the canvas one
    // (FrameBufferActiveManager.cpp). Any thread.
    bool IsOverlayActive() const;
    void SetOverlayActive(bool on);
    CSceneManager* GetActiveSceneManager() const;
    // ISceneOutput: the canvas scene manager, where a renamed scene is filed
    // again (CSceneManager::ReinsertScene).
    ISceneManager* GetMainSceneManager() override;
    // On the output scene manager's play thread its current item, else the
    // canvas scene manager's.
    CPlayItem* GetCurrentItem();
    CSceneGraph* GetScene();
    // The file of the message on the buffer: that of the current item of
    // the play map in use (the overlay's while the output is selected, else
    // the main one's); empty when it has none or was never saved.
    QString GetMessagePath();
    // The GUID of the scene a script last selected on the canvas document's
    // current output, as the document hands it on.
    QString GetSelectedSceneGUID() const;
    void SetSelectedSceneGUID(const QString& guid);
    // That file's title, without folder and message extension.
    QString GetMessageName();
    // Clears a clip the back-end shows; the base shows none.
    virtual void ClearClip() {}
    // The alternate output buffer the back-end shows (back-ends with more
    // than one report the active one; the base has only buffer 0), and the
    // choice of another; false when the back-end has no such buffer.
    virtual int32_t GetActiveOutputBuffer() const { return 0; }
    virtual bool SetActiveOutputBuffer(int32_t value) { return value == 0; }
    bool GetOutputSelected() const;
    void SetOutputSelected(bool on);
    CSceneGraph* GetLastAddedScene() const;

    // ---- transfer between the canvas and the output ----
    bool AddSceneToPlayMap(bool useManagerRate, int32_t ignored, bool makeCurrent);
    // Whether the text windows' host holds this buffer's text view: only then
    // do its scenes answer it as their output.
    bool HasTextWindowView() const;
    CSceneGraph* AddScene();
    virtual bool ShowCurrentItem(bool setUp);
    // What Take and Swap answer: kTransferDone when the item moved (the
    // transfer succeeded), kTransferFailed otherwise.
    static constexpr int32_t kTransferDone = 0;
    static constexpr int32_t kTransferFailed = 1;
    virtual int32_t Take(bool confirm, CSceneManager* source, CSceneManager* target);
    virtual bool TakeScene(bool confirm);
    virtual int32_t Swap();
    virtual bool SwapOutput();
    bool RefreshAfterTransfer(CSceneManager* target);
    // Exchanges all items of both scene managers with another buffer (two
    // outputs change places); false for a null buffer. The message each
    // added for itself goes with it (GetLastAddedScene names a message the
    // buffer holds, or none).
    bool ExchangeScenes(CFrameBuffer* other);

    // ---- the output's pixel buffer (FrameBufferTransfer.cpp) ----
    // The picture an output redraws itself from while nothing plays
    // (RedrawOutput with skipRender): width x height x 4 bytes, made by a
    // back-end that shows pictures (the virtual output sizes it with its
    // standard). An output without one has none (empty).
    bool HasPixelBuffer() const;
    const std::vector<uint8_t>& GetPixelBuffer() const;
    // Copies the picture the output shows now into `pixels` (`bytes` long);
    // false when it shows none, or one of another size. The base shows none.
    virtual bool ReadOutputImage(uint8_t* pixels, size_t bytes);
    // Fills the pixel buffer with the picture `source` shows now; when that
    // cannot be read the pixel buffer is cleared (all zero). False without
    // a pixel buffer or when it was cleared.
    bool TakeOutputImage(CFrameBuffer& source);

    // ---- deletion and replacement ----
    bool DeleteScene(int32_t flags, int32_t ignored, CPlayItem* item);
    bool DeleteCanvasScene(int32_t flags);
    void PlaceItemOnCanvas(CPlayItem* item, const QString& title, bool replace);
    // Deletes a message that has left its scene manager: at once, or, while
    // a canvas playback (one set aside included) is inside a frame of it, by
    // that playback's thread when the frame returns. Every deletion of a
    // message of this buffer goes through here.
    void DeleteCanvasItem(CPlayItem* item);
    // Copies the canvas message to the paired output and takes it there;
    // false without a paired output. Despite its name it never takes the
    // message to this buffer's own output: the command "Transfer scene to
    // output" (ICanvasView::TransferSceneToOutput, TakeScene) does that.
    virtual bool TransferSceneToOutput();

    // ---- hooks the scene managers call ----
    // Reserves the off-screen render buffer of a play; false when none can be had.
    virtual bool SizePBufferContext(int32_t standard);
    // Draws one play item for the frame on the play thread.
    virtual void RenderPlayItem(CPlayItem& item, int32_t frame);
    // An item the play took off the output: the base deletes it.
    virtual void OnItemDropped(CPlayItem* item);
    // A message to the main window (the read of a file, scenes added, a
    // message back on the canvas); the base logs it.
    virtual void NotifyMainWindow(uint32_t message, CPlayItem* item, const QString& text);
    virtual void NotifySceneListChanged(CPlayItem* item);
    // A change hint for the document's views; the base logs it.
    static constexpr uint32_t kHintOutputsChanged = 1615;
    static constexpr uint32_t kHintSceneLeavesView = 0x10011;
    static constexpr uint32_t kHintSceneArrives = 0x10012;
    static constexpr uint32_t kHintSceneChanged = 23;
    // The views show the scene's current node again.
    static constexpr uint32_t kHintCurrentNode = 1;
    virtual void NotifyViews(uint32_t hint, CPlayItem* item);
    // This buffer is the manager's current one (a buffer without a manager is).
    bool IsCurrent() const;
    // The buffer its manager pairs with this one for stereo output (the
    // left eye it follows, else the right eye that follows it); null when
    // unpaired or without a manager.
    CFrameBuffer* GetStereoPartner() const;
    // The canvas item changed (the partner buffer may preview it).
    virtual void OnCanvasItemSelected(CPlayItem* item);
    // Asks the operator "Animation Ready. Continue?" (also sent as a status
    // of level 2) before a play starts when the confirm-start option asks
    // for it (the start gate, PassStartGate); true: go on. Unattended the
    // output starts.
    virtual bool ConfirmPlayStart();
    virtual void OnPlayThreadExit() {}
    // Asks through the prompt service.
    int32_t Prompt(const PromptRequest& request);

    // ---- output back-end slots ----
    // A back-end (the virtual output, a window output, a board) replaces
    // these; the base is an output that shows nothing ("Offline", kind 1).
    // The play loop calls PrepareOutputBuffers, StartOutput, RenderOutputFrame
    // once per frame and FinishOutput, in that order, on the playout thread.
    virtual bool Open(int32_t mode, int32_t board, int32_t argument);
    virtual void Close();
    virtual int32_t GetOutputKind() const;
    virtual QString GetBoardType() const;
    // The back-end's output state word (the base keeps none: 0).
    virtual void SetOutputState(uint32_t word) { (void)word; }
    virtual uint32_t GetOutputState() const { return 0; }
    // The back-end's version text; false (and nothing written) without one.
    virtual bool GetVersion(QString* text) const;
    // The video modes the back-end can show, one bit a mode; false (and
    // nothing written) without an answer or without `mask`.
    virtual bool GetModeMask(uint32_t* mask) const;
    virtual int32_t GetMaxBufferDepth() const;
    virtual int32_t GetMinBufferDepth() const;
    virtual bool PrepareOutputBuffers(int32_t depth);
    // `limit`: the frames the output may show (kNoFrameLimit: every one).
    static constexpr int32_t kNoFrameLimit = 0x7FFFFFFF;
    virtual bool StartOutput(int32_t limit);
    // Renders one output frame of the listed items (in play-map order).
    // Answers kOutputFrame* bits: rendered, play ended (stopped), stream error.
    virtual int32_t RenderOutputFrame(int32_t frame, bool is720p, const std::vector<CPlayItem*>* items);
    // Flags of FinishOutput (the paired buffer's "Finish HW" takes the first
    // two): the play was cancelled, its output had started, the back-end
    // waits until the frames it holds have been shown.
    static constexpr uint32_t kFinishCancelled = 0x1;
    static constexpr uint32_t kFinishStarted = 0x2;
    static constexpr uint32_t kFinishAfterShown = 0x4;
    virtual bool FinishOutput(int32_t framesPlayed, uint32_t flags);
    // Shows the current frame when no play runs; false when nothing was shown.
    virtual bool RedrawOutput(bool skipRender);
    // The read-back of a frame in strips: the address the strip is read into
    // (null for a bound pixel-pack buffer), and the end of a strip. Both
    // answer E_INVALIDARG when no capture slot is current. They stay the
    // back-end's: the slots are its memory; the compositor only reads into them.
    virtual HRESULT GetCaptureTarget(int32_t strip, uint8_t** address);
    virtual HRESULT FinishCaptureStrip(int32_t strip);
    // Consumers attached to the frames the back-end hands on (not owned;
    // removed before they die): each takes every frame once, after the
    // back-end's own (OutputConsumerList.h). False for null or one already
    // attached, and on removal for one that was not. Both pass through to
    // the channel's consumer list.
    bool AddOutputConsumer(IOutputConsumer* consumer);
    bool RemoveOutputConsumer(IOutputConsumer* consumer);
    // The output's frame step: its stage, compositor and consumers
    // (OutputChannel.h), made with the buffer and kept for its whole life.
    COutputChannel& OutputChannel();
    virtual void SetStopRequested(bool on);
    bool IsStopRequested() const;
    // The render-request word that RenderOutputFrame clears.
    uint32_t GetRenderRequest() const;
    void SetRenderRequest(uint32_t word);
    // The shared memory "OrviaFB%dFrameData" of `frameCount` frames of the
    // picture size (stride width x 4, the pixel format of GetPixelFormat);
    // false when it cannot be made. Delete drops it (readers keep their maps).
    virtual bool CreateSharedMemory(int32_t frameCount);
    virtual void DeleteSharedMemory();
    CFrameBufferSharedMemory* GetSharedMemory() const;
    // The shared memory is made already as CreateSharedMemory(frameCount)
    // would make it: that call keeps it, pixels and all.
    bool SharedMemoryFits(int32_t frameCount);
    // The current frame drawn into shared frame 0 and published there, for
    // a client that reads this buffer's frames (the image objects' captures):
    // the shared frames are made first when there are none of the picture
    // size. The frame is drawn on the context current here (RenderCanvasStill)
    // or, without one, in the back-end's alternate context
    // (RenderPreviewFrame), bottom row first in the shared frames' pixel
    // format. False for a size other than the picture's, a row length other
    // than width x 4, while the output runs or plays (its copy run owns the
    // frames), or when the frames cannot be made or the frame drawn.
    bool CopyFrameToSharedMemory(int32_t width, int32_t height, int32_t rowLength);
    // Called before CopyFrameToSharedMemory writes into shared frame 0: a
    // back-end that still shows a shared frame takes it out first.
    virtual void BeforeSharedFrameWritten() {}
    // GL_BGRA (0x80E1) unless a back-end says otherwise.
    uint32_t GetPixelFormat() const;
    void SetPixelFormat(uint32_t format);
    // The default cut effects into and out of air (a type name such as
    // "Dissolve"; empty for none). "None" or an empty name clears one.
    void SetDefaultEffectIn(const QString& type);
    void SetDefaultEffectOut(const QString& type);
    QString GetDefaultEffectIn() const;
    QString GetDefaultEffectOut() const;
    // The frame event (1 shown, 4 rendered, 100 + n copied into shared frame
    // n) of this buffer, broadcast to automation clients and plug-ins.
    void FireFrameEventChain(int32_t frame, int32_t kind, int32_t extra);

    // ---- ISceneOutput ----
    bool IsFieldOneFirst() const override { return GetOption(OutputOption::kFieldOneFirst) != 0; }
    // The field being drawn (2 then 1 for an interlaced frame, 0 a whole frame).
    int32_t GetCurrentField() const override { return GetFieldWord(); }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph& scene) const override;
    void ForgetScene(CSceneGraph& scene) override;
    void ClearTrackedPrimitive() override {}
    bool IsClone() const override;
    bool IsPlayRequested() const override;
    bool IsOutputRunning() const override;
    // The raster the buffer shows its scenes on (false before it has one).
    bool GetCanvasStandard(const CSceneGraph& scene, CS* standard) const override;
    // The canvas the buffer's messages are laid out on (the editor's, which
    // the editor window gives every buffer); false until it is given.
    bool GetLayoutCanvas(CS* standard) const override;
    void SetLayoutCanvas(const CS& canvas);
    // The current view angle's viewport (false before the record was given
    // the buffer's raster).
    bool GetViewAngleViewport(int32_t viewport[4]) const override;

    // ---- IPlayItemOutput (the play items of the scene as they see the buffer) ----
    // A buffer with a board (its number 0 or more) has a board object whose
    // output number is the board number, and an active output channel.
    bool HasBoardObject() const override { return GetBoardNum() >= 0; }
    int32_t GetBoardOutputNumber() const override { return GetBoardNum(); }
    bool HasActiveOutput() const override { return GetBoardNum() >= 0; }

    // ---- roles the scenes on this buffer call (FrameBufferSceneRoles.cpp) ----
    // The touch overlay layer, owned from here on (null removes it).
    void SetOverlayLayer(std::unique_ptr<IOverlayLayer> layer);
    bool HasOverlayLayer() const;
    // Runs `use` on the overlay layer under its lock; false (nothing run)
    // without a layer. The layer is never handed out: it can be replaced.
    bool WithOverlayLayer(const std::function<void(IOverlayLayer&)>& use) const;
    // Binds the n-th touch screen (from 1) of the touch screens' map to the
    // layer, or none for n of 0 or less, and has the manager record the
    // assignments: E_POINTER without a layer, E_INVALIDARG when there is no
    // n-th screen or its device is gone.
    HRESULT SetTouchscreenId(int32_t n);
    // Tells the overlay layer, when there is one, where a play of the output
    // stands (output/playout/FrameBufferOverlayOutput.cpp).
    void NotifyOverlayLayer(IOverlayLayer::OutputEvent event);
    // IOutputOverlayLayer: the overlay layer's object follows the frame.
    bool RefreshOverlayLayer() override;
    // IOutputMainFrameOptions: the main frame's inverting option (off
    // without a main frame).
    bool IsInvertingOption() const override;
    // The streaming texture sources that the media subsystem registers.
    CTextureSourceList& GetTextureSources();
    // IOutputTextureSources: from the registered sources.
    bool GetStreamingTexture(const QString& name, StreamingTexture* texture) override;
    // An escape that is not turned into event 24: the notice goes to the
    // log and to "EVENT24.txt".
    void Event24Failed(const QString& notice) override;
    // The operator edits what is on air: the last selection went to the output.
    bool IsEditingOnOutput() const override { return GetOutputSelected(); }
    // The main frame's keep-numbers preference.
    bool KeepsMessageNumbers() const override;
    // The item's scene is no longer the last one added.
    void ForgetItem(CSceneElements& item) override;

    // ---- playout (output/playout/FrameBufferPlayout.cpp) ----
    // Frame-buffer events (7 start gate, 28 output start confirmed, 8 output
    // started, 9 cancelled, 13 ended, 29 play ended, 34 preload, 35 play loop,
    // 37 frame loop ended, 41 stopped) go to the plug-ins and automation
    // clients with the buffer number, then to the paired buffer.
    void FireFrameBufferEvent(int32_t code);
    // The frame event of this buffer and of its paired buffer; 0 or the
    // failure code of a plug-in.
    int32_t FireFrameEventAll(int32_t frame, int32_t kind);
    // The status text: the empty text shows what the scenes ask for (the
    // default status). Every change is announced once ("FB%d %s", or
    // "FB%d Resumed" for the empty text).
    void ShowStatus(const QString& text);
    // ShowStatus, then the main frame's status refresh asked a second time.
    void SetStatusText(const QString& text);
    // Asks the main frame to redraw the outputs' status (`statusText`) or
    // error text (ports/OutputStatusRefresh.h); nothing without it.
    static void PostStatusRefresh(bool statusText);
    QString GetStatusText() const;
    virtual QString GetDefaultStatusText();
    bool StoreStatusText(const QString& text);
    virtual void OnStatusTextChanged(const QString& text);
    // The label of the current message (the output's on its play thread).
    QString GetMessageLabel();
    // Small frame and item services (FrameBufferFrameServices.cpp):
    // whether the scenes on air ask for a status text now;
    bool HasStatusText();
    // the frame becomes the cue frame of a running output (with
    // `cueWhenRunning`), else the current frame;
    void SetCurrentFrameOrCue(int32_t frame, bool cueWhenRunning);
    // the active message of the selected scene manager (the output's when
    // the last selection went to the output, else the canvas's); null
    // without that manager.
    CPlayItem* GetActiveItem();

    // ---- scene enabling, the published frame, the preview frame and the
    // view's own drawing (output/FrameBufferSceneFrames.cpp) ----
    // Render categories EnableScene passes on: 4, 8, 51 (all of 0x33) and 64.
    static constexpr int32_t kEnableSoftwarePlay = 0x77; // 4, 51, 64
    static constexpr int32_t kEnableForOutput = 0x40;    // 64
    static constexpr int32_t kEnableSelection = 55;      // 4, 51
    // Enables the categories of `mask` of the item's scene (null: the canvas
    // message) for the next drawing: at the nodes' own frames (-1) while the
    // item plays on an output or a canvas playback runs, else at the root
    // buffer's current frame. False (nothing changed) without a scene.
    bool EnableScene(int32_t mask, int32_t ignored, CPlayItem* item);
    // IOutputAutoFollow and IPlayItemOutput: the same for a scene or a
    // scene's play item.
    void EnableScene(CSceneGraph& scene, int32_t mask) override;
    void EnableItemScene(CSceneElements& item, int32_t mask) override;
    // Publishes the root buffer's current frame as the process's current
    // frame for the scene (null: the canvas message); false without a scene.
    bool ApplyFrameToScene(CSceneGraph* scene);
    void ApplyFrameToScene(CSceneElements& item) override;
    // The process's global current frame, kept by the scene code.
    static int32_t GetGlobalCurrentFrame();
    static void SetGlobalCurrentFrame(int32_t frame);
    // The current frame; with `reattach` the transport follows it (started
    // when the buffer runs and it is not active).
    void SetCurrentFrame(int32_t frame, bool reattach);
    // Stores `on` as the restart flag; on the current buffer `on` moves the
    // canvas to the message's preview frame ("Preview Frame", at most its
    // length; its length without one), the document's timeline told with
    // `notify`, and redraws the canvas view.
    void ShowPreviewFrame(bool on, bool notify);
    bool GetRestart() const;
    // The buffer renders a frame range for an editing host (PlayRange).
    void SetRangePlay(bool on);
    bool IsRangePlay() const;
    // The play-state pair (preparing and play pending) of a preparation drawing.
    void SetPlayState(bool on);
    bool IsPreparing() const;
    // Flags of DrawToView.
    static constexpr uint32_t kDrawDepthOnly = 0x1;
    static constexpr uint32_t kDrawFlushOnly = 0x2;
    static constexpr uint32_t kDrawDepthWrites = 0x4;
    static constexpr uint32_t kDrawPreparation = 0x8;
    // Draws the canvas message into the buffer's canvas view on the view's
    // own context; true when it drew. False without a view or a message,
    // when the context cannot be made current, or while a canvas playback
    // owns the buffer; the play-state pair is clear afterwards in every case.
    bool DrawToView(uint32_t flags);
    // Preload state of a play.
    virtual int32_t GetDefaultPreloadFrames() const { return GetMinBufferDepth(); }
    bool IsPreloading() const;
    void SetPreloading(bool on);
    bool IsPreloaded() const;
    // The file kind of the message last read into the buffer (the main
    // frame's read records it; 0 before any read).
    uint32_t GetLastReadKind() const;
    void SetLastReadKind(uint32_t kind);
    void SetPreloaded(bool on);
    int32_t GetPreloadedFrames() const;
    void SetPreloadedFrames(int32_t frames);
    // Clears the preload when none is in progress.
    bool ClearPreload();
    bool GetConfirmStartOption() const;
    void SetConfirmStartOption(bool on);
    // The start gate: false when the play is cancelled or the operator refuses.
    bool PassStartGate(bool ask);
    // The field being rendered (2 then 1 for an interlaced frame, 0 progressive).
    int32_t GetFieldWord() const;
    void SetTransportMode(int32_t field);
    // The compositor's questions to the back-end (render/FrameCompositor.h).
    virtual bool IsOutputHeld() const { return false; }
    virtual int32_t GetReadbackStrips() const { return 1; }
    // The incoming cut effect of the next take: the current one. The stage
    // asks this and GetEffectOutFor before a frame is drawn
    // (scenes/FrameBufferStageOutput.h). Both stay here: a take sets the
    // effects from the user-interface thread, and a back-end may choose them.
    virtual IOutputCutEffect* GetCutEffectIn();
    // The outgoing cut effect of an item: the item's own, else the current
    // one, else the default effect out (null item: the current one, else the
    // default).
    virtual IOutputCutEffect* GetEffectOutFor(CPlayItem* item);
    // Held while a frame stages and draws its cut effects: the default
    // effects are replaced or released only between frames.
    std::unique_lock<std::recursive_mutex> LockCutEffects() const;
    // The same lock when no other thread holds it; an unowned lock otherwise.
    std::unique_lock<std::recursive_mutex> LockCutEffects(std::try_to_lock_t) const;
    // Renders one pass (field) of an item; true when the item has nothing
    // left to play. The base draws the scene and answers by its length. The
    // compositor's per-item draw: a back-end overrides it to draw an item
    // its own way.
    virtual bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass);
    // Reads `rows` lines at `y` of the current target into `address`.
    virtual void ReadOutputRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address);
    // The clone parent (a preview clone renders but never advances effects);
    // the stage asks it, with IsInterlaced, before each frame.
    CFrameBuffer* GetCloneParent() const;
    void SetCloneParent(CFrameBuffer* parent);
    // Paired buffers: operations sent to the alternate buffer, first in,
    // first out; the peer runs them with ServeOperations on its own thread.
    CFrameBuffer* GetAlternateBuffer() const;
    void SetAlternateBuffer(CFrameBuffer* buffer);
    bool CanTriggerOperation() const;
    bool TriggerOperation(int32_t operation, uintptr_t argument, uint32_t timeoutMs);
    // The pacing event of a linked pair, made once on the first call: the
    // buffer whose output leads the pair gets "TagMaster", its alternate
    // buffer "TagSlave" (automatic reset, not signalled; an object of this
    // process). The name of the first call stays. The back-ends wait on it
    // and signal it to keep the two outputs in step.
    ThreadEvent& EnsureTagEvent(const QString& name);
    // The pacing event and its name; null and empty before it is made.
    ThreadEvent* GetTagEvent() const;
    QString GetTagEventName() const;
    // The two pairing words a back-end keeps while it paces a linked pair
    // (index 0 and 1); the leading buffer's start sets them to 0 and -1 on
    // its alternate buffer before that buffer's output starts.
    int32_t GetPairingWord(int32_t index) const;
    void SetPairingWord(int32_t index, int32_t value);
    void ResetPairingWords();
    // The slave side of a linked pair's play: runs on the output play thread
    // of a buffer with a clone parent, with its output scene manager, until
    // the slave's part of the play is over. True when it played; the base
    // has no slave side and answers false.
    virtual bool PlaySlave(CSceneManager& manager)
    {
        (void)manager;
        return false;
    }
    virtual bool ReceiveOperation(int32_t operation, uintptr_t argument);
    int32_t ServeOperations();
    CPairedOperations& GetOperationQueue();
    // Pauses.
    CPauseCheck& GetPauseCheck();
    // The per-frame pause entry of a back-end's play loop (the polling
    // form): true when no pause holds.
    bool PollPause(const PauseEntry* entry);
    // Services one pause and blocks until it is over (the blocking form):
    // a key or GPI pause waits, polling every 3 ms, until it is released,
    // its GPI fires or the play is cancelled; a delay counts one frame a
    // call (false while frames remain); a held pause answers false at once.
    bool CheckPause(const PauseEntry* entry);
    // CheckPause on `buffer` (true at once without one); a cancelled play
    // also asks the back-end's cancel hook.
    static bool WaitPause(const PauseEntry* entry, CFrameBuffer* buffer);
    virtual bool OnPauseWaitCancelled() { return false; }
    // Rebuild the pause and loop tables from the canvas message: the
    // "Pauses" node's keys and the text windows' pause keys (in frame
    // order), and the loops of the "Loops" node. The control nodes are
    // looked up, never made: a message without them gets empty tables.
    bool BuildPause(std::list<PauseEntry>& table);
    void BuildLoops(std::vector<LoopEntry>& table);
    // A play that starts from the cue frame skips the pauses before it.
    bool GetStartFromCue() const;
    void SetStartFromCue(bool on);
    // Ends a held pause of a play (kind 1 and 2); false for other kinds.
    virtual bool ReleasePause(int32_t kind);
    virtual void OnPauseStateChanged(bool paused) { (void)paused; }

    // ---- the output play of the canvas message (output/playout/FrameBufferSoftwarePlay.cpp) ----
    // Starts an output play on the buffer's own play thread; false while a
    // play is active or when no thread could be had.
    virtual bool Play(bool useConfirmSetting, int32_t playArgument);
    // Bit 0: the back-end plays by itself (PlayHardware); else the software
    // play loop (PlayAnimation) runs.
    virtual uint32_t GetPlayCaps() const { return 1; }
    virtual bool PlayHardware(int32_t argument);
    // The software play loop: frame after frame of the canvas message until
    // the back-end or a cancel ends it; false when nothing could be played.
    virtual bool PlayAnimation();
    // Stops the output (the ignore setting "IgnoreEvent24" leaves it alone),
    // marks it stopped and fires event 41.
    virtual bool Stop(bool erase);
    virtual void StopBuffer(bool erase);
    // Flags of StopOutputScenes.
    static constexpr uint32_t kStopAllScenes = 0x1;
    static constexpr uint32_t kStopEvenIfCanvasSelected = 0x8;
    // Stops the messages on air: with kStopAllScenes every one is
    // cancelled; without it, the active one alone when others share the
    // output (all of them when it is the only one). Nothing happens, false,
    // when the last selection went to the canvas and
    // kStopEvenIfCanvasSelected is clear, or without an active message.
    bool StopOutputScenes(uint32_t flags);
    // The active message on air is cancelled at once (play state 8,
    // committed); false without one.
    bool CancelActiveOutputItem();
    // Stop(true), then, when the output was running, waits up to 3 s (100 ms
    // steps) for it to end, then every message leaves the output.
    void StopAndEndOutput();
    virtual void Erase() {}
    bool WasStopped() const;
    // The end of a cancelled play goes to the main window (UWM_PLAY_ENDED) only
    // while this is clear; the manager sets it when the buffer stops being
    // the current one and clears it when it becomes current again.
    bool IsMainReportOff() const;
    void SetMainReportOff(bool off);
    // The buffer's copy of the main frame's output flag: the main frame sets
    // it on the current buffer with its own, and a buffer that stops being
    // the current one keeps the value the flag had then.
    bool GetMainOutputFlag() const;
    void SetMainOutputFlag(bool on);
    virtual bool OnResetAfterPlay() { return true; }
    // Closes the prompts the output play thread has open.
    virtual void AbortPlay(int32_t argument);
    // An older standard-definition board that cannot hold more than six
    // seconds of animation in its current mode (the base: none).
    virtual bool IsAnimationLengthLimited() const { return false; }
    // Plays a playlist line through the main frame: its cut effects are set
    // up on this buffer, then the main frame is asked to play the line's
    // message; an asynchronous request waits for the main frame's done
    // signal. True when the main frame accepted it.
    virtual bool PlayPlaylistLine(bool synchronous, PlaylistLineRequest* line);
    // Prepares a cut effect of a playlist line on this buffer (the base
    // keeps no effect state: true for an effect).
    virtual bool SetupEffect(IOutputCutEffect* effect, bool out);

    // ---- canvas playback (output/playout/FrameBufferCanvasPlay.cpp) ----
    // The canvas view that shows this buffer (not owned; null: none).
    void SetCanvasView(IOutputCanvasView* view);
    IOutputCanvasView* GetCanvasView() const;
    // The canvas view as the scene's transport updates reach it (null
    // without a view, or for a view with no transport).
    ITransportView* GetCanvasTransportView() override;
    // The canvas view as the objects' editor drawing (outlines, motion
    // paths, guides) reaches it; null without a view or for one that draws
    // no editor parts.
    ICanvasEditorView* GetEditorView() override;
    // Starts the canvas playback of the canvas message on the buffer's
    // canvas play thread; false without a canvas view, while one is active,
    // or when no thread could be had. At or past the end it restarts at 0.
    bool StartPlayThread();
    // Ends the canvas playback: the loop stops at its next frame; a thread
    // still busy after a second is asked to quit, logged and set aside (a
    // new one serves the next start). When the frame it was in returns, that
    // playback shows nothing more and leaves the buffer's current frame,
    // flags and timing to the playback that may run by then.
    void SuspendPlayThread();
    // The job of the canvas play thread: 1 when it ran, 0 when it could not start.
    int32_t PlayOnCanvas();
    // The pause argument of the message's "Events" node at the current
    // frame when it is a key pause (4 ends a canvas playback); else 0.
    int32_t DrawFrame();
    bool IsCanvasPlayActive() const;
    bool IsCanvasThreadBusy() const;
    // The frame that ends a canvas playback at the latest (the message's end).
    int32_t GetEndFrame() const;
    void SetEndFrame(int32_t frame);
    void SetRestart(bool on);
    // The per-frame timing of canvas playbacks, measured while switched on.
    // It stays the buffer's: the canvas play and the compositor both measure
    // into it, and the main frame's status shows it.
    void SetTimingStatistics(bool on);
    bool GetTimingStatistics() const;
    const CPlayTimingStats& GetTimingStats() const;
    CPlayTimingStats& GetTimingStats(); // the playing thread measures
    // Draws one frame of the canvas play item; true when it has nothing left to play.
    virtual bool RenderCanvasItem(CPlayItem& item, int32_t frame);

    // ---- canvas frames (output/playout/FrameBufferCanvasFrame.cpp) ----
    // Draws one canvas frame of the item (null: the canvas's current item)
    // at the current frame (of the clone parent for a clone): each view's
    // viewport and projection, the scene enabled and rendered, compiled into
    // `displayList` when it is not 0; `clear` clears colour, depth and
    // stencil first; `direct` renders each node at its own frame in one
    // view. `gl` null: the calling thread's. The scene's render result;
    // false without a scene or GL.
    bool RenderCanvasFrame(bool clear, uint32_t displayList, CGL* gl, CPlayItem* item, bool direct);
    // The projection of a scene without a camera, which has no scene units:
    // the raster's pixels (x right, y up, depth -2000..2000), with an
    // identity model-view. Every message the program makes or reads has a
    // camera; its enable pass replaces this projection with the camera's.
    static constexpr double kRasterDepth = 2000.0;
    static void LoadProjectionWithoutCamera(CGL& gl, int32_t width, int32_t height);
    // Four-view mode: an idle canvas with a canvas view draws its four view
    // angles. The mode changes only while the buffer is idle (not playing,
    // no play pending, not running): a running play keeps the one view it
    // started with.
    void SetFourViewMode(bool on);
    bool GetFourViewMode() const;
    // Full-scene antialiasing, as the buffer's output entry stores it ("FSA"
    // and "FSASETTING"): the switch and the multisample mode 0 to 8
    // (MultisampleModes.h: 1 and 2 give 2 samples, 3 and 4 four, 5 and 6
    // eight, 7 and 8 sixteen; the even modes ask for the nicest filter). A
    // mode outside 0 to 8 keeps the present one.
    void SetAntialiasOn(bool on);
    bool GetAntialiasOn() const;
    bool IsAntialiased() const override { return GetAntialiasOn(); }
    void SetAntialiasSetting(int32_t mode);
    int32_t GetAntialiasSetting() const;
    // The sample count of the mode (0 for mode 0); setting a count keeps
    // the nicest-filter choice, a count other than 2, 4, 8 or 16 gives mode 0.
    int32_t GetAntialiasSamples() const;
    void SetAntialiasSamples(int32_t samples);
    bool GetAntialiasQuality() const;
    void SetAntialiasQuality(bool nicest);
    // The title line of the buffer's view: "Msg: %s  Base: %s%s   Dir: %s   "
    // (message label, base label, "*" for a modified message else " ", the
    // messages folder) on the current buffer, "Msg: %s%s  " on another (or
    // without a base label "Msg: %s%s  Dir: %s   "), then the buffer's name
    // and board name, " : Full Scene Antialias Active" with antialiasing on
    // and the mode's "- [Nx]".
    QString GetViewTitle();
    // The board's own name for the buffer (none in the base).
    virtual QString GetBufferName() const { return QString(); }
    // The views a canvas frame draws on `gl` now (4 or 1).
    int32_t GetCanvasViewCount(CGL& gl) const;
    void SetCurrentFrame(int32_t frame);
    bool IsOutputPlayThreadBusy() const;

    // ---- selection draws, field masks, accelerated play (output/compositor/FrameBufferSelection.cpp) ----
    // Draws the scene once for GL selection (or a capture at the output's
    // size): select flags 16 for a play on a paired buffer, 32 for a play of
    // a clone, else 2; the scene enabled, the render state set, depth
    // cleared, one canvas frame drawn (`direct`: each node at its own
    // frame), the stencil test off and the select flags cleared again. The
    // scene's render result; false without a scene.
    bool RenderSelection(int32_t argument, CPlayItem* item, bool direct);
    // The scene's select flags while RenderSelection draws (0 otherwise).
    uint32_t GetSelectFlags() const;

    // ---- the current frame drawn off screen (output/compositor/FrameBufferOffscreen.cpp) ----
    // Draws the canvas's current frame once at `width` x `height` into the
    // current target (`target`: that frame-buffer object, read from its first
    // colour attachment) and reads the rectangle at `origin` (x, y; null:
    // 0, 0) of `size` (null: the whole frame) into `pixels` in `format`
    // (GL_RGBA, GL_BGRA) with unsigned bytes. A context must be current: the
    // buffer's own, or a canvas view's. `forwardOnly` draws one selection
    // frame instead and reads nothing. False for an empty size, without a
    // context or without a scene.
    bool RenderFrame(int32_t width, int32_t height, uint8_t* pixels, uint32_t format, const int32_t* origin,
                     const int32_t* size, CFrameBufferObject* target, bool forwardOnly);
    // Whether one of the buffer's own render contexts is current on the
    // calling thread (the base has none).
    virtual bool IsOwnContextCurrent() const { return false; }
    // The interlace stencil of a field (output/compositor/FieldMask.h).
    static constexpr uint32_t kFieldMaskFull = CFieldMask::kFull;
    static constexpr uint32_t kFieldMaskOdd = CFieldMask::kOdd;
    static constexpr uint32_t kFieldMaskDarken = CFieldMask::kDarken;
    // Passes through to the compositor's field mask.
    void DrawFieldMask(int32_t field, int32_t width, int32_t height, uint32_t flags)
    {
        CFieldMask::Draw(field, width, height, flags);
    }
    // Accelerated-play requests: each adds one second of frames to the end
    // of the running play (or of the canvas message); AdvanceAcceleratedFrame
    // applies them between frames. It answers whether the new end was taken.
    void AddAcceleratedPlay(int32_t delta);
    void SetAcceleratedPlay(int32_t value);
    int32_t GetAcceleratedPlay() const;
    bool TakeAcceleratedPlay();
    bool AdvanceAcceleratedFrame();
    int32_t GetPlayEndFrame() const;
    void SetPlayEndFrame(int32_t frame);
    double GetPlaySpeed() const;
    void SetPlaySpeed(double speed);

    // ---- object captures and the page grab (output/compositor/FrameBufferCaptureSlots.cpp) ----
    // Flags of the object captures: 0x4 keeps the rows bottom-up (else top
    // row first), 0x20 reads B, G, R, A (else R, G, B, A).
    static constexpr uint32_t kCaptureBottomUp = 0x4;
    static constexpr uint32_t kCaptureBgra = 0x20;
    // The picture of a text window as the canvas shows it, read from the
    // buffer's canvas target on the canvas view's render context (made
    // current when no context is). `context` null: the window drawn alone
    // at the canvas size; given: the whole canvas through RenderSelection.
    // The pixels keep the layout `flags` asks for; empty without a canvas
    // view, a text window, a context or a window rectangle inside the canvas.
    CapturedPicture CaptureObjectPixels(CNode* node, uint32_t flags, CGL* context);
    // The same picture as a 32-bit bitmap named after the node (CDib keeps
    // B, G, R, A rows bottom-up whatever the flags); null when the capture
    // or the bitmap fails ("Could not create dib (%dx%d) for object texture: %s").
    std::unique_ptr<CDib> CaptureObjectDib(CNode* node, uint32_t flags, CGL* context);
    // The whole canvas drawn off screen with a cleared colour and depth, the
    // window's rectangle read from it.
    std::unique_ptr<CDib> CaptureObjectDibOffscreen(CNode* node, uint32_t flags);
    // The window's picture as a new RGBA8 texture on the current context;
    // 0 when the rectangle is empty or nothing could be captured.
    uint32_t CaptureObjectTexture(CNode* node);
    // Shows a text window's picture on another object: the window captured
    // off screen becomes the texture (attribute 13) of the target's image
    // (a 2D image or one of its kinds); the canvas view is drawn again. `a`
    // and `b` are kept for the texture owners that take them. False without
    // a canvas view, a text window source, an image target or a picture.
    bool ApplyObjectTexture(CNode* source, CNode* target, int32_t a, int32_t b);
    // The whole canvas as a still: read on the canvas view's context, handed
    // to the view as a new "Full Page" image (or the selected object's
    // picture). False without a canvas view, a scene or pixels.
    bool GrabFullPage();
    // Reads a message onto the canvas through the main window: text that is
    // a decimal number reads that message number, any other text the file
    // it names. On success the current frame moves to the message's end
    // (unless `keepFrame`) and the canvas view is drawn again; a failed read
    // with `refreshOnFailure` tells the views (0x10012, then 1). False
    // without a main window or when the read failed.
    bool ReadMessageIntoCanvas(const QString& text, bool keepFrame, bool refreshOnFailure);
    // ReadMessageIntoCanvas, then GrabFullPage of what was read.
    bool ReadMessageAndGrab(const QString& text, bool keepFrame, bool refreshOnFailure);
    // Draws the canvas view's overlay over a canvas frame (overlay state,
    // a pixel projection over the viewport, selection name 2500); never
    // into a capture or another target that sizes the viewport, so captured
    // pictures carry no guides. False when nothing was drawn.
    bool DrawCanvasOverlay();
    // Draws a 3D template into a frame-buffer object; false (nothing
    // changed) for any other node.
    bool RenderTemplateToFbo(CNode* node, CFrameBufferObject* fbo);
    // The scene's way to it (a template drawing its own picture).
    bool RenderTemplateToTarget(CNode& node, CFrameBufferObject& target) override
    {
        return RenderTemplateToFbo(&node, &target);
    }

    // ---- preload (output/playout/FrameBufferPreload.cpp) ----
    // Renders ahead the frames the back-end can hold of the canvas message,
    // up to its first pause or loop; the number preloaded (0 when refused
    // or when nothing could be preloaded).
    virtual int32_t Preload(bool prepareTemplates);
    // The most and fewest frames a preload renders (0 and 0 in the base).
    virtual int32_t GetMaxPreloadFrames() const { return 0; }
    virtual int32_t GetMinPreloadFrames() const { return 0; }
    // Renders one frame into the back-end's memory; false ends the preload.
    virtual bool PreloadFrame(int32_t frame, bool frameScan);
    // The pause and loop tables of the next play (ordered by frame).
    std::list<PauseEntry>& GetPauseTable();
    std::vector<LoopEntry>& GetLoopTable();

    // ---- touch (output/playout/FrameBufferTouch.cpp) ----
    // A touch at output coordinates, reported at `frame`, with its gesture or
    // sensor name: every hot spot it hits on the output's messages (the
    // canvas's without an output scene manager) is triggered.
    void DoTouch(float x, float y, int32_t frame, const QString& name);
    void DoTouch(const std::vector<QPointF>& points, int32_t frame, const QString& name);
    // The frame of a transformation at a touch: its current frame plus its
    // start, less the frames since the go-to frame, within 0 .. length - 1.
    static int32_t TouchFrame(int32_t current, int32_t start, int32_t length, int32_t touchFrame, int32_t goToFrame);
    // The frame last set by the back-end's go-to (-1 until then).
    int32_t GetGoToFrame() const;
    void SetGoToFrame(int32_t frame);

    // ---- masks (output/masks/FrameBufferMaskSlots.cpp) ----
    // The calling thread's mask resources (made on first use), its mask
    // target (made or replaced as the drawing needs; null on failure) and its
    // mask programs (built on first request). ReleaseMaskingData deletes the
    // calling thread's.
    IMaskResources* GetMaskResources() override;
    // The calling thread's filter-pass resources (filter target and
    // programs) and object-texture targets, beside its masks.
    IFilterResources* GetFilterResources() override;
    IObjectTextureResources* GetObjectTextureResources() override;
    CMaskingStructures* GetMaskingStructures();
    CFrameBufferObject* GetMaskTarget();
    CGLSLProgram* GetMaskSourceProgram();
    CGLSLProgram* GetMaskSourceLumaProgram();
    CGLSLProgram* GetMaskTargetProgram();
    CGLSLProgram* GetShowMaskSourceProgram();
    void ReleaseMaskingData();
    CFrameBufferMasks& GetMasks();

    // ---- the buffer's own frame-buffer objects (output/compositor/FrameBufferTargets.h) ----
    // The canvas target "Canvas FB%d" (format 0: from the current context),
    // kept while its size and format stay; true when it exists afterwards.
    bool CreateCanvasFBO(int32_t width, int32_t height, bool rebuild, uint32_t format);
    CFrameBufferObject* GetCanvasFBO() const;
    // The supersample target for the output or the canvas, of the size the
    // drawing needs; null when it cannot be made.
    CFrameBufferObject* GetSupersampleFBO(bool forOutput);
    CFrameBufferTargets& GetTargets();

    // ---- render contexts, GL resources, input textures (output/compositor/FrameBufferGLResources.cpp) ----
    // The buffer's own off-screen render context: the base has none; a
    // back-end with contexts answers its primary one, made first (for its
    // standard) with `create` when there is none.
    virtual CPBufferContext* GetRenderContext(bool create)
    {
        (void)create;
        return nullptr;
    }
    // Deletes the buffer's off-screen render contexts (a script frees their
    // memory while the output is idle; the next play makes them again): 0
    // when a context was deleted, 1 when there was none, kOutputBusy while
    // the output plays. The base has none.
    static constexpr int32_t kOutputBusy = static_cast<int32_t>(0x800700AA);
    virtual int32_t DeletePBuffer() { return 1; }
    // Nested users of the calling thread's context (CSavedContextStack):
    // SaveContext remembers the context current now, RestoreContext makes
    // the last one this thread saved current again (false without one).
    void SaveContext();
    bool RestoreContext();
    // make: when a context is current, "Context %x already current" (level
    // 3, "FB") and true; otherwise (with `save`, the empty context saved
    // first) the canvas view's context is made current: false without a
    // canvas view or when it cannot be. make false: false when no context
    // is current; with `save` the saved context comes back (RestoreContext);
    // without, GL is flushed and the canvas view's context released, or,
    // without a canvas view, the thread's context is released ("Calling
    // wglMakeCurrent", level 7, "FB").
    bool MakeCurrent(bool make, bool save);
    // Whether frame-buffer objects with texture attachments can be made on
    // the process's OpenGL.
    static bool HasFboTextures();
    // Makes the feature target again at the buffer's width and height (on
    // the current context); false when it cannot be made.
    bool CreateFeatureFBO();
    CFrameBufferObject* GetFeatureFBO() const;
    // The target the output's frames draw each pass through (render flag
    // 0x4). Passes through to the channel's compositor.
    CFrameBufferObject* GetPassTarget() const;
    // Before the GL layer shuts down: with the canvas view's context current
    // (made current when no context is, and released again), the buffer's
    // targets (canvas, supersample, feature) and the calling thread's mask,
    // filter and object-texture resources are deleted. False when no context
    // could be had (nothing is deleted then: the objects belong to a context).
    bool ReleaseGLResources();
    // An input texture that shows a text window: with the canvas view's
    // context current, the window's picture becomes the record's texture
    // (the texture it held before is deleted). False without a canvas view,
    // a text window or a picture.
    bool PrepareInputTexture(CNode* node, InputTexture* record);
    // An input rendered by a 3D template into the record's target (made and
    // named "InputTexture:%s" after the node when the record has none).
    bool PrepareInputFbo(CNode* node, InputTexture* record);
    // Draws the output's current frame (its items through RenderItem, as a
    // redraw does; the answer in `result` when given), ends the frame of the
    // current context unless the board kind is 1026, 1027 or 1029, and reads
    // `rect` in `format` with unsigned bytes: from `fbo`'s first colour
    // attachment when given, else from the current draw buffer; into
    // `pixels`, or with flag kReadToPackBuffer and no pixels into the bound
    // pixel-pack buffer (refused when none is bound). kReadToPackBuffer also
    // flushes. False without a current context or when the read fails.
    static constexpr uint32_t kReadToPackBuffer = 0x1;
    bool RenderAndRead(const int32_t rect[4], uint8_t* pixels, uint32_t format, int32_t boardKind, uint32_t flags,
                       bool* result, CFrameBufferObject* fbo);

    // ---- previews (output/preview/FrameBufferPreviewSlots.cpp) ----
    // Opens or re-shows this output's preview clone window.
    void ShowPreviewClone();
    // Renders this buffer's current frame and shows it as a still on
    // `target`; true when shown.
    bool PreviewTo(CFrameBuffer* target);
    // Shows a still (width x height, 4 bytes a pixel, bottom row first; null:
    // this buffer's own current frame) while nothing plays; the base shows
    // nothing and answers false.
    virtual bool ShowPicture(const uint8_t* pixels);
    // Makes this buffer ready to show a still: stopped, its output ended.
    void StopForPreview();
    // The back-end's render of the current frame into `pixels` in its
    // alternate context (never the playout thread's); the base has none.
    virtual bool RenderPreviewFrame(uint8_t* pixels, int32_t width, int32_t height, uint32_t format);
    // The alternate context a preview renders in (for the log; null: none).
    virtual const void* GetPreviewContext() const { return nullptr; }
    CFrameBufferPreview& GetPreview();

    // ---- the canvas message shown on the output while it is edited there (output/FrameBufferLiveRender.cpp) ----
    // Outputs that show pictures the program renders for them (kinds 2 to
    // 256: every back-end but the plain output window) have an output mode
    // of their own; a started one refreshes itself.
    bool HasOutputMode() const;
    // Outputs that take a still rendered from the canvas (kinds 8 to 256:
    // the boards, the virtual output, GPU and external outputs; not the
    // light SD board). The canvas view's LIVE mode renders its edits to
    // such an output.
    bool SupportsRenderToOutput() const;
    // Renders the canvas's current message at the output's picture size
    // (RenderCanvasStill; without a context current, the back-end's preview
    // render) and shows it as the output's still picture. False while the output
    // runs, plays or plays in the canvas, for an output that does not take
    // such stills (the base), or when the render or the show fails.
    bool RenderToOutput();
    // The canvas frame at the output's raster (its camera, no editing
    // overlay) drawn on the context current on the calling thread (the
    // canvas view's or the buffer's own) and read into `pixels` (4 bytes a
    // pixel, bottom row first); false without such a context.
    bool RenderCanvasStill(uint8_t* pixels, int32_t width, int32_t height, uint32_t format);
    // The manager of the buffers this one belongs to (null: none).
    IFrameBufferManager* GetManager() const;

protected:
    // A back-end whose PlayHardware started a play that reports its own
    // end sets this in PlayHardware.
    void SetHardwarePlayStarted(bool on);
    // Shows the item (the current one, or one just made) on the canvas.
    bool ShowItem(CPlayItem* item, bool setUp);
    // The back-end's pixel buffer (see HasPixelBuffer); SizePixelBuffer
    // makes it `bytes` long, zero-filled when its size changes (0 frees it).
    std::vector<uint8_t>& PixelBuffer();
    // The consumers a back-end hands each composed frame to: its own, set
    // at construction, and those attached. Passes through to the channel.
    COutputConsumerList& OutputConsumers();
    void SizePixelBuffer(size_t bytes);

public:
    // ---- play runs, frame passes and the re-layout request (output/playout/PlayRunScope.h) ----
    // A play run: an output play (the software play loop or the back-end's
    // own play) or a scene manager's play loop is under way. Runs may
    // overlap; the buffer is in a play run until the last one ends.
    bool IsInPlayRun() const override;
    // Busy rendering: in a play run.
    bool IsRenderBusy() const override { return IsInPlayRun(); }
    void BeginPlayRun();
    // Ends one run; never below none.
    void EndPlayRun();
    // A frame drawn twice (both fields of an interlaced frame at one frame):
    // 1 while an item is drawn in the first (record) pass, 2 in the second
    // (replay) pass, 0 otherwise. Text windows fetch their rows in the
    // record pass and draw the same rows again in the replay pass.
    int32_t GetFramePass() const override;
    // The pass an item drawn for `field` (0: a whole frame) is in.
    static int32_t FramePassFor(int32_t field, bool firstPass) { return field == 0 ? 0 : (firstPass ? 1 : 2); }
    // Asks the text windows of the buffer's scenes to lay their text blocks
    // out again: raised when the picture geometry changes, lowered once the
    // next frame has been drawn (ConsumeRelayoutRequest).
    bool IsRelayoutRequested() const override;
    void RequestRelayout();
    void ConsumeRelayoutRequest();

    // ---- the current message's resolution, scene managers replaced (FrameBufferItemResolution.cpp) ----
    // The resolution record of the current message (GetCurrentItem: the
    // output's on its play thread, the canvas's elsewhere) becomes
    // `standard`; false without a current message.
    bool SetCurrentItemResolution(const CS& standard) override;
    // The resolution that applies to `item` (null: the current message):
    // its record; without an item or a record, the main frame's canvas
    // ("Preference" width, height, pixel aspect and frame rate), without a
    // main frame the default record (1 x 1 at 29.97).
    void GetResolution(CS* standard, CPlayItem* item = nullptr);
    // Installs `manager` (made for this buffer) as the output scene manager
    // (`output`) or the canvas one. The one it replaces ends its play
    // thread first; with `deleteOld` it is deleted, else it is handed back
    // in `manager`. Refused (false, nothing changed) for no manager, one of
    // another buffer or of the other kind, or while a play runs on the
    // buffer. Called on the user-interface thread.
    bool ReplaceSceneManager(std::unique_ptr<CSceneManager>& manager, bool output, bool deleteOld);
    // The picture size from a render context: a context of `size` (width,
    // height; GetCaptureContext) or, with null, the primary one, made for the
    // output standard when there is none (GetRenderContext). The buffer's
    // width and height become the context's, and `item` (null: the current
    // message) takes that size; the context is released again when it was
    // not current before. Null (nothing changed) without an item or a
    // context; else the context.
    CPBufferContext* SetItemSizeFromContext(const int32_t* size, CPlayItem* item);
    // A render context of `width` x `height`, left current on the calling
    // thread (a back-end with contexts: the primary one made to fit, the
    // alternate one while a play runs on the primary); the base has none.
    virtual CPBufferContext* GetCaptureContext(int32_t width, int32_t height)
    {
        (void)width;
        (void)height;
        return nullptr;
    }

    // ---- the output's transport (FrameBufferTransport.cpp, through ports/OutputTransport.h) ----
    // The buffer always has one: the factory's, else its own frame clock.
    bool HasTransport() const;
    // Starts the transport's timer; needs a manager whose document has a
    // canvas view.
    bool StartTransportTimer(int32_t intervalMs, int32_t frame, bool callback);
    bool StopTransportTimer();
    // Waits up to `timeoutMs` for the timer's tick; true when it came.
    bool WaitTransportTimer(uint32_t timeoutMs);
    // The wait of a running output: 0 the tick came, 1 the wait timed out,
    // -1 when the buffer is not running or has no transport.
    int32_t WaitTransport(uint32_t timeoutMs);
    // Stores the frame; while the buffer runs with the timer stopped the
    // transport is refreshed; with `post`, whether the frame was posted to
    // the transport window, else true.
    bool SetTransportFrame(int32_t frame, bool post);
    int32_t GetTransportFrame() const;
    // Stores the frame and resets the transport.
    virtual bool SetTransportPosition(int32_t frame);
    // Runs the transport's timer from `frame` at the current message's rate
    // (its step drives the frames while the buffer runs); while running, an
    // output that is not a rendered one fires frame-buffer event 8.
    virtual bool TransportPlay(int32_t frame);
    // While the timer runs: `value` 0 clears the pause countdown, any other
    // queues a pause of `value` at `frame`.
    virtual bool TransportStep(int32_t frame, int32_t value);
    // While the timer runs: clears the pause countdown.
    virtual bool TransportStop();
    // While the timer runs: the transport's step, and whether it still runs.
    virtual bool TransportIsRunning();
    // Ends a transport-driven play: the timer stops, the status line goes
    // back to the default (refreshed), and when a timer was stopped while the
    // buffer runs, event 9 (cancelled) or 13 (ended). Whether a timer was
    // stopped.
    virtual bool EndTransportPlay();
    // The canvas view brings its transport controls up to date (nothing
    // without a view that has them).
    void UpdateTransportState();
    // The timed events of the canvas message (FrameBufferTimedEvents.cpp,
    // through ports/TimedEventMap.h): the map is made on first use and loaded
    // from the message; false without a message, or when no map can be made
    // or loaded. Release deletes it.
    bool BuildTimedEventMap();
    void ReleaseTimedEventMap();
    bool HasTimedEventMap() const;
    // The render context of a play (FrameBufferPlayContext.cpp). A back-end
    // with a context of its own plays in it; a buffer without one (the base,
    // the simulated output) plays in the context its back-end makes current.
    // Usable: no own context, or one with its drawing surface.
    bool IsPlayContextUsable();
    // Makes the own context current on the calling thread; a back-end with
    // its own context but no board (a negative board number) cannot play:
    // the context is released again and the answer is false.
    bool BeginPlayContext();
    // Between frames: the own context current again on this thread (with the
    // viewport over the buffer) when something else took its place.
    void KeepPlayContextCurrent();
    // The own context released from the calling thread.
    void EndPlayContext();
    // A start hands the buffer's own context to its play thread: when it is
    // current on the calling thread it is made not current there and its
    // use ended (CGLContext slots 2 and 11). Whether it was current here.
    bool ReleaseRenderContextHere();
    // Before a play thread takes over, the calling thread gives up whatever
    // render context it has current: a registered one (a frame buffer's)
    // through its make-current with false and its end of use, any other
    // through the platform context. Whether one was current (nothing is
    // current here afterwards).
    static bool ReleaseCallingThreadContext();
    // An output drawn by this program (every kind but the plain window), and
    // the same without the light SD model (GetPlayCaps).
    bool IsRenderedOutput() const;
    bool IsRenderedOutputNotLight() const;

    // ---- small state every output shares (the back-ends read and set it) ----
    // Bits ORed into the render-request word that the output's frame takes
    // and clears.
    void AddRequestBits(uint32_t bits);
    // Set by a stop: the play that ends then reports no cancel.
    void SetStopped(bool on);
    void SetHoldFlag(bool on);
    bool GetHoldFlag() const;
    int32_t GetAuxiliary2() const;
    void SetAuxiliary2(int32_t value);
    // The frame-capture lock a back-end keeps while it captures.
    void SetCaptureLock(bool on);
    bool GetCaptureLock() const;
    // A true argument releases a held pause (kind 1); the question answers
    // false (the release takes effect at once).
    void SetPauseReleased(bool on)
    {
        if (on) {
            ReleasePause(1);
        }
    }
    bool IsPauseReleased() const { return false; }
    // The board's serial number: "N/A" without a board; false.
    virtual bool GetSerialNumber(QString* text) const
    {
        if (text) {
            *text = QStringLiteral("N/A");
        }
        return false;
    }
    // Video inputs and three capabilities of the output (none in the base).
    virtual bool HasVideoInput() const { return false; }
    virtual bool HasCapabilityA() const { return false; } // bits 1-2 (6) of GetCapabilities
    virtual bool HasCapabilityB() const { return false; } // bits 3-4 (24)
    virtual bool HasCapabilityC() const { return false; } // bit 11 (0x800)
    // The capability word: 894, or 895 with video inputs; each capability
    // adds its bits (1-2, 3-4, 11).
    uint32_t GetCapabilities() const
    {
        uint32_t word = HasVideoInput() ? 895u : 894u;
        word |= HasCapabilityA() ? 0x6u : 0u;
        word |= HasCapabilityB() ? 0x18u : 0u;
        word |= HasCapabilityC() ? 0x800u : 0u;
        return word;
    }
    // The fewest frames a preload renders before a play may start.
    virtual int32_t GetPreloadFloor() const { return GetMinPreloadFrames(); }
    // Board hooks: a back-end with a board answers them; an output without
    // one has nothing to swap, dump, clear, lock to or transcode.
    // Vexo boards exchange their board numbers with a buffer of their kind.
    virtual bool SwapBoard(CFrameBuffer* other)
    {
        (void)other;
        return false;
    }
    virtual void DumpRegisters() {}
    virtual bool ClearAllFrameBuffers() { return false; }
    virtual int32_t GenlockAvailable() const { return 0; }
    virtual bool GetGenlock(int32_t* source) const
    {
        (void)source;
        return false;
    }
    // SetGenlock with the source (the second argument is not used).
    virtual bool SetGenlockEx(int32_t source, int32_t ignored)
    {
        (void)ignored;
        return SetGenlock(source);
    }
    // The YUVA transcode of a board that takes its frames so.
    virtual bool PrepareTranscode(bool force)
    {
        (void)force;
        return false;
    }
    virtual bool TranscodeYuva() { return false; }
    // The board's audio: none without one (Vexo boards: 48000 Hz, 2 channels).
    virtual int32_t GetAudioSampleRate() const { return 0; }
    virtual int32_t GetAudioChannels() const { return 0; }
    // IAudioClipOutput: the clip node goes under the movie node's parent,
    // spans the movie node's frames and is named after it with " Audio"; the
    // movie node links to it (a node already linked to a clip has it
    // renewed).
    HRESULT AddAudioClip(CNode& node, std::unique_ptr<CAudioBlock>& block, int32_t frameCount, int32_t inPoint,
                         int32_t outPoint, bool loop, int32_t loopTo, float frameRate) override;
    HRESULT SetAudioClipRange(CNode& node, int32_t inPoint, int32_t outPoint, bool loop, int32_t loopTo) override;
    // The audio clips of the items' scenes hand `device` their sound of the
    // frame each item is about to draw: the clips whose movie node still
    // links to them and spans that frame.
    void PlayAudioClips(const std::vector<CPlayItem*>& items, IOutputAudio& device);
    // The board's own settings page; false without one.
    virtual bool AdvancedSettings(void* parent)
    {
        (void)parent;
        return false;
    }
    // The board's capture stream; nothing without a board.
    virtual void CaptureStreamStart() {}
    virtual void CaptureStreamStop() {}
    virtual int32_t GetNextBufferName() const { return 0; }

    // The document this buffer tells about its canvas messages (its
    // manager's; null without one): the views' hints, the deletion and the
    // active message (ports/OutputDocument.h).
    IOutputDocument* GetOutputDocument() const;

    // ---- the deletion's companions (FrameBufferDeletion.cpp) ----
    // The four view angles reset for the message `item` leaves (on the
    // context current here, else the canvas view's, lent for it); nothing
    // without a canvas view or a document.
    void ResetViewAngles(CPlayItem* item);

    // ---- the cached item (FrameBufferTransfer.cpp) ----
    // A play item the buffer keeps (not owned; null: none). It follows the
    // buffer's messages when two buffers exchange them; an item that goes
    // while cached clears it. Setting one binds it to this buffer (its
    // scene answers this buffer as its output) and refreshes the buffer's
    // row of the message status bar. `release` has no effect.
    // User-interface thread.
    void SetCachedItem(CPlayItem* item, bool release);
    CPlayItem* GetCachedItem() const;
    // The item is going: it is no longer the cached one.
    void ForgetCachedItem(CPlayItem* item);


    // ---- the buffer's own view and its selection (output/manager/FrameBufferViews.cpp) ----
    // The buffer gets an output view of its own (ports/OutputViews.h) and
    // draws into it; true when it has a view afterwards ("Failed to create
    // canvas for FB%d" when none could be made).
    bool CreateView();
    // The buffer lets go of its view (its canvas playback ended first); an
    // output view of its own is destroyed, the document's canvas view
    // stays. True when it had a view.
    bool DestroyView();
    // Whether its view is an output view of its own (not the canvas view).
    bool HasOwnView() const;
    // The number of the message the buffer shows (-1: none known).
    int32_t GetMessageNumber() const;
    void SetMessageNumber(int32_t number);
    // Scene-length mode: the canvas message plays to its own length (a
    // canvas playback ends at it) instead of the application's animation
    // length. Setting it on takes the current message's length; with
    // `notify` the canvas view is drawn again.
    bool IsSceneLengthMode() const;
    void SetSceneLengthMode(bool on, bool notify);
    // The message this buffer added to its canvas itself (AddSceneToPlayMap)
    // is reset to the buffer's own standard: its resolution records take
    // the buffer's picture, and its frame rate becomes the manager's
    // (announced with `announce`). The buffer forgets that it added it.
    // False without such a message.
    bool ResetAddedScene(bool announce);
    // A preview output leaves its preview state: the still it shows of its
    // paired output is dropped (shown again with `redraw`). False when it
    // held none.
    bool EndPreview(bool redraw);
    // Set when the buffer shows a still of another buffer's message (PreviewTo).
    void SetPreviewHeld(bool on);
    bool IsPreviewHeld() const;

    // ---- rasters of render contexts, the card's formats (output/compositor/FrameBufferContextRaster.cpp) ----
    // The raster of the buffer's own context current on the calling thread
    // (its size, square pixels, 29.97); with none of its own current, the
    // current viewport's while viewport sizing is on (its origin as the
    // offsets), else the buffer's resolution (GetResolution).
    CS GetContextCS();
    // The size of the buffer's own render context current on the calling
    // thread (primary first); false with none current (the base has none).
    virtual bool GetOwnContextSize(int32_t* width, int32_t* height) const
    {
        (void)width;
        (void)height;
        return false;
    }
    // Packed depth-stencil formats are asked for only on cards whose
    // renderer text, upper-cased, holds "QUADRO FX" but neither "350M" nor
    // "360M", once the driver has been probed (FrameBuffer.cpp).
    static bool IsQuadroFx();
    static bool IsQuadroFxRenderer(const QString& renderer);

    // ---- cut effects (output/compositor/FrameBufferCutEffects.cpp, through ports/OutputCutEffect.h) ----
    // The pair a take runs: the outgoing and the incoming effect (either may be null).
    struct CutEffectSet
    {
        IOutputCutEffect* out = nullptr;
        IOutputCutEffect* in = nullptr;
    };
    // Replaces the default effect of a direction by one made by name (the
    // old one's length, when valid, and layering flag kept; 15 frames and
    // the outgoing effect on top for a first one); the name is stored as
    // the default's (SetDefaultEffectIn/Out). A name that makes no effect
    // leaves the direction without one, and with neither direction left the
    // effect target goes. True when an effect was made.
    bool SetCutEffectIn(const QString& name);
    bool SetCutEffectOut(const QString& name);
    IOutputCutEffect* GetDefaultCutEffect(bool out) const;
    // The pair for the next transition (a playlist line's or automation's;
    // not owned).
    void SetCurrentEffectIn(IOutputCutEffect* effect);
    void SetCurrentEffectOut(IOutputCutEffect* effect);
    IOutputCutEffect* GetCurrentEffect(bool out) const;
    // The effect in of the next cut for a message that takes it over as its
    // own (one that comes on air while a transition renders): the pending
    // one (none is pending afterwards), else the current one (kept by
    // whoever set it), else a hold on the default one, which then outlives
    // its replacement for as long as the message keeps it.
    std::shared_ptr<IOutputCutEffect> HandOverCutEffectIn();
    // A take of `item`: the effects its scene carries
    // (GetSceneCutEffectRecord, scene/graph/SceneCutEffects.h) made through the factory and prepared on this
    // buffer; the effect in becomes the pending one for this cut (a scene
    // without one leaves none pending), the effect out the item's own. True
    // when the scene brought either.
    bool TakeSceneCutEffects(CPlayItem& item);
    // The target "DefEff" + the buffer's name at its size with the current
    // context's samples (format 0x222 and the sample bits); false without a
    // current context or when it cannot be made.
    bool CreateEffectTarget();
    // The target an item's scene is drawn into while its cut effect runs,
    // for the effect to composite. It stays the buffer's: a take makes it on
    // the user-interface thread; the compositor borrows it each frame.
    CFrameBufferObject* GetEffectTarget() const;
    // The render loop's target on the current context: the one held when
    // that context made it, else one made now (a target made on another
    // context, the canvas view's for instance, cannot be bound here). Null
    // without a current context or when none can be made. The caller's
    // reference keeps it alive while it draws.
    std::shared_ptr<CFrameBufferObject> EnsureEffectTarget();
    // Prepares the pair (null: the defaults) for a take: each effect on this
    // buffer with its picture at the buffer's size, the standard view's
    // extent and its percentage keyed over its length (out 0 to 100, in 100
    // to 0), then armed. The transition's length (0: no effect).
    int32_t SetupEffect(const CutEffectSet* set);
    // SetupEffect with the current pair; true when it has frames.
    bool SetupCurrentEffects();
    // One transition frame of the default pair drawn into the current
    // target (cleared first; two fields on an interlaced output unless one
    // is given) and read back as RGBA into `pixels` at the incoming
    // effect's picture size. False without a default effect.
    bool RenderEffect(int32_t frame, uint8_t* pixels, uint32_t format, bool interlaced, int32_t field);
    // The effects' part of ReleaseGLResources: the current pair forgotten,
    // the default effects and the effect target deleted.
    void ReleaseCutEffects();
    // After the output's context took a new raster: the effect target is
    // made again when its size differs (or `force`) and the defaults with it,
    // the transcode of a board that takes YUVA frames is prepared again, the
    // feature target made again when feature 9 is on.
    void ResizeOutputDependents(const CS& raster, bool force, bool valid);

    // ---- object texture layers drawn by a 3D template (output/compositor/FrameBufferObjectLayers.cpp) ----
    // The frame-buffer object of one texture layer (surface, layer) of the
    // node's primitive, made empty and named "%s:%d:%d" (node, surface,
    // layer) when the layer has none yet (its user sizes it); null when the
    // node has no primitive of a known kind or no such layer
    // (ports/ObjectTextureLayers.h).
    static CFrameBufferObject* GetObjectFbo(CNode* node, int32_t surface, int32_t layer);
    // That object, cleared first when the primitive asks for it, drawn by
    // the node's 3D template (RenderTemplateToFbo); false without one.
    bool PrepareObjectFbo(CNode* node, int32_t surface, int32_t layer);

    // ---- takes with a cut transition (output/compositor/FrameBufferCutTransitions.cpp) ----
    // Whether the back-end's output can show a transition: every back-end
    // that shows pictures (HasOutputMode); the plain output window cannot.
    virtual bool IsOutputReady() const;
    // With a pair: both effects start from their first frame, become the
    // current pair (the effect target made when missing) and the back-end
    // renders the transition (RenderEffectFrame(1, 0, -1, 0)) while the
    // effect-rendering flag is set. Without a pair the take cuts
    // (TakeScene). False when the output is not ready.
    virtual bool RenderCutEffect(const CutEffectSet* pair);
    // The back-end's rendering of the output during a transition: the base
    // refreshes its output once (RefreshOutputIfActive); false when the
    // output is not ready.
    virtual bool RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d);
    // With a render context of its own and clock or timer windows in the
    // current message: the take again, so that the output shows their
    // running time. False when there was nothing to redraw.
    bool RedrawCurrentFrame();
    // The default pair prepared from pictures (a back-end that supplies
    // them): the outgoing effect gets the output's present picture
    // (GetOutputPicture), the incoming one `picture` (null: the current
    // frame rendered at width x height); the transition's length (0 without
    // a default effect).
    int32_t SetupEffectFromPicture(int32_t width, int32_t height, uint32_t format, const uint8_t* picture);
    // The back-end's present output picture (4 bytes a pixel); the base has none.
    virtual bool GetOutputPicture(std::vector<uint8_t>* pixels, int32_t width, int32_t height, uint32_t format) const
    {
        (void)pixels;
        (void)width;
        (void)height;
        (void)format;
        return false;
    }
    bool IsEffectRendering() const;

    // The start-up settings of the output's board (its record of the main
    // frame's block); false when the board refuses them. An output without
    // a board (the base, the virtual output) has none of them to apply.
    virtual bool ApplyHardwareSettings(const HardwareSettingsRecord& record)
    {
        (void)record;
        return true;
    }

private:



    // The buffer's state (FrameBufferPrivate.h), made with it and kept for its whole life.
    struct Data;
    std::unique_ptr<Data> m_state;
};

} // namespace orvia
