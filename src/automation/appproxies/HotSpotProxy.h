#pragma once

// CHotSpotProxy: the automation object of one touch hot spot: its
// reactions by position, its gestures by number or name, its follow-node and
// node-extents switches and its user rectangle. A proxy from the manager's
// GetHotSpot wraps a hot spot the manager holds; one from CopyHotSpot owns a
// detached copy until a manager takes it (AddHotSpot), and frees it when no
// manager did. It reaches its hot spot through the hot spot's liveness
// token: one that its manager deleted leaves the proxy empty.
//
// Every change (AddReaction, RemoveReaction and SetGesture always; the
// switches, UserRect and AssignUserRect only with a hot spot) redraws the
// active canvas view with the hot-spot flags (16).
//
// Members, in map order: AddReaction, GetReaction, RemoveReaction,
// SetGesture, GetGesture, UseGestures, FollowNode, UseNodeExtents,
// AssignUserRect, UserRect, CopyHotSpot.

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia::automation {

class IHotSpot;

class CHotSpotProxy : public CDispatchObject
{
public:
    // The gesture no selector reaches.
    static constexpr int32_t kNoGesture = 17;
    static constexpr int32_t kSelectGesture = 16;

    // An empty proxy (made by class name).
    CHotSpotProxy() = default;
    // A proxy of a hot spot that a manager holds.
    explicit CHotSpotProxy(IHotSpot* hotSpot);
    // A proxy that owns a detached hot spot.
    explicit CHotSpotProxy(std::unique_ptr<IHotSpot> owned);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CHotSpotProxy"; }

    int32_t AddReaction(const Variant& adder);
    CDispatchObject* GetReaction(int32_t position);
    int32_t RemoveReaction(int32_t position);
    void SetGesture(const Variant& selector, bool on);
    bool GetGesture(const Variant& selector);
    bool GetUseGestures();
    void SetUseGestures(bool on);
    bool GetFollowNode();
    void SetFollowNode(bool on);
    bool GetUseNodeExtents();
    void SetUseNodeExtents(bool on);
    void AssignUserRect(float x, float y, float x2, float y2, bool preTransformed);
    CDispatchObject* GetUserRect();
    void SetUserRect(CDispatchObject* rectangle);
    CDispatchObject* CopyHotSpot();

    // The hot spot while it lives (null when empty or gone).
    IHotSpot* HotSpot() const { return m_hotSpot.Get(); }
    // A new detached copy of the hot spot; null without one.
    std::unique_ptr<IHotSpot> CloneHotSpot() const;
    // The owned copy, for a manager to take; null when the proxy owns none.
    std::unique_ptr<IHotSpot>& OwnedHotSpot() { return m_owned; }

    // The gesture index of a name ("NW" 0 ... "Select" 16, with regard to
    // case); an empty name 16, any other kNoGesture.
    static int32_t GestureIndexFromName(const QString& name);

protected:
    ~CHotSpotProxy() override;

private:
    void Announce() const;

    CLiveTarget<IHotSpot> m_hotSpot;
    std::unique_ptr<IHotSpot> m_owned; // the detached copy, until a manager takes it
};

} // namespace orvia::automation
