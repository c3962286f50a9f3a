#pragma once

// CReactionProxy: the automation object of one reaction of a hot spot, and
// the base of the reaction kinds' proxies. It wraps a reaction that a hot
// spot holds, or owns a detached copy (made by CopyReaction) until a hot
// spot takes it (AddReaction); an owned copy that no hot spot took is freed
// with the proxy.
//
// The proxy reaches its reaction through the reaction's liveness token: a
// reaction its hot spot deleted leaves the proxy empty.
//
// CreateReactionProxy gives the proxy of a reaction's kind (the rules
// manager's CTransitionRulesMgrProxy, the activation's and the macro's
// classes), not owning the reaction; null for none.
//
// Members, in map order: CopyReaction, Type (the kind; 0 without a reaction).

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace orvia::automation {

class IReaction;

class CReactionProxy : public CDispatchObject
{
public:
    // An empty proxy (made by class name).
    CReactionProxy() = default;
    // A proxy of a reaction that a hot spot holds.
    explicit CReactionProxy(IReaction* reaction);
    // A proxy that owns a detached reaction.
    explicit CReactionProxy(std::unique_ptr<IReaction> owned);
    // A proxy that shows a reaction through a view it keeps (a wrapper of
    // an object that is no hot spot's reaction, such as a scene's rule
    // set): the view is not a reaction the proxy owns or hands over.
    struct KeptView
    {
        std::unique_ptr<IReaction> view;
    };
    explicit CReactionProxy(KeptView kept);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CReactionProxy"; }

    // A new proxy of the same kind owning a copy; null without a reaction.
    CDispatchObject* CopyReaction();
    int32_t Type();

    // The wrapped reaction while it lives (null when empty or gone).
    virtual IReaction* GetReaction() const { return m_reaction.Get(); }
    // A new detached copy of the wrapped reaction; null when empty.
    virtual std::unique_ptr<IReaction> CloneReaction() const;
    bool OwnsReaction() const { return m_owned != nullptr; }
    // Hands the owned copy over (the proxy keeps pointing at it); null when
    // the proxy owns none.
    std::unique_ptr<IReaction>& OwnedReaction() { return m_owned; }

protected:
    ~CReactionProxy() override;
    // Runs body(reaction) while the wrapped reaction lives; false otherwise.
    template <class Body>
    bool ReachReaction(Body&& body) const
    {
        return m_reaction.Reach(std::forward<Body>(body));
    }

private:
    std::unique_ptr<IReaction> m_view;  // the kept view (KeptView), else null
    CLiveTarget<IReaction> m_reaction;
    std::unique_ptr<IReaction> m_owned; // the detached copy, until a hot spot takes it
};

// The proxy of the reaction's kind, not owning it; null for null.
CReactionProxy* CreateReactionProxy(IReaction* reaction);
// A proxy of the reaction's kind that owns the detached reaction; null for null.
CReactionProxy* CreateOwningReactionProxy(std::unique_ptr<IReaction> reaction);

} // namespace orvia::automation
