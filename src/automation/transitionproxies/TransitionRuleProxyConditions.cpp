// The rule proxy's condition list: look-up, insertion of a new or copied
// condition, swaps and removal. Every edit tells the rules pane, also when
// the proxy has no rule.

#include "automation/transitionproxies/TransitionRuleProxy.h"

#include "automation/AutomationMember.h"
#include "automation/transitionproxies/RulesPaneNotice.h"
#include "automation/transitionproxies/TransitionConditionProxy.h"
#include "transitions/TransitionCondition.h"
#include "transitions/rules/TransitionRule.h"

namespace orvia::automation {

namespace {

constexpr int32_t kRuleNoPosition = -1;
// The neighbour a swap exchanges with.
constexpr int32_t kRuleStepUp = -1;
constexpr int32_t kRuleStepDown = 1;

QString TrueFalse(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// A swap changes nothing when no condition stands at the position.
int32_t SwapConditionAt(CTransitionRuleProxy& proxy, int32_t position, int32_t step)
{
    int32_t moved = kRuleNoPosition;
    proxy.Reach([&](CTransitionRule& rule) {
        if (rule.GetConditionAt(position))
            moved = rule.SwapConditions(position, step);
    });
    NotifyRulesPaneOfEdit();
    return moved;
}

} // namespace

CDispatchObject* CTransitionRuleProxy::GetCondition(int32_t position)
{
    return RunMember(this, "CTransitionRuleProxy::GetCondition",
                     EntryLine("CTransitionRuleProxy::GetCondition", this, QString::asprintf(",iCondPos=%d", position)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         Reach([&](CTransitionRule& rule) { proxy = CreateConditionProxy(rule.GetConditionAt(position)); });
                         return proxy;
                     });
}

int32_t CTransitionRuleProxy::AddEmptyCondition(int32_t kind, int32_t position)
{
    return RunMember(this, "CTransitionRuleProxy::AddEmptyCondition",
                     EntryLine("CTransitionRuleProxy::AddEmptyCondition", this,
                               QString::asprintf(",iType=%d (type:%s),iCurrentPosition=%d", kind,
                                                 GetConditionKindName(kind), position)),
                     [&] {
                         int32_t placed = kRuleNoPosition;
                         Reach([&](CTransitionRule& rule) {
                             std::unique_ptr<CTransitionCondition> condition = MakeCondition(kind, &rule);
                             if (condition)
                                 placed = rule.InsertCondition(std::move(condition), position, true);
                         });
                         NotifyRulesPaneOfEdit();
                         return placed;
                     });
}

int32_t CTransitionRuleProxy::AddCondition(CDispatchObject* condition, int32_t position, bool overwrite)
{
    return RunMember(
        this, "CTransitionRuleProxy::AddCondition",
        EntryLine("CTransitionRuleProxy::AddCondition", this,
                  QString::asprintf(",pConditionDispatch=%piCurrentPosition=%d,bOverwrite=%s",
                                    static_cast<void*>(condition), position, TrueFalse(overwrite).toLatin1().constData())),
        [&] {
            int32_t placed = kRuleNoPosition;
            // Only a condition object of this system, with a live condition.
            auto* source = dynamic_cast<CTransitionConditionProxy*>(condition);
            std::unique_ptr<CTransitionCondition> copy = source ? source->CloneCondition() : nullptr;
            if (copy) {
                Reach([&](CTransitionRule& rule) {
                    copy->SetOwner(&rule);
                    if (!overwrite) {
                        placed = rule.InsertCondition(std::move(copy), position, true);
                        return;
                    }
                    const int32_t freed = rule.RemoveConditionAt(position, true);
                    if (freed >= 0)
                        placed = rule.InsertCondition(std::move(copy), freed, true);
                });
            }
            NotifyRulesPaneOfEdit();
            return placed;
        });
}

int32_t CTransitionRuleProxy::SwapConditionUp(int32_t position)
{
    return RunMember(this, "CTransitionRuleProxy::SwapConditionUp",
                     EntryLine("CTransitionRuleProxy::SwapConditionUp", this,
                               QString::asprintf(",iCurrentPosition=%d", position)),
                     [&] { return SwapConditionAt(*this, position, kRuleStepUp); });
}

int32_t CTransitionRuleProxy::SwapConditionDown(int32_t position)
{
    return RunMember(this, "CTransitionRuleProxy::SwapConditionDown",
                     EntryLine("CTransitionRuleProxy::SwapConditionDown", this,
                               QString::asprintf(",iCurrentPosition=%d", position)),
                     [&] { return SwapConditionAt(*this, position, kRuleStepDown); });
}

int32_t CTransitionRuleProxy::RemoveCondition(int32_t position)
{
    return RunMember(this, "CTransitionRuleProxy::RemoveCondition",
                     EntryLine("CTransitionRuleProxy::RemoveCondition", this,
                               QString::asprintf(",iCurrentPosition=%d", position)),
                     [&] {
                         int32_t removed = kRuleNoPosition;
                         Reach([&](CTransitionRule& rule) { removed = rule.RemoveConditionAt(position, false); });
                         NotifyRulesPaneOfEdit();
                         return removed;
                     });
}

} // namespace orvia::automation
