#pragma once

// Gives every new scene a rules manager of its own (the
// ITransitionRulesFactory service, installed at start-up).

#include "scene/ports/TransitionRules.h"

class CTransitionRulesFactory final : public orvia::ITransitionRulesFactory
{
public:
    std::unique_ptr<orvia::ITransitionRules> Create(CSceneGraph& scene) override;
};
