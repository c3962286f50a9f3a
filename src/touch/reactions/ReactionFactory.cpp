#include "touch/reactions/ReactionFactory.h"

#include "touch/reactions/ActivationReaction.h"
#include "touch/reactions/MacroReaction.h"
#include "transitions/rules/TransitionRulesMgr.h"

namespace orvia::touch {

std::unique_ptr<CReaction> CreateReaction(int32_t kind, CSceneGraph* owner)
{
    switch (kind) {
    case CReaction::kKindRulesManager:
        return std::make_unique<CTransitionRulesMgr>(owner);
    case CReaction::kKindActivation:
        return std::make_unique<CActivationReaction>(owner);
    case CReaction::kKindMacro:
        return std::make_unique<CMacroReaction>(owner);
    default:
        return nullptr;
    }
}

std::unique_ptr<CReaction> CloneReaction(const CReaction& source)
{
    switch (source.GetKind()) {
    case CReaction::kKindRulesManager:
        if (const auto* rules = dynamic_cast<const CTransitionRulesMgr*>(&source))
            return std::make_unique<CTransitionRulesMgr>(*rules);
        return nullptr;
    case CReaction::kKindActivation:
        if (const auto* activation = dynamic_cast<const CActivationReaction*>(&source))
            return std::make_unique<CActivationReaction>(*activation);
        return nullptr;
    case CReaction::kKindMacro:
        if (const auto* macro = dynamic_cast<const CMacroReaction*>(&source))
            return std::make_unique<CMacroReaction>(*macro);
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace orvia::touch
