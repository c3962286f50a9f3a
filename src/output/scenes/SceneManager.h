#pragma once

// CSceneManager: the scenes of one frame buffer and one side. Every frame
// buffer owns two: the canvas scene manager (messages being edited and
// previewed, kind word "Canvas") and the output scene manager (messages on
// air, kind word "Output"). Log lines go to channel "OSG".
//
// The play map keeps the play items ordered by their scene's "_OSG Scene
// Priority" (3 without a scene), lowest first, equal priorities in insertion
// order. The manager owns the items in its play map and its pending-add
// list and deletes what is left in its destructor; RemoveScene and TakeOut
// hand an item back to the caller, who owns it from then on.
//
// Adds to the output scene manager are queued (the pending-add list) and the
// play thread moves them into the play map between frames, so that no caller
// ever waits for a running play; FindItem sees a queued item at once.
//
// Locks, in the order a thread takes them (never back):
//   1. m_busyLock       the busy flag; the play thread holds it from the
//                       moment a play decides to end until it is over
//   2. m_pendingAddLock the pending-add list (held while the play-map lock
//                       is taken only where queued adds are applied)
//   3. m_playMapLock    the play map, the non-persistent registry, the
//                       current, active and last removed items
// Prompts are never shown while any of them is held.

#include "scene/ports/SceneManagerAccess.h"

#include <QString>

#include <atomic>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/threads/ThreadEvent.h"
#include "platform/threads/ThreadPriority.h"

class CSceneGraph;

namespace orvia {

class IAutomationProxy;

class CFrameBuffer;
class CFrameBufferObject;
class COutputChannel;
class COutputPlayThread;
class CExpelNotices;
class CPlayItem;
class IOutputCompositor;
class IStreamingInputs;
class IOutputStage;
class IPlayRangeRing;

class CSceneManager : public ISceneManager
{
public:
    // Flag bits of AddScene. The first of the five below that is set picks
    // the play state the item starts in (PlayStates.h); without any it
    // starts on air, not committed. kAddSticky and kAddRearm are added to
    // the state.
    static constexpr uint32_t kAddBackToCanvas = 0x200;          // kReset, committed
    static constexpr uint32_t kAddPlaying = 0x2;                 // kPlaying, not committed
    static constexpr uint32_t kAddWithEffectIn = 0x400;          // kEffectInThenPlay, committed
    static constexpr uint32_t kAddWithOwnEffectIn = 0x800;       // kOwnEffectIn, committed
    static constexpr uint32_t kAddWithEffectInThenOnAir = 0x1000; // kEffectInThenOnAir, committed
    static constexpr uint32_t kAddSticky = 0x2000;
    static constexpr uint32_t kAddRearm = 0x4000;
    // The item is not made the current one.
    static constexpr uint32_t kAddNotCurrent = 0x10;
    // A message back from the output joins the canvas beside the current
    // message: that one stays current and is not deleted with the other
    // unsaved ones (the document and a take on another thread hold it). On
    // a canvas without a current message the item becomes current.
    static constexpr uint32_t kAddBesideCurrent = 0x20;
    // A message appended to the canvas: none of the canvas's other messages
    // is deleted, saved or not (automation's data that follows an empty
    // SetMessageData goes into it while the message before stays).
    static constexpr uint32_t kAddKeepingOthers = 0x40;
    static constexpr int32_t kNoPendingPlayState = INT_MIN;

    CSceneManager(CFrameBuffer* frameBuffer, bool output);
    // Ends the play thread (joined) before it deletes the items.
    ~CSceneManager() override;
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // ISceneManager: the output scene manager puts its scenes on air.
    bool IsActive() const override { return m_output; }

    bool IsOutputManager() const { return m_output; }
    bool IsCanvasManager() const { return !m_output; }
    const char* GetKindName() const { return m_output ? "Output" : "Canvas"; }
    CFrameBuffer* GetFrameBuffer() const { return m_frameBuffer; }
    // The busy flag: a play runs.
    bool IsPlaying() const;
    bool IsOutputRunning() const;
    bool IsPlayThread() const;
    bool IsSceneListLoading() const { return m_sceneListLoading.load(); }
    // The add-scene mode: reads append to the play map instead of replacing
    // the current item (a playlist that builds its scenes up sets it).
    bool IsAddSceneMode() const { return m_addSceneMode.load(); }
    void SetAddSceneMode(bool on) { m_addSceneMode.store(on); }

    // ---- adding, moving, removing ----
    // The item's id, or -1. The manager owns the item when it succeeds.
    int32_t AddScene(CPlayItem* item, uint32_t flags, bool forceSynchronous);
    bool AddToPlayMap(CPlayItem* item, CPlayItem* before);
    bool ChangeScenePriority(CPlayItem* item, int32_t priority);
    // The scene's own move while it plays (the scene's priority change on
    // air): false when no item of the manager plays the scene.
    bool ChangeScenePriority(CSceneGraph& scene, int32_t priority) override;
    // Takes the scene's item out, runs the change and files the item again
    // under the scene's new values (SceneManagerRefile.cpp); only the change
    // runs when no item of the play map holds the scene.
    void ReinsertScene(CSceneGraph& scene, const std::function<void()>& change) override;
    // Takes the item off (it is not deleted; the caller owns it); 0 always.
    int32_t RemoveScene(CPlayItem* item);
    bool RemoveCurrentItem(CPlayItem* item);
    // Takes the item off only when it is in the play map, in one step under
    // the lock: true hands it to the caller (safe against another thread
    // taking it at the same moment).
    bool TakeOut(CPlayItem* item);
    void TakeAllItems(std::vector<CPlayItem*>& items);
    void AddItems(const std::vector<CPlayItem*>& items);
    // Removes and deletes the items (only the unsaved ones with onlyUnsaved;
    // never `keep`); the count deleted.
    int32_t DeleteItems(bool onlyUnsaved, CPlayItem* keep);
    // Removes and deletes every item, queued ones too.
    void ClearScene();
    // Before the items of a clearing go: the operator's undo steps, which
    // may refer to them, leave the buffer's document (its undo list through
    // the output document port; nothing without a document).
    void ClearDocumentHistory();
    // A clearing also puts the buffer's four view angles back to their
    // defaults (a 1 x 1 viewport at the origin, the pixel projection); each
    // keeps its kind, which the canvas view sets only when its four-view
    // mode is switched (the buffer keeps that mode). The canvas view gives
    // the angles their viewport and camera again when it binds to the
    // buffers, as it does for each canvas it opens.
    void ResetViewAngles();

    // ---- current and active item ----
    CPlayItem* GetCurrentItem();
    CPlayItem* GetActiveItem();
    CSceneGraph* GetCurrentScene();
    // The scene's per-frame naming of itself (ISceneManager) stays the
    // port's: the manager keeps its current item by the calls below.
    using ISceneManager::SetCurrentItem;
    void SetCurrentItem(CPlayItem* item, bool notify);
    void ReplaceCurrentItem(CPlayItem* item);
    bool SelectItem(CPlayItem* item, bool notify);
    void SetActiveItem(CPlayItem* item);
    bool ReleaseCurrentItem(CPlayItem* item);
    CPlayItem* GetLastRemovedItem() const;
    // The canvas manager's refresh of a message the canvas stops showing
    // (ReplaceCurrentItem, SelectItem and RemoveCurrentItem call it for the
    // message that was current before, when it differs): while the canvas
    // still holds it and the buffer has a canvas view, its scene is enabled
    // (render category 16) for the buffer's current frame, on the context
    // current here or the view's, lent for it. Nothing while a canvas
    // playback runs (it enables its message itself), on the output manager,
    // or without a context. Called with no lock of this manager held (the
    // scene's lock comes after none of them); user-interface thread.
    static constexpr int32_t kRefreshCategory = 16;
    void RefreshCanvasScene(CPlayItem* item);
    // The canvas message that was current left the play map: the document's
    // undo steps go with it (on the user-interface thread; the document is
    // not touched from another).
    void ForgetCanvasUndo();

    // ---- enumeration and lookup ----
    int32_t GetPlayMapSize() const;
    void GetPlayMapItems(std::vector<CPlayItem*>& items) const;
    // Clears the list and appends, for each item with a scene in play-map
    // order, a new proxy of the scene (`newProxies`: made by the installed
    // ISceneProxyFactory, one reference each for the caller; none without a
    // factory) or the scene's own proxy (borrowed; scenes without one are
    // left out). The count appended.
    int32_t GetSceneProxies(std::vector<IAutomationProxy*>& proxies, bool newProxies) const;
    bool ContainsItem(const CPlayItem* item) const;
    // Every scene of the play map that waits at its events' pause goes on:
    // a take pause continues, a GPI wait takes its input. True when one did.
    bool ReleaseScenePauses();
    // Runs the action on the item under the play-map lock when the item is in
    // the play map (no other thread can take it away meanwhile); false when
    // it is not there. An item whose action throws is expelled (site 'F'),
    // and the answer is false.
    bool WithItemLocked(CPlayItem* item, const std::function<void(CPlayItem&)>& action);
    // Runs the action under the play-map lock on the current item when it
    // is in the play map, or, with no current item, on the first item (not
    // made current: a read selects nothing); false (nothing run) when there
    // is neither, or the current item is not in the play map (a message on
    // its way between the managers, which only its owner's thread touches).
    bool WithCurrentItemLocked(const std::function<void(CPlayItem&)>& action);
    CPlayItem* FindItem(const QString& text, int32_t mode) const;
    CPlayItem* FindItemById(const QString& text) const { return FindItem(text, 0); }
    CPlayItem* FindItemByDescription(const QString& text) const { return FindItem(text, 1); }
    CPlayItem* FindItemByName(const QString& text) const { return FindItem(text, 2); }
    CPlayItem* FindItemByFileName(const QString& text) const { return FindItem(text, 3); }
    CPlayItem* GetItemById(int32_t id) const;
    CPlayItem* GetNextItem();
    CPlayItem* GetPrevItem();
    bool AnyItemRunning() const;
    // The trigger nodes at `frame` of every item that is not idle and has a
    // scene, in play-map order; the AND of their answers (true for none).
    // Off the play thread it waits for a frame in progress to end.
    bool FireTriggers(int32_t frame);
    // Whether the output still animates: false unless the output runs; mode
    // 1 asks the current scene, mode 2 any scene of the play map; other
    // modes false.
    bool AnyItemAnimating(int32_t mode);
    void CancelAll();
    // The number of queued adds (output scene manager).
    size_t GetPendingAddCount() const;

    // ---- scene lists ----
    // 0 saved, -1 nothing to save or the file could not be written, -2 the
    // operator cancelled.
    int32_t SaveSceneList(const QString& path);
    // 0 read, -1 not a scene list or not readable.
    int32_t LoadSceneList(const QString& path);

    // ---- the play thread (SceneManagerPlay.cpp) ----
    // What the play thread runs on each resume: the standard play (preload
    // and frame loop), or the slave side of a linked pair (the buffer's
    // CFrameBuffer::PlaySlave), for a buffer with a clone parent.
    enum class PlayEntry
    {
        Standard,
        Slave,
    };
    // Makes sure a play thread with the entry exists; one made with the
    // other entry is ended first. Whether a thread exists afterwards.
    bool ReadThreadPriority(PlayEntry entry = PlayEntry::Standard);
    PlayEntry GetPlayThreadEntry() const
    {
        std::lock_guard lock(m_threadLock);
        return m_playThreadEntry;
    }
    // The result of the last slave play: 0 when the buffer's slave side
    // played, 666 when it did not (or threw); -1 before the first.
    int32_t GetLastSlaveResult() const { return m_lastSlaveResult.load(); }
    // Whether the manager has its play thread (made, parked or playing).
    bool HasPlayThread() const
    {
        std::lock_guard lock(m_threadLock);
        return m_playThread != nullptr;
    }
    // The priority the setting "OSG Priority" (section "Settings") names.
    static ThreadPriority ReadPrioritySetting();
    // The templates of every scene on this manager prepared for a start.
    // `examined` and `holder` name the item being prepared and the manager
    // that holds it (for the report of a scene that fails).
    void PrepareItemsOnOutput(CPlayItem*& examined, CSceneManager*& holder);
    // Starts (resumes) a play. A buffer with an alternate buffer starts the
    // alternate's output first (once per pair: a pair that links back is
    // not gone round again); a buffer with a clone parent starts its slave
    // play instead of the standard one.
    bool StartOutput();
    bool StartPlay(CSceneManager* source);
    bool TransferScenes(CSceneManager* source, bool currentOnly);
    // Plays the active item again from its start; false when it is not in
    // the play map ("Scene not eligible for playback").
    bool RestartPlay();
    // A message this output holds on air was changed in place (by
    // automation): the output draws it once more. A running play puts its
    // end off for a frame drawn after the request; without a play, one is
    // started for the messages on air, and it ends as they are (a still
    // message after that frame). False when the scene is not in this
    // output's play map, or the play cannot start.
    bool RequestRedraw(const CSceneGraph& scene);
    // Takes the queued items into the play map (the first one taken, or
    // null); their scenes' effects let go of what they made in another
    // thread's GL context (CSceneGraph::ReleaseEffectResources).
    CPlayItem* ProcessPendingAdds();
    bool FinishPlay(uint32_t timeoutMs);
    // Ends the play thread. A running play is asked to cancel and is waited
    // for up to `waitMs` (polled every 10 ms); a thread that is still busy
    // then is left running, logged and kept (never frozen or deleted while it
    // runs) and false is answered; the destructor joins it.
    bool EndPlayThread(uint32_t waitMs = 1000);
    // The threads left running by EndPlayThread, and the wait for them to
    // end (the destructor's: nothing they use may go before).
    size_t GetAbandonedThreadCount() const;
    void JoinAbandonedThreads();
    void SetRestart(bool on) { m_restart.store(on); }
    bool GetRestart() const { return m_restart.load(); }
    void SetPendingPlayState(int32_t state) { m_pendingPlayState.store(state); }
    // The frames the back-end rendered in the last play that ended.
    int32_t GetLastPlayFrames() const { return m_lastPlayFrames.load(); }
    // The passes the play thread has run over all its plays (tests, benchmarks).
    int64_t GetPlayedFrames() const { return m_playedFrames.load(); }
    // The longest frame step of the plays so far, in microseconds (benchmarks).
    int64_t GetWorstFrameStepMicros() const { return m_worstFrameStep.load(); }
    // The longest the play thread waited for the pending-add lock, in
    // microseconds (benchmarks: adds must never hold up the play).
    int64_t GetWorstPendingWaitMicros() const { return m_worstPendingWait.load(); }

    // ---- the play loop (SceneManagerPlayLoop.cpp) ----
    // One play: preload, then one output frame after another until the
    // items have finished, a cancel is asked for or output cannot start.
    void PreloadAndPlay();
    // The items' scenes run their per-frame housekeeping
    // (CSceneGraph::UpdateFrameObjects); the answer of the last scene, 0
    // without one.
    int32_t ServiceScenes(const std::vector<CPlayItem*>& items);
    // Before a frame renders: each item's requested play state takes effect.
    void CommitRequestedStates(const std::vector<CPlayItem*>& items);
    // Whether an item of the play map has left the output: it asked to go
    // back to the canvas, or was sent out (a take in its place) with no cut
    // effect to leave by, or is idle. The removal rules take such an item
    // off after the frame; until then it is not drawn, so that the frame of
    // the message that replaces it never shows both.
    static bool HasLeftOutput(const CPlayItem& item);
    // The items of one frame without those that have left the output.
    static void DropItemsOffAir(std::vector<CPlayItem*>& items);
    // A scene that leaves an output or whose play ended: its output ends
    // and goes back to rest (CSceneGraph::EndOutput, ResetOutputState), its
    // effects free what they made on this thread (ReleaseEffectResources),
    // and the paired buffer ends it too (operation 12).
    void EndSceneOutput(CPlayItem& item);
    // The first running item whose scene asks for a status text becomes the
    // active item; null when none does.
    CPlayItem* FindActiveTransitionItem();

    // ---- the render loop (SceneManagerRender.cpp) ----
    // Flags of RenderFrame.
    static constexpr uint32_t kRenderFlush = 0x1;
    static constexpr uint32_t kRenderSwapFields = 0x2;
    // Each pass draws through the buffer's pass target, then over the frame.
    static constexpr uint32_t kRenderOffscreen = 0x4;
    // The caller has cleared the target it draws into (colour, depth and
    // stencil) for this frame: the frame is not cleared again.
    static constexpr uint32_t kRenderTargetCleared = 0x8;
    // Composes one output frame (both fields of an interlaced one) of the
    // items with their cut effects and reads it back in strips (the
    // back-end's capture targets, else `destination`) through the manager's
    // frame step (FrameChannel: the stage lists the items' passes, the
    // compositor draws them, the stage applies what was drawn). The play
    // does not come here: its back-end runs its buffer's channel itself.
    // True while an item still has frames to render; `finished` receives
    // whether all have finished (or the play map is empty).
    bool RenderFrame(int32_t width, int32_t height, uint8_t* destination, uint32_t format, uint32_t flags,
                     bool* finished, const std::vector<CPlayItem*>* items);
    // The rows of strip `index` of `strips` over `height` lines: every strip
    // takes height / strips rows and the last one the rest.
    static void GetStripRows(int32_t height, int32_t strips, int32_t index, int32_t* y, int32_t* rows);
    // The stage and the compositor of the manager's frames (not owned); null
    // for the channel's own. Passes through to FrameChannel.
    void UseFrameParts(IOutputStage* stage, IOutputCompositor* compositor);
    // Its channel's pass target (null when none was made), and the release
    // of that channel's targets on the buffer's context. Pass-throughs.
    CFrameBufferObject* GetPassTarget() const;
    void ReleaseFrameTargets();
    // The frame step the manager's frames run through: its buffer's channel
    // for the buffer's output manager, else one of its own; null without a
    // buffer.
    COutputChannel* FrameChannel() const;

    // Renders frames first .. end - 1 of the canvas message into the ring
    // (both fields of an interlaced output, each slot tagged with its field
    // word and frame). A ring that has no empty slot for `abortMs` aborts
    // the range ("ABORTING PlayRange"). The number of slots written.
    int32_t PlayRange(IPlayRangeRing& ring, int32_t first, int32_t end, uint32_t abortMs = 10000);
    // The same over the canvas message's play range: from its capture
    // position to the end of its playback segment map (its length without
    // one), each output position rendered at the source frame the map gives,
    // a hold frame as a whole frame (field word 0) in every field.
    int32_t PlayRange(IPlayRangeRing& ring, uint32_t abortMs = 10000);
    // The play thread was asked to quit (a range play stops at once).
    bool IsPlayThreadQuitting() const;
    // A slot's tag: the field word in the high half, the frame's low 16 bits in the low half.
    static constexpr uint32_t kPlayRangeFrameBits = 0xFFFFu;
    static constexpr int32_t kPlayRangeFieldShift = 16;
    static uint32_t PlayRangeTag(int32_t field, int32_t frame)
    {
        return (static_cast<uint32_t>(field) << kPlayRangeFieldShift)
               | (static_cast<uint32_t>(frame) & kPlayRangeFrameBits);
    }

    // ---- removal (SceneManagerRemoval.cpp) ----
    // Applies the play states: takes finished and replaced items off the
    // output and hands them on (back to the canvas, or dropped).
    void HandlePlayStates();
    // Every item leaves the output.
    void EndOutput();
    // The item on air that a new item of the same "_OSG Message Name"
    // updates (both scenes have the update transforms), or null.
    CPlayItem* IdentifyUpdateTransitions(CPlayItem* item, bool force);
    // Starts the update from the item found above to `item`; the old item.
    CPlayItem* UpdateTransition(CPlayItem* item);
    // Every non-persistent item but `except` leaves the output; the
    // registry forgets them all.
    void AlertNonPersistent(CPlayItem* except, bool commit);
    // Takes a failed item out of the play map; whether it was there. The
    // item is neither deleted nor unbound: the manager keeps it until it
    // goes (or the item is deleted or filed elsewhere, ForgetExpelled). With
    // `notify` the main window hears of it (UWM_SCENES_ADDED) and, when it
    // was found, the operator is told "A problem was found with a scene
    // previously sent to output\nThis scene has been deleted"; without, the
    // line "ExpelScene => %p from FB%d %s %s" is logged. Called without
    // this manager's locks held (it may prompt).
    bool ExpelScene(CPlayItem* item, bool notify);
    // An exception caught at a site of the manager (a letter): "Scene
    // Exception Error %c!" becomes the buffer's error message and is logged
    // at level 15 on "Main"; with an item, the item is expelled at once on
    // the calling thread (locks held or not), and the notice that ExpelScene
    // gives runs on the user-interface thread (CExpelNotices).
    void SceneExceptionError(char site, CPlayItem* item, bool notify);
    // The items whose drawing failed in the manager's frames so far
    // (COutputChannel::TakeFailedItems) are expelled without a notice; the
    // play thread, between frames.
    void ExpelFailedItems();
    // The item kept since it was expelled is deleted or filed by another
    // manager: this one forgets it (CPlayItem calls it).
    void ForgetExpelled(const CPlayItem* item);
    // How many expelled items the manager keeps (tests).
    size_t GetExpelledCount() const;
    // A take whose output could not start hands its item back: the item
    // leaves this manager (queued or filed) and returns to the buffer's
    // canvas (message UWM_ITEM_BACK_TO_CANVAS first); the other queued adds, which that
    // play would have taken in, are dropped as messages leaving the output
    // are. False without a canvas scene manager or when the item is neither
    // queued nor filed here (the caller keeps it then).
    bool DetachItem(CPlayItem* item);
    // A message back from the output joins this (canvas) manager and becomes
    // its selection; when its scene's active transform changed meanwhile and
    // the buffer is the current one, the views get hint 22. The last removed
    // item is forgotten. Whether the canvas took it (an item without a scene
    // is refused and stays the caller's).
    bool ReturnItem(CPlayItem* item);
    // The ids of the non-persistent registry (tests).
    std::vector<int32_t> GetNonPersistentIds() const;

    // ---- global activations (SceneManagerActivations.cpp) ----
    // Match modes of a global activation.
    static constexpr int32_t kMatchEquals = 0;
    static constexpr int32_t kMatchStartsWith = 1;
    static constexpr int32_t kMatchEndsWith = 2;
    static constexpr int32_t kMatchContains = 3;
    // Activates a transform on every item whose description matches; queued
    // while a play runs (applied between frames), else applied at once.
    bool GlobalActivation(const QString& pattern, const QString& transform, int32_t mode, int32_t transformMode);
    // An external activation of a message on `buffer`: its output scene
    // manager's GlobalActivation (its answer), or with `allOutputs` that of
    // every buffer from FB1 to the manager's last whose output plays
    // (answer false).
    static bool ActivateOnOutputs(CFrameBuffer& buffer, bool allOutputs, const QString& pattern,
                                  const QString& transform, int32_t mode, int32_t transformMode);
    bool ApplyGlobalActivation(const QString& pattern, const QString& transform, int32_t mode, int32_t transformMode);
    bool RunGlobalActivations();
    size_t GetQueuedActivationCount() const;
    static bool DescriptionMatches(const QString& description, const QString& pattern, int32_t mode);

private:
    using PlayMap = std::multimap<int32_t, CPlayItem*>;
    struct GlobalActivationItem
    {
        QString pattern;
        QString transform;
        int32_t mode = 0;
        int32_t transformMode = 0;
    };

    void InsertLocked(CPlayItem* item, int32_t key);
    PlayMap::iterator FindLocked(const CPlayItem* item);
    // Moves an item of the play map (or files a new one) under `priority`; under the play-map lock.
    bool MoveLocked(CPlayItem* item, int32_t priority);
    bool RemoveLocked(CPlayItem* item);
    // DeleteItems, sparing the current item as well with `keepCurrent` (it
    // is read under the play-map lock, with the items it picks).
    int32_t DeleteItemsSparing(bool onlyUnsaved, CPlayItem* keep, bool keepCurrent);
    // AlertNonPersistent on the canvas scene manager (SceneManagerRemoval.cpp).
    void DropNonPersistentFromCanvas(CPlayItem* except);
    // Puts an item taken out by ReinsertScene back as a fresh add.
    void RefileItem(CPlayItem* item, bool wasCurrent);
    // True when the item was the current one.
    bool RemoveSceneNoWait(CPlayItem* item);
    // Waits for the play thread's frame in progress (not on the play thread).
    void WaitForFrameInUse() const;
    // The log line of an operation on an item (name, file name, frame-buffer
    // number, kind word, outcome), and the same written to channel "OSG".
    std::string ItemLogLine(const char* format, const CPlayItem* item, bool ok) const;
    void LogItem(const char* format, const CPlayItem* item, bool ok) const;
    // Takes the failed item out of the play map, the registry and the
    // current and active items, and keeps it; whether the play map held it.
    bool TakeOffFailedItem(CPlayItem* item);
    // What ExpelScene tells of an item taken off (`item` only logged).
    void AnnounceExpel(const void* item, bool found, bool notify);
    void RunPlay(COutputPlayThread& thread);
    // The slave entry's body: the buffer's slave side with this manager.
    void RunSlavePlay();
    // StartOutput with the managers this call has started so far (the
    // alternate chain of a linked pair is followed once round).
    bool StartOutputLinked(std::vector<const CSceneManager*>& started);
    // The alternate buffer's pacing set up and its output started first.
    void StartAlternateOutput(std::vector<const CSceneManager*>& started);
    // The slave side of a linked pair started on its own play thread.
    bool StartSlaveOutput();
    // No non-displaying buffer for a start: the prompt and the buffer's error.
    void ReportNoRenderBuffer();
    // A thread that starts a play gives up its current render context
    // (CFrameBuffer::ReleaseCallingThreadContext), unless it is one of the
    // buffer's play threads itself.
    void ReleaseStartingThreadContext() const;
    // Every item of the source moves here (readied for this side and added
    // as starting); the source's active item, else the first moved, becomes
    // the active one here.
    void TakeOverAllItems(CSceneManager& source);
    // The add flags of a message swapped onto the output: while a cut effect
    // between messages renders, 0x6800 with the buffer's effect in, else
    // 0x6000; while the main frame's read-next waits, 0x1000 with an effect
    // in, else 0; otherwise 0x400 with an effect in, else 0x2.
    uint32_t SwapToOutputFlags() const;
    // A transfer to the canvas lets the output (the source) play out what it
    // has left: its start, then a wait of up to kTransferWaitMs for its end.
    static constexpr uint32_t kTransferWaitMs = 5000;
    void RunSourceToItsEnd(CSceneManager& source);
    // Hands an item taken off the output on: back to the canvas or dropped.
    void HandOn(CPlayItem* item, bool wasActive, bool endScene);
    // Disposes of an item that leaves the output without going back to the
    // canvas (event 33, then the frame buffer's drop).
    void DisposeOfItem(CPlayItem* item);
    // The adds queued for a play that is not running are dropped (each
    // disposed of as a message leaving the output is); how many.
    size_t DropPendingAdds();
    void EndOfPlay(bool started, bool cancelled, bool emptyStart, int32_t framesPlayed);
    bool TakeBusyLock();
    // The steps of PreloadAndPlay over the state of one play (PlayRun, in
    // SceneManagerPlayLoop.cpp): the frames to preload and whether a
    // transition is looked for at the start; the preload (false: it failed
    // and the play is over); output begun, with the streaming inputs started
    // (null without them); one frame of the loop (false: the loop ends):
    // its start under the frame lock (the item added for it, if any), its
    // count and pacing after it rendered; output started once the preload
    // has played (false: the play ends); whether the play ends after this
    // frame.
    struct PlayRun;
    int32_t ChoosePreloadFrames(bool* transitionCheck);
    bool PreloadOutput(int32_t preload);
    IStreamingInputs* BeginOutput();
    bool PlayFrame(PlayRun& run, int64_t pass);
    CPlayItem* BeginFrame(PlayRun& run);
    void CountFrame(PlayRun& run, int32_t result, int64_t pass);
    bool StartWhenPreloaded(PlayRun& run, bool* startEventSent);
    bool EndsAfterFrame(PlayRun& run);

    CFrameBuffer* const m_frameBuffer;
    const bool m_output;

    mutable std::recursive_mutex m_busyLock; // guards the decision to end a play
    std::atomic<bool> m_busy{false};
    // The manager is being destroyed: its buffer's manager and document may be gone.
    std::atomic<bool> m_tearingDown{false};
    mutable std::mutex m_pendingAddLock; // guards m_pendingAdds
    std::deque<CPlayItem*> m_pendingAdds;
    mutable std::recursive_mutex m_playMapLock; // guards the four below and m_nonPersistent
    PlayMap m_playMap;
    std::map<int32_t, CPlayItem*> m_nonPersistent;
    std::atomic<CPlayItem*> m_current{nullptr};
    std::atomic<CPlayItem*> m_active{nullptr};
    CPlayItem* m_lastRemoved = nullptr;
    // The items one HandlePlayStates takes off; its storage is kept from
    // frame to frame (taken and given back under m_playMapLock).
    struct TakenOff
    {
        CPlayItem* item;
        bool wasActive;
        std::string line;
    };
    std::vector<TakenOff> m_takenOff;

    std::atomic<int32_t> m_pendingPlayState{kNoPendingPlayState};
    std::atomic<bool> m_sceneListLoading{false};
    std::atomic<bool> m_addSceneMode{false};
    std::atomic<bool> m_restart{false};
    // Counts the redraws asked for (RequestRedraw); a play that ends only
    // when no request came since its frame began.
    std::atomic<uint64_t> m_redrawRequests{0};
    std::atomic<int64_t> m_playedFrames{0};
    std::atomic<int32_t> m_lastPlayFrames{0};
    COutputPlayThread* m_pacingThread = nullptr; // the play thread during a play (its own use only)
    std::atomic<int64_t> m_worstFrameStep{0};
    std::atomic<int64_t> m_worstPendingWait{0};
    ThreadEvent m_playDone{ThreadEvent::ResetMode::Manual, false};
    mutable std::mutex m_threadLock; // guards m_playThread (made, replaced, ended) and m_abandonedThreads
    std::unique_ptr<COutputPlayThread> m_playThread;
    PlayEntry m_playThreadEntry = PlayEntry::Standard; // guarded by m_threadLock
    std::atomic<int32_t> m_lastSlaveResult{-1};
    std::vector<std::unique_ptr<COutputPlayThread>> m_abandonedThreads;
    std::atomic<std::thread::id> m_playThreadId{};
    // The play holds the busy lock from the moment it decides to end.
    std::unique_lock<std::recursive_mutex> m_endingLock;
    std::unique_lock<std::mutex> m_frameGuard; // the play thread's hold of m_frameLock
    // Held by the play thread while it uses its copy of the play items (a
    // frame); taken by a thread that hands an item taken off to its owner.
    mutable std::mutex m_frameLock;
    mutable std::mutex m_activationLock; // guards m_activations
    std::deque<GlobalActivationItem> m_activations;
    // The frame step of a manager that is not its buffer's output one (the
    // canvas manager's frames keep a pass target of their own), made at its
    // first use; the output manager's is its buffer's (OutputChannel()).
    mutable std::once_flag m_ownChannelMade;
    mutable std::unique_ptr<COutputChannel> m_ownChannel;
    // The items expelled after a failure, kept (owned) until the manager goes.
    mutable std::mutex m_expelledLock; // a leaf: guards m_expelled
    std::vector<CPlayItem*> m_expelled;
    std::unique_ptr<CExpelNotices> m_expelNotices;
};

} // namespace orvia
