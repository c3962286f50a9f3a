// A message with two conditional-transition rules, read over telnet by an
// automation system while another message is on air (the program of this
// process, headless): the rule that holds (its title begins with
// "Breaking") gives the message read its update-in transition "Flash In"
// and the message on air its update-out transition "Quick Out"; the rule
// before it, which does not hold, gives nothing. The rules travel in the
// message file: saved with the message and read back with it.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace transition_rules_on_air_test {

namespace telnet = orvia::test::telnet;

// A lower third with its title field: a text window named "Lower Third"
// whose template field "Title" reads `title`.
void AddLowerThird(CSceneGraph& scene, const QString& title)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    tagTemplate0 settings;
    settings.placement = orvia::engine2d::Rect32{0, 0, 300, 40};
    settings.number = 1;
    settings.name = QStringLiteral("Title");
    settings.text = title;
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
    window->RecordAllTemplateTexts();
    auto* node = new CNode(window, nullptr, true);
    node->SetName(QStringLiteral("Lower Third"));
    scene.AddLink(node, nullptr, -1, false);
}

// The message's two read rules: a scene-name rule that does not hold, then
// the title rule.
void AddRules(CTransitionRulesMgr& rules)
{
    CTransitionRule& sport = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
    sport.SetName("Sport");
    sport.SetOnEventRead(true);
    sport.SetHasIfResponse(true);
    sport.SetUpdateResponses("Wrong In", "Wrong Out", "", "");
    sport.AddEmptyCondition(CTransitionCondition::kKindName, 0, false);
    static_cast<CTransitionConditionName&>(*sport.GetConditionAt(0)).SetNames("Sport");

    CTransitionRule& breaking = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
    breaking.SetName("Breaking");
    breaking.SetOnEventRead(true);
    breaking.SetHasIfResponse(true);
    breaking.SetUpdateResponses("Flash In", "Quick Out", "", "");
    breaking.AddEmptyCondition(CTransitionCondition::kKindContent, 0, false);
    auto& title = static_cast<CTransitionConditionContent&>(*breaking.GetConditionAt(0));
    title.SetNames("Title{Lower Third}");
    title.SetContent(QStringLiteral("Breaking"));
    title.SetCompareFunctionType(orvia::conditions::kMatchBeginsWith);
    title.SetCheckScenesInternal(true);
}

TEST(TransitionRulesOnAir, ARuleOfTheMessageReadGivesItAndTheMessageOnAirTheirUpdateTransitions)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"),
                    QString::fromStdString(orvia::test::testDataDir() + "/../../samples/images"));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(fb1, nullptr);

    // The fixture: message 1, the sample with a "Quick Out" transition;
    // message 2, the same with a "Flash In" transition, the two rules and a
// lower third whose title begins "Breaking".
    ASSERT_TRUE(document->OpenMessage(QString::fromStdString(sample), nullptr));
    CSceneGraph* canvas = fb1->GetScene();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->GetTransformEvent(QStringLiteral("Quick Out"), true, false));
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(messages + "/00000001.orv")));
    ASSERT_TRUE(canvas->GetTransformEvent(QStringLiteral("Flash In"), true, false));
    auto* rules = dynamic_cast<CTransitionRulesMgr*>(&canvas->GetTransitionRules());
    ASSERT_NE(rules, nullptr) << "every scene has a rules manager";
    AddRules(*rules);
    AddLowerThird(*canvas, QStringLiteral("Breaking: storm warning"));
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
    orvia::CPlayItem* first = fb1->GetOutputSceneManager()->GetActiveItem();
    ASSERT_NE(first, nullptr) << "message 1 is on air";
    char firstScene[40];
    std::snprintf(firstScene, sizeof firstScene, "addr: %p)", static_cast<const void*>(first->GetScene()));

    EXPECT_EQ(exchange("Y\\2\xF8\\\\\r"), "*\r\n");

    orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
    CSceneGraph* taken = onAir ? onAir->GetScene() : nullptr;
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(onAir->GetFilePath().indexOf(QStringLiteral("00000002")), -1)
        << "the message read is on air: " << onAir->GetFilePath().toStdString();
    auto* readRules = dynamic_cast<CTransitionRulesMgr*>(&taken->GetTransitionRules());
    ASSERT_NE(readRules, nullptr);
    ASSERT_EQ(readRules->GetRuleCount(), 2) << "the rules came with the message";
    EXPECT_EQ(readRules->GetRuleAt(1)->GetResponses().updateIn, "Flash In");
    EXPECT_EQ(taken->GetRoleName(1), QStringLiteral("Flash In"));
    // The responses as the rules traced them.
    const std::vector<std::string> lines = log.Lines("ConditionalTransition");
    const auto count = [&](const std::string& a, const std::string& b) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
    };
    EXPECT_GE(count("(out)scenegraph", std::string(firstScene) + " response: effectout(), updateout(Quick Out)"), 1)
        << "the message on air was given its update-out transition";
    EXPECT_GE(count("updatein(Flash In)", "(in)scenegraph"), 1);
    EXPECT_EQ(count("Wrong", ""), 0) << "the rule that does not hold gives nothing";

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace transition_rules_on_air_test
