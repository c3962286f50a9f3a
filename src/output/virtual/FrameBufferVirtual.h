#pragma once

// CFrameBufferVirtual: an output without video hardware. It plays like any
// frame buffer; its frames end in its output window, in its shared memory
// ("OrviaFB%dFrameData", read by other programs) and, on request, in PNG
// stills or a movie file (frame sinks). A frame travels in three stages:
//
//   1. the playout thread draws it (the buffer's frame step,
//      COutputChannel::RunFrame, with this output as its target) into the capture
//      target (COutputFrameCapture: one frame-buffer object, read back
//      through pixel-buffer objects one frame late), and queues its pixels in
//      a free slot of the capture ring, stamped with the frame number; the
//      capture ring's full side is one frame deep;
//   2. the copy thread copies each captured frame into the next free frame
//      of the shared memory (the shared ring), tells automation clients which
//      shared frame holds it (frame event 100 + slot) and queues it;
//   3. the display thread hands the frame to the output's consumers
//      (COutputConsumerList): first this output itself, which waits out the
//      frame period and draws the frame into the window (IOutputConsumer),
//      then the attached sinks; it reports the frame shown (frame event 1)
//      and gives the shared frame back.
//
// On a software renderer (COutputFrameCapture::PrefersDirectReads) stages 1
// and 2 are one: the playout thread reads the frame's rows straight into a
// free shared frame and queues it for the display, one copy of the pixels in
// all (ReadIntoSharedFrame); the copy thread has nothing to do.
//
// With damage tracking on (the default; "DAMAGE TRACKING" 0 under
// "Preference", or SetDamageTracking, turns it off) a frame clears and draws
// only the box that changed since the frame before (COutputDamage), and every
// stage copies only the rows that changed since the frame it holds: the
// read-back into a pixel-pack buffer, the capture slot, the shared frame.
// The frames are the same, byte for byte, as whole redraws.
// With frames read straight into the shared frames, a limited frame whose
// box holds only its clear and a crawl's strip copied in (both left waiting,
// COutputFrameCapture::TakeComposedFrame) is composed in the shared frame in
// memory instead of being read back ("COMPOSE IN MEMORY" 0 under
// "Preference", or SetComposeInMemory, turns it off): the same bytes.
//
// Threads: the playout thread calls PrepareOutputBuffers, StartOutput,
// the channel's RunFrame per frame and FinishOutput, and owns the render context
// from PrepareOutputBuffers to FinishOutput. The copy and display workers
// exist from the first PrepareOutputBuffers to destruction and park between
// runs; destruction wakes and joins them. The flags they share (abort, frame
// limit, output state) are atomics; the rings carry the frames.

#include "output/OutputConsumer.h"
#include "output/OutputFrameTarget.h"
#include "output/audio/OutputAudioCapture.h"
#include "output/compositor/FrameBufferContexts.h"
#include "output/compositor/OutputFrameCapture.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/virtual/OutputDamage.h"
#include "output/virtual/PaintedRows.h"
#include "output/virtual/SharedFrameLead.h"
#include "output/virtual/FrameBufferWindow.h"
#include "output/virtual/OutputWorker.h"
#include "media/ipc/PixelRingBuffer.h"
#include "platform/ipc/NamedEvent.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace orvia {

class CFrameBufferSharedMemory;
class IOutputFrameSink;

class CFrameBufferVirtual : public CFrameBufferWindow,
                            public IOutputConsumer,
                            public IOutputAudioSource,
                            private IOutputFrameTarget
{
public:
    // Bits of the output state word.
    static constexpr uint32_t kStateHidden = 0x1;
    static constexpr uint32_t kStateInterlaced = 0x2;
    static constexpr uint32_t kStateUnpaced = 0x4;
    static constexpr int32_t kNoLimit = INT_MAX;
    static constexpr int32_t kMaxSharedFrames = 100;

    // The standard number (2: 1920 x 1080) sizes the output.
    explicit CFrameBufferVirtual(IFrameBufferManager* manager, int32_t standard = 2);
    ~CFrameBufferVirtual() override;

    // Whether this machine can run a virtual output: frame-buffer objects and
    // pixel-buffer read-back on the process's OpenGL.
    static bool IsVirtualOutputAvailable();

    // ---- output back-end slots ----
    // Mode 1 only: the output window (at its saved place) and the streaming
    // inputs attached.
    bool Open(int32_t mode, int32_t board, int32_t argument) override;
    // The streaming inputs are detached; the window stays the buffer's.
    void Close() override;
    // The process's streaming video inputs registered with this output, once
    // (none attached yet), and taken out again.
    void AttachStreamingInputs();
    void DetachStreamingInputs();
    int32_t GetAttachedInputCount() const { return m_attachedInputs.load(); }
    int32_t GetOutputKind() const override { return 16; }
    QString GetBoardType() const override { return QStringLiteral("Virtual"); }
    bool GetVersion(QString* text) const override;
    // Every mode (4095).
    bool GetModeMask(uint32_t* mask) const override;
    bool IsInterlaced() const override;
    bool SetOption(int32_t number, int32_t value) override;
    bool PrepareOutputBuffers(int32_t depth) override;
    bool StartOutput(int32_t limit) override;
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;
    bool RedrawOutput(bool skipRender) override;
    // The frame render draws each item after the output's own pass (its
    // projection and the scene's enable pass); the read-back is the capture
    // target's, through pixel-buffer objects, so the render reads no strips.
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override;
    int32_t GetReadbackStrips() const override { return 0; }
    HRESULT GetCaptureTarget(int32_t strip, uint8_t** address) override;
    HRESULT FinishCaptureStrip(int32_t strip) override;
    void SetNumber(int32_t number) override;
    // A clone's number names its clone window too.
    void CreatePreviewClone(int32_t number) override;
    void SetStopRequested(bool on) override;
    // The rings, the shared memory ("SHARED BUFFER COUNT" frames, at most
    // 100) and the two workers.
    bool CreateSharedMemory(int32_t depth) override;
    // Makes the shared frames and the rings over them ahead of the first
    // play (127 MB for a 1080 output of 16 frames, reserved and faulted in):
    // at start-up, not between the first read key and its first frame. A
    // later play of the same size takes them as they are. False while the
    // output plays (nothing is made then) or when they cannot be made.
    bool PrepareSharedFrames();
    // Uploads a small picture of each kind pictures come in (four and three
    // bytes a pixel) with its mipmaps on the context plays draw on, and
    // deletes them: a software renderer compiles the drawing it makes the
    // mipmaps with on its first use, about a hundred milliseconds between
    // the first read of a message with a picture and its first frame. At
    // start-up, beside PrepareSharedFrames; false while the output plays or
    // without a context. The frame's capture target is made there too (its
    // colour, depth and stencil textures of the output's size, zeroed as
    // they are made: about 10 ms of the first play's otherwise), and a
    // frame with a picture is drawn in it as a play draws one (the drawing
    // the renderer compiles on its first use: DrawWarmUpPicture) and not read.
    bool WarmUpPictureUploads();
    // A play that loses its shared frames is ended ("PLAY ABORTED - CRITICAL
    // ERROR"); the frames are unmapped only once the runs have stopped.
    void DeleteSharedMemory() override;
    bool SetVideoRes(int32_t standard) override;
    // The record's raster becomes the output's picture while the output
    // rests: its window bitmap, render contexts and shared frames (made
    // again at once when they were there, with the new size in their index)
    // take its width and height; a built-in standard of that size and rate
    // is the output's standard, else the record itself. While it plays the
    // picture stays and the next record handed in at rest resizes it.
    bool SetResolution(const CS& standard) override;
    double GetFrameRate() const override;

    // ---- previews ----
    // Renders what the canvas shows now (else what the output holds) in the
    // alternate context, never the playout thread's, and reads it back.
    bool RenderPreviewFrame(uint8_t* pixels, int32_t width, int32_t height, uint32_t format) override;
    const void* GetPreviewContext() const override;
    bool IsOwnContextCurrent() const override { return m_contexts.IsOwnContextCurrent(); }
    bool GetOwnContextSize(int32_t* width, int32_t* height) const override
    {
        return m_contexts.GetCurrentContextSize(width, height);
    }
    // The primary context (made for the output's standard with `create`).
    CPBufferContext* GetRenderContext(bool create) override;
    CPBufferContext* GetAlternateContext(int32_t width, int32_t height) override
    {
        return m_contexts.GetAlternateContext(width, height);
    }
    // While a play runs (or a frame is drawn outside one), or another
    // thread holds the primary context,
    // kOutputBusy and nothing is released; else the capture target and
    // masks made on the primary go with it.
    int32_t DeletePBuffer() override;
    // Shows a still in the window while nothing plays (null: a redraw of
    // the current frame).
    bool ShowPicture(const uint8_t* pixels) override;

    // ---- window ----
    int32_t ShowOutputWindow(int32_t command) override;
    int32_t CreateOutputWindow(const QRect* rect, uint32_t flags) override;
    void ToggleOutputWindow();

    // ---- state ----
    // Bit 0 hides the window (when there is one) and clearing it shows it.
    void SetOutputState(uint32_t word) override;
    uint32_t GetOutputState() const override { return m_outputState.load(); }
    bool IsHidden() const { return (m_outputState.load() & kStateHidden) != 0; }
    bool PlaysInTime() const override;
    void SetHidden(bool hidden);
    // A rate other than the standard's (0: the standard's).
    void SetFrameRate(double rate) { m_rateOverride.store(rate); }
    // Where the sound of the movies and audio clips it plays goes: mixed a
    // frame at a time and kept beside the frames, from each play's start
    // (the output has no sound hardware).
    IOutputAudio* GetAudioOutput() override { return &m_audio; }
    COutputAudioCapture::Capture GetAudioCapture() const { return m_audio.GetCapture(); }
    int32_t GetFrameLimit() const { return m_frameLimit.load(); }
    int32_t GetLastShownFrame() const { return m_lastShown.load(); }
    bool IsAborted() const { return m_abort.load(); }
    // The frames drawn into the window pixel buffer when no play runs (the
    // buffer's pixel buffer).
    const std::vector<uint8_t>& GetWindowPixels() const { return GetPixelBuffer(); }
    // The frame the window drew last, when it is the output's picture size.
    bool ReadOutputImage(uint8_t* pixels, size_t bytes) override;

    // Sinks that take every shown frame (not owned; removed before they
    // die): consumers attached to the output, after its window.
    void AddFrameSink(IOutputFrameSink* sink);
    void RemoveFrameSink(IOutputFrameSink* sink);

    // ---- as the first consumer of its shown frames (display thread) ----
    void BeginFrame(int32_t frame, int64_t index) override;
    // Waits for the frame's deadline, one period after the last (unpaced:
    // no wait).
    void PaceFrame(int32_t frame) override;
    // Draws the frame into the window and the preview clone (unpaced: one
    // frame a period at most).
    bool DeliverFrame(const OutputFrame& frame) override;
    void StopConsuming() override;

    // The render contexts (the primary one belongs to the playout thread
    // while a play runs).
    CFrameBufferContexts& GetContexts() { return m_contexts; }
    // Auto-reset events of this process, named "Cue Complete DVI FB%d (%d)"
    // and "Play Complete DVI FB%d (%d)" (the buffer's number and the clock
    // at its creation): the first frame shown, a display run's end.
    NamedEvent& GetCueCompleteEvent() { return m_cueComplete; }
    NamedEvent& GetPlayCompleteEvent() { return m_playComplete; }
    const std::string& GetCueCompleteName() const { return m_cueCompleteName; }
    const std::string& GetPlayCompleteName() const { return m_playCompleteName; }
    // Statistics of the copy stage (for the benchmarks): frames copied and
    // the longest copy in microseconds (none with frames read straight into
    // the shared frames).
    int64_t GetCopiedCount() const { return m_copied.load(); }
    int64_t GetLongestCopyMicros() const { return m_longestCopy.load(); }
    int64_t GetTotalCopyMicros() const { return m_totalCopy.load(); }
    const COutputWorker& GetCopyWorker() const { return m_copyWorker; }

    // Damage tracking; a change takes effect from the next prepare.
    void SetDamageTracking(bool on) { m_damageTracking.store(on); }
    // Frames are read back through the capture's pixel-pack buffers even on
    // a software renderer, where they are otherwise read straight into the
    // shared frames. Set before a play.
    void SetPackBufferReads(bool on) { m_capture.SetPackBufferReads(on); }
    bool IsDamageTracking() const { return m_damageTracking.load(); }
    // Composed frames; a change takes effect from the next prepare.
    void SetComposeInMemory(bool on) { m_composeInMemory.store(on); }
    // Frames of the current (or last) play composed in memory (any thread).
    int64_t GetComposedFrameCount() const { return m_composedFrames.load(); }
    // The box the last frame cleared and drew, and the rows it read back
    // (playout thread).
    ScissorBox GetLastDrawnBox() const { return m_lastBox; }
    int32_t GetLastReadRows() const { return m_capture.LastReadRows(); }
    int32_t GetLastReadColumns() const { return m_capture.LastReadColumns(); }
    // Frames of the current (or last) play drawn in a box smaller than the
    // whole frame, and the rows they read back in all (any thread).
    int64_t GetLimitedFrameCount() const { return m_limitedFrames.load(); }
    int64_t GetReadRowCount() const { return m_readRows.load(); }
    const COutputWorker& GetDisplayWorker() const { return m_displayWorker; }

protected:
    // The frame step's target. A frame's marks first: the busy flag, and a
    // progressive output's frame keeps the transport (mode 0), an interlaced
    // one moves it on (3, with the render mark); all cleared when it ends.
    // Its sound: the audio clips', then what the movies hand the device as
    // they draw, kept once the frame is drawn. A stop ends the play, and a
    // play without its capture ring skips the frame; neither hands on the
    // last capture. Else the capture target (BeginTarget, EndTarget). The
    // software play draws what the output scene manager's play map holds.
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;
    int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished) override;
    void AbandonOutputFrame() override;

private:
    // Sizes the window's picture to the buffer's picture size (nothing plays).
    void FitWindowPixels();
    // The runs of the two workers (VirtualOutputRuns.cpp).
    bool CopyFrames();
    bool DisplayFrames();
    bool CopyOneFrame(int32_t captureIndex, int32_t sharedIndex);
    void ShowFrame(const uint8_t* pixels);
    // The display run gives readers of the shared frames the frame it has
    // just paced (PublishFrame: automation clients learn which shared frame
    // holds it, and the shared memory's index names it).
    void PublishShownFrame(int32_t sharedIndex, int32_t frame);
    void PublishFrame(int32_t sharedIndex, int32_t frame);
    // The end of a run: the frame the display run lent the window goes back
    // to the shared ring, copied into the window's bitmap first, when an
    // on-screen window shows it; with none the window keeps it lent and the
    // shared frame stays out of the ring (parked) until the window takes
    // another frame.
    void ReturnLentFrame(CPixelRingBuffer& ring);
    // The parked shared frame kept out of the shared ring as it stands (a
    // ring made or reset again holds every slot empty).
    void HoldParkedSlot();
    // The shared frames are going or being written over: the window copies
    // the parked frame into its bitmap and the frame goes back to the ring.
    void SettleParkedFrame();
    // The window took another frame: the parked shared frame goes back to
    // the ring (nothing copied).
    void ReturnParkedSlot();
    // The parked shared frame for the display run to hold as its lent one
    // (-1 when none), no longer parked.
    int32_t TakeParkedSlot();
    void BeforeSharedFrameWritten() override;
    // The parked frame's pixels stay when the shared frames are made again
    // for `count` frames: the same shared memory holds them, with a slot
    // to spare beside them. True when nothing is parked.
    bool ParkedFrameStays(int32_t count);
    bool FailRun(const char* what, bool didSomething);
    void EndDisplayRun();
    // Makes the two events (play-complete, then cue-complete), not signalled.
    void CreateRunEvents();
    // Waits for `event` in steps until it is set or the display run is idle.
    bool WaitForRunEvent(NamedEvent& event);

    bool StartWorkers();
    // Makes the capture target for the output's size, samples and order
    // when it is not made so already (the plays' context current).
    bool EnsureCaptureTarget();
    // The warm-up frame of WarmUpPictureUploads in the capture target.
    bool DrawWarmUpFrame();
    // Whether the play publishes its frames in shared memory (false when the
    // names were refused: the rings are then the play's own memory).
    bool HasSharedFrames() const;
    // Before the contexts are sized: a new antialias setting of the buffer
    // makes them again with its mode; the capture target and the calling
    // thread's masks, made on the old primary, are deleted on it first.
    void FollowAntialias();
    // The capture target cleared in the frame's box before the stage, and
    // after the compositor the read-back into the capture ring and the frames
    // handed to the copy run (the frame target's, once the ring is there).
    bool BeginTarget(int32_t frame, const std::vector<CPlayItem*>& items, CompositeTarget& target);
    int32_t EndTarget(int32_t frame, bool drawn, bool finished);
    // The box this frame draws (the items' nodes enabled for their frames).
    ScissorBox PlanFrame(const std::vector<CPlayItem*>& items);
    // The rows a holder of `held` copies to hold `frame` (all when unknown).
    COutputDamage::RowSpan RowsToRefresh(int32_t held, int32_t frame) const;
    void AbortRuns();
    uint32_t PeriodMs() const;
    // Moves read-back frames into the capture ring (all of them with flush).
    bool DeliverCaptured(bool flush);
    // An empty capture slot, waited for (-1: the play stops).
    int32_t WaitForEmptyCaptureSlot();
    // Hands a filled capture slot holding `frame` to the copy run; false when
    // the play stops first.
    bool QueueCaptured(int32_t index, int32_t frame);
    // An empty shared frame, waited for (-1: the play stops).
    int32_t WaitForEmptySharedFrame();
    // Ends the frame drawn into the capture target by reading its changed
    // rows straight into a shared frame and publishing it for the display
    // (sets *result to rendered when read): one copy of the rows, with no
    // capture slot and no copy run between; false when the play stops first.
    bool ReadIntoSharedFrame(int32_t frame, int32_t* result);
    // Composes the frame's box in `target` in memory when the rows and
    // columns it must be given (RowsToReadInto) lie in that box and the
    // capture hands its waiting box back (TakeComposedFrame); false: they
    // are read back.
    bool ComposeIntoSharedFrame(CPixelBuffer& target, const COutputDamage::RowSpan& rows,
                                const COutputDamage::ColumnSpan& columns);
    // Bytes a row of the shared frames.
    size_t SharedRowBytes() const;
    // The rows of `frame` (drawn now) that may hold anything but transparent
    // black: none known for a whole redraw; else the known rows of an
    // earlier frame (the newest shared frame's, looked through when not
    // known) and the rows changed since.
    std::optional<COutputDamage::RowSpan> PaintedRowsOfFrame(int32_t frame);
    // After the shared ring was made on `shared` (kept from before when
    // `keptFrames`): the shared frames' painted rows kept while they still
    // hold, else forgotten (none painted in frames just made).
    void KeepOrForgetPaintedRows(const CFrameBufferSharedMemory* shared, bool keptFrames);
    // The rows to read back into shared frame `index`, which holds `held`,
    // for `frame`: those changed since `held`. When they are not known, only
    // the band of rows painted in the shared frame or in the new frame
    // (`painted`) is brought up to date: its rows changed since the newest
    // shared frame are read, the others copied from that frame (no whole
    // frame is copied); the whole frame is read when `painted` is not known.
    // `columns` receives the columns of those rows to read: those changed
    // since `held` when it is known, else whole rows.
    COutputDamage::RowSpan RowsToReadInto(int32_t index, int32_t held, int32_t frame,
                                          const std::optional<COutputDamage::RowSpan>& painted,
                                          COutputDamage::ColumnSpan* columns);
    // After a shared frame's pixels were written: the display run takes it
    // (and publishes it when it has paced it); false when the play stops first.
    bool QueueSharedFrame(int32_t sharedIndex);
    uint32_t LeadWaitMs() const;
    void DrawToWindow(const uint8_t* pixels, int32_t width, int32_t height);
    // The frame lent to the window instead (a play's shown frame); false
    // when the window took nothing.
    bool LendToWindow(const uint8_t* pixels);
    // The standard number the plays size their contexts by, and the
    // output's own raster (what number 6 stands for).
    int32_t RasterNumber(CS* own) const;
    // The standard number a record's raster takes (RasterNumber's).
    int32_t RasterNumberFor(const CS& standard) const;
    // Makes `standard` (its raster `raster`) the output's: the picture,
    // window bitmap and shared frames resized when its size is new.
    bool TakeRaster(int32_t standard, const CS& raster);

    CFrameBufferContexts m_contexts;
    COutputFrameCapture m_capture;
    COutputAudioCapture m_audio;
    bool m_frameCaptured = false; // this frame goes through the capture ring; play thread only
    std::vector<CPlayItem*> m_softwarePlayItems; // the software play's frame, play thread only
    std::unique_ptr<CPixelRingBuffer> m_captureRing;
    std::unique_ptr<CPixelRingBuffer> m_sharedRing;
    COutputWorker m_copyWorker;
    COutputWorker m_displayWorker;
    std::string m_cueCompleteName;
    std::string m_playCompleteName;
    NamedEvent m_cueComplete;
    NamedEvent m_playComplete;
    std::atomic<bool> m_abort{false};
    std::atomic<int32_t> m_frameLimit{kNoLimit};
    std::atomic<uint32_t> m_outputState{0};
    std::atomic<int32_t> m_lastShown{-1};
    std::atomic<double> m_rateOverride{0.0};
    std::atomic<int64_t> m_copied{0};
    std::atomic<int64_t> m_longestCopy{0};
    std::atomic<int64_t> m_totalCopy{0};
    std::atomic<int32_t> m_delivered{0};     // frames queued in the capture ring this play
    CPixelBuffer* m_currentSlot = nullptr; // playout thread only
    COutputDamage m_damage;                          // playout thread; its history any
    std::atomic<bool> m_damageTracking{true};
    std::atomic<bool> m_composeInMemory{true};
    std::atomic<int64_t> m_composedFrames{0};
    ScissorBox m_lastBox{0, 0, 0, 0};                // playout thread only
    // The scenes (and their frames) the damage plan enabled for the frame
    // being drawn, each until the draw's first pass of it (playout thread).
    std::vector<std::pair<const CSceneGraph*, int32_t>> m_enabledScenes;
    CameraPassView m_cameraView; // what the plan's last camera pass left (playout thread)
    std::atomic<int64_t> m_limitedFrames{0};
    std::atomic<int64_t> m_readRows{0};
    std::vector<int32_t> m_captureHeld;              // frame each capture slot holds, playout thread
    int32_t m_newestShared = -1;                     // the shared frame read into last, playout thread
    std::vector<int32_t> m_sharedHeld;               // frame each shared frame holds: the copy thread's,
                                                     // the playout thread's with direct reads
    CPaintedRows m_painted;                          // the shared frames' painted rows: as m_sharedHeld
    // Whether each shared frame's frame was published as it was queued (no
    // display run was on): written before the frame is queued, read by the
    // display run once it has taken it.
    std::vector<uint8_t> m_sharedPublished;
    uint64_t m_ownSharedWrites = 0;                  // the shared frames' WriteCount after this output's last write: as m_painted
    std::mutex m_parkedLock; // guards m_parkedSlot
    // The shared frame the window still shows after a play without an
    // on-screen window, kept out of the shared ring; -1 when none.
    int32_t m_parkedSlot = -1;
    // The display run's pacing and window throttle (display thread only).
    struct DisplayClock
    {
        double periodMs = 0.0;
        std::chrono::steady_clock::duration period{};
        bool unpaced = false;
        int64_t index = 0; // the frame's place in the run
        std::chrono::steady_clock::time_point deadline{};
        std::chrono::steady_clock::time_point now{}; // when the frame was due, or came
        std::chrono::steady_clock::time_point lastDrawn{};
        double accumulated = 0.0; // unpaced: the time since the window last drew, in ms
        // The shown frame may be lent to the window: the ring has a slot to
        // spare for the copy run while the window holds one.
        bool lendable = false;
        bool lent = false;    // the frame being consumed was lent to the window
        int32_t lentSlot = -1; // the shared slot the window holds, kept out of the ring
        // The run's picture size and ring time-out, taken at its start (the
        // shared frames keep their size through a run).
        int32_t width = 0;
        int32_t height = 0;
        uint32_t waitMs = 33;
    };
    DisplayClock m_display;
    // Frames drawn into the shared frames and not yet published by the
    // display run (the playout or copy thread queues, the display run publishes).
    CSharedFrameLead m_lead;
    // The standard numbers of CFrameBufferContexts: 6 is the output's own raster.
    static constexpr int32_t kOwnRaster = 6;
    static constexpr int32_t kRasterCount = 9;
    mutable std::mutex m_rasterLock; // guards m_standardNumber and m_ownRaster
    int32_t m_standardNumber = 2;
    CS m_ownRaster;
    std::atomic<int32_t> m_attachedInputs{0}; // streaming inputs registered with this output
};

} // namespace orvia
