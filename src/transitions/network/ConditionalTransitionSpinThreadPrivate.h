#pragma once

// The state of CConditionalTransitionSpinThread and the steps of its
// worker, in four files: the worker and its sockets
// (ConditionalTransitionSpinThread.cpp), the queries on their way out
// (SpinThreadQueries.cpp), batches and answers (SpinThreadBatches.cpp) and
// the serving of queries that arrived (SpinThreadServing.cpp). Included
// only by this folder.

#include "transitions/network/ConditionalTransitionSpinThread.h"
#include "transitions/network/ConnectionSocket.h"
#include "transitions/network/NetworkHostNames.h"
#include "transitions/network/NetworkQuery.h"
#include "transitions/network/NetworkTransitionPeers.h"

#include <QByteArray>
#include <QHostAddress>

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QAbstractEventDispatcher;
class QHostInfo;
class QObject;
class QTcpServer;

namespace orvia {
class CFrameBuffer;
}

namespace orvia::transitions {

// What a caller waiting on a batch waits for.
struct BatchWaiter
{
    std::mutex lock;
    std::condition_variable done;
    bool completed = false; // under `lock`
};

struct QueryBatch
{
    int32_t outstanding = 0;
    // One copy per counted query, in rule order.
    std::map<int32_t, NetworkQuery> byPosition;
    std::shared_ptr<BatchWaiter> waiter;
};

// A completed batch's responses, activated once the queue lock is released.
struct BatchActivation
{
    std::vector<NetworkQuery> copies;
    // With `skipAnswered`, the copy that the no-scene answer completed is
    // passed over.
    bool skipAnswered = false;
    NetworkGuid answered;
    std::shared_ptr<BatchWaiter> waiter;
};

// A query whose host has no connection yet: the worker resolves and
// connects, then queues it.
struct PendingConnect
{
    NetworkHost host;
    NetworkQuery query;
};

struct SpinThreadState
{
    static constexpr int32_t kListenerSlots = NetworkPortSettings::kPortCount + 1;
    static constexpr int32_t kSelfListener = NetworkPortSettings::kPortCount;

    SpinThreadState(const NetworkPortSettings& thePorts, const NetworkTransitionPeers& thePeers,
                    CConditionalTransitionSpinThread::Clock theClock);

    int64_t Now() const;
    // Wakes the worker's wait.
    void Wake();
    bool OnWorker() const { return std::this_thread::get_id() == workerId.load(); }
    bool ParseTarget(const QByteArray& text, NetworkHost& host) const
    {
        return ParseHostName(text, ports.DefaultPort(), ports.selfPort, host);
    }

    // ---- worker and sockets (ConditionalTransitionSpinThread.cpp) ----
    void Run();
    void Pass();
    void StartServerAndResolver();
    void HandleAccept(int32_t slot);
    void StartConnects();
    void HandleResolve(const PendingConnect& pending, const QHostInfo& info);
    void HandleConnect(const std::shared_ptr<CConnectionSocket>& connection, const PendingConnect& pending,
                       const QString& error);
    void EnumerateIPs(const QHostInfo& info);
    void ClientFlagDeadSockets();
    void ServerFlagDeadSockets();
    void CloseDeadSockets();
    void Shutdown();
    std::shared_ptr<CConnectionSocket> FindSocket(const QByteArray& host);
    std::shared_ptr<CConnectionSocket> MakeConnection(QTcpSocket* accepted = nullptr);
    bool IsFromThisMachine(const QHostAddress& address) const;
    // This machine, or a configured peer.
    bool MayTalkTo(const QHostAddress& address);
    void HandOver(NetworkQuery&& record);

    // ---- queries on their way out (SpinThreadQueries.cpp) ----
    NetworkQuery MakeRecord(uint32_t type) const;
    // A rule or complex query of a rule evaluated for `scene` by `owner`,
    // in the batch open now (under the lock).
    NetworkQuery MakeRuleRecord(uint32_t type, CSceneGraph* scene, CTransitionRulesMgr* owner,
                                const CTransitionRule& rule, int32_t triggerMask) const;
    // Files the record for sending, or for a resolve and connect of its host.
    void QueueRecord(const NetworkHost& host, NetworkQuery&& record, const char* queued, const char* resolving);
    void AddQueriesToMasterList();
    static void RemoveDuplicateQueries(std::vector<NetworkQuery>& list);
    void MarkQueriesForSending();
    void MarkComplexQuery(NetworkQuery& parent, bool& keep);
    void SendMarkedQueries();
    void ClearQueriesForSocket(const CConnectionSocket& connection);

    // ---- batches and answers (SpinThreadBatches.cpp) ----
    // Under the lock: no query of the batch is unanswered or on its way.
    bool IsSettled(uint32_t id, const QueryBatch& batch) const;
    void CountInBatch(const NetworkQuery& query);
    void ClientCheckReceivedResponses(std::vector<NetworkQuery>& answers);
    void CompleteQuery(const NetworkQuery& query, bool noScene);
    void CancelQuery(const NetworkQuery& query);
    void RunActivations();
    void AbandonBatches();

    // ---- serving (SpinThreadServing.cpp) ----
    void ServerCheckReceivedQueries(std::vector<NetworkQuery>& queries);
    void ProcessReceivedQuery(const NetworkQuery& record);
    bool EvaluateReceivedQuery(const NetworkQuery& record);
    const NetworkQuery* FindOriginQuery(const NetworkQuery& record) const;
    // `buffer` is the output that plays `scene` (none: nothing on it).
    void EvaluateQueryOnScene(const NetworkQuery* origin, const orvia::CFrameBuffer& buffer, CSceneGraph* scene,
                              const NetworkQuery& record);
    void ServeTransitionQuery(const orvia::CFrameBuffer& buffer, CSceneGraph& scene, const NetworkQuery& record);

    const NetworkPortSettings ports;
    const CConditionalTransitionSpinThread::Clock clock;

    // The queue lock, and what it guards.
    std::recursive_mutex lock;
    NetworkTransitionPeers peers;
    std::vector<NetworkQuery> newQueries;
    std::vector<PendingConnect> toConnect;
    std::vector<NetworkQuery> receivedQueries;
    std::vector<NetworkQuery> receivedResponses;
    std::map<QByteArray, std::shared_ptr<CConnectionSocket>> knownConnections;
    std::map<uint32_t, QueryBatch> batches;
    uint32_t batchCounter = 0;
    bool stopping = false;

    // The worker's alone.
    std::vector<NetworkQuery> masterQueries;
    std::vector<NetworkQuery> toSend;
    std::vector<std::shared_ptr<CConnectionSocket>> acceptedConnections;
    std::vector<std::shared_ptr<CConnectionSocket>> deadConnections;
    std::vector<std::shared_ptr<CConnectionSocket>> connecting;
    std::vector<QHostAddress> ownAddresses;
    std::array<std::unique_ptr<QTcpServer>, kListenerSlots> listeners;
    std::unique_ptr<QObject> context;
    std::vector<BatchActivation> activations;
    std::unique_ptr<CTransitionRulesMgr> servingRules;
    bool started = false;

    // The worker's life.
    std::thread worker;
    std::atomic<std::thread::id> workerId{};
    std::atomic<bool> stop{false};
    std::mutex wakeLock; // guards `dispatcher`
    QAbstractEventDispatcher* dispatcher = nullptr;
    // Callers inside WaitForQueryBatch, which the destructor waits out.
    std::atomic<int32_t> waiting{0};
};

} // namespace orvia::transitions
