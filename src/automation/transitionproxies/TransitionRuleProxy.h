#pragma once

// CTransitionRuleProxy: the automation object of one conditional-transition
// rule, as a rule set's GetRule hands it out: the rule's name, its ten
// response texts, its Has flags, its triggers and its condition list
// (GetCondition, AddEmptyCondition, AddCondition, SwapConditionUp,
// SwapConditionDown, RemoveCondition). Positions are 0-based and kept
// without gaps; an insertion outside the list appends; a swap or removal
// that changes nothing answers -1.
//
// The proxy never owns its rule; it reaches it only through the rule's
// liveness token, so a rule removed from its rule set (or whose rule set
// was deleted) leaves the proxy answering empty results (an empty text,
// FALSE, null, -1) and ignoring writes.
//
// The five list edits tell the conditional-transition pane to reload
// (also when the proxy has no rule). Members run on the thread that serves
// automation; no lock of the proxy's own.

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <cstdint>
#include <memory>
#include <utility>

class CTransitionRule;

namespace orvia::automation {

class CTransitionRuleProxy : public CDispatchObject
{
public:
    CTransitionRuleProxy() = default;
    explicit CTransitionRuleProxy(CTransitionRule* rule) : m_rule(rule) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransitionRuleProxy"; }

    // A copy of the rule with copies of its conditions; null without a rule.
    std::unique_ptr<CTransitionRule> CopyRule() const;

    CDispatchObject* GetCondition(int32_t position);
    int32_t AddEmptyCondition(int32_t kind, int32_t position);
    int32_t AddCondition(CDispatchObject* condition, int32_t position, bool overwrite);
    int32_t SwapConditionUp(int32_t position);
    int32_t SwapConditionDown(int32_t position);
    int32_t RemoveCondition(int32_t position);

    // Runs body(rule) while the rule lives; false otherwise.
    template <class Body>
    bool Reach(Body&& body) const
    {
        return m_rule.Reach(std::forward<Body>(body));
    }

protected:
    ~CTransitionRuleProxy() override = default;

private:
    CLiveTarget<CTransitionRule> m_rule;
};

} // namespace orvia::automation
