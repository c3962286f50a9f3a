#pragma once

// CAutoFollowProxy: the automation object of one node's auto-follow
// settings (CAutoFollowSettings): the reference node, the anchors and
// connect points with their offsets, the scale flags with their paddings and
// the update timing. The node keeps the settings and the scene evaluates
// them; the proxy reads them on every call and hands each change back to the
// node as a whole record (CNode::SetAutoFollow), then rebuilds and applies
// the scene's auto-follow list when the node took it, and announces the node
// (change code 13).
//
// The proxy reaches its node only through the node's liveness token: once
// the node is gone, getters answer the fallbacks of a node without settings
// and setters do nothing.
//
// Members, in map order (ids 1 to 18), all properties: ReferenceNode,
// ConnectX, ConnectY, ConnectZ, PositionOffsetX, PositionOffsetY,
// PositionOffsetZ, ReferenceAnchorX, ReferenceAnchorY, ReferenceAnchorZ,
// ScaleX, ScaleY, ScaleZ, ScalePaddingX, ScalePaddingY, ScalePaddingZ,
// UpdateTimingMode, UpdateTimingValue.

#include "platform/dispatch/DispatchObject.h"
#include "scene/node/AutoFollowSettings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CNode;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CAutoFollowProxy : public CDispatchObject
{
public:
    static constexpr int32_t kAxisCount = 3;
    static constexpr int32_t kUnfollowed = -1;
    static constexpr int32_t kTimingFrames = 0;
    // The change announced for the node after every setter.
    static constexpr uint32_t kFollowChangeCode = 13;

    explicit CAutoFollowProxy(CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CAutoFollowProxy"; }

    // The integer fields: connect and anchor points by axis (0 X, 1 Y, 2 Z).
    int32_t GetConnect(int32_t axis);
    void SetConnect(int32_t axis, int32_t point);
    int32_t GetAnchor(int32_t axis);
    void SetAnchor(int32_t axis, int32_t point);
    double GetOffset(int32_t axis);
    void SetOffset(int32_t axis, double offset);
    bool GetScale(int32_t axis);
    void SetScale(int32_t axis, bool on);
    double GetScalePadding(int32_t axis);
    void SetScalePadding(int32_t axis, double padding);
    int32_t GetUpdateTimingMode();
    void SetUpdateTimingMode(int32_t mode);
    Variant GetUpdateTimingValue();
    void SetUpdateTimingValue(const Variant& value);
    Variant GetReferenceNode();
    void SetReferenceNode(const Variant& which);

protected:
    ~CAutoFollowProxy() override = default;

private:
    // A copy of the node's settings (the start values without any); false
    // when the node is gone.
    bool ReadSettings(CAutoFollowSettings* settings, bool* present) const;
    // Reads the settings as the fallbacks' source: `fallback` when the node
    // has none or is gone.
    template <class Result>
    Result Read(Result fallback, const std::function<Result(const CAutoFollowSettings&)>& field) const;
    // Copies the settings, changes them and hands them back to the node,
    // then rebuilds and applies the scene's list and announces the node.
    void Change(const std::function<void(CNode&, CAutoFollowSettings&)>& change) const;

    CNode* m_node; // reached only through m_alive
    std::shared_ptr<LivenessToken> m_alive;
};

} // namespace orvia::automation
