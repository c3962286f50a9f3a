// Rule test reports: the rules tested against the scenes on the outputs
// write what they would do, block by block, and change nothing.

#include "ConditionScene.h"
#include "RuleOutputs.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace conditions = orvia::conditions;

class RuleTestReport : public ::testing::Test
{
protected:
    RuleTestReport() { canvas.scene.SetMessageName(QStringLiteral("Headlines")); }

    // A rule named `name` with If "Flash In" / "Quick Out" and Else
    // "Soft In" / "Soft Out"; with a condition it holds when the headline
    // begins with `headline`.
    CTransitionRule& AddRule(const char* name, const char* headline = nullptr)
    {
        CTransitionRule& rule = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
        rule.SetName(name);
        rule.SetOnEventRead(true);
        rule.SetHasIfResponse(true);
        rule.SetHasElseResponse(true);
        rule.SetUpdateResponses("Flash In", "Quick Out", "Soft In", "Soft Out");
        if (headline) {
            rule.AddEmptyCondition(CTransitionCondition::kKindContent, -1, false);
            auto& content = static_cast<CTransitionConditionContent&>(*rule.GetConditionAt(0));
            content.SetNames("Headline{Lower third}");
            content.SetContent(QString::fromUtf8(headline));
            content.SetCompareFunctionType(conditions::kMatchBeginsWith);
            content.SetCheckScenesInternal(true);
        }
        return rule;
    }

    std::string TestAll()
    {
        std::string report;
        EXPECT_FALSE(rules.TestAllRules(report));
        return report;
    }

    orvia::test::RoleEventsFactory events;
    orvia::ScopedService<orvia::ITransformEventsFactory> eventsInstalled{&events};
    orvia::test::TwoOutputs outputs;
    orvia::ScopedService<orvia::IRulesHost> hostInstalled{&outputs};
    orvia::test::ConditionScene canvas{QStringLiteral("Breaking: storm warning"), QStringLiteral("Markets up")};
    CTransitionRulesMgr rules{&canvas.scene};
};

// The block of output 0 (the current one) with the canvas scene and `onAir`.
std::string ActiveBlock(const char* onAir)
{
    return std::string("Scenes Evaluating. Internal Named: Headlines  External Named: ") + onAir + "  FB: Active\n";
}

const char* const kInactiveEmpty = "Scenes Evaluating. Internal Named: Headlines  External Named: None  FB: Inactive\n";

TEST_F(RuleTestReport, NothingOnOutputGivesOneBlockPerFrameBufferWithNone)
{
    AddRule("Breaking news", "Breaking");
    EXPECT_EQ(TestAll(), ActiveBlock("None") + "\tRule \"Breaking news\", 1 conditions\n"
                                               "\t\tRule Resolved True\n"
                                               "\t\t\tIf Responses\n"
                                               "\t\t\t Set UpdateIn on Headlines to Flash In\n"
                             + kInactiveEmpty
                             + "\tRule \"Breaking news\", 1 conditions\n"
                               "\tSkipping on inactive frame buffer\n");
}

TEST_F(RuleTestReport, ADisabledRuleWritesOnlyItsRuleLine)
{
    AddRule("Off air").SetEnabled(false);
    CTransitionRule& second = AddRule("Second", "Breaking");
    second.SetEvalOnAllFB(true);
    second.SetHasIfResponse(false);
    const std::string block = "\tRule \"Off air\", 0 conditions\n"
                              "\tSkipping on inactive frame buffer\n";
    EXPECT_EQ(TestAll(), ActiveBlock("None") + "\tRule \"Off air\", 0 conditions\n"
                                               "\tRule \"Second\", 1 conditions\n"
                                               "\t\tRule Resolved True\n"
                             + kInactiveEmpty + block
                             + "\tRule \"Second\", 1 conditions\n"
                               "\t\tRule Resolved True\n");
}

TEST_F(RuleTestReport, WithoutConditionsTheElseGroupIsWrittenAndEndsTheBlock)
{
    CTransitionRule& first = AddRule("Fallback");
    first.SetEvalOnAllFB(true);
    AddRule("Never reached", "Breaking");
    outputs.PutOnAir(0, QStringLiteral("Weather"));
    const std::string elseLines = "\t\tRule Resolved False\n"
                                  "\t\t\tElse Responses\n"
                                  "\t\t\t Set UpdateIn on Headlines to Soft In\n";
    EXPECT_EQ(TestAll(), ActiveBlock("Weather") + "\tRule \"Fallback\", 0 conditions\n" + elseLines
                             + "\t\t\t Set UpdateOut on Weather to Soft Out\n" + kInactiveEmpty
                             + "\tRule \"Fallback\", 0 conditions\n" + elseLines);
}

TEST_F(RuleTestReport, AHoldingStopEndsTheSceneAndTheNextSceneStartsAgain)
{
    CTransitionRule& first = AddRule("Hold", "Breaking");
    first.SetStopOnResponse(true);
    first.SetHasIfResponse(false);
    CTransitionRule& second = AddRule("Keeps going", "Breaking");
    second.SetStopOnResponse(false);
    second.SetHasIfResponse(false);
    outputs.PutOnAir(0, QStringLiteral("Weather"));
    outputs.PutOnAir(0, QStringLiteral("Sport"));
    rules.SwapRules(0, 1); // "Keeps going" first: it does not stop the block
    const std::string scene = "\tRule \"Keeps going\", 1 conditions\n"
                              "\t\tRule Resolved True\n"
                              "\t\tRule does not stop evaluation\n"
                              "\tRule \"Hold\", 1 conditions\n"
                              "\t\tRule Resolved True\n";
    EXPECT_EQ(TestAll(), ActiveBlock("Weather") + scene + ActiveBlock("Sport") + scene + kInactiveEmpty
                             + "\tRule \"Keeps going\", 1 conditions\n"
                               "\tSkipping on inactive frame buffer\n"
                               "\tRule \"Hold\", 1 conditions\n"
                               "\tSkipping on inactive frame buffer\n");
}

TEST_F(RuleTestReport, NetworkRulesAreNotTestedAloneAndWriteNoResponsesInAll)
{
    CTransitionRule& rule = AddRule("Remote", "Breaking");
    rule.SetOnEventNetwork(true);
    rule.SetNetworkSimple(true);
    rule.SetHostName("studio-b");
    std::string one;
    EXPECT_FALSE(rules.TestRule(one, 0));
    EXPECT_EQ(one, ActiveBlock("None") + "\tRule \"Remote\", 1 conditions\n"
                                         "\tTesting of Network Rules is not currently supported\n"
                       + kInactiveEmpty
                       + "\tRule \"Remote\", 1 conditions\n"
                         "\tSkipping on inactive frame buffer\n");

    const std::string all = TestAll();
    EXPECT_NE(all.find("\t\tRule Resolved"), std::string::npos) << all;
    EXPECT_EQ(all.find("Responses"), std::string::npos) << all;
}

TEST_F(RuleTestReport, ANetworkTargetResponseIsLeftOut)
{
    AddRule("Both", "Breaking").SetUpdateResponses("\\\\studio-b\"FB1\"\"Headlines\"\"Flash In\"", "", "", "");
    std::string report;
    EXPECT_TRUE(rules.TestRule(report, 0));
    EXPECT_NE(report.find("\t\t\tIf Responses\n"), std::string::npos);
    EXPECT_EQ(report.find("Set UpdateIn"), std::string::npos) << report;
}

TEST_F(RuleTestReport, TestRuleAnswersAHoldingStopAndAppliesNothing)
{
    AddRule("Breaking news", "Breaking");
    AddRule("Quiet", "Calm");
    CSceneGraph* onAir = outputs.PutOnAir(0, QStringLiteral("Weather"));
    std::string report = "kept: ";
    EXPECT_TRUE(rules.TestRule(report, 0));
    EXPECT_EQ(report.rfind("kept: ", 0), 0u);
    EXPECT_NE(report.find("\t\t\t Set UpdateOut on Weather to Quick Out\n"), std::string::npos);
    EXPECT_FALSE(rules.TestRule(report, 1));
    EXPECT_FALSE(rules.TestRule(report, 7));
    EXPECT_TRUE(events.made.at(&canvas.scene)->roles.empty());
    EXPECT_TRUE(events.made.at(onAir)->roles.empty());
}

TEST_F(RuleTestReport, WithoutOutputsNothingIsWritten)
{
    AddRule("Breaking news", "Breaking");
    orvia::ScopedService<orvia::IRulesHost> none{nullptr};
    EXPECT_EQ(TestAll(), "");
}

} // namespace
