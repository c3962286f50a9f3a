// A network-transition thread serving the queries a peer sends: one answer
// per scene on its outputs, "no scene" when there is nothing to act on,
// transitions activated by output and message name, and a stream it
// refuses.

#include "NetworkPeersFixture.h"
#include "support/LogCapture.h"
#include "transitions/network/NetworkMessages.h"

namespace {

using orvia::test::NetworkPeers;
using orvia::test::RawNetworkPeer;
using orvia::test::WaitUntil;
namespace transitions = orvia::transitions;

using NetworkServing = NetworkPeers;

QByteArray RuleQueryFor(const char* sceneName, const transitions::NetworkGuid& guid)
{
    CTransitionRule rule;
    rule.SetOnEventRead(true);
    rule.SetOnEventNetwork(true);
    rule.SetHasIfResponse(true);
    const int32_t at = rule.AddEmptyCondition(CTransitionCondition::kKindName, -1, false);
    auto& name = static_cast<CTransitionConditionName&>(*rule.GetConditionAt(at));
    name.SetCheckType(CTransitionConditionName::kCheckSceneName);
    name.SetNames(sceneName);
    return transitions::EncodeRuleQuery(transitions::RuleBlob(rule), guid, orvia::conditions::kTriggerRead);
}

TEST_F(NetworkServing, ARuleIsAnsweredOncePerSceneWithOneGuid)
{
    StartThreads();
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    outputs.PutOnAir(2, QStringLiteral("Sport"));
    RawNetworkPeer peer;
    ASSERT_TRUE(peer.Connect(serverPort));
    const transitions::NetworkGuid guid = transitions::NetworkGuid::Create();
    peer.Send(RuleQueryFor("Weather", guid));
    const std::vector<transitions::NetworkQuery> answers = peer.Receive(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].type, transitions::kEvaluationResponse);
    EXPECT_TRUE(answers[0].result);
    EXPECT_FALSE(answers[1].result);
    EXPECT_EQ(answers[0].guid, guid);
    EXPECT_EQ(answers[1].guid, guid);
}

TEST_F(NetworkServing, WithoutAnyOutputTheAnswerIsNoScene)
{
    outputs.count = 0;
    StartThreads();
    RawNetworkPeer peer;
    ASSERT_TRUE(peer.Connect(serverPort));
    const transitions::NetworkGuid guid = transitions::NetworkGuid::Create();
    peer.Send(RuleQueryFor("Weather", guid));
    const std::vector<transitions::NetworkQuery> answers = peer.Receive(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].type, transitions::kNoSceneToEvaluateResponse);
    EXPECT_EQ(answers[0].guid, guid);
}

TEST_F(NetworkServing, TransitionQueriesActByOutputAndExactMessageName)
{
    StartThreads();
    CSceneGraph* first = outputs.PutOnAir(1, QStringLiteral("News"));
    CSceneGraph* second = outputs.PutOnAir(2, QStringLiteral("News"));
    RawNetworkPeer peer;
    ASSERT_TRUE(peer.Connect(serverPort));
    const auto send = [&peer](uint32_t type, const char* frameBuffer, const char* message, const char* transition,
                              uint32_t role) {
        peer.Send(transitions::EncodeTransitionQuery(type, transition, message, frameBuffer, role,
                                                     transitions::NetworkGuid::Create()));
    };
    send(transitions::kTransitionQueryActivate, "FBALL", "News", "Out", 5);
    EXPECT_TRUE(WaitUntil([&] {
        return events.Of(first).Activated().contains("Out") && events.Of(second).Activated().contains("Out");
    }));
    send(transitions::kTransitionQueryActivate, "FB2", "News", "Bumper", 5);
    send(transitions::kTransitionQueryActivate, "FB1", "news", "Wrong case", 5);
    send(transitions::kTransitionQueryAssignRole, "FB1", "News", "Quick Out", 2);
    EXPECT_TRUE(WaitUntil([&] { return events.Of(first).Role(2) == QStringLiteral("Quick Out"); }));
    EXPECT_EQ(events.Of(first).Activated(), QStringList{"Out"});
    EXPECT_EQ(events.Of(second).Activated(), (QStringList{"Out", "Bumper"}));
    // Nothing was answered: there were scenes.
    EXPECT_TRUE(peer.Receive(1, 200).empty());
}

TEST_F(NetworkServing, ATransitionOfAPlaybackTargetReachesThePeersOutput)
{
    StartThreads();
    CSceneGraph* news = outputs.PutOnAir(1, QStringLiteral("News"));
    asker->QueueTransitionQuery(4, QStringLiteral("\\\\127.0.0.1:%1").arg(serverPort), QStringLiteral("FB1"),
                                QStringLiteral("News"), QStringLiteral("Out"), 5);
    EXPECT_TRUE(WaitUntil([&] { return events.Of(news).Activated().contains("Out"); }));
}

TEST_F(NetworkServing, AListenerThatCannotOpenIsLoggedAndTheOthersServe)
{
    orvia::test::LogCapture log;
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    const uint16_t self = orvia::test::FreeLoopbackPort();
    server = std::make_unique<transitions::CConditionalTransitionSpinThread>(PortsOf(taken.serverPort(), self),
                                                                            transitions::NetworkTransitionPeers());
    server->StartThread();
    ASSERT_TRUE(RawNetworkPeer::Listening(self));
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    RawNetworkPeer peer;
    ASSERT_TRUE(peer.Connect(self));
    peer.Send(RuleQueryFor("Weather", transitions::NetworkGuid::Create()));
    EXPECT_EQ(peer.Receive(2).size(), 2u);
    EXPECT_TRUE(WaitUntil([&] { return log.CountWritten("Network Transitions", "could not be opened") == 1; }));
}

TEST_F(NetworkServing, AnUnknownTypeKillsTheConnectionUnanswered)
{
    orvia::test::LogCapture log;
    StartThreads();
    outputs.PutOnAir(1, QStringLiteral("Weather"));
    for (const uint32_t type : {9u, 0u}) {
        RawNetworkPeer peer;
        ASSERT_TRUE(peer.Connect(serverPort));
        peer.Send(QByteArray(reinterpret_cast<const char*>(&type), 4) + RuleQueryFor("Weather", {}));
        EXPECT_TRUE(peer.Receive(1, 300).empty());
        EXPECT_TRUE(peer.socket.state() == QAbstractSocket::UnconnectedState || peer.socket.waitForDisconnected(3000));
    }
    EXPECT_TRUE(WaitUntil([&] { return log.CountWritten("Network Transitions", "marking it dead. error( FALSE") == 2; }));
}

} // namespace
