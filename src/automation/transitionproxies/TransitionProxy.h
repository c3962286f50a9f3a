#pragma once

// CTransitionProxy: the automation object of one transition of a scene (a
// CTransformEvent of the scene's transition manager), as the scene proxy
// hands it out: by name, from the list of all, from the four holder slots,
// as the active one, and from Copy. Through it a client renames the
// transition, adds nodes, activates it, reads and makes its events,
// assigns its GPI input and hot key, copies it, and reads and re-times its
// length.
//
// The proxy never owns the transition: it reaches it only through the
// transition's liveness token, so a transition deleted while a client holds
// the proxy leaves every member answering its neutral result (an empty
// name, 0, FALSE, null, -1). It keeps its scene proxy alive with one
// reference; the scene is reached only through it, and a scene that has
// gone leaves the members that need it doing nothing.
//
// Locks: a member takes the scene proxy's lock (and the scene's token)
// first, then this proxy's own lock, then the transition's token: always
// in this order, so a member and a deletion of the transition through the
// scene proxy never wait for each other in opposite orders.
//
// The hot key travels as one 32-bit value: the key word in bits 16 to 31
// (0xFFFF: none), Ctrl bit 0, Alt bit 1, Shift bit 2; bits 3 to 15 are
// dropped on write and read as 0. A new transition reads -65536.

#include "automation/safeaccess/SafeAccessProxy.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CEventPrimitive;
class CPlaybackEvent;
class CSceneGraph;
class CTransformEvent;

namespace orvia {
class LivenessToken;
class Variant;
}

namespace orvia::automation {

class CSceneProxy;

class CTransitionProxy : public CSafeAccessProxy
{
public:
    // Event kinds the event members take (0 to 12; 0 and 10 make none).
    static constexpr int32_t kLastEventKind = 12;
    static constexpr int32_t kGpiOutKind = 5;
    static constexpr int32_t kFrameNotifyKind = 6;
    // The hot key word of a transition without one.
    static constexpr uint32_t kNoHotKey = 0xFFFF;

    // The dynamically created form: no transition (answers as detached).
    CTransitionProxy() = default;
    CTransitionProxy(CTransformEvent& transition, CSceneProxy& sceneProxy);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransitionProxy"; }

    bool Detach() override;
    void* GetObject() override;

    QString GetName();
    void SetName(const QString& name);
    int32_t GetHotKey();
    void SetHotKey(int32_t value);
    void Activate();
    void AddNode(const Variant& node);
    void AddNodeByID(int32_t id);
    bool DelOutputGPIs(int32_t frame);
    bool AddOutputGPI(int32_t frame, int32_t gpi);
    CDispatchObject* GetEvent(int32_t kind, int32_t frame);
    CDispatchObject* AddEvent(int32_t kind, int32_t frame);
    CDispatchObject* Event(int32_t kind, int32_t frame);
    int32_t AddFrameNotification(int32_t frame);
    bool SetGPI(int32_t gpi);
    CDispatchObject* NewEvent(int32_t kind, int32_t frame);
    bool GetVisible();
    void SetVisible(bool visible);
    bool GetAllowReactivation();
    void SetAllowReactivation(bool allow);
    CDispatchObject* Copy(const QString& name);
    int32_t GetAnimationLength();
    void SetAnimationLength(int32_t length);
    int32_t GetAdjustedAnimationLength();

    // Runs body(scene, transition) in the lock order above while the
    // transition lives; `scene` is null when the scene proxy has none.
    // False when the body did not run.
    bool Use(const std::function<void(CSceneGraph*, CTransformEvent&)>& body);

protected:
    ~CTransitionProxy() override;
    void OnFinalRelease() override;

private:
    // An event of the kind at the frame: looked up (find), made when there
    // is none at the frame (add: none when one is there), or on an events
    // node of this transition, existing (reuse) or new (fresh). The scene's
    // active transition is this one meanwhile and is restored after.
    enum class EventMode { kFind, kAdd, kReuse, kFresh };
    struct FoundEvent
    {
        CEventPrimitive* owner = nullptr;
        CPlaybackEvent* event = nullptr;
    };
    FoundEvent EventOf(int32_t kind, int32_t frame, EventMode mode);
    CDispatchObject* EventProxyOf(int32_t kind, int32_t frame, EventMode mode);
    // The views hear of a change of the scene's first node (11, 2).
    static void NotifyFirstNode(CSceneGraph& scene);

    CTransformEvent* m_transition = nullptr;
    std::shared_ptr<LivenessToken> m_alive; // the transition's token (null: detached)
    CSceneProxy* m_sceneProxy = nullptr;     // one reference, until detached or released
    QString m_cachedName;
};

// A new transition proxy of the scene proxy's transition (the caller's
// reference); null for a null transition.
CDispatchObject* CreateTransitionProxy(CSceneProxy& sceneProxy, CTransformEvent* transition);

} // namespace orvia::automation
