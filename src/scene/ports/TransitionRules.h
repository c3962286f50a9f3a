#pragma once

// The conditional-transition services a scene and its primitives use:
//
// ITransitionRules: a scene's transition rules. Every scene owns one, made by
// the ITransitionRulesFactory service; without a factory a
// scene gets NullTransitionRules (no rules: a reset does nothing and an
// evaluation answers 0).
//
// ITransitionCondition: a content condition that a primitive owns (the
// primitive deletes it with itself).
//
// The transitions subsystem implements both.

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

class CSceneGraph;

namespace orvia {

class ITransitionRules
{
public:
    // Trigger of the rules run when a message has been loaded.
    static constexpr int32_t kLoadTrigger = 8;

    virtual ~ITransitionRules() = default;
    // Forgets every rule (a full clear of the scene).
    virtual void Reset() = 0;
    // Runs the rules of a trigger; the result of the evaluation.
    virtual int32_t Evaluate(int32_t trigger) = 0;
};

class NullTransitionRules final : public ITransitionRules
{
public:
    void Reset() override {}
    int32_t Evaluate(int32_t) override { return 0; }
};

class ITransitionCondition
{
public:
    virtual ~ITransitionCondition() = default;
    // Whether the condition holds for the scene.
    virtual bool Evaluate(CSceneGraph* scene) = 0;
    // A primitive's record has just read the condition.
    virtual void PrimitiveRecordRead() {}
};

// Makes the rules of a new scene (a service: Service<ITransitionRulesFactory>()).
class ITransitionRulesFactory
{
public:
    virtual ~ITransitionRulesFactory() = default;
    // The rules of `scene`; null leaves the scene NullTransitionRules.
    virtual std::unique_ptr<ITransitionRules> Create(CSceneGraph& scene) = 0;
};

// The rules of a new scene: the installed factory's, else NullTransitionRules.
inline std::unique_ptr<ITransitionRules> MakeTransitionRules(CSceneGraph& scene)
{
    ITransitionRulesFactory* factory = Service<ITransitionRulesFactory>();
    std::unique_ptr<ITransitionRules> rules = factory ? factory->Create(scene) : nullptr;
    return rules ? std::move(rules) : std::make_unique<NullTransitionRules>();
}

} // namespace orvia
