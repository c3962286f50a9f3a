// Network transitions in the program (headless, switched on by "ENABLE
// NETWORK TRANSITIONS"): a message whose rule is decided by a peer, its
// host empty so that the peer is this machine on its SELF PORT, is read
// over telnet while another message is on air. The query goes out over
// TCP, this machine serves it on its output, and the answer gives the
// message read its update-in transition. Exit stops the network thread.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "events/ports/PlaybackEventHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace network_transitions_on_air_test {

namespace telnet = orvia::test::telnet;

// A read rule decided on this machine's output: it holds for any message
// on air and gives the message read "Flash In".
void AddNetworkRule(CTransitionRulesMgr& rules)
{
    CTransitionRule& rule = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
    rule.SetName("Anything on air");
    rule.SetOnEventRead(true);
    rule.SetOnEventNetwork(true);
    rule.SetNetworkSimple(true);
    rule.SetHasIfResponse(true);
    rule.SetUpdateResponses("Flash In", "", "", "");
    rule.AddEmptyCondition(CTransitionCondition::kKindName, 0, false);
    auto& name = static_cast<CTransitionConditionName&>(*rule.GetConditionAt(0));
    name.SetCheckType(CTransitionConditionName::kCheckSceneName);
    name.SetMatchAnything(true);
    rule.SetHostName("");
}

TEST(NetworkTransitionsOnAir, ARuleWithAnEmptyHostIsDecidedOverTheSelfPortAndItsResponseActs)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString preference = QStringLiteral("Preference");
    store.SetString(preference, QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetString(preference, QStringLiteral("IMAGES"),
                    QString::fromStdString(orvia::test::testDataDir() + "/../../samples/images"));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    store.WriteProfileInt(preference, QStringLiteral("ENABLE NETWORK TRANSITIONS"), 1);
    const uint16_t port1 = telnet::FreePort();
    store.WriteProfileInt(preference, QStringLiteral("NETWORK TRANSITIONS PORT 1"), port1);
    store.WriteProfileInt(preference, QStringLiteral("NETWORK TRANSITIONS SELF PORT"), telnet::FreePort());
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(fb1, nullptr);

    // Message 1, the sample; message 2, the same with "Flash In" and the rule.
    ASSERT_TRUE(document->OpenMessage(QString::fromStdString(sample), nullptr));
    CSceneGraph* canvas = fb1->GetScene();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(messages + "/00000001.orv")));
    ASSERT_TRUE(canvas->GetTransformEvent(QStringLiteral("Flash In"), true, false));
    auto* rules = dynamic_cast<CTransitionRulesMgr*>(&canvas->GetTransitionRules());
    ASSERT_NE(rules, nullptr);
    AddNetworkRule(*rules);
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(messages + "/00000002.orv")));

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto exchange = [&](const std::string& bytes) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, bytes); }));
        return reply;
    };

    EXPECT_EQ(exchange("Y\\1\xF8\\\\\r"), "*\r\n");
    EXPECT_EQ(exchange("Y\\2\xF8\\\\\r"), "*\r\n");
    orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
    CSceneGraph* taken = onAir ? onAir->GetScene() : nullptr;
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(onAir->GetFilePath().indexOf(QStringLiteral("00000002")), -1);
    // The read waited for the answer of its query: the response is in.
    EXPECT_EQ(taken->GetRoleName(1), QStringLiteral("Flash In"));

    // A playback event's network activation names this machine on PORT 1:
    // the transition is activated in the message on air.
    auto* events = orvia::Service<orvia::IPlaybackEventHost>();
    ASSERT_NE(events, nullptr);
    const QString target = QStringLiteral("\\\\localhost:%1\\%2\\%3\\Flash In")
                               .arg(port1)
                               .arg(fb1->GetShortName(), taken->GetMessageName());
    EXPECT_TRUE(events->QueueNetworkTransition(target));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (log.CountWritten("Network Transitions", "Activating \"Flash In\" in") == 0
           && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A query sent while its connection is still being made goes again once
    // it connects, so a slow first contact may activate the transition twice.
    EXPECT_GE(log.CountWritten("Network Transitions", "Activating \"Flash In\" in"), 1u);
    EXPECT_FALSE(events->QueueNetworkTransition(QStringLiteral("\\\\localhost\\FB1\\News")));

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_GE(log.Count("Network Transitions", "Rule Query Sent"), 1u);
    EXPECT_GE(log.Count("Network Transitions", "Server checking rcvd query"), 1u);
    EXPECT_GE(log.Count("Network Transitions", "Client checking rcvd response"), 1u);
    EXPECT_EQ(log.Count("Network Transitions", "Finished Stop of Network Thread"), 1u);
    store.WriteProfileInt(preference, QStringLiteral("ENABLE NETWORK TRANSITIONS"), 0);
}

} // namespace network_transitions_on_air_test
