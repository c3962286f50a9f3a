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
#include "output/ViewAngle.h"
#include "platform/dispatch/HResult.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/ports/SceneOutput.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CSceneGraph;
class CustomCS;

namespace orvia {

class CPlayItem;
class CFrameBufferSharedMemory;
class CSceneManager;
class IFrameBufferManager;

// Messages to the main window (their fixed numbers).
inline constexpr uint32_t kMsgReadMessage = WM_USER + 101;     // read the message file named in the text
inline constexpr uint32_t kMsgScenesAdded = WM_USER + 591;     // scenes were added to an output
inline constexpr uint32_t kMsgItemBackToCanvas = WM_USER + 596; // a message goes back to the canvas
inline constexpr uint32_t kMsgItemDropped = WM_USER + 597;     // a message was dropped from the output

class CFrameBuffer : public ISceneOutput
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
    static constexpr int32_t kOptionCount = 42;
    static constexpr int32_t kFeatureCount = 13;

    // The number is the count of the manager's buffers (0 without one).
    explicit CFrameBuffer(IFrameBufferManager* manager);
    ~CFrameBuffer() override;
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;

    // Ends both play threads (joined); the scene managers stay.
    void StopPlayThreads();

    // ---- naming ----
    int32_t GetNumber() const override { return m_number.load(); }
    // A new number (the manager's renumbering).
    virtual void SetNumber(int32_t number) { m_number.store(number); }
    virtual QString GetName() const;
    QString GetShortName() const;
    QString GetLongName() const;
    virtual void CreatePreviewClone(int32_t number);

    // ---- board, standards, picture size ----
    int32_t GetBoardNum() const { return m_boardNumber; }
    void SetBoardNum(int32_t board) { m_boardNumber = board; }
    // The entry of the manager's output table (-1: none, the canvas buffer).
    int32_t GetOutputIndex() const { return m_outputIndex.load(); }
    void SetOutputIndex(int32_t index) { m_outputIndex.store(index); }
    int32_t GetBoardSlot() const { return m_boardSlot; }
    void SetBoardSlot(int32_t slot) { m_boardSlot = slot; }
    virtual bool SetStandard(uint32_t word);
    virtual bool ChangeStandard(uint32_t word, int32_t ignored = 0);
    virtual bool CanChangeStandard(int32_t number) const;
    virtual bool IsStandardSupported(int32_t number) const;
    virtual bool SetVideoRes(int32_t number);
    virtual bool GetStandard(uint32_t* word) const;
    int32_t GetStandardNumber() const { return static_cast<int32_t>(m_standard.load() & 0xF); }
    int32_t GetScanCode() const { return static_cast<int32_t>((m_standard.load() >> 4) & 0xF); }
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
    uint32_t GetOptionWord() const { return m_options.load(); }
    virtual uint32_t GetFeature(int32_t number) const;
    virtual void SetFeature(int32_t number, bool on);

    // ---- user resolutions (the process's one set, CUserResolutions) ----
    virtual bool LoadUserResolutions();
    virtual bool SaveUserResolutions();
    virtual bool AddUserResolution(CustomCS* standard);
    virtual bool RemoveUserResolution(CustomCS* standard);
    virtual CustomCS* FindUserResolution(const QString& name) const;
    virtual CustomCS* GetUserResolution(int32_t id) const;

    // ---- view angles ----
    // Values outside 0 to 3 give the first record.
    CViewAngle& GetViewAngle(int32_t index);
    uint32_t GetCurrentViewAngle() const { return m_currentViewAngle > 3 ? 0 : m_currentViewAngle; }
    void SetCurrentViewAngle(uint32_t index) { m_currentViewAngle = index; }

    // ---- play state ----
    bool IsPlaying() const override { return m_playing.load() || m_playPending.load(); }
    void SetPlaying(bool on);
    void SetPlayPending(bool on) { m_playPending.store(on); }
    bool IsRunning() const { return m_running.load(); }
    void SetRunning(bool on) { m_running.store(on); }
    bool IsCancelRequested() const { return m_cancelRequested.load(); }
    void SetCancelRequested(bool on) { m_cancelRequested.store(on); }
    bool IsOutputThreadBusy() const { return m_outputThreadBusy.load(); }
    int32_t GetCurrentFrame() const { return m_currentFrame.load(); }
    int32_t GetCueFrame() const override { return m_cueFrame.load(); }
    void SetCueFrame(int32_t frame) { m_cueFrame.store(frame); }
    virtual double GetFrameRate() const;
    // The playing event: set whenever no play runs on the buffer.
    ThreadEvent& GetPlayingEvent() { return m_playingEvent; }
    ThreadEvent& GetAsyncStopEvent() { return m_asyncStopEvent; }
    ThreadEvent& GetAccelPlayEvent() { return m_accelPlayEvent; }

    // ---- error and status ----
    void SetErrorMessage(const QString& text) override;
    QString GetErrorMessage() const;
    bool HasErrorMessage() const { return !GetErrorMessage().isEmpty(); }

    // ---- scene managers and items ----
    CSceneManager* GetCanvasSceneManager() const { return m_canvasManager.get(); }
    CSceneManager* GetOutputSceneManager() const { return m_outputManager.get(); }
    // On the output scene manager's play thread its current item, else the
    // canvas scene manager's.
    CPlayItem* GetCurrentItem();
    CSceneGraph* GetScene();
    bool GetOutputSelected() const { return m_outputSelected.load(); }
    void SetOutputSelected(bool on) { m_outputSelected.store(on); }
    CSceneGraph* GetLastAddedScene() const { return m_lastAddedScene.load(); }

    // ---- transfer between the canvas and the output ----
    bool AddSceneToPlayMap(bool useManagerRate, int32_t ignored, bool makeCurrent);
    CSceneGraph* AddScene();
    virtual bool ShowCurrentItem(bool setUp);
    // 0 when the item moved, 1 otherwise.
    virtual int32_t Take(bool confirm, CSceneManager* source, CSceneManager* target);
    virtual bool TakeScene(bool confirm);
    virtual int32_t Swap();
    virtual bool SwapOutput();
    bool RefreshAfterTransfer(CSceneManager* target);
    // Exchanges all items of both scene managers with another buffer (two
    // outputs change places); false for a null buffer.
    bool ExchangeScenes(CFrameBuffer* other);

    // ---- deletion and replacement ----
    bool DeleteScene(int32_t flags, int32_t ignored, CPlayItem* item);
    bool DeleteCanvasScene(int32_t flags);
    void PlaceItemOnCanvas(CPlayItem* item, const QString& title, bool replace);
    void ClearMessagePath(CPlayItem* item);
    // Copies the canvas message to the paired output and takes it there;
    // false without a paired output.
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
    // A change hint for the document's views (1615 the outputs changed,
    // 0x10011 a scene leaves the view, 0x10012 one arrives, 23 the scene
    // changed); the base logs it.
    virtual void NotifyViews(uint32_t hint, CPlayItem* item);
    // This buffer is the manager's current one (a buffer without a manager is).
    bool IsCurrent() const;
    // The canvas item changed (the partner buffer may preview it).
    virtual void OnCanvasItemSelected(CPlayItem* item);
    // Asks the operator before a new start on a running output; true: go on.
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
    virtual int32_t GetMaxBufferDepth() const;
    virtual int32_t GetMinBufferDepth() const;
    virtual bool PrepareOutputBuffers(int32_t depth);
    virtual bool StartOutput(int32_t limit);
    // Renders one output frame of the listed items (in play-map order).
    // Answers kOutputFrame* bits: rendered, play ended (stopped), stream error.
    virtual int32_t RenderOutputFrame(int32_t frame, bool is720p, const std::vector<CPlayItem*>* items);
    virtual bool FinishOutput(int32_t framesPlayed, uint32_t flags);
    // Shows the current frame when no play runs; false when nothing was shown.
    virtual bool RedrawOutput(bool skipRender);
    // The read-back of a frame in strips: the address the strip is read into
    // (null for a bound pixel-pack buffer), and the end of a strip. Both
    // answer E_INVALIDARG when no capture slot is current.
    virtual HRESULT GetCaptureTarget(int32_t strip, uint8_t** address);
    virtual HRESULT FinishCaptureStrip(int32_t strip);
    virtual void SetStopRequested(bool on) { m_stopRequested.store(on); }
    bool IsStopRequested() const { return m_stopRequested.load(); }
    // The render-request word that RenderOutputFrame clears.
    uint32_t GetRenderRequest() const { return m_renderRequest.load(); }
    void SetRenderRequest(uint32_t word) { m_renderRequest.store(word); }
    // The shared memory "OrviaFB%dFrameData" of `frameCount` frames of the
    // picture size (stride width x 4, the pixel format of GetPixelFormat);
    // false when it cannot be made. Delete drops it (readers keep their maps).
    virtual bool CreateSharedMemory(int32_t frameCount);
    virtual void DeleteSharedMemory();
    CFrameBufferSharedMemory* GetSharedMemory() const { return m_sharedMemory.get(); }
    // GL_BGRA (0x80E1) unless a back-end says otherwise.
    uint32_t GetPixelFormat() const { return m_pixelFormat.load(); }
    void SetPixelFormat(uint32_t format) { m_pixelFormat.store(format); }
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
    bool IsFieldOneFirst() const override { return GetOption(27) != 0; }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph& scene) const override;
    void ForgetScene(CSceneGraph& scene) override;
    void ClearTrackedPrimitive() override {}
    bool IsClone() const override { return m_cloneParent != nullptr; }
    bool IsPlayRequested() const override { return m_playPending.load(); }
    bool IsOutputRunning() const override { return m_running.load(); }
    // The raster the buffer shows its scenes on (false before it has one).
    bool GetCanvasStandard(const CSceneGraph& scene, CS* standard) const override;

protected:
    IFrameBufferManager* GetManager() const { return m_manager; }
    // Shows the item (the current one, or one just made) on the canvas.
    bool ShowItem(CPlayItem* item, bool setUp);

private:
    IFrameBufferManager* const m_manager;
    std::atomic<int32_t> m_number{0};
    CFrameBuffer* m_cloneParent = nullptr;
    int32_t m_boardNumber = -1;
    int32_t m_boardSlot = -1;
    std::atomic<uint32_t> m_standard{0xFFFFFFFFu};
    std::atomic<uint32_t> m_options{0};
    std::atomic<uint32_t> m_features{0};
    mutable std::mutex m_standardLock; // guards m_standardRecord, m_width, m_height
    CS m_standardRecord;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::array<CViewAngle, 4> m_viewAngles;
    uint32_t m_currentViewAngle = 0;
    mutable std::mutex m_statusLock; // guards m_errorMessage, m_statusText and the default effects
    QString m_errorMessage;
    QString m_statusText;
    QString m_defaultEffectIn;  // guarded by m_statusLock
    QString m_defaultEffectOut; // guarded by m_statusLock
    std::atomic<CSceneGraph*> m_lastAddedScene{nullptr};
    std::atomic<bool> m_showPending{false};
    std::atomic<bool> m_outputSelected{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_playPending{false};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_outputThreadBusy{false};
    std::atomic<bool> m_inBoardCall{false};
    std::atomic<int32_t> m_currentFrame{0};
    std::atomic<int32_t> m_cueFrame{0};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<uint32_t> m_renderRequest{0};
    std::atomic<int32_t> m_outputIndex{-1};
    std::atomic<uint32_t> m_pixelFormat{0x80E1};
    std::unique_ptr<CFrameBufferSharedMemory> m_sharedMemory;
    ThreadEvent m_asyncStopEvent{ThreadEvent::ResetMode::Manual, false};
    ThreadEvent m_playingEvent{ThreadEvent::ResetMode::Manual, true};
    ThreadEvent m_accelPlayEvent{ThreadEvent::ResetMode::Automatic, false};
    std::unique_ptr<CSceneManager> m_outputManager;
    std::unique_ptr<CSceneManager> m_canvasManager;
};

} // namespace orvia
