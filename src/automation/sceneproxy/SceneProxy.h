#pragma once

// CSceneProxy: the automation object of one scene, as the root object, the
// active canvas, the frame buffers and the node proxies hand it out. Its
// member table (SceneProxyMap.cpp) lists the 116 members in their fixed
// order; each group of members is built in a file of its own
// (SceneProxy<Group>.cpp).
//
// The proxy never owns its scene. It reaches the scene through the scene's
// liveness token, which stands for the scene's list of proxies: once the
// scene is gone every proxy of it is detached and answers its neutral
// result. Every member that touches the scene takes the proxy's own lock
// (polled, re-entrant) and, inside it, the token; Play holds the proxy's
// lock for its whole wait but reaches the scene poll by poll, so a scene
// closed on another thread ends the wait at the next poll.
//
// While a macro is recorded, the scene's own (cached) proxy collects the
// key-frame edits of the canvas and writes them as macro lines when the
// edit is over (SceneProxyKeyFrames.cpp).
//
// CSceneProxyFactory makes them for the scene managers and the Scene
// members (output/ports/SceneProxyFactory.h); the application installs one.

#include "automation/ports/MacroDispatchLinks.h"
#include "automation/safeaccess/SafeAccessProxy.h"
#include "platform/dispatch/Variant.h"
#include "output/ports/SceneProxyFactory.h"
#include "scene/ports/AutomationProxy.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia {
class CFrameBuffer;
class IOutputCutEffect;
class IDocumentView;
class LivenessToken;
}

namespace orvia::automation {

class COrviaObject;
struct SceneKeyFrameLog;

class CSceneProxy : public CSafeAccessProxy, public IAutomationProxy, public IMacroDispatchLink
{
public:
    // The dynamically created form: no scene (answers as detached).
    CSceneProxy();
    // A proxy of the scene with no parent or root object.
    explicit CSceneProxy(CSceneGraph& scene) : CSceneProxy(scene, static_cast<CDispatchObject*>(nullptr)) {}
    // A proxy with the proxy it came through (may be null), which it keeps
    // alive with one reference.
    CSceneProxy(CSceneGraph& scene, CDispatchObject* parent);
    // A proxy for a client's root object (may be null).
    CSceneProxy(CSceneGraph& scene, COrviaObject* root);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSceneProxy"; }
    // Names the table's groups add that its order lacks, and names of the
    // order no group adds: empty when the table is whole (tests).
    static std::vector<QString> TableGaps();
    // The scene's own proxy is unlinked from the macro host when the scene
    // lets it go.
    void Release() override;
    using CDispatchObject::AddRef;
    // Marks the proxy as its scene's own and links it to the macro host.
    void BecomeScenesOwn();

    // ---- the safe-access operations ----
    bool Detach() override;
    void* GetObject() override;

    // Runs body(scene) under the proxy's lock while the scene lives; false
    // (body not run) when the proxy is detached.
    bool WithScene(const std::function<void(CSceneGraph&)>& body);
    // As WithScene, raising "Invalid Scene" (0xA001F200) when detached.
    void ReachScene(const std::function<void(CSceneGraph&)>& body);
    // The client's root object (null when none is known).
    COrviaObject* RootObject() const;
    // Live scene proxies in the process (log lines only).
    static int32_t LiveCount();

    // ---- node access (SceneProxyNodes.cpp) ----
    int32_t GetNodeCount();
    CDispatchObject* GetActiveObject();
    void Select(const Variant& node, const Variant& extend);
    bool Exists(const QString& name);
    CDispatchObject* GetNode(int32_t index);
    Variant Nodes();
    CDispatchObject* GetElement(const QString& name);
    Variant GetSelectedNodes();
    // The node a script's value names: a 16- or 32-bit integer its 0-based
    // position in node-id order, a text a name (CNode::MatchesName), a node
    // proxy its node; anything else (and a detached proxy) null. References
    // are followed.
    CNode* NodeFromVariant(const Variant& which);
    // The same rules over a scene a caller holds already (null: none); a
    // node proxy counts only for a node of that scene.
    static CNode* NodeOfScene(const CSceneGraph* scene, const Variant& which);
    // The canvas view of the scene's document; null without one.
    IDocumentView* GetView();
    // A new node proxy of `node` owned by this proxy (the caller's reference).
    CDispatchObject* NewNodeProxy(CNode* node);

    // ---- play and play state (SceneProxyPlay.cpp) ----
    void Play(int16_t outputOption, int16_t waitForCompletion);
    bool IsOnOutput();
    bool IsPaused();
    void ReleasePause();
    bool GetAnimating();
    bool InTransfer();
    int32_t TakeState();
    bool Finished();
    // Tests: the clock Play's waits sleep on (the lock's sleeper).
    void SetPlaySleeper(ISafeAccessSleeper* sleeper);

    // ---- key-frame macro recording (SceneProxyKeyFrames.cpp) ----
    // Keeps the last edit of each (node, attribute, frame) while key frames
    // are recorded.
    void RecordKeyFrame(const QString& node, int32_t attribute, int32_t frame, double value,
                        int32_t interpolation) override;
    // Writes the kept edits as macro lines (when a macro is recorded and
    // `write` is set) and forgets them. Lines of the scene's active object
    // address it as ActiveCanvas.Scene.ActiveObject, the others by name.
    void FlushKeyFrames(bool write = true) override;
    // The macro host starts (true) or stops recording: stopping flushes first.
    void SetRecording(bool recording) override;
    bool IsRecording() const { return m_recording.load(); }
    void SetRecordingOn(bool on) override { m_recordKeyFrames.store(on); }
    bool IsRecordingOn() const override { return m_recordKeyFrames.load(); }
    // Links the proxy to (or unlinks it from) the macro host; the flag.
    bool LinkToMacroHost(bool link);

    // ---- pauses, loops and timeline copy (SceneProxyTimeline.cpp) ----
    bool AddPause(int32_t frame, int16_t type, const Variant& timeout);
    bool AddLoop(int32_t startFrame, int32_t endFrame, int32_t loopCount);
    bool CopyTimeline(const Variant& node, const Variant& transition);
    bool PasteTimeline(int32_t offset, int32_t options);

    // ---- canvas, timing and render settings (SceneProxyCanvas.cpp) ----
    CDispatchObject* GetResolution();
    CDispatchObject* GetNativeResolution();
    bool GetEnableGuides();
    void SetEnableGuides(bool enable);
    bool GetSafeTitle();
    void SetSafeTitle(bool mode);
    bool GetTwoDFrames();
    void SetTwoDFrames(bool on);
    int32_t GetCurrentFrame();
    int32_t GetAnimationLength();
    void SetAnimationLength(int32_t length);
    bool IsAnimation();
    void SetSuppressUpdates(bool suppress);
    bool GetUseQuaternions();
    void SetUseQuaternions(bool enable);
    float GetConvergence();
    void SetConvergence(float convergence);
    float GetInterocularDistance();
    void SetInterocularDistance(float distance);
    int32_t GetMaskingMode();
    void SetMaskingMode(int32_t mode);
    bool GetDeferUpdates();
    void SetDeferUpdates(bool defer);
    bool ApplyAutoFollow(const Variant& options);

    // ---- frame capture off air (SceneProxyCapture.cpp) ----
    // Field numbers: 0 a whole frame, 1 and 2 the fields. StartCapture's
    // flag kCaptureKeepField passes the field on as it is; GetCapture's
    // flags copy the whole frame, choose a field's rows (kCaptureFieldTopness,
    // kCaptureSwapFields) or deliver into the frame buffer's shared frames.
    static constexpr int32_t kCaptureKeepField = 0x2;
    static constexpr int32_t kCaptureWholeFrame = 0x1, kCaptureFieldTopness = 0x2, kCaptureSwapFields = 0x4,
                             kCaptureToSharedFrames = 0x8;
    // The longest GetCapture waits for a frame while the buffer plays.
    static constexpr int64_t kCaptureGiveUpMs = 10000;
    bool StartCapture(int32_t width, int32_t height, int32_t start, int32_t field, int32_t flags);
    Variant GetCapture(int32_t frame, int32_t field, int32_t flags);
    bool EndCapture();
    Variant GetCaptureOptions();
    void SetCaptureOptions(const Variant& options);
    // Tests: the clock (in ms) GetCapture's give-up time is measured on;
    // empty: the steady clock.
    void SetCaptureClock(std::function<int64_t()> clock);

    // ---- members of other groups kept from earlier work ----
    CDispatchObject* SelectedTemplate(int32_t fieldNumber);
    CDispatchObject* GetTemplate(const Variant& name);
    CDispatchObject* Template(const Variant& which);
    CDispatchObject* NewEvent(const Variant& transition);
    void FullScreen2DText(bool fullScreen);

    // ---- transitions (SceneProxyTransitions.cpp) ----
    // A name is a transition's own or a role ("Effect In", "Effect Out",
    // "Update In", "Update Out": the transition in that holder slot);
    // names are compared with regard to case.
    CDispatchObject* GetActiveTransition();
    CDispatchObject* TransitionByName(const QString& name);
    bool ActivateEvent(const QString& name);
    CDispatchObject* AddTransition(const QString& name, const Variant& options);
    CDispatchObject* Transition(const QString& name, const Variant& options);
    Variant Transitions();
    void DeleteTransition(const QString& name);
    int32_t ActivateTransitions(const Variant& names);
    QString GetActiveTransitionName();
    void SetActiveTransitionName(const QString& name);

    // ---- holder slots and the rule set (SceneProxyHolders.cpp) ----
    // Slots 1 "Update In", 2 "Update Out", 3 "Effect In", 4 "Effect Out".
    QString GetHolderName(int32_t slot);
    void SetHolderName(int32_t slot, const QString& name);
    CDispatchObject* GetHolder(int32_t slot);
    CDispatchObject* GetRulesManager();

    // ---- back from the output (SceneProxyBackground.cpp) ----
    // The scene leaves the output that plays it for its buffer's canvas and
    // is selected there; a Play waiting on it stops waiting. Nothing unless
    // the scene is on an output (playing, or holding its last frame). Never
    // raises.
    void ToCanvas();

    // ---- cut effects of the take (SceneProxyEffects.cpp) ----
    // Keeps the two effect objects (each a frame-buffer effect object, or
    // nothing) and hands them to the scene's frame buffer on the
    // user-interface thread; from another thread it waits for that thread.
    bool SetEffects(const Variant& effectIn, const Variant& effectOut);
    // The kept effects to the scene's frame buffer, then forgotten; FALSE
    // without a scene or frame buffer. User-interface thread only.
    bool ApplyEffects();
    // Withdraws the effects this proxy gave the scene's frame buffer while
    // they are still its pair (the buffer's defaults run again); a later
    // choice of another client is left alone. User-interface thread only:
    // the proxy's release on another thread asks that thread.
    void ClearEffects();
    // The effects this proxy gave its buffer, for Play's log line ("None"
    // for a direction without one); false when it gave none.
    bool AppliedEffectsText(QString* in, QString* out);

protected:
    ~CSceneProxy() override;
    void OnFinalRelease() override;

private:
    // The frame buffer the scene plays on (null without one); under the lock.
    static CFrameBuffer* FrameBufferOf(CSceneGraph& scene);
    bool WaitForEndOfPlay(CFrameBuffer* buffer);
    ISafeAccessSleeper& PlaySleeper();

    std::atomic<bool> m_linkedToMacroHost{false};
    bool m_scenesOwn = false;                      // the proxy the scene keeps
    CSceneGraph* m_scene = nullptr;                // reached only through m_alive, under the lock
    std::shared_ptr<LivenessToken> m_alive;        // the scene's token (null: no scene)
    CDispatchObject* m_parent = nullptr;           // the proxy this one came through (one reference)
    COrviaObject* m_root = nullptr;                // the client's root object
    std::unique_ptr<SceneKeyFrameLog> m_keyFrames; // edits waiting to be written
    std::atomic<bool> m_flushing{false};
    std::atomic<bool> m_recordKeyFrames{true};
    std::atomic<bool> m_recording{false};          // the macro host records
    std::atomic<bool> m_stopWaiting{true};         // ends Play's wait
    ISafeAccessSleeper* m_playSleeper = nullptr;   // null: the real one
    std::function<int64_t()> m_captureClock;       // empty: the steady clock
    std::mutex m_effectsLock;                      // guards the two kept effect arguments
    Variant m_effectIn;                            // SetEffects' arguments until applied
    Variant m_effectOut;
    bool m_effectsApplied = false;                 // the buffer got a pair from this proxy
    std::weak_ptr<IOutputCutEffect> m_appliedIn;   // that pair, to know it again
    std::weak_ptr<IOutputCutEffect> m_appliedOut;
};

class CSceneProxyFactory : public ISceneProxyFactory, public ISceneOwnProxyFactory
{
public:
    IAutomationProxy* CreateSceneProxy(CSceneGraph& scene) override;
    IAutomationProxy* CreateOwnSceneProxy(CSceneGraph& scene) override;
};

} // namespace orvia::automation
