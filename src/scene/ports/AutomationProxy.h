#pragma once

// The automation layer as the scene sees it.
//
// IAutomationProxy: the automation object of a node or scene. The object it
// wraps holds one reference on its own proxy and drops it with Release when
// it dies; every proxy reaches its target only through the target's liveness
// token (scene/core/LivenessToken.h), so a proxy that outlives its target
// answers "invalid item" and never touches freed memory.
//
// INodeProxyFactory: makes node proxies; the automation subsystem publishes
// one. Without a factory nodes have no proxy (GetProxy answers null).

#include <atomic>

class CNode;

namespace orvia {

class IAutomationProxy
{
public:
    virtual ~IAutomationProxy() = default;
    // Drops one reference; the proxy deletes itself at zero.
    virtual void Release() = 0;
    // The ready flag that automation clients poll: false while the scene
    // is busy with a change of its own (its followers being placed), so a
    // client waits rather than read half-placed nodes. Ready by default.
    virtual void SetReady(bool ready) { (void)ready; }
    virtual bool IsReady() const { return true; }
};

class INodeProxyFactory
{
public:
    virtual ~INodeProxyFactory() = default;
    // A new proxy for the node holding one reference for the caller.
    virtual IAutomationProxy* CreateNodeProxy(CNode& node) = 0;
};

namespace detail {
inline std::atomic<INodeProxyFactory*>& NodeProxyFactorySlot()
{
    static std::atomic<INodeProxyFactory*> slot{nullptr};
    return slot;
}
} // namespace detail

// Publishes the factory (null withdraws it). It must outlive every node.
inline void SetNodeProxyFactory(INodeProxyFactory* factory)
{
    detail::NodeProxyFactorySlot().store(factory, std::memory_order_release);
}

inline INodeProxyFactory* NodeProxyFactory()
{
    return detail::NodeProxyFactorySlot().load(std::memory_order_acquire);
}

} // namespace orvia
