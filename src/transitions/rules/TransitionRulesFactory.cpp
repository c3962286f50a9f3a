#include "transitions/rules/TransitionRulesFactory.h"

#include "transitions/rules/TransitionRulesMgr.h"

std::unique_ptr<orvia::ITransitionRules> CTransitionRulesFactory::Create(CSceneGraph& scene)
{
    return std::make_unique<CTransitionRulesMgr>(&scene);
}
