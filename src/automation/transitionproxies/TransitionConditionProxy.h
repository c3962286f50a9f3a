#pragma once

// CTransitionConditionProxy: the automation object of one condition of a
// conditional-transition rule, and the base of the three kinds' proxies
// (content, number of templates, by name). A rule proxy's GetCondition
// hands one out over a condition in the rule's list; a node's AutoHide
// hands one out that owns a copy of the object's auto-hide condition, which
// goes with the proxy.
//
// A proxy reaches a condition it does not own only through the condition's
// liveness token: once the condition is removed from its rule, or the rule
// or its rule set is deleted, the proxy answers every member with its empty
// result (0, FALSE, an empty text) and ignores writes.
//
// Members run on the thread that serves automation and take no lock of
// their own; the rule model is edited on that thread.

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <memory>
#include <utility>

class CTransitionCondition;

namespace orvia::automation {

class CTransitionConditionProxy : public CDispatchObject
{
public:
    // A proxy of a condition that a rule holds (not owned).
    explicit CTransitionConditionProxy(CTransitionCondition* condition);
    // A proxy that owns its condition.
    explicit CTransitionConditionProxy(std::unique_ptr<CTransitionCondition> owned);

    const char* ClassName() const override { return "CTransitionConditionProxy"; }

    // A new copy of the wrapped condition (no owner); null when there is
    // none or it has gone.
    std::unique_ptr<CTransitionCondition> CloneCondition() const;
    bool OwnsCondition() const { return m_owned != nullptr; }

    // Runs body(condition) while the condition lives and is of kind T.
    template <class T, class Body>
    bool Reach(Body&& body) const
    {
        bool reached = false;
        m_condition.Reach([&](CTransitionCondition& condition) {
            if (auto* typed = dynamic_cast<T*>(&condition)) {
                body(*typed);
                reached = true;
            }
        });
        return reached;
    }

protected:
    ~CTransitionConditionProxy() override;

private:
    std::unique_ptr<CTransitionCondition> m_owned;  // the owned copy (AutoHide), else null
    CLiveTarget<CTransitionCondition> m_condition;
};

// The proxy of the condition's kind, not owning it; null for null or an
// unknown kind. The caller has the creation reference.
CTransitionConditionProxy* CreateConditionProxy(CTransitionCondition* condition);
// The same, owning the condition (deleted with the proxy).
CTransitionConditionProxy* CreateOwningConditionProxy(std::unique_ptr<CTransitionCondition> condition);

} // namespace orvia::automation
