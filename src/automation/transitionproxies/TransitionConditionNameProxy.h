#pragma once

// CTransitionConditionNameProxy: the proxy of a by-name condition (kind 2):
// CompareFunctionType (0 to 4), CheckType (0 to 4: scene name, active
// transition name, node name, template name, scene description), Names,
// CheckScenesInternal, CheckScenesExternal, MatchNothing, MatchAnything.

#include "automation/transitionproxies/TransitionConditionProxy.h"

namespace orvia::automation {

class CTransitionConditionNameProxy : public CTransitionConditionProxy
{
public:
    using CTransitionConditionProxy::CTransitionConditionProxy;

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransitionConditionNameProxy"; }

protected:
    ~CTransitionConditionNameProxy() override = default;
};

} // namespace orvia::automation
