// A rules manager evaluated against the scenes on the outputs: which
// responses reach which scene, when a pass stops, what the triggers let
// act, and the counting and naming conditions over real scenes.

#include "ConditionScene.h"
#include "RuleOutputs.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "scene/ports/TransformEvents.h"
#include "support/LogCapture.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/TransitionConditionNumTemplates.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include "output/FrameBufferManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

namespace conditions = orvia::conditions;

using orvia::test::RoleEvents;
using orvia::test::RoleEventsFactory;
using orvia::test::TwoOutputs;

class RuleEvaluation : public ::testing::Test
{
protected:
    RuleEvaluation()
    {
        canvas.scene.SetMessageName(QStringLiteral("Headlines"));
    }

    RoleEvents& Events(const CSceneGraph* scene) { return *events.made.at(scene); }
    QString Role(const CSceneGraph* scene, int32_t kind)
    {
        const auto& roles = Events(scene).roles;
        const auto found = roles.find(kind);
        return found == roles.end() ? QStringLiteral("(none)") : found->second;
    }

    // A read rule: If "Flash In" / "Quick Out", Else "Soft In" / "Soft Out";
    // it holds when the canvas's headline begins with `headline`.
    CTransitionRule& AddReadRule(const char* headline, bool withCondition = true)
    {
        CTransitionRule& rule = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
        rule.SetOnEventRead(true);
        rule.SetHasIfResponse(true);
        rule.SetHasElseResponse(true);
        rule.SetUpdateResponses("Flash In", "Quick Out", "Soft In", "Soft Out");
        if (withCondition) {
            rule.AddEmptyCondition(CTransitionCondition::kKindContent, -1, false);
            auto& content = static_cast<CTransitionConditionContent&>(*rule.GetConditionAt(0));
            content.SetNames("Headline{Lower third}");
            content.SetContent(QString::fromUtf8(headline));
            content.SetCompareFunctionType(conditions::kMatchBeginsWith);
            content.SetCheckScenesInternal(true);
        }
        return rule;
    }

    RoleEventsFactory events;
    orvia::ScopedService<orvia::ITransformEventsFactory> eventsInstalled{&events};
    TwoOutputs outputs;
    orvia::ScopedService<orvia::IRulesHost> hostInstalled{&outputs};
    orvia::test::ConditionScene canvas{QStringLiteral("Breaking: storm warning"), QStringLiteral("Markets up")};
    CTransitionRulesMgr rules{&canvas.scene};
};

TEST_F(RuleEvaluation, IfRolesGoToTheCanvasAndTheSceneOnAir)
{
    AddReadRule("Breaking");
    CSceneGraph* onAir = outputs.PutOnAir(0, QStringLiteral("Weather"));
    EXPECT_TRUE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("Flash In"));
    EXPECT_EQ(Role(onAir, 2), QStringLiteral("Quick Out"));
    EXPECT_EQ(Role(onAir, 1), QStringLiteral("(none)"));
}

// Update roles are given with the notice to the scene's views, effect roles
// without; a response naming nothing clears its role.
TEST_F(RuleEvaluation, UpdateRolesAreAnnouncedAndAnEmptyResponseClearsItsRole)
{
    AddReadRule("Breaking");
    CSceneGraph* onAir = outputs.PutOnAir(0, QStringLiteral("Weather"));
    Events(&canvas.scene).roles[3] = QStringLiteral("Old Effect In");
    EXPECT_TRUE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(Events(&canvas.scene).announced, std::vector<int32_t>{1});
    EXPECT_EQ(Events(onAir).announced, std::vector<int32_t>{2});
    EXPECT_EQ(Role(&canvas.scene, 3), QString()) << "the If group's empty effect-in response";
    EXPECT_EQ(Role(onAir, 4), QString());
}

TEST_F(RuleEvaluation, WithoutConditionsARuleNeverHoldsAndItsElseFires)
{
    AddReadRule("", false);
    CSceneGraph* onAir = outputs.PutOnAir(0, QStringLiteral("Weather"));
    EXPECT_FALSE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("Soft In"));
    EXPECT_EQ(Role(onAir, 2), QStringLiteral("Soft Out"));
}

TEST_F(RuleEvaluation, OutRolesGoToTheMessagesCopyOnAirAndIfOnesNeverToTheCanvasScene)
{
    // The If and Else out-responses go to the scene on air that bears the
    // canvas message's name, whichever scene the pass is for.
    AddReadRule("Breaking");
    CSceneGraph* weather = outputs.PutOnAir(0, QStringLiteral("Weather"));
    CSceneGraph* copy = outputs.PutOnAir(0, QStringLiteral("HEADLINES"));
    EXPECT_TRUE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(Role(copy, 2), QStringLiteral("Quick Out"));
    EXPECT_EQ(Role(weather, 2), QStringLiteral("(none)"));

    // When that scene is the canvas scene itself, the If out-responses are
    // left out and the Else ones applied.
    for (const bool holds : {true, false}) {
        Events(&canvas.scene).roles.clear();
        EXPECT_EQ(rules.ActivateResponses(*rules.GetRuleAt(0), &canvas.scene, &canvas.scene, holds,
                                          conditions::kTriggerRead),
                  !holds);
        EXPECT_EQ(Role(&canvas.scene, 2), holds ? QStringLiteral("(none)") : QStringLiteral("Soft Out"));
        EXPECT_EQ(Role(&canvas.scene, 1), holds ? QStringLiteral("Flash In") : QStringLiteral("Soft In"));
    }
}

TEST_F(RuleEvaluation, OnlyTheOwnOutputUnlessEvaluatedOnAll)
{
    CTransitionRule& rule = AddReadRule("Breaking");
    CSceneGraph* other = outputs.PutOnAir(1, QStringLiteral("Sport"));
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(Role(other, 2), QStringLiteral("(none)"));
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("Flash In")) << "output 0 is empty: one pass without a scene";
    rule.SetEvalOnAllFB(true);
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(Role(other, 2), QStringLiteral("Quick Out"));
}

TEST_F(RuleEvaluation, AHoldingRuleStopsThePassUnlessItSaysOtherwise)
{
    CTransitionRule& first = AddReadRule("Breaking");
    CTransitionRule& second = AddReadRule("Break");
    second.SetUpdateResponses("Wipe In", "Wipe Out", "", "");
    outputs.PutOnAir(0, QStringLiteral("Weather"));
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("Flash In"));
    first.SetStopOnResponse(false);
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("Wipe In")) << "the later rule's roles win";
}

TEST_F(RuleEvaluation, ASceneUpdatingOutIsSkipped)
{
    orvia::test::LogCapture log;
    AddReadRule("Breaking").SetEvalOnAllFB(true);
    CSceneGraph* leaving = outputs.PutOnAir(1, QStringLiteral("Sport"), orvia::PlayState::kUpdateOut);
    rules.Evaluate(conditions::kTriggerRead);
    EXPECT_EQ(Role(leaving, 2), QStringLiteral("(none)"));
    EXPECT_EQ(log.Count("ConditionalTransition", "Skipping Evaluation On OutputScene"), 1u);
    EXPECT_EQ(log.Count("ConditionalTransition", " - Sport, Already Updating Out"), 1u);
}

TEST_F(RuleEvaluation, EventsAndUpdatesActOnlyThroughTheImmediateGroup)
{
    CTransitionRule& rule = AddReadRule("Breaking");
    rule.SetOnEventEvent(true);
    rule.SetHasImmediateResponse(true);
    rule.SetImmediateResponses("Pulse", "Shake");
    CSceneGraph* onAir = outputs.PutOnAir(0, QStringLiteral("Weather"));
    rules.Execute();
    EXPECT_EQ(Events(&canvas.scene).activated, QStringList{"Pulse"});
    EXPECT_EQ(Events(onAir).activated, QStringList{"Shake"});
    EXPECT_TRUE(Events(&canvas.scene).roles.empty()) << "no roles on an event";
    rule.SetHasImmediateResponse(false);
    rules.Execute();
    EXPECT_EQ(Events(onAir).activated.size(), 1);
}

TEST_F(RuleEvaluation, NetworkTargetsAndNetworkRulesStayOffThisMachine)
{
    orvia::test::LogCapture log;
    CTransitionRule& rule = AddReadRule("Breaking");
    rule.SetUpdateResponses("\\\\studio-b\"FB1\"\"Headlines\"\"Flash In\"", "Quick Out", "", "");
    CSceneGraph* weather = outputs.PutOnAir(0, QStringLiteral("Weather"));
    EXPECT_TRUE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("(none)")) << "a target is never applied here";
    EXPECT_EQ(Role(weather, 2), QStringLiteral("Quick Out"));

    // A network rule without a network thread is decided here, and its
    // responses wait for the network's answers.
    Events(weather).roles.clear();
    rule.SetOnEventNetwork(true);
    rule.SetNetworkSimple(true);
    EXPECT_TRUE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(log.Count("Network Transitions", "Network Transition thread not available"), 1u);
    EXPECT_TRUE(Events(weather).roles.empty());
    EXPECT_TRUE(rules.Evaluate(conditions::kTriggerRead | conditions::kTriggerNetwork));
    EXPECT_EQ(Role(weather, 2), QStringLiteral("Quick Out")) << "as the network thread applies an answer";
    EXPECT_EQ(log.Count("Network Transitions", "Network Transition thread not available"), 1u);
}

TEST_F(RuleEvaluation, WithoutAHostNothingIsEvaluated)
{
    AddReadRule("Breaking");
    const orvia::ScopedService<orvia::IRulesHost> none(nullptr);
    EXPECT_FALSE(rules.Evaluate(conditions::kTriggerRead));
    EXPECT_EQ(Role(&canvas.scene, 1), QStringLiteral("(none)"));
}

TEST_F(RuleEvaluation, CountsOfFilledTemplates)
{
    orvia::test::ConditionScene output{QStringLiteral("One"), QStringLiteral("Two")};
    CTransitionConditionNumTemplates count;
    EXPECT_FALSE(count.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerRead)) << "default counts";
    count.SetInternalCount(2);
    count.SetExternalCount(2);
    EXPECT_TRUE(count.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerRead));
    output.window->RecordTemplateText(1, QString());
    EXPECT_FALSE(count.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerRead));

    // An update counts the canvas twice: now ("Calm" and a blank) and
    // before the update (both fields filled).
    canvas.window->RecordTemplateText(0, QStringLiteral("Calm"));
    canvas.window->RecordTemplateText(1, QStringLiteral(" "));
    count.SetInternalCount(1);
    count.SetExternalCount(2);
    EXPECT_TRUE(count.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerUpdate));
    rules.SnapshotTemplateContents();
    EXPECT_FALSE(count.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerUpdate));
    count.SetExternalCount(1);
    EXPECT_TRUE(count.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerUpdate))
        << "after the snapshot the previous texts are the current ones";

    count.SetMatchTo("Tick");
    count.SetCompareFunctionType(conditions::kMatchBeginsWith);
    count.SetInternalCount(0);
    count.SetExternalCount(0);
    EXPECT_TRUE(count.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead)) << "the empty ticker matched";
    count.SetMatchTo("Nothing here");
    EXPECT_FALSE(count.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead)) << "nothing found";
}

TEST_F(RuleEvaluation, ByNameChecks)
{
    orvia::test::ConditionScene output{QStringLiteral("One"), QStringLiteral("Two")};
    output.scene.SetMessageName(QStringLiteral("Weather"));
    CTransitionConditionName name;
    name.SetNames(",Sport, weath");
    name.SetCompareFunctionType(conditions::kMatchBeginsWith);
    EXPECT_TRUE(name.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerRead));
    EXPECT_FALSE(name.Evaluate(&canvas.scene, &canvas.scene, conditions::kTriggerRead)) << "checking itself";
    name.SetMatchNothing(true);
    EXPECT_TRUE(name.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead)) << "nothing on output";
    name.SetMatchNothing(false);
    name.SetNames(",,");
    EXPECT_FALSE(name.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerRead)) << "no tokens";

    name.SetCheckType(CTransitionConditionName::kCheckNodeName);
    name.SetCheckScenesExternal(false);
    name.SetCheckScenesInternal(true);
    name.SetNames("Log");
    EXPECT_TRUE(name.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead));

    name.SetCheckType(CTransitionConditionName::kCheckTemplateName);
    name.SetCompareFunctionType(conditions::kMatchExact);
    name.SetNames("Ticker{Lower third}");
    EXPECT_TRUE(name.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead));
    name.SetNames("Ticker{Logo}");
    EXPECT_FALSE(name.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead));
    name.SetNames("Headline");
    EXPECT_TRUE(name.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead)) << "a plain token names a field";

    name.SetCheckType(CTransitionConditionName::kCheckTransitionName);
    name.SetNames("Default");
    EXPECT_FALSE(name.Evaluate(nullptr, nullptr, conditions::kTriggerRead));
    EXPECT_TRUE(name.Evaluate(&canvas.scene, nullptr, conditions::kTriggerRead));
    name.SetCheckType(7);
    EXPECT_FALSE(name.Evaluate(&canvas.scene, &output.scene, conditions::kTriggerRead));
}

} // namespace
