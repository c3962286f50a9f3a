#pragma once

// Touch hot spots and their reactions as the hot-spot, hot-spot manager and
// reaction proxies reach them. Positions are 0-based; a position outside a
// list finds nothing and removes nothing.
//
// IReaction: one reaction of a hot spot (kind 0 a transition-rules manager,
// 1 an activation, 2 a macro); Clone gives a detached copy.
// IRulesReaction: the rules-manager kind: its rule set.
// IActivationReaction: the activation kind: its list of transition names
// (Add refuses an empty name or one already listed, compared with regard to
// case; Remove one that is not listed).
// IMacroReaction: the macro kind: the macro text it runs when it fires
// (GetMacro a copy, SetMacro replaces it).
// IHotSpot: its reactions (owned), its 17 gesture bits (SetGesture changes
// the bit of an index 0 to 16, no bit for any other index, and after every
// call makes bit 16, "Select", on exactly when none of bits 0 to 15 is), its
// follow-node and use-node-extents flags (either switched on switches the
// other off), its user rectangle (left, right, top, bottom) and the scene
// it belongs to; Clone copies all of it with a copy of every reaction.
// AssignUserRect takes two corners in output pixels (x ÷ width, 1 − y ÷
// height) or, pre-transformed, as they are; a hot spot that follows its
// node keeps the rectangle relative to the node; the corners are sorted.
// IHotSpotMgr: the hot spots of one node's transformation (owned).
// AddNewHotSpot makes one when the manager's node can carry hot spots.
//
// The Add members that take a detached object take it only when they
// answer a position; on -1 it stays with the caller.
//
// Each object has a liveness token that it detaches first when it dies (a
// hot spot or reaction removed from its list, a manager with its node), so
// that a proxy kept by a script never reaches a deleted one.
//
// Implemented by: the touch subsystem (touch/hotspots/HotSpot.h, HotSpotMgr.h,
// touch/reactions/)

#include "scene/safety/LivenessToken.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class CSceneGraph;
class CNode;
class CTransitionRulesMgr;

namespace orvia::automation {

class IReaction
{
public:
    static constexpr int32_t kRulesManager = 0;
    static constexpr int32_t kActivation = 1;
    static constexpr int32_t kMacro = 2;

    virtual ~IReaction() = default;
    virtual const std::shared_ptr<LivenessToken>& GetLivenessToken() const = 0;
    virtual int32_t Kind() const = 0;
    virtual std::unique_ptr<IReaction> Clone() const = 0;
};

class IActivationReaction : public IReaction
{
public:
    virtual bool Add(const QString& transition) = 0;
    virtual bool Remove(const QString& transition) = 0;
    virtual QStringList Transitions() const = 0;
};

// IRulesReaction: the rules-manager kind: the conditional-transition rule
// set it evaluates when it fires (src/automation/transitionproxies/RulesReaction.h
// wraps a scene's rule set or a detached copy of one).
class IRulesReaction : public IReaction
{
public:
    virtual CTransitionRulesMgr* GetRules() const = 0;
};

class IMacroReaction : public IReaction
{
public:
    virtual QString GetMacro() const = 0;
    virtual void SetMacro(const QString& macro) = 0;
};

class IHotSpot
{
public:
    static constexpr int32_t kGestureCount = 17;

    // Left, right, top, bottom.
    using Rect = std::array<float, 4>;

    virtual ~IHotSpot() = default;
    virtual const std::shared_ptr<LivenessToken>& GetLivenessToken() const = 0;
    virtual int32_t ReactionCount() const = 0;
    virtual IReaction* GetReaction(int32_t position) = 0;
    // A new reaction of the kind appended; its position, -1 for an unknown kind.
    virtual int32_t AddNewReaction(int32_t kind) = 0;
    virtual int32_t AddReaction(std::unique_ptr<IReaction>& reaction) = 0;
    // The smaller of the position and the new count − 1 while reactions
    // remain, the position itself once the list is empty.
    virtual int32_t RemoveReaction(int32_t position) = 0;
    virtual void SetGesture(int32_t index, bool on) = 0;
    virtual bool GetGesture(int32_t index) const = 0;
    virtual bool GetFollowNode() const = 0;
    virtual void SetFollowNode(bool on) = 0;
    virtual bool GetUseNodeExtents() const = 0;
    virtual void SetUseNodeExtents(bool on) = 0;
    virtual Rect GetUserRect() const = 0;
    virtual void SetUserRect(const Rect& rect) = 0;
    virtual void AssignUserRect(float x, float y, float x2, float y2, int32_t width, int32_t height,
                                bool preTransformed) = 0;
    virtual CSceneGraph* GetScene() const = 0;
    virtual std::unique_ptr<IHotSpot> Clone() const = 0;
};

class IHotSpotMgr
{
public:
    virtual ~IHotSpotMgr() = default;
    virtual const std::shared_ptr<LivenessToken>& GetLivenessToken() const = 0;
    virtual int32_t Count() const = 0;
    virtual IHotSpot* GetHotSpot(int32_t position) = 0;
    // The new hot spot's position, or -1.
    virtual int32_t AddNewHotSpot() = 0;
    virtual int32_t AddHotSpot(std::unique_ptr<IHotSpot>& hotSpot) = 0;
    // The smaller of the position and the new count.
    virtual int32_t RemoveHotSpot(int32_t position) = 0;
};

// ITransformationHotSpots: the hot-spot managers of the nodes'
// transformations (a transform proxy's GetHotSpotMgr asks it).
// Implemented by: the touch subsystem (touch/hotspots/HotSpotRegistry.h).
class ITransformationHotSpots
{
public:
    virtual ~ITransformationHotSpots() = default;
    // The manager of `node`'s transformation `transformName`; null when it has none.
    virtual IHotSpotMgr* GetHotSpotMgr(CNode& node, const QString& transformName) = 0;
};

} // namespace orvia::automation
