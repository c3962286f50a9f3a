#pragma once

// CEventPrimitive: the primitive of a scene's events node (type 28,
// "Playback Control"). It draws nothing; its content is the keys of its
// node's transformation: pauses (PauseEnabled 21, PauseType 22,
// PauseTimeout 23), loops (LoopEnabled 15, LoopFrames 19, LoopIterations
// 20) and chains of playback events (PlaybackEvent 46, whose value is the
// handle of a chain in the transformation's chain table).
//
// When playout reaches such a key frame (Render, on the rendering thread
// inside the scene's render lock), the pause and the loop are applied to
// every node of the transition first, then the chain's trigger-1 events
// fire in order. Each key frame is processed once per pass, on frames or
// on one field of interlaced output (field 1 when the output's option 27
// is set, else field 2); off-line renders (exports, thumbnails) fire events
// but never pause or loop.
//
// Stored part (after the primitive's): int32 version 1, only while the node
// carries its colour mark; without it nothing is stored.

#include "scene/control/LoopSpan.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/ports/EventsMergeRole.h"
#include "scene/primitive/Primitive.h"

#include <cstdint>
#include <memory>

class CPlaybackEvent;
class CPlaybackEventChain;

class CEventPrimitive : public CPrimitive, public orvia::IEventTimelineRole, public orvia::IEventsMergeRole
{
public:
    static constexpr uint32_t kRecordVersion = 1;

    CEventPrimitive();
    ~CEventPrimitive() override;

    // Registers the maker of type 28 with the primitive factory.
    static void RegisterType();

    bool IsEventPrimitive() const override { return true; }
    bool IsAttributeAvailable(int32_t id, const QString* name) const override;
    // Events nodes get no default keys.
    bool AddDefaultKeysTo(CTransformation* transformation) override;
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Serialize(CArchive& ar) override;

    // ---- the container (frames are absolute frames of the node) ----
    // Triggers 1 and 2 only: AddEventAtFrame, then the trigger set.
    virtual CPlaybackEvent* AddEvent(int32_t trigger, int32_t kind, int32_t frame);
    virtual bool RemoveEvent(int32_t trigger, int32_t kind, int32_t frame);
    // The first trigger-1 event at the frame (kind 0), or the first of the
    // kind from it on.
    virtual CPlaybackEvent* GetEvent(int32_t kind, int32_t frame);
    virtual CPlaybackEvent* FindEventByTrigger(int32_t trigger, int32_t frame);
    virtual CPlaybackEvent* FindEvent(int32_t trigger, int32_t kind, int32_t frame);
    virtual bool IsKeyframeTrigger(int32_t trigger) const;
    // False for 0 and 12 (data commands are the data object's).
    virtual bool IsKindAllowed(int32_t kind) const;
    virtual bool IsSourceTransition(const QString& name, int32_t trigger) const;
    // The events of the trigger at the frame, as a chain to walk from its
    // first event (events of other triggers may follow in it): here the
    // chain of the key at the frame, whatever the trigger.
    virtual CPlaybackEvent* GetEvents(int32_t trigger, int32_t frame);
    // Whether the primitive holds events for the trigger: key frames (1) only.
    virtual bool SupportsTrigger(int32_t trigger) const;
    // Whether an event of the kind may be added for the trigger: every kind
    // IsKindAllowed allows, whatever the trigger.
    virtual bool IsEventTypeAllowed(int32_t kind, int32_t trigger) const;
    // A frame holds at most one event of each kind: an existing one is the
    // answer. A first event makes the chain and its key (moving the node's
    // end to the frame first when it lies before).
    virtual CPlaybackEvent* AddEventAtFrame(int32_t kind, int32_t frame);
    // The only event of a frame takes its key (and chain) with it.
    virtual bool RemoveEventAtFrame(int32_t kind, int32_t frame);

    int32_t CountEventsAt(int32_t frame);
    // The event of the kind at the frame whatever its trigger (kind 0: the
    // chain's first event); null when none.
    CPlaybackEvent* FindEventOfKind(int32_t kind, int32_t frame) const;
    // Whether the chain at the frame still holds `event` (compared by
    // address only, so a freed event is never read).
    bool HoldsEventAt(const CPlaybackEvent* event, int32_t frame) const;
    // The chain of an evaluated state's PlaybackEvent value.
    CPlaybackEvent* GetEventChainHead(const CAnimationState& state) const;
    // Applies the frame's pause and loop to the transition and fires its
    // chain; false without scene, transformation or transition.
    bool ProcessKeyFrame(CAnimationState& state, const QString& transition);
    // Takes over the keys of a loop (type 12) or pause (type 13) node.
    bool ConvertLegacyNode(CNode& node);
    bool HasJumped() const { return m_jumped; }

    // ---- orvia::IEventTimelineRole ----
    std::unique_ptr<LoopSpan> GetLoopAt(int32_t frame) override;
    QStringList GetActivationNames(const CTransformation& transformation, int32_t keyFrame) const override;
    int32_t ResetFiredEvents(const CTransformation& transformation, int32_t keyFrame, int32_t kind) override;

    // ---- orvia::IEventsMergeRole ----
    void TakeOverPauses(CNode& pauseNode) override;
    void TakeOverLoops(CNode& loopNode) override;

private:
    // The chain of the key at the absolute frame, or null.
    CPlaybackEventChain* ChainAt(int32_t frame) const;
    static CPlaybackEventChain* ChainAtRelative(const CTransformation& transformation, int32_t relativeFrame);
    bool ConvertLoops(CNode& node, CTransformation& from);
    bool ConvertPauses(CNode& node, CTransformation& from);

    bool m_jumped = false;
};
