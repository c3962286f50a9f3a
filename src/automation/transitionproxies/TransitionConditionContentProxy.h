#pragma once

// CTransitionConditionContentProxy: the proxy of a content condition (kind
// 0): CompareFunctionType (0 to 4), ContentType (0 to 2: template content,
// asset file paths, changed content; the fourth type the rules dialog sets is
// not written here), Names, Content, CheckScenesInternal,
// CheckScenesExternal, MatchNothing, MatchAnything.

#include "automation/transitionproxies/TransitionConditionProxy.h"

namespace orvia::automation {

class CTransitionConditionContentProxy : public CTransitionConditionProxy
{
public:
    using CTransitionConditionProxy::CTransitionConditionProxy;

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransitionConditionContentProxy"; }

protected:
    ~CTransitionConditionContentProxy() override = default;
};

} // namespace orvia::automation
