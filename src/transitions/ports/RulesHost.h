#pragma once

// IRulesHost: what the conditional-transition rules need of the program
// around them: the canvas document's frame-buffer manager (the outputs
// whose scenes the rules look at) and the network-transition thread, which
// evaluates network rules on peers and activates transitions there.
//
// The application installs one as the IRulesHost service at start-up;
// without one the rules see no output and no network thread, and an
// evaluation activates nothing.
//
// Implemented by: the application (src/app/RulesHostLink.h), which publishes the
// network thread (src/transitions/network/ConditionalTransitionSpinThread.h)
// while it runs.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <mutex>

class CSceneGraph;
class CTransitionRule;
class CTransitionRulesMgr;

namespace orvia {

class IFrameBufferManager;

// The network-transition thread as the rules call it: queries of rules,
// of conditions and of transitions for peers, gathered in batches.
class INetworkTransitionThread
{
public:
    virtual ~INetworkTransitionThread() = default;
    // Guards the thread's queues; taken before any rules manager's lock.
    virtual std::recursive_mutex& QueueLock() = 0;
    // Opens the batch the next rule queries join; its identity.
    virtual uint32_t BeginQueryBatch() = 0;
    // With `wait`, waits up to 2,500 ms for the batch's answers on `lock`.
    virtual void WaitForQueryBatch(bool wait, std::recursive_mutex& lock, uint32_t batch) = 0;
    // The rule is evaluated whole by its host.
    virtual void QueueRuleQuery(CSceneGraph* scene, CTransitionRulesMgr* owner, const CTransitionRule& rule,
                                int32_t triggerMask) = 0;
    // Each condition of the rule is evaluated by the condition's host.
    virtual void QueueComplexQuery(CSceneGraph* scene, CTransitionRulesMgr* owner, const CTransitionRule& rule,
                                   int32_t triggerMask) = 0;
    // Type 4 activates the transition of a message on a peer's output;
    // type 5 gives it the role `transitionType` (1-4).
    virtual void QueueTransitionQuery(int32_t type, const QString& host, const QString& frameBuffer,
                                      const QString& message, const QString& transition, int32_t transitionType) = 0;
};

class IRulesHost
{
public:
    virtual ~IRulesHost() = default;
    // The canvas document's frame-buffer manager; null without a document.
    virtual IFrameBufferManager* GetFrameBufferManager() const = 0;
    // The network-transition thread; null while network transitions are off.
    virtual INetworkTransitionThread* GetNetworkThread() const = 0;
};

} // namespace orvia
