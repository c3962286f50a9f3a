#pragma once

// CFrameBuffer::Data: the frame buffer's state and the steps only the files
// of src/output/framebuffer/ take, reached through the buffer's one pointer
// (m_state), made with the buffer and kept for its whole life. The steps
// reach the buffer's public side through `owner`.
//
// Fields go in reverse order of declaration when the buffer is destroyed,
// after its destructor has ended both play threads and let the scene
// managers and the transport go: a new field goes where its life fits.

#include "gl/CS.h"
#include "gl/SavedContextStack.h"
#include "output/TextureSourceList.h"
#include "output/ViewAngle.h"
#include "output/compositor/FrameBufferTargets.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/SceneCapture.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/playout/PlayTimingStats.h"
#include "output/playout/PreloadPlan.h"
#include "output/preview/FrameBufferPreview.h"
#include "platform/threads/ThreadEvent.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

class COutputPlayThread;
class IOutputTransport;
class ITimedEventMap;

struct CFrameBuffer::Data
{
    Data(CFrameBuffer& buffer, IFrameBufferManager* bufferManager);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // ---- steps only the buffer's own files take ----
    // A canvas playback is inside a frame of the item now (FrameBufferCanvasPlay.cpp).
    bool IsCanvasFrameClaimed(const CPlayItem* item);
    // How many view angles a canvas frame drawn on `gl` shows: four in the
    // four-view mode while idle in a view, else one (FrameBufferCanvasFrame.cpp).
    int32_t GetCanvasViewCount(CGL& gl) const;
    // A paired operation may go to the alternate buffer: this one runs and
    // the alternate's output plays (FrameBufferPlayout.cpp).
    bool CanTriggerOperation() const;
    // The blocking form of a pause (FrameBufferPlayTables.cpp).
    bool CheckPause(const PauseEntry* entry);
    // After an antialias change (a setter that changed it): while nothing plays the contexts are made
    // again at once for the new setting (the output's redraw sizes them) and
    // the manager puts the current message into the canvas again; a play
    // holds them, and the next play starts on contexts of the new setting.
    // The sizing's result (FrameBufferPlayout.cpp).
    bool ApplyAntialias();
    // The ends of a back-end's own play (FrameBufferBoardPlay.cpp).
    void EndHardwarePlay();
    void SignalPlayEnd();
    // The canvas's current item leaves its play map and stays current; the
    // canvas scene's first cut-effect picture; the current view angle's
    // stored matrices into `gl` (FrameBufferLookups.cpp).
    bool RemoveCanvasItem(CPlayItem* item);
    CNode* FindCutEffectNode() const;
    void LoadViewAngleMatrix(CGL& gl);
    void LoadViewAngleProjection(CGL& gl);
    void LoadViewAngleMatrices(CGL& gl);
    // The last frame of the running play (FrameBufferState.cpp).
    int32_t GetPlayEndFrame() const;
    void SetPlayEndFrame(int32_t frame);
    // The calling thread's mask source programs (FrameBufferMaskSlots.cpp).
    CGLSLProgram* GetMaskSourceProgram();
    CGLSLProgram* GetMaskSourceLumaProgram();
    // The off-air capture, made on first use; its play ended (joined) when
    // the play threads end; an item deleted is forgotten by it first
    // (FrameBufferSceneCapture.cpp).
    CSceneCapture& SceneCapture();
    // The capture play's drawing, on its own thread (FrameBufferSceneCapture.cpp).
    // Begin: the item claimed (it is not deleted under the play), a context
    // of the buffer current, both targets made and the item's templates
    // prepared. Render: one frame of the item, while the capture is still
    // prepared for it, read into `pixels` as width x height RGBA, top row
    // first. End (after any Begin): all of it let go again.
    bool BeginCaptureRender(CPlayItem& item, const SceneCaptureTargets& targets, int32_t width, int32_t height);
    bool RenderCaptureFrame(CPlayItem& item, int32_t frame, const SceneCaptureTargets& targets, int32_t width,
                            int32_t height, uint8_t* pixels);
    void EndCaptureRender(CPlayItem& item, const SceneCaptureTargets& targets);
    void StopSceneCapture();
    void ForgetCaptureItem(const CPlayItem* item);
    // The scene manager whose current message the picture questions read:
    // the output's on its play thread, else the canvas's (FrameBuffer.cpp).
    CSceneManager* GetItemSideManager() const;
    // The main frame's canvas record ("Preference" width, height, pixel
    // aspect and frame rate); the default record without a main frame.
    static CS GetMainFrameCanvasCS();

    // Transfers and deletion (FrameBufferTransfer.cpp, FrameBufferDeletion.cpp).
    // The picture of a new canvas message: with `reuse` (a running output
    // that made one before) the buffer's GetCS; without a manager the main
    // frame's canvas record through GetCS (a picture the buffer was given
    // first) and true; else GetCS once the buffer's video formats are
    // loaded (ports/OutputVideoFormats.h).
    bool NewMessageStandard(bool reuse, CS* standard);
    // The canvas view's rate after a new message was shown: the outputs'
    // rate with `useManagerRate`, else the message's own, which the outputs
    // take too; nothing without a canvas view.
    void TakeShownRate(bool useManagerRate, const CS& standard);
    // Before a take or a swap: with video hardware of kind 14, or none
    // (ports/VideoHardware.h), genlock source 3 (SetGenlock).
    void PrepareGenlockForTransfer();
    // ExchangeScenes' last step: the marks of the messages each buffer
    // added for itself change places with them.
    void ExchangeAddedScenes(CFrameBuffer& other);
    void ClearMessagePath(CPlayItem* item);
    // AddSceneToPlayMap's work; keepFlags go to the canvas manager's AddScene.
    bool PutNewCanvasItem(bool useManagerRate, bool makeCurrent, uint32_t keepFlags);
    bool ShowItem(CPlayItem* item, bool setUp); // on the canvas (the current one, or a new one)
    // The item lets go of its held object: deleted (the current buffer's
    // document forgets it first) while nothing plays, else kept out of
    // reach until the item goes.
    void ReleaseHeldObject(CPlayItem& item);
    // The document hears of a deletion: the active message set again (after
    // a read) and, on the current buffer, the message gone; each failure is
    // caught and logged on its own.
    void TellDocumentSceneDeleted(IOutputDocument& document, int32_t flags, bool forgetPath, CPlayItem* item,
                                  CSceneGraph* scene);
    // The canvas view's context lent to a deletion when no context is
    // current ("Context %x already current" otherwise); true when lent. It
    // goes back flushed; a context the caller had current stays, flushed.
    bool LendCanvasContext();
    void GiveBackCanvasContext(bool lent);

    // The output play (FrameBufferSoftwarePlay.cpp, FrameBufferPlayTables.cpp).
    // The cue frame an output play starts from (0, or the current frame).
    void SetPlayStartFrame();
    // False when the message is too long for the board (the operator is told).
    bool CheckAnimationLength();
    // The end-of-play reset: the status line back to default, the playing
    // flag cleared (with clearPlaying), the play's prompts closed, a canvas
    // playback ended, the templates released, the pause release and the
    // asynchronous stop cleared; answers the back-end's OnResetAfterPlay.
    bool ResetAfterPlay(bool clearPlaying);
    void ClearPlayTables();

    // Canvas frames (FrameBufferCanvasFrame.cpp, FrameBufferCanvasLayers.cpp,
    // FrameBufferSceneFrames.cpp, FrameBufferOffscreen.cpp).
    // A canvas playback or the output's play thread draws now.
    bool IsCanvasFramePlaying() const;
    // The projection and view of one view angle of a canvas frame, with the
    // scene enabled for it; the matrices are read back into the record.
    void SetUpCanvasView(CGL& gl, CViewAngle& angle, CSceneGraph& scene, CPlayItem* item, bool playing);
    // Loads the scene camera's view (the model-view it kept at its last
    // enable) as the model-view; the identity, and false, without a camera.
    static bool LoadSceneCameraView(CGL& gl, const CSceneGraph& scene);
    // The GL state of scene rendering (blending, normals, filled
    // counter-clockwise front faces culled, lighting and depth test with
    // depth writes, separate specular colour, multisampling as the
    // antialias switch says, a cleared stencil with its test on); off only
    // switches the stencil test off.
    void SetupRenderState(bool on, CPlayItem* item);
    // Begin: identity projection and model-view pushed, lighting and
    // texturing remembered and off, culling and depth writes off. End: the
    // remembered switches back, both matrices popped, culling and depth
    // writes on.
    void PushOverlayState(bool begin);
    // Draws the canvas background of the item's scene (null: the canvas
    // message's) through the canvas view, in an orthographic projection
    // over the current viewport with selection name 2000; false without a
    // canvas view, a scene or a background.
    bool RenderBackground(CPlayItem* item);
    // EnableScene for a scene (false without one); the enable of an item on
    // air is logged under `title` (empty: the item's title).
    bool EnableSceneOf(CSceneGraph* scene, int32_t mask, CPlayItem* item, const QString& title);
    // The end of an off-screen draw: viewport sizing off, the play-state
    // word as it was before (`pendingBefore`), and, with
    // `releaseTemplates`, the scene's templates back to editing.
    void EndOffscreenRender(CSceneGraph* scene, bool releaseTemplates, bool pendingBefore);

    // Canvas playback threads (FrameBufferCanvasPlay.cpp).
    // Whether the calling thread is a canvas play thread SuspendPlayThread set
    // aside (canvasThreadLock held).
    bool IsSetAsideCanvasThread() const;
    // The same, taking the lock.
    bool CanvasThreadWasSetAside();
    // The end of a canvas playback on the buffer: the current frame, the
    // active and playing flags; false (nothing touched) on a thread set aside.
    bool EndCanvasPlayback(int32_t frame);
    // A frame claim (canvasFrameClaims below) for the calling thread; false
    // on a thread set aside.
    bool ClaimCanvasFrame(CPlayItem* item);
    // Gives the calling thread's claim back; true when its message was
    // deleted meanwhile (it is gone now: the thread must not touch it).
    bool ReleaseCanvasFrame();

    // Cut effects (FrameBufferCutEffects.cpp, FrameBufferCutTransitions.cpp).
    bool ReplaceDefaultEffect(const QString& name, bool out);
    void SwapEffectTarget(std::shared_ptr<CFrameBufferObject> target);
    void DrawEffectPair(int32_t frame, int32_t field, IOutputCutEffect* in, IOutputCutEffect* out);
    // A scene's own effect in for the next cut (null: none), run in
    // preference to the current and the default one; replaced under the
    // cut-effect lock, so a frame that draws the old one finishes first.
    void SetPendingCutEffectIn(std::shared_ptr<IOutputCutEffect> effect);
    IOutputCutEffect* GetPendingCutEffectIn() const;
    // With an output scene manager: the output shows its current frame
    // again unless it runs (then it draws its frames itself); true.
    bool RefreshOutputIfActive();

    // ---- the state ----
    CFrameBuffer& owner; // the buffer this state is of
    IFrameBufferManager* const manager;
    std::atomic<int32_t> number{0};
    CFrameBuffer* cloneParent = nullptr;
    int32_t boardNumber = -1;
    int32_t boardSlot = -1;
    std::atomic<uint32_t> standard{0xFFFFFFFFu};
    std::atomic<uint32_t> options{0};
    int32_t offsetA = 0; // the output offset pair (user-interface thread)
    int32_t offsetB = 0;
    std::atomic<uint32_t> features{0};
    std::mutex standardLock; // guards standardRecord, width, height, layoutCanvas
    CS standardRecord;
    CS layoutCanvas{0, 0, 1, 1, 0, 0, 0.0f};
    int32_t width = 0;
    int32_t height = 0;
    std::array<CViewAngle, 4> viewAngles;
    uint32_t currentViewAngle = 0;
    std::atomic<uint32_t> alternateViewAngle{0}; // GetAltViewAngle's record
    std::mutex statusLock; // guards errorMessage, statusText and the default effects
    QString errorMessage;
    // The setting "ReportStreamError" as last read (-1: not read yet).
    std::atomic<int32_t> reportStreamErrors{-1};
    QString statusText;
    QString defaultEffectIn;  // guarded by statusLock
    QString defaultEffectOut; // guarded by statusLock
    std::atomic<CSceneGraph*> lastAddedScene{nullptr};
    std::vector<uint8_t> pixelBuffer; // user-interface thread (no play reads it)
    std::unique_ptr<COutputChannel> channel; // never null
    std::atomic<bool> renderingMarks{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> renderMark{false};
    std::atomic<bool> showPending{false};
    std::atomic<bool> previewShown{false};
    std::atomic<int32_t> importPixelAspect{-1};
    std::atomic<int32_t> importStandardsConversion{-1};
    std::atomic<bool> outputSelected{false};
    std::atomic<bool> running{false};
    std::atomic<bool> playing{false};
    std::atomic<bool> playPending{false};
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> outputThreadBusy{false};
    std::atomic<bool> inBoardCall{false};
    std::atomic<int32_t> currentFrame{0};
    std::atomic<int32_t> cueFrame{0};
    std::atomic<bool> stopRequested{false};
    std::atomic<uint32_t> renderRequest{0};
    std::atomic<int32_t> outputIndex{-1};
    std::atomic<uint32_t> pixelFormat{0x80E1}; // not a command id
    std::unique_ptr<CFrameBufferSharedMemory> sharedMemory;
    ThreadEvent asyncStopEvent{ThreadEvent::ResetMode::Manual, false};
    ThreadEvent playingEvent{ThreadEvent::ResetMode::Manual, true};
    ThreadEvent accelPlayEvent{ThreadEvent::ResetMode::Automatic, false};
    std::atomic<bool> preloading{false};
    std::atomic<bool> preloaded{false};
    std::atomic<uint32_t> lastReadKind{0};
    std::atomic<int32_t> preloadedFrames{0};
    std::atomic<bool> confirmStart{true};
    std::atomic<int32_t> fieldWord{0};
    std::atomic<CFrameBuffer*> alternate{nullptr};
    std::mutex tagEventLock; // guards tagEvent and tagEventName (made once)
    std::unique_ptr<ThreadEvent> tagEvent;
    QString tagEventName;
    std::array<std::atomic<int32_t>, 2> pairingWords{0, -1};
    std::atomic<bool> stopped{false};
    std::atomic<int32_t> goToFrame{-1};
    std::atomic<bool> startFromCue{false};
    std::atomic<bool> hardwarePlayStarted{true};
    std::atomic<IOutputCanvasView*> canvasView{nullptr};
    std::atomic<bool> canvasPlayActive{false};
    std::atomic<bool> canvasThreadBusy{false};
    std::atomic<int32_t> endFrame{0};
    std::atomic<int32_t> playEndFrame{0};
    std::atomic<int32_t> accelPlayCount{0};
    std::atomic<double> playSpeed{1.0};
    std::atomic<uint32_t> selectFlags{0};
    std::atomic<bool> restart{false};
    std::atomic<bool> preparing{false};
    std::atomic<bool> rangePlay{false};
    std::atomic<bool> fourViewMode{false};
    std::atomic<bool> timingStatsOn{false};
    CPlayTimingStats timingStats;
    std::atomic<bool> mainReportOff{false};
    std::atomic<bool> mainOutputFlag{false};
    std::atomic<bool> antialiasOn{false};
    std::atomic<int32_t> antialiasSetting{0};
    // What PushOverlayState(true) found on (the drawing thread's).
    bool overlayLighting = false;
    bool overlayTexturing = false;
    // Guards canvasPlayThread and abandonedCanvasThreads, and the hand-over
    // of the canvas playback's flags between a thread set aside and the next.
    std::mutex canvasThreadLock;
    std::unique_ptr<COutputPlayThread> canvasPlayThread;
    std::vector<std::unique_ptr<COutputPlayThread>> abandonedCanvasThreads;
    std::list<PauseEntry> pauseTable; // the playout thread's and the preload's (one at a time)
    std::vector<LoopEntry> loopTable;
    std::atomic<bool> outputStartGate{false};
    std::atomic<int32_t> playArgument{-1};
    std::mutex outputThreadLock; // guards outputPlayThread
    std::unique_ptr<COutputPlayThread> outputPlayThread;
    std::unique_ptr<CPairedOperations> operations;
    std::unique_ptr<CPauseCheck> pauseCheck;
    std::unique_ptr<CSceneManager> outputManager;
    std::unique_ptr<CSceneManager> canvasManager;
    std::atomic<bool> overlayActive{false};
    CFrameBufferMasks masks;
    CFrameBufferTargets targets;
    CSavedContextStack savedContexts; // SaveContext, RestoreContext, MakeCurrent with save
    CFrameBufferPreview preview;
    std::mutex overlayLayerLock; // guards overlayLayer (held while it refreshes)
    std::unique_ptr<IOverlayLayer> overlayLayer;
    std::mutex selectedSceneGuidLock; // guards selectedSceneGuid (scripts and the document write it)
    QString selectedSceneGuid;
    CTextureSourceList textureSources;
    std::atomic<CPlayItem*> cachedItem{nullptr};
    std::atomic<bool> holdFlag{false};
    std::atomic<int32_t> auxiliary2{0};
    std::atomic<bool> captureLock{false};
    std::unique_ptr<IOutputTransport> transport; // made at construction, kept for the buffer's life
    std::mutex timedEventLock; // guards timedEvents
    std::unique_ptr<ITimedEventMap> timedEvents;
    std::atomic<int32_t> playRuns{0};
    std::atomic<int32_t> framePass{0};
    std::atomic<bool> relayoutRequested{false};
    // A back-end's own play still runs after PlayHardware returned: its run
    // ends with the end-of-play reset.
    std::atomic<bool> hardwareRunOpen{false};
    // The canvas play threads' frame claims (FrameBufferCanvasPlay.cpp):
    // a canvas play thread touches its message only while it holds a claim
    // on it, and gets one only while it is not set aside (both under
    // canvasThreadLock), so a thread set aside never starts drawing again.
    // A message deleted while a thread that was set aside in the middle of
    // a frame still holds its claim is deleted by that thread once the
    // frame returns (DeleteCanvasItem, public), never under it.
    struct CanvasFrameClaim
    {
        std::thread::id thread;
        CPlayItem* item;
        bool deleteAfter;
    };
    std::vector<CanvasFrameClaim> canvasFrameClaims; // guarded by canvasThreadLock
    // Guards the default effects: replaced on the user-interface thread,
    // drawn on the output's thread while a frame holds it (LockCutEffects).
    std::recursive_mutex cutEffectLock;
    std::shared_ptr<IOutputCutEffect> defaultCutEffectIn; // user-interface thread; drawn on the output's
    std::shared_ptr<IOutputCutEffect> defaultCutEffectOut;
    std::atomic<IOutputCutEffect*> currentEffectIn{nullptr};
    std::atomic<IOutputCutEffect*> currentEffectOut{nullptr};
    std::shared_ptr<IOutputCutEffect> pendingCutEffectIn; // guarded by cutEffectLock
    std::mutex effectTargetLock; // guards effectTarget (the user-interface and play threads)
    std::shared_ptr<CFrameBufferObject> effectTarget;
    std::atomic<bool> effectRendering{false};
    // A back-end's own play (FrameBufferBoardPlay.cpp).
    std::atomic<bool> hardwareBusy{false};
    std::atomic<bool> loopReleased{false};
    bool boardFrameUnrendered = false; // a back-end's own play thread: logged once a play
    std::atomic<bool> previewHeld{false};
    std::atomic<int32_t> messageNumber{-1};
    std::atomic<bool> sceneLengthMode{false};
    // The off-air capture for an exporter (FrameBufferSceneCapture.cpp):
    // made on first use; its play ends with the play threads, before the
    // fields above go.
    std::mutex sceneCaptureLock; // guards the making of sceneCapture
    std::unique_ptr<CSceneCapture> sceneCapture;
};

} // namespace orvia
