// Network transitions between two threads on loopback: rule and complex
// queries answered by a peer and their responses activated here, the read
// that waits for its batch, late answers, duplicates, and the queries a
// dead connection takes with it.

#include "NetworkPeersFixture.h"
#include "support/LogCapture.h"
#include "transitions/network/NetworkMessages.h"

namespace {

using orvia::test::NetworkPeers;
using orvia::test::WaitUntil;
namespace conditions = orvia::conditions;
namespace transitions = orvia::transitions;

using NetworkLoopback = NetworkPeers;

TEST_F(NetworkLoopback, ARuleDecidedOnThePeersOutputActsHere)
{
    StartThreads();
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    outputs.PutOnAir(2, QStringLiteral("Sport"));
    AddNetworkRule(ServerHost(), "Weather", "Flash In", "Soft In");
    // The first query waits for its connection: the read does not wait,
    // and the answer activates the responses when it comes.
    EXPECT_FALSE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(CanvasUpdateIn(true), QStringLiteral("Flash In"));

    // Connected now: the read waits for its batch, and the responses are
    // in when it returns.
    events.Of(&canvas.scene).Clear();
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(CanvasUpdateIn(false), QStringLiteral("Flash In"));
    // The first answer of the two (FB1, then FB2) decides.
    static_cast<CTransitionConditionName*>(rules.GetRuleAt(0)->GetConditionAt(0))->SetNames("Sport");
    events.Of(&canvas.scene).Clear();
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(CanvasUpdateIn(false), QStringLiteral("Soft In"));
}

TEST_F(NetworkLoopback, AnswersActivateInRuleOrderAndStopOnResponseEndsTheWalk)
{
    StartThreads();
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    outputs.PutOnAir(2, QStringLiteral("Weather"));
    CTransitionRule& holds = AddNetworkRule(ServerHost(), "Weather", "Flash In", "Soft In");
    AddNetworkRule(ServerHost(), "Sport", "Wipe In", "Fade In");
    rules.Evaluate(conditions::kTriggerRead);
    ASSERT_FALSE(CanvasUpdateIn(true).isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return events.Of(&canvas.scene).Assignments() >= 1; }));

    // Both queries in one batch: the first holds and stops the walk.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    events.Of(&canvas.scene).Clear();
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(CanvasUpdateIn(false), QStringLiteral("Flash In"));

    // Without StopOnResponse the second rule's Else follows, lower
    // position first.
    holds.SetStopOnResponse(false);
    events.Of(&canvas.scene).Clear();
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(CanvasUpdateIn(false), QStringLiteral("Fade In"));
}

TEST_F(NetworkLoopback, AComplexRuleHoldsWhenEveryConditionsHostSaysSo)
{
    orvia::test::LogCapture log;
    StartThreads();
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    outputs.PutOnAir(2, QStringLiteral("Weather"));
    CTransitionRule& rule = AddNetworkRule(ServerHost(), "Weather", "Flash In", "Soft In");
    rule.SetNetworkComplex(true);
    // The second condition is decided by the asker itself, the third again
    // by the server.
    const std::string self = "localhost:" + std::to_string(askerPort);
    AddNameCondition(rule, "Weather", self);
    AddNameCondition(rule, "Sport", ServerHost());
    rules.Evaluate(conditions::kTriggerRead);
    ASSERT_FALSE(CanvasUpdateIn(true).isEmpty());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Connected to both: true, true and false give false; the three copies
    // of the parent queued for the conditions are one query.
    events.Of(&canvas.scene).Clear();
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(CanvasUpdateIn(false), QStringLiteral("Soft In"));

    AddNameCondition(rule, "Weather", self); // a fourth
    static_cast<CTransitionConditionName*>(rule.GetConditionAt(2))->SetNames("Weather");
    events.Of(&canvas.scene).Clear();
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(CanvasUpdateIn(false), QStringLiteral("Flash In"));
    EXPECT_TRUE(WaitUntil([&] { return log.CountWritten("Network Transitions", "Removing duplicate query") >= 2; }));
}

// A peer on a thread of its own that answers every rule query true, the
// ones from the `delayFrom`th on (counted from 0) only after `delay`.
class SlowPeer
{
public:
    explicit SlowPeer(std::chrono::milliseconds delay, int delayFrom = 1) : m_delay(delay), m_delayFrom(delayFrom)
    {
        port = orvia::test::FreeLoopbackPort();
        m_thread = std::thread([this] { Serve(); });
        m_ready.wait(false);
    }
    ~SlowPeer()
    {
        m_stop = true;
        m_thread.join();
    }
    uint16_t port = 0;

private:
    void Serve()
    {
        QTcpServer server;
        server.listen(QHostAddress::AnyIPv4, port);
        m_ready = true;
        m_ready.notify_all();
        if (!server.waitForNewConnection(8000)) {
            return;
        }
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        transitions::CNetworkMessageReader reader;
        int answered = 0;
        while (!m_stop) {
            if (!socket->waitForReadyRead(50)) {
                continue;
            }
            const QByteArray bytes = socket->readAll();
            std::vector<transitions::NetworkQuery> queries;
            reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                        [&queries](transitions::NetworkQuery&& q) { queries.push_back(std::move(q)); });
            for (const transitions::NetworkQuery& query : queries) {
                if (answered++ >= m_delayFrom) {
                    std::this_thread::sleep_for(m_delay);
                }
                socket->write(transitions::EncodeEvaluationResponse(transitions::kEvaluationResponse, true, query.guid));
                socket->waitForBytesWritten(2000);
            }
        }
    }

    std::chrono::milliseconds m_delay;
    int m_delayFrom;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(NetworkLoopback, AnAnswerAfterTheReadsWaitStillActivates)
{
    SlowPeer peer(std::chrono::milliseconds(2800));
    StartThreads();
    AddNetworkRule("127.0.0.1:" + std::to_string(peer.port), "Weather", "Flash In", "Soft In");
    rules.Evaluate(conditions::kTriggerRead);
    ASSERT_EQ(CanvasUpdateIn(true), QStringLiteral("Flash In"));

    events.Of(&canvas.scene).Clear();
    const auto started = std::chrono::steady_clock::now();
    rules.Evaluate(conditions::kTriggerRead);
    // The read gave up waiting; the answer still acts when it comes.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2400));
    EXPECT_TRUE(CanvasUpdateIn(false).isEmpty());
    EXPECT_EQ(CanvasUpdateIn(true), QStringLiteral("Flash In"));
}

TEST_F(NetworkLoopback, AnAnswerForARulesManagerThatWentActivatesNothing)
{
    orvia::test::LogCapture log;
    SlowPeer peer(std::chrono::milliseconds(600), 0);
    StartThreads();
    auto going = std::make_unique<CTransitionRulesMgr>(&canvas.scene);
    CTransitionRule& rule = *going->GetRuleAt(going->AddEmptyRule(-1, false));
    rule.SetOnEventEvent(true);
    rule.SetOnEventNetwork(true);
    rule.SetNetworkSimple(true);
    rule.SetHasImmediateResponse(true);
    rule.SetImmediateResponses("Flash In", "");
    AddNameCondition(rule, "Weather", "");
    rule.SetHostName("127.0.0.1:" + std::to_string(peer.port));
    // An event's evaluation does not wait; the manager goes before the answer.
    going->Evaluate(conditions::kTriggerEvent);
    going.reset();
    ASSERT_TRUE(WaitUntil([&] { return log.CountWritten("Network Transitions", "Client checking rcvd response") == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(events.Of(&canvas.scene).Activated().isEmpty());
}

// A peer that takes one connection, reads what comes and closes on request.
class ClosingPeer
{
public:
    ClosingPeer()
    {
        port = orvia::test::FreeLoopbackPort();
        m_thread = std::thread([this] { Serve(); });
        m_ready.wait(false);
    }
    ~ClosingPeer()
    {
        close = true;
        m_thread.join();
    }
    uint16_t port = 0;
    std::atomic<int> received{0};
    std::atomic<bool> close{false};

private:
    void Serve()
    {
        QTcpServer server;
        server.listen(QHostAddress::AnyIPv4, port);
        m_ready = true;
        m_ready.notify_all();
        if (!server.waitForNewConnection(8000)) {
            return;
        }
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        transitions::CNetworkMessageReader reader;
        while (!close) {
            if (socket->waitForReadyRead(20)) {
                const QByteArray bytes = socket->readAll();
                reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                            [this](transitions::NetworkQuery&&) { ++received; });
            }
        }
        socket->abort();
    }

    std::atomic<bool> m_ready{false};
    std::thread m_thread;
};

struct DeadConnectionCase
{
    const char* name;
    int64_t now;
    std::size_t clearedByTimeout;
};

class NetworkLoopbackDeadConnection : public NetworkPeers, public ::testing::WithParamInterface<DeadConnectionCase>
{
};

TEST_P(NetworkLoopbackDeadConnection, ItClearsItsHostsQueriesAndTheOnesPastTheirMinute)
{
    const DeadConnectionCase& c = GetParam();
    orvia::test::LogCapture log;
    ClosingPeer peer;
    StartThreads();
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    // Transition queries get no answer where there are scenes: both stay.
    asker->QueueTransitionQuery(4, QStringLiteral("127.0.0.1:%1").arg(peer.port), QStringLiteral("FB1"),
                                QStringLiteral("News"), QStringLiteral("Out"), 5);
    asker->QueueTransitionQuery(4, QStringLiteral("localhost:%1").arg(serverPort), QStringLiteral("FB1"),
                                QStringLiteral("News"), QStringLiteral("Out"), 5);
    ASSERT_TRUE(WaitUntil([&] { return peer.received.load() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return log.CountWritten("Network Transitions", "Rcvd Request to activate") == 1; }));

    now = c.now;
    peer.close = true;
    // The peer's own query goes with its connection; the other only once
    // it is older than 60,000 ms.
    EXPECT_TRUE(WaitUntil([&] {
        return log.CountWritten("Network Transitions", ", for socket (") == 1 + c.clearedByTimeout;
    }));
    EXPECT_EQ(log.CountWritten("Network Transitions", "cleared by timeout"), c.clearedByTimeout);
}

INSTANTIATE_TEST_SUITE_P(NetworkLoopback, NetworkLoopbackDeadConnection,
                         ::testing::Values(DeadConnectionCase{"AMinuteOld", 60000, 0},
                                           DeadConnectionCase{"OlderThanAMinute", 60001, 1}),
                         [](const ::testing::TestParamInfo<DeadConnectionCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
