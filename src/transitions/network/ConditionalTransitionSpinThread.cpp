#include "transitions/network/ConditionalTransitionSpinThread.h"

#include "transitions/network/ConditionalTransitionSpinThreadPrivate.h"
#include "transitions/network/NetworkLog.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace orvia::transitions {

namespace {

// The longest the worker waits on its sockets between passes.
constexpr int kWorkerWaitMs = 5;

int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SpinThreadState::SpinThreadState(const NetworkPortSettings& thePorts, const NetworkTransitionPeers& thePeers,
                                 CConditionalTransitionSpinThread::Clock theClock)
    : ports(thePorts), clock(theClock ? std::move(theClock) : CConditionalTransitionSpinThread::Clock(SteadyMilliseconds)),
      peers(thePeers)
{
}

int64_t SpinThreadState::Now() const
{
    return clock();
}

void SpinThreadState::Wake()
{
    const std::lock_guard<std::mutex> guard(wakeLock);
    if (dispatcher) {
        dispatcher->wakeUp();
    }
}

// ---- the public face ----

CConditionalTransitionSpinThread::CConditionalTransitionSpinThread(const NetworkPortSettings& ports,
                                                                   const NetworkTransitionPeers& peers, Clock clock)
    : d(std::make_unique<SpinThreadState>(ports, peers, std::move(clock)))
{
    NetworkLog(kNetworkTraceLevel, "Listening socket/Default socket port set to: %d", ports.DefaultPort());
}

CConditionalTransitionSpinThread::~CConditionalTransitionSpinThread()
{
    NetworkLog(kNetworkTraceLevel, "Start Destruction of network transition thread");
    Stop();
    // A caller still waiting on a batch has been woken: it leaves before
    // the state goes.
    while (d->waiting.load() > 0) {
        std::this_thread::yield();
    }
    NetworkLog(kNetworkTraceLevel, "Finish Destruction of network transition thread");
}

void CConditionalTransitionSpinThread::StartThread()
{
    {
        const std::lock_guard<std::recursive_mutex> guard(d->lock);
        if (d->worker.joinable() || d->stopping) {
            return;
        }
    }
    NetworkLog(kNetworkTraceLevel, "Creating Network Thread");
    d->stop = false;
    d->worker = std::thread([state = d.get()] { state->Run(); });
}

void CConditionalTransitionSpinThread::Stop()
{
    if (!d->worker.joinable()) {
        return;
    }
    NetworkLog(kNetworkTraceLevel, "Beginning Stop of Network Thread");
    d->stop = true;
    d->Wake();
    d->worker.join();
    {
        // Nothing answers any more: every caller waiting on a batch returns.
        const std::lock_guard<std::recursive_mutex> guard(d->lock);
        d->stopping = true;
        d->AbandonBatches();
    }
    NetworkLog(kNetworkTraceLevel, "Finished Stop of Network Thread");
}

const NetworkPortSettings& CConditionalTransitionSpinThread::GetPorts() const
{
    return d->ports;
}

void CConditionalTransitionSpinThread::SetPeers(const NetworkTransitionPeers& peers)
{
    const std::lock_guard<std::recursive_mutex> guard(d->lock);
    d->peers = peers;
}

std::recursive_mutex& CConditionalTransitionSpinThread::QueueLock()
{
    return d->lock;
}

// ---- the worker ----

void SpinThreadState::Run()
{
    workerId = std::this_thread::get_id();
    {
        QEventLoop loop;
        context = std::make_unique<QObject>();
        servingRules = std::make_unique<CTransitionRulesMgr>(nullptr);
        // The wait between passes ends after a few milliseconds at most.
        auto* tick = new QTimer(context.get());
        tick->start(kWorkerWaitMs);
        {
            const std::lock_guard<std::mutex> guard(wakeLock);
            dispatcher = QAbstractEventDispatcher::instance();
        }
        StartServerAndResolver();
        while (!stop) {
            loop.processEvents(QEventLoop::WaitForMoreEvents);
            Pass();
        }
        {
            const std::lock_guard<std::mutex> guard(wakeLock);
            dispatcher = nullptr;
        }
        Shutdown();
    }
    workerId = std::thread::id();
}

void SpinThreadState::Pass()
{
    std::vector<NetworkQuery> queries;
    std::vector<NetworkQuery> answers;
    {
        // New queries are counted in their batches as they reach the master
        // queries, under one hold of the lock: a caller's sweep never sees
        // a batch between the two.
        const std::lock_guard<std::recursive_mutex> guard(lock);
        StartConnects();
        AddQueriesToMasterList();
        MarkQueriesForSending();
        queries.swap(receivedQueries);
        answers.swap(receivedResponses);
    }
    CloseDeadSockets();
    SendMarkedQueries();
    // Scenes and rules managers are reached without the queue lock.
    ServerCheckReceivedQueries(queries);
    ClientCheckReceivedResponses(answers);
    RunActivations();
    const std::lock_guard<std::recursive_mutex> guard(lock);
    ClientFlagDeadSockets();
    ServerFlagDeadSockets();
}

void SpinThreadState::StartServerAndResolver()
{
    if (started) {
        return;
    }
    for (int32_t slot = 0; slot < kListenerSlots; ++slot) {
        if (slot != kSelfListener && slot >= ports.numberOfPorts) {
            continue;
        }
        const int32_t port = slot == kSelfListener ? ports.selfPort : ports.ports[static_cast<std::size_t>(slot)];
        auto listener = std::make_unique<QTcpServer>();
        if (!listener->listen(QHostAddress::AnyIPv4, static_cast<quint16>(port))) {
            // The other listeners serve on.
            NetworkLog(kNetworkErrorLevel, "Listener on port %d could not be opened: %s", port,
                       listener->errorString().toLocal8Bit().constData());
            continue;
        }
        QObject::connect(listener.get(), &QTcpServer::newConnection, context.get(), [this, slot] { HandleAccept(slot); });
        NetworkLog(kNetworkTraceLevel, "Preparing to accept a connection");
        listeners[static_cast<std::size_t>(slot)] = std::move(listener);
    }
    NetworkLog(kNetworkTraceLevel, "Start Server and Resolver");
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        ownAddresses.push_back(address);
    }
    QHostInfo::lookupHost(QHostInfo::localHostName(), context.get(), [this](const QHostInfo& info) { EnumerateIPs(info); });
    started = true;
}

void SpinThreadState::EnumerateIPs(const QHostInfo& info)
{
    if (info.error() != QHostInfo::NoError) {
        NetworkLog(kNetworkErrorLevel, "EnumerateIPs Resolve failed with an error, error msg: %s",
                   info.errorString().toLocal8Bit().constData());
        return;
    }
    NetworkLog(kNetworkTraceLevel, "EnumerateIPs resolve");
    for (const QHostAddress& address : info.addresses()) {
        ownAddresses.push_back(address);
    }
}

bool SpinThreadState::IsFromThisMachine(const QHostAddress& address) const
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    const QHostAddress plain = isV4 ? QHostAddress(v4) : address;
    if (plain.isLoopback()) {
        return true;
    }
    return std::any_of(ownAddresses.begin(), ownAddresses.end(),
                       [&plain](const QHostAddress& own) { return own.isEqual(plain, QHostAddress::TolerantConversion); });
}

bool SpinThreadState::MayTalkTo(const QHostAddress& address)
{
    if (IsFromThisMachine(address)) {
        return true;
    }
    const std::lock_guard<std::recursive_mutex> guard(lock);
    return peers.Allows(address);
}

std::shared_ptr<CConnectionSocket> SpinThreadState::MakeConnection(QTcpSocket* accepted)
{
    return CConnectionSocket::Create([this](NetworkQuery&& record) { HandOver(std::move(record)); }, accepted);
}

void SpinThreadState::HandleAccept(int32_t slot)
{
    QTcpServer* listener = listeners[static_cast<std::size_t>(slot)].get();
    while (QTcpSocket* socket = listener ? listener->nextPendingConnection() : nullptr) {
        std::shared_ptr<CConnectionSocket> connection = MakeConnection(socket);
        if (!MayTalkTo(connection->PeerAddress())) {
            NetworkLog(kNetworkErrorLevel,
                       "Connection refused: %s is not among the NETWORK TRANSITIONS PEERS, connection info:( %s )",
                       connection->PeerAddress().toString().toLocal8Bit().constData(),
                       connection->GetConnectionInfo().constData());
            connection->Close();
            continue;
        }
        NetworkLog(kNetworkTraceLevel, "Connection accepted, connection info:( %s )",
                   connection->GetConnectionInfo().constData());
        connection->ReadMessageType();
        acceptedConnections.push_back(std::move(connection));
    }
}

void SpinThreadState::HandOver(NetworkQuery&& record)
{
    if (!MayTalkTo(record.connection->PeerAddress())) {
        NetworkLog(kNetworkErrorLevel, "Message with guid: %s refused: %s is not among the NETWORK TRANSITIONS PEERS",
                   record.guid.Text().constData(), record.connection->PeerAddress().toString().toLocal8Bit().constData());
        return;
    }
    const std::lock_guard<std::recursive_mutex> guard(lock);
    (IsNetworkQueryType(record.type) ? receivedQueries : receivedResponses).push_back(std::move(record));
}

std::shared_ptr<CConnectionSocket> SpinThreadState::FindSocket(const QByteArray& host)
{
    const std::lock_guard<std::recursive_mutex> guard(lock);
    NetworkLog(kNetworkTraceLevel, "Try to find socket on host: %s", host.constData());
    const auto found = knownConnections.find(host);
    if (found == knownConnections.end()) {
        return nullptr;
    }
    // The socket is the worker's: other threads only name the host.
    NetworkLog(kNetworkTraceLevel, "Found socket on host \"%s\" %s", host.constData(),
               OnWorker() ? found->second->GetConnectionInfo().constData() : "");
    return found->second;
}

// Under the lock: the queries waiting for a connection start their resolves.
void SpinThreadState::StartConnects()
{
    std::vector<PendingConnect> pending;
    pending.swap(toConnect);
    for (PendingConnect& one : pending) {
        QHostInfo::lookupHost(QString::fromLocal8Bit(one.host.name), context.get(),
                              [this, one](const QHostInfo& info) { HandleResolve(one, info); });
    }
}

void SpinThreadState::HandleResolve(const PendingConnect& pending, const QHostInfo& info)
{
    std::shared_ptr<CConnectionSocket> connection = MakeConnection();
    connection->SetHost(pending.host.name);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        NetworkLog(kNetworkErrorLevel, "Handle Resolve failed with an error, connection info:( %s )   error msg: %s",
                   connection->GetConnectionInfo().constData(), info.errorString().toLocal8Bit().constData());
        CancelQuery(pending.query);
        return;
    }
    NetworkLog(kNetworkTraceLevel, "Start Handle resolve");
    std::vector<QHostAddress> addresses;
    for (const QHostAddress& address : info.addresses()) {
        // Listeners are IPv4; an IPv4 address is tried first.
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            addresses.insert(addresses.begin(), address);
        } else {
            addresses.push_back(address);
        }
    }
    connecting.push_back(connection);
    std::weak_ptr<CConnectionSocket> weak = connection;
    connection->Connect(addresses, pending.host.port, [this, weak, pending](const QString& error) {
        if (std::shared_ptr<CConnectionSocket> made = weak.lock()) {
            HandleConnect(made, pending, error);
        }
    });
}

void SpinThreadState::HandleConnect(const std::shared_ptr<CConnectionSocket>& connection, const PendingConnect& pending,
                                    const QString& error)
{
    connecting.erase(std::remove(connecting.begin(), connecting.end(), connection), connecting.end());
    if (!error.isEmpty()) {
        NetworkLog(kNetworkErrorLevel, "Handle Connect failed with an error, connection info:( %s )   error msg: %s",
                   connection->GetConnectionInfo().constData(), error.toLocal8Bit().constData());
        CancelQuery(pending.query);
        return;
    }
    if (!MayTalkTo(connection->PeerAddress())) {
        NetworkLog(kNetworkErrorLevel,
                   "Query with guid: %s not sent: %s (%s) is not among the NETWORK TRANSITIONS PEERS",
                   pending.query.guid.Text().constData(), pending.host.name.constData(),
                   connection->PeerAddress().toString().toLocal8Bit().constData());
        connection->Close();
        CancelQuery(pending.query);
        return;
    }
    const std::lock_guard<std::recursive_mutex> guard(lock);
    NetworkLog(kNetworkTraceLevel, "Handling Connect on host: %s", connection->GetHost().constData());
    if (!connection->IsOpen()) {
        return;
    }
    connection->ReadMessageType();
    if (knownConnections.find(connection->GetHost()) == knownConnections.end()) {
        knownConnections[connection->GetHost()] = connection;
        NetworkLog(kNetworkTraceLevel, "Handled connection added to known connections, connection info:( %s )",
                   connection->GetConnectionInfo().constData());
    } else {
        // Another connection to the host came first: this one is closed,
        // and its query goes on the known one.
        connection->Close();
    }
    const bool queued = std::any_of(newQueries.begin(), newQueries.end(),
                                    [&](const NetworkQuery& q) { return q.guid == pending.query.guid; });
    if (!queued) {
        newQueries.push_back(pending.query);
    }
}

void SpinThreadState::ClientFlagDeadSockets()
{
    for (auto it = knownConnections.begin(); it != knownConnections.end();) {
        if (it->second->IsDead()) {
            NetworkLog(kNetworkTraceLevel, "Client Flag dead socket (%s) for deletion",
                       it->second->GetConnectionInfo().constData());
            deadConnections.push_back(it->second);
            it = knownConnections.erase(it);
        } else {
            ++it;
        }
    }
}

void SpinThreadState::ServerFlagDeadSockets()
{
    for (auto it = acceptedConnections.begin(); it != acceptedConnections.end();) {
        if ((*it)->IsDead()) {
            NetworkLog(kNetworkTraceLevel, "Server Flag dead socket (%s) for deletion",
                       (*it)->GetConnectionInfo().constData());
            deadConnections.push_back(*it);
            it = acceptedConnections.erase(it);
        } else {
            ++it;
        }
    }
}

void SpinThreadState::CloseDeadSockets()
{
    std::vector<std::shared_ptr<CConnectionSocket>> dead;
    dead.swap(deadConnections);
    for (const std::shared_ptr<CConnectionSocket>& connection : dead) {
        if (connection->IsOpen()) {
            NetworkLog(kNetworkNoticeLevel, "Closing a dead still open socket");
            connection->Close();
        }
        ClearQueriesForSocket(*connection);
    }
}

// On the worker as it ends: every connection closed, every list emptied,
// every batch's waiter woken.
void SpinThreadState::Shutdown()
{
    for (auto& listener : listeners) {
        listener.reset();
    }
    {
        const std::lock_guard<std::recursive_mutex> guard(lock);
        for (auto& [host, connection] : knownConnections) {
            deadConnections.push_back(connection);
        }
        knownConnections.clear();
        deadConnections.insert(deadConnections.end(), acceptedConnections.begin(), acceptedConnections.end());
        acceptedConnections.clear();
        CloseDeadSockets();
        newQueries.clear();
        toConnect.clear();
        receivedQueries.clear();
        receivedResponses.clear();
    }
    connecting.clear();
    masterQueries.clear();
    toSend.clear();
    activations.clear();
    servingRules.reset();
    context.reset();
    started = false;
}

} // namespace orvia::transitions
