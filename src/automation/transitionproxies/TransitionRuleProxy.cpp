// The rule proxy's settings: its name, responses, Has flags and triggers.
// The condition list is in TransitionRuleProxyConditions.cpp.

#include "automation/transitionproxies/TransitionRuleProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "transitions/rules/TransitionRule.h"

#include <QString>

#include <string>

namespace orvia::automation {

namespace {

using RuleP = CTransitionRuleProxy;
using Responses = CTransitionRule::Responses;

std::string RuleMemberName(const char* member)
{
    return std::string("CTransitionRuleProxy::") + member;
}

QString RuleText(const std::string& text)
{
    return QString::fromLocal8Bit(text);
}

std::string RuleBytes(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void AddRuleNameRow(CDispatchMap& map)
{
    AddProperty<RuleP>(
        map, "Name", VT_BSTR,
        [](RuleP& p) {
            return Variant::FromString(RunMember(&p, "CTransitionRuleProxy::GetRuleName",
                                                 EntryLine("CTransitionRuleProxy::GetRuleName", &p), [&] {
                                                     QString name;
                                                     p.Reach([&](CTransitionRule& r) { name = RuleText(r.GetName()); });
                                                     return name;
                                                 }));
        },
        [](RuleP& p, const Variant& v) {
            const QString name = v.String();
            RunMember(&p, "CTransitionRuleProxy::SetRuleName",
                      EntryLine("CTransitionRuleProxy::SetRuleName", &p, QStringLiteral(",cszName=%1").arg(name)), [&] {
                          // The rule stores its name trimmed.
                          p.Reach([&](CTransitionRule& r) { r.SetName(RuleBytes(name.trimmed())); });
                      });
        });
}

// One response text: stored as written (no trimming of the script's text).
void AddResponseRow(CDispatchMap& map, const char* name, const char* member, std::string Responses::*field)
{
    const std::string getName = RuleMemberName((std::string("Get") + member).c_str());
    const std::string setName = RuleMemberName((std::string("Set") + member).c_str());
    AddProperty<RuleP>(
        map, name, VT_BSTR,
        [getName, field](RuleP& p) {
            return Variant::FromString(RunMember(&p, getName.c_str(), EntryLine(getName.c_str(), &p), [&] {
                QString text;
                p.Reach([&](CTransitionRule& r) { text = RuleText(r.GetResponses().*field); });
                return text;
            }));
        },
        [setName, field](RuleP& p, const Variant& v) {
            const QString text = v.String();
            RunMember(&p, setName.c_str(),
                      EntryLine(setName.c_str(), &p, QString::asprintf(",cszName=%p", static_cast<const void*>(&text))), [&] {
                          p.Reach([&](CTransitionRule& r) {
                              Responses responses = r.GetResponses();
                              responses.*field = RuleBytes(text);
                              r.SetResponses(responses);
                          });
                      });
        });
}

// One flag. A trigger flag re-applies the rule's network limits after a
// write: each condition's, and a network rule is never evaluated on a play.
void AddFlagRow(CDispatchMap& map, const char* name, const char* member, bool (CTransitionRule::*get)() const,
                void (CTransitionRule::*set)(bool), bool trigger)
{
    const std::string getName = RuleMemberName((std::string("Get") + member).c_str());
    const std::string setName = RuleMemberName((std::string("Set") + member).c_str());
    AddProperty<RuleP>(
        map, name, VT_BOOL,
        [getName, get](RuleP& p) {
            return Variant::FromBool(RunMember(&p, getName.c_str(), EntryLine(getName.c_str(), &p), [&] {
                bool on = false;
                p.Reach([&](CTransitionRule& r) { on = (r.*get)(); });
                return on;
            }));
        },
        [setName, set, trigger](RuleP& p, const Variant& v) {
            const bool on = v.Int64() != 0;
            RunMember(&p, setName.c_str(),
                      EntryLine(setName.c_str(), &p, on ? QStringLiteral(",bEnable=TRUE") : QStringLiteral(",bEnable=FALSE")),
                      [&] {
                          p.Reach([&](CTransitionRule& r) {
                              (r.*set)(on);
                              if (trigger)
                                  r.ApplyNetworkLimits();
                          });
                      });
        });
}

void AddConditionRows(CDispatchMap& map)
{
    AddMethod<RuleP>(map, "GetCondition", {VT_I4}, VT_DISPATCH,
                     [](RuleP& p, DispatchCall& c) { return DispatchValue(p.GetCondition(c.Long(0))); });
    AddMethod<RuleP>(map, "AddEmptyCondition", {VT_I4, VT_I4}, VT_I4, [](RuleP& p, DispatchCall& c) {
        return Variant::FromI4(p.AddEmptyCondition(c.Long(0), c.Long(1)));
    });
    AddMethod<RuleP>(map, "AddCondition", {VT_DISPATCH, VT_I4, VT_BOOL}, VT_I4, [](RuleP& p, DispatchCall& c) {
        return Variant::FromI4(p.AddCondition(DispatchOf(c.Arg(0)), c.Long(1), c.Arg(2).Int64() != 0));
    });
    AddMethod<RuleP>(map, "SwapConditionUp", {VT_I4}, VT_I4,
                     [](RuleP& p, DispatchCall& c) { return Variant::FromI4(p.SwapConditionUp(c.Long(0))); });
    AddMethod<RuleP>(map, "SwapConditionDown", {VT_I4}, VT_I4,
                     [](RuleP& p, DispatchCall& c) { return Variant::FromI4(p.SwapConditionDown(c.Long(0))); });
    AddMethod<RuleP>(map, "RemoveCondition", {VT_I4}, VT_I4,
                     [](RuleP& p, DispatchCall& c) { return Variant::FromI4(p.RemoveCondition(c.Long(0))); });
}

CDispatchMap MakeRuleMap()
{
    using R = CTransitionRule;
    CDispatchMap map;
    AddRuleNameRow(map);
    AddResponseRow(map, "UpdateInResponse", "UpdateInResponse", &Responses::updateIn);
    AddResponseRow(map, "UpdateOutResponse", "UpdateOutResponse", &Responses::updateOut);
    AddResponseRow(map, "ElseUpdateInResponse", "ElseUpdateInResponse", &Responses::elseUpdateIn);
    AddResponseRow(map, "ElseUpdateOutResponse", "ElseUpdateOutResponse", &Responses::elseUpdateOut);
    AddResponseRow(map, "EffectInResponse", "EffectInResponse", &Responses::effectIn);
    AddResponseRow(map, "EffectOutResponse", "EffectOutResponse", &Responses::effectOut);
    AddResponseRow(map, "ElseEffectInResponse", "ElseEffectInResponse", &Responses::elseEffectIn);
    AddResponseRow(map, "ElseEffectOutResponse", "ElseEffectOutResponse", &Responses::elseEffectOut);
    AddResponseRow(map, "ImmediateInResponse", "ImmediateInResponse", &Responses::immediateIn);
    AddResponseRow(map, "ImmediateOutResponse", "ImmediateOutResponse", &Responses::immediateOut);
    AddFlagRow(map, "HasIfResponse", "HasIfResponse", &R::HasIfResponse, &R::SetHasIfResponse, false);
    AddFlagRow(map, "HasElseResponse", "HasElseResponse", &R::HasElseResponse, &R::SetHasElseResponse, false);
    AddFlagRow(map, "HasImmediateResponse", "HasImmediateResponse", &R::HasImmediateResponse,
               &R::SetHasImmediateResponse, false);
    AddFlagRow(map, "OnEventRead", "OnEventRead", &R::OnEventRead, &R::SetOnEventRead, true);
    AddFlagRow(map, "OnEventEvent", "OnEventEvent", &R::OnEventEvent, &R::SetOnEventEvent, true);
    AddFlagRow(map, "OnEventUpdate", "OnEventUpdate", &R::OnEventUpdate, &R::SetOnEventUpdate, true);
    AddFlagRow(map, "OnEventPlay", "OnEventPlay", &R::OnEventPlay, &R::SetOnEventPlay, true);
    AddFlagRow(map, "EvalOnAllFB", "EvaluateOnAllFramebuffers", &R::EvalOnAllFB, &R::SetEvalOnAllFB, false);
    AddConditionRows(map);
    AddFlagRow(map, "OnEventNetwork", "OnEventNetwork", &R::OnEventNetwork, &R::SetOnEventNetwork, true);
    return map;
}

} // namespace

const CDispatchMap& CTransitionRuleProxy::Map()
{
    static const CDispatchMap map = MakeRuleMap();
    return map;
}

std::unique_ptr<CTransitionRule> CTransitionRuleProxy::CopyRule() const
{
    std::unique_ptr<CTransitionRule> copy;
    Reach([&](CTransitionRule& rule) { copy = std::make_unique<CTransitionRule>(rule); });
    return copy;
}

} // namespace orvia::automation
