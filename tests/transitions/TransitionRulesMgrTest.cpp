// The rules manager's list, a rule's consultation by trigger and its
// network limits, the narrow comparison, network targets, reaction names
// and the script a rule set records.

#include "scene/ports/MacroRecording.h"
#include "transitions/ConditionText.h"
#include "transitions/NetworkTarget.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/reactions/Reaction.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace conditions = orvia::conditions;

// The rule names in position order.
std::vector<std::string> Names(const CTransitionRulesMgr& rules)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < rules.GetRuleCount(); ++i)
        names.push_back(rules.GetRuleAt(i)->GetName());
    return names;
}

void FillFive(CTransitionRulesMgr& rules)
{
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        const int32_t at = rules.AddEmptyRule(-1, false);
        rules.GetRuleAt(at)->SetName(name);
    }
}

std::unique_ptr<CTransitionRule> Named(const char* name)
{
    auto rule = std::make_unique<CTransitionRule>();
    rule->SetName(name);
    return rule;
}

TEST(TransitionRulesList, InsertRemoveAndSwap)
{
    const struct
    {
        int32_t position;
        bool overwrite;
        int32_t placed;
    } inserts[] = {{2, true, 2}, {2, false, 3}, {7, true, 5}, {-1, false, 5}, {4, false, 5}};
    for (const auto& c : inserts) {
        SCOPED_TRACE(std::to_string(c.position) + (c.overwrite ? " overwrite" : ""));
        CTransitionRulesMgr rules(nullptr);
        FillFive(rules);
        EXPECT_EQ(rules.InsertRule(Named("new"), c.position, c.overwrite), c.placed);
        EXPECT_EQ(rules.GetRuleCount(), 6);
        EXPECT_EQ(rules.GetRuleAt(c.placed)->GetName(), "new");
        EXPECT_EQ(rules.GetRuleAt(c.placed)->GetOwner(), &rules);
    }

    CTransitionRulesMgr rules(nullptr);
    FillFive(rules);
    EXPECT_EQ(rules.RemoveRuleAt(4, false), 3) << "lowered to the new last position";
    EXPECT_EQ(Names(rules), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(rules.RemoveRuleAt(1, true), 1);
    EXPECT_EQ(Names(rules), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(rules.RemoveRuleAt(9, false), -1);
    EXPECT_EQ(rules.SwapRules(0, -1), -1);
    EXPECT_EQ(rules.SwapRules(2, 1), -1);
    EXPECT_EQ(rules.SwapRules(1, 0), -1);
    EXPECT_EQ(rules.SwapRules(2, -1), 1);
    EXPECT_EQ(Names(rules), (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(rules.FindRulePositionByName("C"), 2);
    EXPECT_EQ(rules.FindRuleByName(""), nullptr);
    EXPECT_EQ(rules.FindRulePosition(rules.GetRuleAt(1)), 1);
    EXPECT_EQ(rules.RemoveRuleByName("D", false), 1);
    EXPECT_EQ(rules.GetRuleAt(2), nullptr);

    CTransitionRulesMgr one(nullptr);
    one.AddEmptyRule(0, true);
    EXPECT_EQ(one.RemoveRuleAt(0, false), 0);
    EXPECT_EQ(one.GetRuleCount(), 0);
}

TEST(TransitionRulesList, DefaultTriggersCopiesAndReset)
{
    CTransitionRulesMgr rules(nullptr);
    rules.SetDefaultTriggers(false, true, false, false);
    rules.GetRuleAt(rules.AddEmptyRule(0, true));
    CTransitionRule* rule = rules.GetRuleAt(0);
    EXPECT_TRUE(rule->OnEventEvent());
    EXPECT_FALSE(rule->OnEventRead());
    rule->AddEmptyCondition(0, -1, false);
    EXPECT_EQ(rule->AddEmptyCondition(5, -1, false), -1);

    const CTransitionRulesMgr copy(rules);
    ASSERT_EQ(copy.GetRuleCount(), 1);
    EXPECT_NE(copy.GetRuleAt(0), rule);
    EXPECT_EQ(copy.GetRuleAt(0)->GetOwner(), &copy);
    EXPECT_EQ(copy.GetRuleAt(0)->GetConditionAt(0)->GetOwner(), copy.GetRuleAt(0));
    EXPECT_EQ(copy.GetRuleAt(rules.AddEmptyRule(-1, false)), nullptr) << "the copy is a list of its own";

    rules.Reset();
    EXPECT_EQ(rules.GetRuleCount(), 0);
    rules.AddEmptyRule(0, true);
    EXPECT_FALSE(rules.GetRuleAt(0)->OnEventEvent()) << "a reset clears the default triggers";

    CTransitionRule fresh;
    EXPECT_TRUE(fresh.IsEnabled());
    EXPECT_TRUE(fresh.StopOnResponse());
    EXPECT_FALSE(fresh.Matches(conditions::kTriggerPlay));
}

TEST(TransitionRuleMatching, TriggerFlagsGroupsAndTests)
{
    const struct
    {
        const char* what;
        bool read, play, hasIf, enabled;
        int32_t mask;
        bool matches;
    } cases[] = {
        {"read without If or Else", true, false, false, true, conditions::kTriggerRead, false},
        {"read with If", true, false, true, true, conditions::kTriggerRead, true},
        {"mask 0", false, false, false, true, 0, true},
        {"mask 0, disabled", false, false, false, false, 0, false},
        {"testing", false, false, false, true, 0x29, true},
        {"read and play, read only", true, false, true, true, conditions::kTriggerRead | conditions::kTriggerPlay, false},
        {"read and play, both", true, true, true, true, conditions::kTriggerRead | conditions::kTriggerPlay, true},
        {"event without the flag", true, true, true, true, conditions::kTriggerEvent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTransitionRule rule;
        rule.SetOnEventRead(c.read);
        rule.SetOnEventPlay(c.play);
        rule.SetHasIfResponse(c.hasIf);
        rule.SetEnabled(c.enabled);
        EXPECT_EQ(rule.Matches(c.mask), c.matches);
    }
}

TEST(TransitionRuleNetwork, LimitsAndRemoteHosts)
{
    CTransitionRule rule;
    rule.AddEmptyCondition(0, 0, false);
    auto* content = dynamic_cast<CTransitionConditionContent*>(rule.GetConditionAt(0));
    ASSERT_NE(content, nullptr);
    content->SetContentType(CTransitionConditionContent::kChanged);
    content->SetCheckScenesInternal(true);
    EXPECT_FALSE(content->IsNetworkCapable());
    EXPECT_FALSE(content->HasRemoteHost()) << "a rule that is not a network rule";

    rule.SetOnEventPlay(true);
    rule.SetOnEventNetwork(true);
    EXPECT_TRUE(rule.OnEventPlay()) << "until the limits are applied";
    content->SetHostName("peer");
    EXPECT_FALSE(content->HasRemoteHost()) << "neither mode";
    rule.SetNetworkComplex(true);
    EXPECT_FALSE(rule.OnEventPlay());
    EXPECT_TRUE(content->HasRemoteHost());
    EXPECT_TRUE(content->IsNetworkEvaluated());
    EXPECT_EQ(content->GetContentType(), CTransitionConditionContent::kContent);
    EXPECT_FALSE(content->GetCheckScenesInternal());
    rule.SetNetworkSimple(true);
    EXPECT_FALSE(content->HasRemoteHost()) << "simple mode asks the rule's host";
    rule.SetHostName("studio-b");
    EXPECT_TRUE(content->HasRemoteHost());

    CTransitionConditionContent free;
    EXPECT_FALSE(free.HasRemoteHost());
    free.SetHostName("peer");
    EXPECT_TRUE(free.HasRemoteHost());
    EXPECT_FALSE(free.IsNetworkEvaluated());
}

TEST(ConditionText, NarrowComparisonsAndTargets)
{
    EXPECT_FALSE(conditions::CompareStrings(conditions::kMatchContains, "", "anything"));
    EXPECT_TRUE(conditions::CompareWideStrings(conditions::kMatchContains, QString(), QStringLiteral("anything")));
    EXPECT_FALSE(conditions::CompareStrings(conditions::kMatchDoesNotContain, "", "anything"));
    EXPECT_TRUE(conditions::CompareStrings(conditions::kMatchExact, " ABC ", "abc"));
    EXPECT_FALSE(conditions::CompareStrings(conditions::kMatchBeginsWith, "Breaking news", "Breaking"));
    EXPECT_TRUE(conditions::CompareStrings(conditions::kMatchEndsWith, "ing", " Breaking "));
    EXPECT_FALSE(conditions::CompareStrings(9, "a", "a"));

    QStringList pieces;
    EXPECT_TRUE(orvia::transitions::ParseNetworkTarget(
        QStringLiteral("\\\\studio-b:5001\"FB1\"\"Headlines\"\"Flash In\""), pieces));
    EXPECT_EQ(pieces, (QStringList{"studio-b:5001", "FB1", "Headlines", "Flash In"}));
    EXPECT_FALSE(orvia::transitions::IsNetworkTarget(QStringLiteral("\\\\b\"FB1\"\"H\"\"T\"\"more\"")));
    EXPECT_FALSE(orvia::transitions::IsNetworkTarget(QStringLiteral("\\\\b\"FB1\"\"H\"")));
    EXPECT_FALSE(orvia::transitions::IsNetworkTarget(QStringLiteral("Flash In")));

    EXPECT_STREQ(ReactionTypeName(0), "Conditional Rules Mgr");
    EXPECT_STREQ(ReactionTypeName(3), "Unknown");
    EXPECT_STREQ(ReactionTypeName(-1), "Unknown");
    CReaction plain(CReaction::kKindActivation);
    plain.Execute();
    EXPECT_STREQ(plain.GetTypeName(), "Abstract");
    EXPECT_STREQ(CTransitionRulesMgr(nullptr).GetTypeName(), "Conditional Rules Mgr");
    EXPECT_STREQ(GetConditionKindName(1), "Number of Templates");
    EXPECT_STREQ(GetConditionKindName(7), "");
    EXPECT_EQ(CloneCondition(nullptr), nullptr);
}

class LineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line.toStdString()); }
    std::vector<std::string> lines;
};

TEST(TransitionRulesScript, AOneRuleSetRecordsItsStatements)
{
    LineRecorder recorder;
    const orvia::ScopedService<orvia::IMacroRecorder> installed(&recorder);
    CTransitionRulesMgr rules(nullptr);
    CTransitionRule* rule = rules.GetRuleAt(rules.AddEmptyRule(0, true));
    rule->SetName("Breaking");
    rule->SetOnEventRead(true);
    rule->SetHasIfResponse(true);
    rule->SetUpdateResponses("Flash In", "Quick Out", "", "");
    rule->AddEmptyCondition(0, 0, false);
    auto* content = dynamic_cast<CTransitionConditionContent*>(rule->GetConditionAt(0));
    content->SetNames("Title{Lower Third}");
    content->SetContent(QStringLiteral("Breaking"));
    content->SetCompareFunctionType(1);
    content->SetCheckScenesInternal(true);
    rules.WriteScript(true);

    const std::string q(10, ' ');
    const std::string c(15, ' ');
    std::vector<std::string> expected = {"     .AddEmptyRule(0)", "     With .GetRule(0)\r\n",
                                         q + ".OnEventUpdate false",  q + ".OnEventPlay false",
                                         q + ".OnEventRead true",     q + ".OnEventEvent false",
                                         q + ".HasIfResponse true",   q + ".HasElseResponse false",
                                         q + ".HasImmediateResponse false", q + ".EvalOnAllFB false",
                                         q + ".Name \"Breaking\"",    q + ".UpdateInResponse \"Flash In\"",
                                         q + ".UpdateOutResponse \"Quick Out\""};
    for (const char* empty : {"ElseUpdateInResponse", "ElseUpdateOutResponse", "EffectInResponse", "EffectOutResponse",
                              "ElseEffectInResponse", "ElseEffectOutResponse", "ImmediateInResponse",
                              "ImmediateOutResponse"})
        expected.push_back(q + "." + empty + " \"\"");
    for (const std::string& line :
         {q + ".AddEmptyCondition 0, 0", q + "With .GetCondition(0)\r\n", c + ".CompareFunctionType 1",
          c + ".ContentType 0", c + ".Names \"Title{Lower Third}\"", c + ".Content \"Breaking\"",
          c + ".CheckScenesInternal true", c + ".CheckScenesExternal false", c + ".MatchNothing false",
          c + ".MatchAnything false", "\r\n" + q + "End With\r\n", std::string("\r\n     End With\r\n")})
        expected.push_back(line);
    EXPECT_EQ(recorder.lines, expected);

    // A name cannot end its literal or add a statement.
    recorder.lines.clear();
    rule->SetName("Say \"hi\"\nMsgBox 1");
    rule->Dump(false);
    ASSERT_GE(recorder.lines.size(), 9u);
    EXPECT_EQ(recorder.lines[8], "     .Name \"Say \"\"hi\"\"\" & Chr(10) & \"MsgBox 1\"");
}

} // namespace
