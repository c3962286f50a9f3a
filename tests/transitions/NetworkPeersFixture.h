#pragma once

// Two network-transition threads in one test program, talking over
// loopback: the asker, which this program's rules use, and a server; both
// serve the same two outputs (FB1 and FB2) and the canvas scene's rules
// ask through the asker. Raw peers (a blocking socket on the test's thread,
// or a listening one on a thread of its own) stand in for other machines.

#include "ConditionScene.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "scene/ports/TransformEvents.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/network/ConditionalTransitionSpinThread.h"
#include "transitions/network/NetworkMessageReader.h"
#include "transitions/network/NetworkTransitionPeers.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace orvia::test {

// The worker threads' event loops need the application object.
inline void EnsureNetworkApplication()
{
    static int argc = 1;
    static char name[] = "orvia-tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        new QCoreApplication(argc, argv);
    }
}

inline uint16_t FreeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    const uint16_t port = probe.serverPort();
    probe.close();
    return port;
}

inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 8000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A scene's transitions as network transitions reach them, from any thread.
class NetworkRoleEvents : public orvia::ITransformEvents
{
public:
    QString GetTransformSetName() const override { return QStringLiteral("Default"); }
    bool HasEvent(const QString&) const override { return true; }
    bool AddNode(const QString&, CNode*) override { return false; }
    bool RemoveNode(const QString&, CNode*) override { return false; }
    void RemoveNodeFromAll(CNode*) override {}
    bool EventHoldsNode(const QString&, const CNode*) const override { return false; }
    CNode* GetNextNode(const QString&, const CNode*, bool) const override { return nullptr; }
    void Reset() override {}
    void AssignRole(int32_t kind, const QString& name) override
    {
        const std::lock_guard<std::mutex> guard(lock);
        roles[kind] = name;
        ++assignments;
    }
    bool ActivateEvent(const QString& name) override
    {
        const std::lock_guard<std::mutex> guard(lock);
        activated.push_back(name);
        return true;
    }
    QString Role(int32_t kind)
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto found = roles.find(kind);
        return found == roles.end() ? QString() : found->second;
    }
    QStringList Activated()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return activated;
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> guard(lock);
        roles.clear();
        activated.clear();
        assignments = 0;
    }
    int Assignments()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return assignments;
    }

private:
    std::mutex lock;
    std::map<int32_t, QString> roles;
    QStringList activated;
    int assignments = 0;
};

class NetworkRoleEventsFactory : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph& scene) override
    {
        auto events = std::make_unique<NetworkRoleEvents>();
        const std::lock_guard<std::mutex> guard(lock);
        made[&scene] = events.get();
        return events;
    }
    NetworkRoleEvents& Of(const CSceneGraph* scene)
    {
        const std::lock_guard<std::mutex> guard(lock);
        return *made.at(scene);
    }

private:
    std::mutex lock;
    std::map<const CSceneGraph*, NetworkRoleEvents*> made;
};

// FB1 and FB2 (FB1 current), and the asking thread.
class NetworkOutputs : public orvia::IRulesHost, public orvia::IFrameBufferManager
{
public:
    NetworkOutputs()
    {
        buffers[0]->SetNumber(1);
        buffers[1]->SetNumber(2);
    }
    ~NetworkOutputs() override
    {
        for (auto& buffer : buffers)
            buffer->GetOutputSceneManager()->ClearScene();
    }
    orvia::IFrameBufferManager* GetFrameBufferManager() const override { return const_cast<NetworkOutputs*>(this); }
    orvia::INetworkTransitionThread* GetNetworkThread() const override { return network.load(); }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return count; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 1 && number <= count ? buffers[static_cast<std::size_t>(number - 1)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    CSceneGraph* PutOnAir(int32_t number, const QString& name)
    {
        auto scene = std::make_unique<CSceneGraph>(false);
        scene->SetMessageName(name);
        CSceneGraph* kept = scene.get();
        auto* item = new orvia::CPlayItem(std::move(scene));
        item->SetPlayState(orvia::PlayState::kOnAir, true);
        buffers[static_cast<std::size_t>(number - 1)]->GetOutputSceneManager()->AddToPlayMap(item, nullptr);
        return kept;
    }

    std::atomic<orvia::INetworkTransitionThread*> network{nullptr};
    int32_t count = 2;
    std::unique_ptr<RecordingFrameBuffer> buffers[2] = {std::make_unique<RecordingFrameBuffer>(),
                                                        std::make_unique<RecordingFrameBuffer>()};
};

// A peer on a socket of the test's own thread, with blocking calls.
class RawNetworkPeer
{
public:
    bool Connect(uint16_t port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(5000);
    }
    // Whether something listens on the port, within a few seconds.
    static bool Listening(uint16_t port)
    {
        return WaitUntil([port] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        });
    }
    void Send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
    }
    // The messages that arrive within `milliseconds`, until `count` came.
    std::vector<orvia::transitions::NetworkQuery> Receive(std::size_t count, int milliseconds = 5000)
    {
        std::vector<orvia::transitions::NetworkQuery> records;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (records.size() < count && std::chrono::steady_clock::now() < until) {
            if (!socket.waitForReadyRead(50)) {
                continue;
            }
            const QByteArray bytes = socket.readAll();
            reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                        [&records](orvia::transitions::NetworkQuery&& r) { records.push_back(std::move(r)); });
        }
        return records;
    }

    QTcpSocket socket;
    orvia::transitions::CNetworkMessageReader reader;
};

class NetworkPeers : public ::testing::Test
{
protected:
    NetworkPeers() { EnsureNetworkApplication(); }
    ~NetworkPeers() override
    {
        outputs.network = nullptr;
        asker.reset();
        server.reset();
    }

    static orvia::transitions::NetworkPortSettings PortsOf(uint16_t port, uint16_t self)
    {
        orvia::transitions::NetworkPortSettings ports;
        ports.ports[0] = port;
        ports.selfPort = self;
        return ports;
    }

    void StartThreads()
    {
        askerPort = FreeLoopbackPort();
        serverPort = FreeLoopbackPort();
        asker = std::make_unique<orvia::transitions::CConditionalTransitionSpinThread>(
            PortsOf(askerPort, FreeLoopbackPort()), orvia::transitions::NetworkTransitionPeers(),
            [this] { return now.load(); });
        server = std::make_unique<orvia::transitions::CConditionalTransitionSpinThread>(
            PortsOf(serverPort, FreeLoopbackPort()), orvia::transitions::NetworkTransitionPeers());
        asker->StartThread();
        server->StartThread();
        outputs.network = asker.get();
        ASSERT_TRUE(RawNetworkPeer::Listening(askerPort));
        ASSERT_TRUE(RawNetworkPeer::Listening(serverPort));
    }

    std::string ServerHost() const { return "127.0.0.1:" + std::to_string(serverPort); }

    // A read rule decided on `host`: it holds there when the scene on output
    // is named `sceneName`; If gives the canvas update-in `ifIn`, Else `elseIn`.
    CTransitionRule& AddNetworkRule(const std::string& host, const std::string& sceneName, const char* ifIn,
                                    const char* elseIn)
    {
        CTransitionRule& rule = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
        rule.SetName(sceneName + " on " + host);
        rule.SetOnEventRead(true);
        rule.SetOnEventNetwork(true);
        rule.SetNetworkSimple(true);
        rule.SetHasIfResponse(true);
        rule.SetHasElseResponse(true);
        rule.SetUpdateResponses(ifIn, "", elseIn, "");
        AddNameCondition(rule, sceneName, host);
        rule.SetHostName(host);
        return rule;
    }
    static void AddNameCondition(CTransitionRule& rule, const std::string& sceneName, const std::string& host)
    {
        const int32_t at = rule.AddEmptyCondition(CTransitionCondition::kKindName, -1, false);
        auto& name = static_cast<CTransitionConditionName&>(*rule.GetConditionAt(at));
        name.SetCheckType(CTransitionConditionName::kCheckSceneName);
        name.SetCompareFunctionType(orvia::conditions::kMatchExact);
        name.SetNames(sceneName);
        name.SetHostName(host);
    }

    // The canvas scene's update-in, once the asker activated a response.
    QString CanvasUpdateIn(bool waitForIt)
    {
        NetworkRoleEvents& canvasEvents = events.Of(&canvas.scene);
        if (waitForIt) {
            WaitUntil([&canvasEvents] { return canvasEvents.Assignments() > 0; });
        }
        return canvasEvents.Role(1);
    }

    NetworkRoleEventsFactory events;
    orvia::ScopedService<orvia::ITransformEventsFactory> eventsInstalled{&events};
    NetworkOutputs outputs;
    orvia::ScopedService<orvia::IRulesHost> hostInstalled{&outputs};
    ConditionScene canvas{QStringLiteral("Breaking"), QStringLiteral("Markets")};
    CTransitionRulesMgr rules{&canvas.scene};
    std::atomic<int64_t> now{0};
    uint16_t askerPort = 0;
    uint16_t serverPort = 0;
    std::unique_ptr<orvia::transitions::CConditionalTransitionSpinThread> asker;
    std::unique_ptr<orvia::transitions::CConditionalTransitionSpinThread> server;
};

} // namespace orvia::test
