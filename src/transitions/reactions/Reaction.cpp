#include "transitions/reactions/Reaction.h"

const char* ReactionTypeName(int32_t kind)
{
    switch (kind) {
    case CReaction::kKindRulesManager: return "Conditional Rules Mgr";
    case CReaction::kKindActivation: return "Activation";
    case CReaction::kKindMacro: return "Macro";
    default: return "Unknown";
    }
}
