#pragma once

// The automation layer as the scene sees it.
//
// IAutomationProxy: the automation object of a node or scene. The object it
// wraps holds one reference on its own proxy and drops it with Release when
// it dies; every proxy reaches its target only through the target's liveness
// token (scene/safety/LivenessToken.h), so a proxy that outlives its target
// answers "invalid item" and never touches freed memory.
//
// While a macro is recorded, a scene's own proxy collects the key-frame
// edits of its nodes (RecordKeyFrame, from CNode::SetKeyFrame) and writes
// them as macro lines when the edit is over (FlushKeyFrames, from the
// canvas view), one line per node, attribute and frame with the last value.
//
// INodeProxyFactory: makes node proxies; the automation subsystem installs
// one as a service (Service<INodeProxyFactory>()). Without a factory nodes have no proxy (GetProxy answers null).
//
// ISceneOwnProxyFactory: makes the proxy a scene keeps for itself, on the
// scene's first CSceneGraph::GetProxy; without one a scene keeps none (and
// its key-frame edits reach no macro).
//
// Implemented by: the automation subsystem (automation/nodeproxy and
// automation/sceneproxy), installed by the application at start-up

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

class CNode;
class CSceneGraph;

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
    // A key-frame edit of the node named `node` (kept while the record flag
    // is set; a later edit of the same attribute and frame replaces it).
    virtual void RecordKeyFrame(const QString& node, int32_t attribute, int32_t frame, double value,
                                int32_t interpolation)
    {
        (void)node, (void)attribute, (void)frame, (void)value, (void)interpolation;
    }
    // Writes the kept edits as macro lines (`write` false: only forgets them,
    // for an edit whose lines were written otherwise).
    virtual void FlushKeyFrames(bool write = true) { (void)write; }
};

class INodeProxyFactory
{
public:
    virtual ~INodeProxyFactory() = default;
    // A new proxy for the node holding one reference for the caller.
    virtual IAutomationProxy* CreateNodeProxy(CNode& node) = 0;
};

class ISceneOwnProxyFactory
{
public:
    virtual ~ISceneOwnProxyFactory() = default;
    // The scene's own proxy holding one reference for the scene.
    virtual IAutomationProxy* CreateOwnSceneProxy(CSceneGraph& scene) = 0;
};

} // namespace orvia
