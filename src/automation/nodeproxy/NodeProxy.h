#pragma once

// CNodeProxy: the automation object of one scene node, as a scene proxy,
// an element proxy or another node proxy hands it out. Its member table
// (NodeProxyMap.cpp) lists the 72 members in their fixed order; each group
// of members is built in a file of its own (NodeProxy<Group>.cpp:
// Identity, Hierarchy, Position, Timing, Text, Surfaces, Masks, Services).
//
// The proxy never owns its node: it reaches it through the node's liveness
// token, which stands for the node's list of proxies, so a proxy whose node
// was destroyed (or that deleted its node itself) is detached and every
// member answers its empty result. Node members take no lock of the proxy
// (only the token's, around each use of the node).
//
// Change notices of the members go through NotifyNodeChanged, which
// SuppressUpdates holds back: while suppressed a notice only marks an
// update pending, and the last SuppressUpdates(FALSE) sends one notice
// (hint words 1 and 2) for all of them.
//
// CNodeProxyFactory makes the nodes' own proxies (scene/ports/AutomationProxy.h);
// the application installs one.

#include "automation/ports/ProxyClientContext.h"
#include "automation/safeaccess/SafeAccessProxy.h"
#include "platform/dispatch/HResult.h"
#include "scene/ports/AutomationProxy.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CNode;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CSceneProxy;

class CNodeProxy : public CSafeAccessProxy, public IAutomationProxy, public IProxyClientContext
{
public:
    // The dynamically created form: no node (answers as detached).
    CNodeProxy();
    // A proxy of `node` handed out by `owner` (may be null), which it keeps
    // alive with one reference.
    CNodeProxy(CNode& node, CSceneProxy* owner);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CNodeProxy"; }
    // Names the table's groups add that its order lacks, and names of the
    // order no group adds: empty when the table is whole (tests).
    static std::vector<QString> TableGaps();
    void Release() override { CDispatchObject::Release(); }
    using CDispatchObject::AddRef;

    bool Detach() override;
    void* GetObject() override;

    // Runs body(node) while the node lives and the proxy is attached;
    // false (body not run) otherwise.
    bool WithNode(const std::function<void(CNode&)>& body) const;
    CSceneProxy* Owner() const { return m_owner; }
    // The context text of the root object the owner scene proxy came from
    // ("" without one): the namespace of the node's elements' bare
    // custom-property names.
    QString ClientContext() const override;

    // A notice of a change of the node (hint high << 16 | low) to its
    // document's views, on the user-interface thread and while updates are
    // not suppressed; otherwise the update is kept pending.
    void NotifyNodeChanged(uint16_t low, uint16_t high);

    // ---- identity (NodeProxyIdentity.cpp) ----
    Variant GetName();
    void SetName(const Variant& name);
    int32_t GetId();
    Variant GetDescription();
    void SetDescription(const Variant& text);
    int32_t GetType();
    QString GetTypeString();
    bool GetVisible();
    void SetVisible(bool visible);
    int32_t GetLegacyMode();
    void SetLegacyMode(int32_t mode);
    void SuppressUpdates(bool suppress);
    void Delete();

    // ---- hierarchy (NodeProxyHierarchy.cpp) ----
    CDispatchObject* Parent();
    bool IsInGroup();
    int32_t GetChildCount();
    CDispatchObject* GetChild(int32_t index);
    CDispatchObject* Child(const Variant& which);
    CDispatchObject* GetElement(int32_t index);
    int32_t ElementCount();
    CDispatchObject* GetGroup();
    CDispatchObject* GetScene();

    // ---- placement (NodeProxyPosition.cpp) ----
    int32_t GetXPosition();
    int32_t GetYPosition();
    // Both coordinates through the two by-reference arguments (each may be null).
    bool Position(Variant* x, Variant* y);
    bool GetPositionLock();
    void SetPositionLock(bool lock);
    bool GetCompositeTransform();
    void SetCompositeTransform(bool on);
    // The rect options word with its log lines; works without a node.
    int32_t GetRectOptions();
    void PutRectOptions(int32_t options);
    CDispatchObject* Rect();
    CDispatchObject* NDCRect();
    CDispatchObject* GetDisplayRect();
    void SetDisplayRect(CDispatchObject* rect);

    // ---- masks (NodeProxyMasks.cpp) ----
    void SetMaskSource(bool source);
    bool GetLumaMaskSource();
    void SetLumaMaskSource(bool luma);
    bool GetShowMaskGhost();
    void SetShowMaskGhost(bool show);
    void EnableMaskLayer(int32_t layer);
    void DisableMaskLayer(int32_t layer);
    bool ActiveAtMaskLayer(int32_t layer);
    void ClearMaskLayers();
    bool IsValidMaskSource();
    bool SetMaskInside(int32_t layer, bool inside);
    bool GetMaskInside(int32_t layer);
    bool IsMaskSource(int32_t layer);
    bool IsMaskTarget(int32_t layer);
    // ---- timing (NodeProxyTiming.cpp) ----
    int32_t GetInTime();
    void SetInTime(int32_t frame);
    int32_t GetOutTime();
    void SetOutTime(int32_t frame);
    bool GetLoop();
    void SetLoop(bool loop);
    bool GetHoldLastFrame();
    void SetHoldLastFrame(bool hold);
    // Raises "Invalid key frame" (0xF200) when the node refuses the key.
    void KeyFrame(int16_t attribute, int32_t frame, double value, const Variant& interpolation);
    CDispatchObject* GetKeyFrames();
    CDispatchObject* AnimationState(int32_t frame, const Variant& field);
    CDispatchObject* GetTransform(const QString& name);
    bool InTransition(const QString& name);
    bool GetInheritState();
    void SetInheritState(bool inherit);
    bool GetInheritTextureFrame();
    void SetInheritTextureFrame(bool inherit);
    // An attribute's id for its display name, or its name for an id.
    Variant Attribute(const Variant& which);

    // ---- services (NodeProxyServices.cpp) ----
    // The content update record (region, source, operation, data) to the
    // node's object through the main frame and the canvas view; E_POINTER
    // (0x80004003) without a main frame or node.
    HRESULT Update(int32_t region, int32_t source, int32_t operation, const QString& data);
    CDispatchObject* Properties(const QString& name);
    CDispatchObject* GetHotSpotMgr(const QString& transition);
    CDispatchObject* GetAutoFollowSettings();
    // A condition object owning a copy of the object's auto-hide
    // condition (a null object without one); empty without an object.
    Variant GetAutoHide();
    // Names (by GUID when they start with "{"), a text region's or a 3D
    // template's object, or nothing (removes the condition).
    void SetAutoHide(const Variant& value);

    // State the later groups keep on the proxy.
    int32_t RectOptions() const { return m_rectOptions; }
    void SetRectOptions(int32_t options) { m_rectOptions = options; }
    bool ProportionalScale() const { return m_proportionalScale; }
    void SetProportionalScale(bool on) { m_proportionalScale = on; }
    bool AdjustChildren() const { return m_adjustChildren; }
    void SetAdjustChildren(bool on) { m_adjustChildren = on; }
    int32_t SuppressDepth() const { return m_suppressDepth.load(); }

protected:
    ~CNodeProxy() override;
    void OnFinalRelease() override;

private:
    // A new proxy of `node` with this proxy's owner.
    CDispatchObject* Sibling(CNode* node) const;

    mutable std::mutex m_targetLock;         // guards m_node and m_alive
    CNode* m_node = nullptr;                 // reached only through m_alive
    std::shared_ptr<LivenessToken> m_alive;  // the node's token (null: detached)
    CSceneProxy* m_owner = nullptr;          // holds one reference
    int32_t m_rectOptions = 0;
    std::atomic<int32_t> m_suppressDepth{0};
    std::atomic<bool> m_updatePending{false};
    bool m_proportionalScale = true;
    bool m_adjustChildren = true;
};

// A new node proxy (the caller's reference) of `node` handed out by `owner`.
CDispatchObject* MakeNodeProxy(CNode& node, CSceneProxy* owner);

class CNodeProxyFactory : public INodeProxyFactory
{
public:
    IAutomationProxy* CreateNodeProxy(CNode& node) override;
};

} // namespace orvia::automation
