#include "automation/transitionproxies/TransitionConditionProxy.h"

#include "automation/transitionproxies/TransitionConditionContentProxy.h"
#include "automation/transitionproxies/TransitionConditionNameProxy.h"
#include "automation/transitionproxies/TransitionConditionNumTemplatesProxy.h"
#include "transitions/TransitionCondition.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/TransitionConditionNumTemplates.h"

namespace orvia::automation {

CTransitionConditionProxy::CTransitionConditionProxy(CTransitionCondition* condition) : m_condition(condition) {}

// The owned copy is declared first: the target is set from it before the
// copy moves into the proxy.
CTransitionConditionProxy::CTransitionConditionProxy(std::unique_ptr<CTransitionCondition> owned)
    : m_owned(std::move(owned)), m_condition(m_owned.get())
{
}

CTransitionConditionProxy::~CTransitionConditionProxy() = default;

std::unique_ptr<CTransitionCondition> CTransitionConditionProxy::CloneCondition() const
{
    std::unique_ptr<CTransitionCondition> copy;
    m_condition.Reach([&](CTransitionCondition& condition) { copy = ::CloneCondition(&condition); });
    if (copy)
        copy->SetOwner(nullptr);
    return copy;
}

namespace {

template <class Owned>
CTransitionConditionProxy* MakeKindProxy(Owned&& condition, int32_t kind)
{
    switch (kind) {
    case CTransitionCondition::kKindContent:
        return new CTransitionConditionContentProxy(std::forward<Owned>(condition));
    case CTransitionCondition::kKindNumTemplates:
        return new CTransitionConditionNumTemplatesProxy(std::forward<Owned>(condition));
    case CTransitionCondition::kKindName:
        return new CTransitionConditionNameProxy(std::forward<Owned>(condition));
    default:
        return nullptr;
    }
}

} // namespace

CTransitionConditionProxy* CreateConditionProxy(CTransitionCondition* condition)
{
    return condition ? MakeKindProxy(condition, condition->GetKind()) : nullptr;
}

CTransitionConditionProxy* CreateOwningConditionProxy(std::unique_ptr<CTransitionCondition> condition)
{
    if (!condition)
        return nullptr;
    const int32_t kind = condition->GetKind();
    return MakeKindProxy(std::move(condition), kind);
}

} // namespace orvia::automation
