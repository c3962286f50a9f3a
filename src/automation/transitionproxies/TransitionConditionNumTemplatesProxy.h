#pragma once

// CTransitionConditionNumTemplatesProxy: the proxy of a number-of-templates
// condition (kind 1): CompareFunctionType (0 to 4), MatchTo, InternalCount,
// ExternalCount.

#include "automation/transitionproxies/TransitionConditionProxy.h"

namespace orvia::automation {

class CTransitionConditionNumTemplatesProxy : public CTransitionConditionProxy
{
public:
    using CTransitionConditionProxy::CTransitionConditionProxy;

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransitionConditionNumTemplatesProxy"; }

protected:
    ~CTransitionConditionNumTemplatesProxy() override = default;
};

} // namespace orvia::automation
