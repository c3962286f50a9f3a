#include "automation/appproxies/ReactionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActivationReactionProxy.h"
#include "automation/appproxies/MacroReactionProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/HotSpots.h"
#include "automation/transitionproxies/TransitionRulesMgrProxy.h"

namespace orvia::automation {

namespace {

using ReactionP = CReactionProxy;

// The kind a proxy without a reaction reads.
constexpr int32_t kNoReactionKind = 0;

CDispatchMap MakeReactionMap()
{
    CDispatchMap map;
    AddMethod<ReactionP>(map, "CopyReaction", {}, VT_DISPATCH,
                         [](ReactionP& p, DispatchCall&) { return DispatchValue(p.CopyReaction()); });
    AddReadOnly<ReactionP>(map, "Type", VT_I4, [](ReactionP& p) { return Variant::FromI4(p.Type()); });
    return map;
}

} // namespace

CReactionProxy::CReactionProxy(IReaction* reaction) : m_reaction(reaction) {}

CReactionProxy::CReactionProxy(std::unique_ptr<IReaction> owned) : m_reaction(owned.get()), m_owned(std::move(owned)) {}

CReactionProxy::CReactionProxy(KeptView kept) : m_view(std::move(kept.view)), m_reaction(m_view.get()) {}

CReactionProxy::~CReactionProxy() = default;

const CDispatchMap& CReactionProxy::Map()
{
    static const CDispatchMap map = MakeReactionMap();
    return map;
}

std::unique_ptr<IReaction> CReactionProxy::CloneReaction() const
{
    std::unique_ptr<IReaction> copy;
    m_reaction.Reach([&](IReaction& reaction) { copy = reaction.Clone(); });
    return copy;
}

CDispatchObject* CReactionProxy::CopyReaction()
{
    return RunMember(this, "CReactionProxy::CopyReaction", EntryLine("CReactionProxy::CopyReaction", this),
                     [&]() -> CDispatchObject* { return CreateOwningReactionProxy(CloneReaction()); });
}

int32_t CReactionProxy::Type()
{
    return RunMember(this, "CReactionProxy::GetType", EntryLine("CReactionProxy::GetType", this), [&] {
        int32_t kind = kNoReactionKind;
        ReachReaction([&](IReaction& reaction) { kind = reaction.Kind(); });
        return kind;
    });
}

CReactionProxy* CreateReactionProxy(IReaction* reaction)
{
    if (!reaction)
        return nullptr;
    switch (reaction->Kind()) {
    case IReaction::kActivation:
        if (auto* activation = dynamic_cast<IActivationReaction*>(reaction))
            return new CActivationReactionProxy(activation);
        return nullptr;
    case IReaction::kMacro:
        if (auto* macro = dynamic_cast<IMacroReaction*>(reaction))
            return new CMacroReactionProxy(macro);
        return new CReactionProxy(reaction);
    case IReaction::kRulesManager:
        if (auto* rules = dynamic_cast<IRulesReaction*>(reaction))
            return new CTransitionRulesMgrProxy(rules);
        return new CReactionProxy(reaction);
    default:
        return nullptr;
    }
}

CReactionProxy* CreateOwningReactionProxy(std::unique_ptr<IReaction> reaction)
{
    if (!reaction)
        return nullptr;
    switch (reaction->Kind()) {
    case IReaction::kActivation:
        if (dynamic_cast<IActivationReaction*>(reaction.get()))
            return new CActivationReactionProxy(
                std::unique_ptr<IActivationReaction>(static_cast<IActivationReaction*>(reaction.release())));
        return nullptr;
    case IReaction::kMacro:
        if (dynamic_cast<IMacroReaction*>(reaction.get()))
            return new CMacroReactionProxy(
                std::unique_ptr<IMacroReaction>(static_cast<IMacroReaction*>(reaction.release())));
        return new CReactionProxy(std::move(reaction));
    case IReaction::kRulesManager:
        if (dynamic_cast<IRulesReaction*>(reaction.get()))
            return new CTransitionRulesMgrProxy(
                std::unique_ptr<IRulesReaction>(static_cast<IRulesReaction*>(reaction.release())));
        return new CReactionProxy(std::move(reaction));
    default:
        return nullptr;
    }
}

} // namespace orvia::automation
