#pragma once

// The automation layer as the scene sees it.
//
// IAutomationProxy: the automation object of a node or scene. The object it
// wraps holds one reference on its own proxy and drops it with Release when
// it dies; every proxy reaches its target only through the target's liveness
// token (scene/safety/LivenessToken.h), so a proxy that outlives its target
// answers "invalid item" and never touches freed memory.
//
// INodeProxyFactory: makes node proxies; the automation subsystem installs
// one as a service (Service<INodeProxyFactory>()). Without a factory nodes have no proxy (GetProxy answers null).
//
// Implemented by: the automation subsystem, not built yet

#include "platform/services/ServiceSlot.h"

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
    // The record flag of a scene's proxy: while clear, the scene's node
    // edits record no macro lines. Set by default.
    virtual void SetRecordingOn(bool on) { (void)on; }
    virtual bool IsRecordingOn() const { return true; }
};

class INodeProxyFactory
{
public:
    virtual ~INodeProxyFactory() = default;
    // A new proxy for the node holding one reference for the caller.
    virtual IAutomationProxy* CreateNodeProxy(CNode& node) = 0;
};

} // namespace orvia
