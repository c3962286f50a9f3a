#pragma once

// CEventProxy: the automation object of one playback event of an events
// node (CEventPrimitive): its kind and frame, binding to the event of a kind
// at a frame (made when missing), moving it to another frame, and its
// settings by parameter name (GetParam, SetParam), the interface of every
// kind that has settings.
//
// The proxy owns neither the primitive nor the event. It reaches the
// primitive through its node's liveness token (while the node still holds
// it), and counts its event as bound only while the chain at its frame
// still holds it: an event deleted behind the proxy's back (the key
// removed, the node deleted) leaves the proxy unbound instead of pointing
// at freed memory.
//
// Members, in map order (ids 1 to 8): Name, Type, Frame, Move, SetParam,
// AddEvent, GetParam, Node. The parameter names and value forms of each
// kind are in EventProxyParams.cpp.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class CEventPrimitive;
class CNode;
class CPlaybackEvent;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CEventProxy : public CDispatchObject
{
public:
    static constexpr int32_t kUnboundFrame = -1;
    static constexpr int32_t kUnboundType = -1;
    // The change announced for the owner's node after an edit.
    static constexpr uint32_t kEventChangeCode = 11;
    static constexpr uint32_t kEventChangeArgument = 2;

    // An unbound proxy without an owner (made by class name).
    CEventProxy();
    // A proxy of `owner`'s event `event` (may be null) at `frame`.
    CEventProxy(CEventPrimitive* owner, CPlaybackEvent* event, int32_t frame);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CEventProxy"; }

    QString GetName();
    int32_t Type();
    int32_t Frame();
    bool Move(int32_t frame);
    bool SetParam(const QString& name, const Variant& value);
    bool AddEvent(int32_t kind, int32_t frame);
    Variant GetParam(const QString& name);
    // A new node proxy of the owner's node: none is built in this layer
    // yet, so null.
    CDispatchObject* GetNode();

protected:
    ~CEventProxy() override;

private:
    // Runs body(owner) while the owner lives in its node; false without
    // one or once it is gone.
    template <class Body>
    bool WithOwner(Body&& body);
    // Runs body(event) on the bound event, the owner reached when there is
    // one; answers `empty` when unbound.
    template <class Result, class Body>
    Result OnBound(Result empty, Body&& body);
    // The bound event, or null when unbound or no longer in its chain.
    // Valid only inside WithOwner (or without an owner).
    CPlaybackEvent* Bound() const;
    void Unbind();
    // The node a change is announced for.
    CNode* AnnouncedNode(CPlaybackEvent& event) const;
    Variant ReadParam(CPlaybackEvent& event, const QString& lowerName) const;
    bool WriteParam(CPlaybackEvent& event, const QString& name, const Variant& value);

    CEventPrimitive* m_primitive = nullptr; // reached only through m_alive
    CNode* m_ownerNode = nullptr;           // the primitive's node when the proxy was made
    std::shared_ptr<LivenessToken> m_alive;
    CPlaybackEvent* m_event = nullptr;      // read only while Bound() finds it
    int32_t m_frame = kUnboundFrame;
};

} // namespace orvia::automation
