#pragma once

// CConditionalTransitionSpinThread: this machine's part in network
// transitions. One worker thread owns every network resource: listeners on
// PORT 1 to PORT n and SELF PORT, the resolves of host names, one outgoing
// connection per peer host, the accepted connections, and the lists the
// queries travel through. Other threads only queue work under the queue
// lock and wait for answers.
//
// Each pass of the worker runs the sockets' ready notifications, moves new
// queries to the master queries (duplicates removed), closes dead
// connections (clearing their host's queries, and any other older than
// 60 s), sends what is marked, marks the next queries, serves the queries
// that arrived (NetworkServing) and matches the answers (query batches).
// Between passes it waits on its sockets, a few milliseconds at most,
// woken at once by the queue operations: it never spins.
//
// Peers: this machine trades only with the addresses of "NETWORK
// TRANSITIONS PEERS" (its own always allowed). A connection from any other
// address is closed as it is accepted, a connection made to one is closed
// as it connects (its query cancelled), and a message from one is dropped;
// each is logged at level 7.
//
// Locks: the queue lock (recursive) guards the new, received and resolving
// queries, the known connections, the batches and the peers. It comes
// before any rules manager's lock. The worker never holds it while it
// touches a scene or a rules manager (it takes their liveness tokens
// then), so a caller that holds a scene's token may take it.

#include "transitions/network/NetworkPortSettings.h"
#include "transitions/ports/RulesHost.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace orvia::transitions {

class NetworkTransitionPeers;
struct SpinThreadState;

class CConditionalTransitionSpinThread final : public orvia::INetworkTransitionThread
{
public:
    // Milliseconds of a steady clock: the age of queries is measured on it.
    using Clock = std::function<int64_t()>;

    // Nothing is opened until StartThread.
    CConditionalTransitionSpinThread(const NetworkPortSettings& ports, const NetworkTransitionPeers& peers,
                                     Clock clock = {});
    // Stops the worker; waits on batches return.
    ~CConditionalTransitionSpinThread() override;
    CConditionalTransitionSpinThread(const CConditionalTransitionSpinThread&) = delete;
    CConditionalTransitionSpinThread& operator=(const CConditionalTransitionSpinThread&) = delete;

    // Starts the worker, which opens the listeners ("Creating Network Thread").
    void StartThread();
    // Ends the worker after its current pass, closing every connection;
    // callers waiting on batches return. The thread does not start again.
    void Stop();
    const NetworkPortSettings& GetPorts() const;
    void SetPeers(const NetworkTransitionPeers& peers);

    // ---- orvia::INetworkTransitionThread ----
    std::recursive_mutex& QueueLock() override;
    uint32_t BeginQueryBatch() override;
    void WaitForQueryBatch(bool wait, std::recursive_mutex& lock, uint32_t batch) override;
    void QueueRuleQuery(CSceneGraph* scene, CTransitionRulesMgr* owner, const CTransitionRule& rule,
                        int32_t triggerMask) override;
    void QueueComplexQuery(CSceneGraph* scene, CTransitionRulesMgr* owner, const CTransitionRule& rule,
                           int32_t triggerMask) override;
    void QueueTransitionQuery(int32_t type, const QString& host, const QString& frameBuffer, const QString& message,
                              const QString& transition, int32_t transitionType) override;

private:
    std::unique_ptr<SpinThreadState> d;
};

} // namespace orvia::transitions
