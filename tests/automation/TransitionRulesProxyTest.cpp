// The rule-set, rule and condition objects over the rule model: list
// positions of rules and conditions, selectors, the condition settings'
// ranges and trims, the trigger rules, the test of one rule against an
// output, copies of a rule set, and objects kept after their rule or
// condition went.

#include "automation/appproxies/ReactionProxy.h"
#include "automation/transitionproxies/TransitionConditionProxy.h"
#include "automation/transitionproxies/TransitionRuleProxy.h"
#include "automation/transitionproxies/TransitionRulesMgrProxy.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionCondition.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

Variant RulesCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {},
                  uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
    return result;
}

void RulesPut(CDispatchObject& object, const char* name, Variant value)
{
    Variant ignored;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, &ignored), S_OK)
        << name;
}

int32_t RulesLong(CDispatchObject& object, const char* name, std::vector<Variant> arguments)
{
    return static_cast<int32_t>(RulesCall(object, name, std::move(arguments)).Int64());
}

// Releases a proxy the test took from a member.
struct ProxyRef
{
    explicit ProxyRef(CDispatchObject* object) : p(object) {}
    ~ProxyRef()
    {
        if (p)
            p->Release();
    }
    ProxyRef(const ProxyRef&) = delete;
    ProxyRef& operator=(const ProxyRef&) = delete;
    CDispatchObject* p;
};

// One output (number 0, current) for TestRule.
class OneOutput : public IRulesHost, public IFrameBufferManager
{
public:
    ~OneOutput() override { buffer->GetOutputSceneManager()->ClearScene(); }
    IFrameBufferManager* GetFrameBufferManager() const override { return const_cast<OneOutput*>(this); }
    INetworkTransitionThread* GetNetworkThread() const override { return nullptr; }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t number) const override { return number == 0 ? buffer.get() : nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::unique_ptr<test::RecordingFrameBuffer> buffer = std::make_unique<test::RecordingFrameBuffer>();
};

class TransitionRulesObjects : public ::testing::Test
{
protected:
    TransitionRulesObjects()
    {
        scene.SetMessageName(QStringLiteral("Headlines"));
        rulesProxy = new CTransitionRulesMgrProxy(rules, scene.GetLivenessToken());
    }
    ~TransitionRulesObjects() override { rulesProxy->Release(); }

    // Rules named A, B, C (or conditions of kinds 0, 1, 2 in a rule).
    void AddThreeRules()
    {
        for (const char* name : {"A", "B", "C"})
            rules.GetRuleAt(rules.AddEmptyRule(-1, false))->SetName(name);
    }
    std::vector<std::string> RuleNames() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < rules.GetRuleCount(); ++i)
            names.push_back(rules.GetRuleAt(i)->GetName());
        return names;
    }
    // A rule holding while no output plays a scene.
    CTransitionRule& AddSceneNameRule()
    {
        CTransitionRule& rule = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
        rule.AddEmptyCondition(CTransitionCondition::kKindName, -1, false);
        auto& byName = static_cast<CTransitionConditionName&>(*rule.GetConditionAt(0));
        byName.SetMatchNothing(true);
        return rule;
    }

    CSceneGraph scene{false};
    CTransitionRulesMgr rules{&scene};
    CTransitionRulesMgrProxy* rulesProxy = nullptr;
};

// The list rules of rules and of conditions, on three entries A, B, C.
struct ListCase
{
    const char* call;
    std::vector<int32_t> arguments;
    int32_t result;
    std::vector<int32_t> order; // the original entries' places afterwards (-1 new), in list order
};

const std::vector<ListCase>& ConditionListCases()
{
    static const std::vector<ListCase> cases = {
        {"AddEmptyCondition", {0, 1}, 1, {0, -1, 1, 2}},
        {"AddEmptyCondition", {0, -1}, 3, {0, 1, 2, -1}},
        {"AddEmptyCondition", {0, 3}, 3, {0, 1, 2, -1}},
        {"AddEmptyCondition", {3, 0}, -1, {0, 1, 2}},
        {"SwapConditionUp", {0}, -1, {0, 1, 2}},
        {"SwapConditionDown", {2}, -1, {0, 1, 2}},
        {"SwapConditionDown", {0}, 1, {1, 0, 2}},
        {"RemoveCondition", {2}, 1, {0, 1}},
        {"RemoveCondition", {5}, -1, {0, 1, 2}},
    };
    return cases;
}

TEST_F(TransitionRulesObjects, ConditionListPositions)
{
    for (const ListCase& c : ConditionListCases()) {
        CTransitionRule rule;
        std::vector<const CTransitionCondition*> original;
        for (int32_t kind = 0; kind < 3; ++kind)
            original.push_back(rule.GetConditionAt(rule.AddEmptyCondition(kind, -1, false)));
        auto* proxy = new CTransitionRuleProxy(&rule);
        ProxyRef held(proxy);
        std::vector<Variant> arguments;
        for (int32_t a : c.arguments)
            arguments.push_back(Variant::FromI4(a));
        EXPECT_EQ(RulesLong(*proxy, c.call, arguments), c.result) << c.call;
        std::vector<int32_t> order;
        for (int32_t i = 0; i < rule.GetConditionCount(); ++i) {
            const auto found = std::find(original.begin(), original.end(), rule.GetConditionAt(i));
            order.push_back(found == original.end() ? -1 : static_cast<int32_t>(found - original.begin()));
        }
        EXPECT_EQ(order, c.order) << c.call << " " << c.arguments.front();
    }
}

TEST_F(TransitionRulesObjects, ConditionsOfOneAndOfNone)
{
    CTransitionRule rule;
    auto* proxy = new CTransitionRuleProxy(&rule);
    ProxyRef held(proxy);
    EXPECT_EQ(RulesLong(*proxy, "AddEmptyCondition", {Variant::FromI4(2), Variant::FromI4(0)}), 0);
    EXPECT_EQ(RulesLong(*proxy, "RemoveCondition", {Variant::FromI4(0)}), 0);
    EXPECT_EQ(rule.GetConditionCount(), 0);
    // A rule object is no condition object; overwriting nothing adds nothing.
    EXPECT_EQ(proxy->AddCondition(proxy, 0, false), -1);
    rule.AddEmptyCondition(0, -1, false);
    ProxyRef condition(proxy->GetCondition(0));
    ASSERT_NE(condition.p, nullptr);
    EXPECT_EQ(proxy->AddCondition(condition.p, 4, true), -1);
    EXPECT_EQ(rule.GetConditionCount(), 1);
    EXPECT_EQ(proxy->AddCondition(condition.p, 0, true), 0);
    EXPECT_EQ(rule.GetConditionCount(), 1);
    EXPECT_EQ(rule.GetConditionAt(0)->GetOwner(), &rule);
}

const std::vector<ListCase>& RuleListCases()
{
    static const std::vector<ListCase> cases = {
        {"AddEmptyRule", {1}, 1, {0, -1, 1, 2}},
        {"AddEmptyRule", {-1}, 3, {0, 1, 2, -1}},
        {"AddEmptyRule", {3}, 3, {0, 1, 2, -1}},
        {"AddEmptyRule", {0}, 0, {-1, 0, 1, 2}},
        {"SwapRuleUp", {0}, -1, {0, 1, 2}},
        {"SwapRuleDown", {2}, -1, {0, 1, 2}},
        {"SwapRuleUp", {2}, 1, {0, 2, 1}},
        {"RemoveRule", {2}, 1, {0, 1}},
        {"RemoveRule", {5}, -1, {0, 1, 2}},
    };
    return cases;
}

TEST_F(TransitionRulesObjects, RuleListPositions)
{
    for (const ListCase& c : RuleListCases()) {
        rules.RemoveAllRules();
        AddThreeRules();
        std::vector<Variant> arguments;
        for (int32_t a : c.arguments)
            arguments.push_back(Variant::FromI4(a));
        EXPECT_EQ(RulesLong(*rulesProxy, c.call, arguments), c.result) << c.call;
        std::vector<int32_t> order;
        for (const std::string& name : RuleNames())
            order.push_back(name.empty() ? -1 : name[0] - 'A');
        EXPECT_EQ(order, c.order) << c.call << " " << c.arguments.front();
    }
    rules.RemoveAllRules();
    rules.AddEmptyRule(-1, false);
    EXPECT_EQ(rulesProxy->RemoveRule(Variant::FromI4(0)), 0);
    EXPECT_EQ(rules.GetRuleCount(), 0);
}

TEST_F(TransitionRulesObjects, SelectorsByNameAndPosition)
{
    AddThreeRules();
    rules.GetRuleAt(rules.AddEmptyRule(-1, false))->SetName("2");
    rules.AddEmptyRule(-1, false); // a rule without a name
    EXPECT_EQ(rulesProxy->GetRule(Variant::FromString(QString())), nullptr);
    EXPECT_EQ(rulesProxy->GetRule(Variant::FromI4(5)), nullptr);
    // A text of digits is a name; letter case does not matter.
    ProxyRef byName(rulesProxy->GetRule(Variant::FromString(QStringLiteral("2"))));
    ProxyRef byPosition(rulesProxy->GetRule(Variant::FromI4(2)));
    ProxyRef lower(rulesProxy->GetRule(Variant::FromString(QStringLiteral("b"))));
    ASSERT_TRUE(byName.p && byPosition.p && lower.p);
    EXPECT_EQ(RulesCall(*byName.p, "Name").String(), QStringLiteral("2"));
    EXPECT_EQ(RulesCall(*byPosition.p, "Name").String(), QStringLiteral("C"));
    EXPECT_EQ(RulesCall(*lower.p, "Name").String(), QStringLiteral("B"));
    // A value that is neither fails the member.
    EXPECT_EQ(rulesProxy->RemoveRule(Variant::FromString(QStringLiteral("nobody"))), -1);
    EXPECT_EQ(rulesProxy->GetRule(Variant::FromError(DISP_E_PARAMNOTFOUND)), nullptr);
    EXPECT_EQ(rules.GetRuleCount(), 5);

    // Overwriting an unknown name adds nothing; without overwrite it appends.
    EXPECT_EQ(rulesProxy->AddRule(byName.p, Variant::FromString(QStringLiteral("Z")), true), -1);
    EXPECT_EQ(rules.GetRuleCount(), 5);
    EXPECT_EQ(rulesProxy->AddRule(byName.p, Variant::FromString(QStringLiteral("Z")), false), 5);
    // Overwriting by name takes the first rule of the name's place.
    EXPECT_EQ(rulesProxy->AddRule(byPosition.p, Variant::FromString(QStringLiteral("a")), true), 0);
    EXPECT_EQ(RuleNames().front(), "C");
    // A condition object is no rule object.
    CTransitionCondition* condition = rules.GetRuleAt(0)->GetConditionAt(
        rules.GetRuleAt(0)->AddEmptyCondition(CTransitionCondition::kKindContent, -1, false));
    ProxyRef conditionProxy(CreateConditionProxy(condition));
    EXPECT_EQ(rulesProxy->AddRule(conditionProxy.p, Variant::FromI4(0), false), -1);
}

TEST_F(TransitionRulesObjects, ConditionSettingsKeepTheirRanges)
{
    CTransitionRule rule;
    rule.AddEmptyCondition(CTransitionCondition::kKindContent, -1, false);
    rule.AddEmptyCondition(CTransitionCondition::kKindNumTemplates, -1, false);
    rule.AddEmptyCondition(CTransitionCondition::kKindName, -1, false);
    auto* ruleProxy = new CTransitionRuleProxy(&rule);
    ProxyRef held(ruleProxy);
    ProxyRef content(ruleProxy->GetCondition(0));
    ProxyRef count(ruleProxy->GetCondition(1));
    ProxyRef byName(ruleProxy->GetCondition(2));
    ASSERT_TRUE(content.p && count.p && byName.p);
    EXPECT_EQ(ruleProxy->GetCondition(3), nullptr);

    RulesPut(*content.p, "CompareFunctionType", Variant::FromI4(3));
    RulesPut(*content.p, "CompareFunctionType", Variant::FromI4(5));
    RulesPut(*content.p, "CompareFunctionType", Variant::FromI4(-1));
    EXPECT_EQ(RulesCall(*content.p, "CompareFunctionType").Int64(), 3);
    RulesPut(*content.p, "ContentType", Variant::FromI4(2));
    RulesPut(*content.p, "ContentType", Variant::FromI4(3));
    EXPECT_EQ(RulesCall(*content.p, "ContentType").Int64(), 2);
    RulesPut(*content.p, "Names", Variant::FromString(QStringLiteral("  a , b  ")));
    EXPECT_EQ(RulesCall(*content.p, "Names").String(), QStringLiteral("a , b"));
    RulesPut(*content.p, "Content", Variant::FromI4(42));
    const Variant text = RulesCall(*content.p, "Content");
    EXPECT_EQ(text.Type(), VT_BSTR);
    EXPECT_EQ(text.String(), QStringLiteral("42"));

    EXPECT_EQ(RulesCall(*count.p, "InternalCount").Int64(), -1);
    EXPECT_EQ(RulesCall(*count.p, "ExternalCount").Int64(), -1);
    RulesPut(*count.p, "MatchTo", Variant::FromString(QStringLiteral(" Lower* ")));
    EXPECT_EQ(RulesCall(*count.p, "MatchTo").String(), QStringLiteral("Lower*"));

    EXPECT_TRUE(RulesCall(*byName.p, "CheckScenesExternal").Int64());
    EXPECT_FALSE(RulesCall(*byName.p, "CheckScenesInternal").Int64());
    RulesPut(*byName.p, "CheckType", Variant::FromI4(4));
    RulesPut(*byName.p, "CheckType", Variant::FromI4(-1));
    EXPECT_EQ(RulesCall(*byName.p, "CheckType").Int64(), 4);
}

TEST_F(TransitionRulesObjects, RuleSettingsAndTriggers)
{
    CTransitionRule rule;
    auto* proxy = new CTransitionRuleProxy(&rule);
    ProxyRef held(proxy);
    RulesPut(*proxy, "Name", Variant::FromString(QStringLiteral("  Late news ")));
    EXPECT_EQ(rule.GetName(), "Late news");
    RulesPut(*proxy, "UpdateInResponse", Variant::FromString(QStringLiteral("Wipe")));
    EXPECT_EQ(rule.GetResponses().updateIn, "Wipe");
    RulesPut(*proxy, "OnEventPlay", Variant::FromBool(true));
    RulesPut(*proxy, "OnEventNetwork", Variant::FromBool(true));
    EXPECT_FALSE(RulesCall(*proxy, "OnEventPlay").Int64());
    RulesPut(*proxy, "OnEventPlay", Variant::FromBool(true));
    EXPECT_FALSE(RulesCall(*proxy, "OnEventPlay").Int64());
    EXPECT_TRUE(RulesCall(*proxy, "OnEventNetwork").Int64());
}

TEST_F(TransitionRulesObjects, EvaluateEventsTakeTheirTriggers)
{
    struct EventCase
    {
        int32_t event;
        int32_t trigger;
    };
    const EventCase cases[] = {{0, conditions::kTriggerEvent},  {1, conditions::kTriggerRead},
                               {2, conditions::kTriggerEvent},  {3, conditions::kTriggerUpdate},
                               {4, conditions::kTriggerPlay},   {5, conditions::kTriggerNetwork},
                               {99, conditions::kTriggerEvent}, {-1, conditions::kTriggerEvent}};
    for (const EventCase& c : cases)
        EXPECT_EQ(CTransitionRulesMgrProxy::TriggerOfEvent(c.event), c.trigger) << c.event;
}

TEST_F(TransitionRulesObjects, TestRuleAgainstAnOutputLeavesNetworkRulesOut)
{
    OneOutput output;
    const ScopedService<IRulesHost> host(&output);
    CTransitionRule& rule = AddSceneNameRule();
    rule.SetName("Named");
    EXPECT_TRUE(RulesCall(*rulesProxy, "TestRule", {Variant::FromString(QStringLiteral("named"))}).Int64());
    rule.SetStopOnResponse(false);
    EXPECT_FALSE(rulesProxy->TestRule(Variant::FromI4(0)));
    rule.SetStopOnResponse(true);
    rule.SetOnEventNetwork(true);
    EXPECT_FALSE(rulesProxy->TestRule(Variant::FromI4(0)));
    rule.SetOnEventNetwork(false);
    EXPECT_FALSE(rulesProxy->TestRule(Variant::FromI4(1)));
    EXPECT_FALSE(rulesProxy->TestRule(Variant::FromString(QStringLiteral("other"))));
}

TEST_F(TransitionRulesObjects, CopiesOfTheRuleSetAreIndependent)
{
    AddThreeRules();
    EXPECT_EQ(rulesProxy->Type(), 0);
    auto* one = dynamic_cast<CTransitionRulesMgrProxy*>(rulesProxy->CopyReaction());
    auto* two = dynamic_cast<CTransitionRulesMgrProxy*>(rulesProxy->CopyReaction());
    ProxyRef heldOne(one);
    ProxyRef heldTwo(two);
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->OwnsReaction());
    EXPECT_FALSE(rulesProxy->OwnsReaction());
    EXPECT_EQ(one->RemoveRule(Variant::FromI4(0)), 0);
    EXPECT_EQ(two->AddEmptyRule(-1), 3);
    EXPECT_EQ(rules.GetRuleCount(), 3);
    ProxyRef left(one->GetRule(Variant::FromI4(0)));
    ProxyRef right(two->GetRule(Variant::FromI4(0)));
    EXPECT_EQ(RulesCall(*left.p, "Name").String(), QStringLiteral("B"));
    EXPECT_EQ(RulesCall(*right.p, "Name").String(), QStringLiteral("A"));
    EXPECT_EQ(two->GetRule(Variant::FromI4(3)) != nullptr, true);
}

TEST_F(TransitionRulesObjects, ObjectsOfRemovedRulesAndConditionsAnswerEmpty)
{
    AddThreeRules();
    rules.GetRuleAt(0)->AddEmptyCondition(CTransitionCondition::kKindName, -1, false);
    ProxyRef rule(rulesProxy->GetRule(Variant::FromI4(0)));
    auto* ruleProxy = dynamic_cast<CTransitionRuleProxy*>(rule.p);
    ASSERT_NE(ruleProxy, nullptr);
    ProxyRef condition(ruleProxy->GetCondition(0));
    ASSERT_NE(condition.p, nullptr);
    EXPECT_EQ(ruleProxy->RemoveCondition(0), 0);
    EXPECT_FALSE(RulesCall(*condition.p, "CheckScenesExternal").Int64());
    RulesPut(*condition.p, "Names", Variant::FromString(QStringLiteral("x")));
    EXPECT_EQ(RulesCall(*condition.p, "Names").String(), QString());

    EXPECT_EQ(rulesProxy->RemoveRule(Variant::FromString(QStringLiteral("A"))), 0);
    EXPECT_EQ(RulesCall(*rule.p, "Name").String(), QString());
    RulesPut(*rule.p, "Name", Variant::FromString(QStringLiteral("again")));
    EXPECT_EQ(ruleProxy->AddEmptyCondition(0, 0), -1);
    EXPECT_EQ(ruleProxy->CopyRule(), nullptr);
    EXPECT_EQ(RuleNames(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(TransitionRulesObjects, ARuleSetOfAGoneSceneAnswersEmpty)
{
    auto owner = std::make_unique<CSceneGraph>(false);
    auto ownRules = std::make_unique<CTransitionRulesMgr>(owner.get());
    auto* proxy = new CTransitionRulesMgrProxy(*ownRules, owner->GetLivenessToken());
    ProxyRef held(proxy);
    EXPECT_EQ(proxy->AddEmptyRule(-1), 0);
    owner.reset();
    EXPECT_EQ(proxy->AddEmptyRule(-1), -1);
    EXPECT_EQ(proxy->CopyReaction(), nullptr);
    EXPECT_EQ(ownRules->GetRuleCount(), 1);
}

TEST_F(TransitionRulesObjects, KindZeroReactionsGetTheRuleSetObject)
{
    auto* made = CreateReactionProxy(nullptr);
    EXPECT_EQ(made, nullptr);
    CDispatchObject* copy = rulesProxy->CopyReaction();
    ProxyRef held(copy);
    auto* owned = dynamic_cast<CTransitionRulesMgrProxy*>(copy);
    ASSERT_NE(owned, nullptr);
    ProxyRef again(CreateReactionProxy(owned->GetReaction()));
    EXPECT_NE(dynamic_cast<CTransitionRulesMgrProxy*>(again.p), nullptr);
    EXPECT_FALSE(dynamic_cast<CReactionProxy*>(again.p)->OwnsReaction());
}

} // namespace
