#pragma once

// The conditional-transition services a scene and its primitives use:
//
// ITransitionRules: a scene's transition rules. Every scene owns one, made by
// the factory published with SetTransitionRulesFactory; without a factory a
// scene gets NullTransitionRules (no rules: a reset does nothing and an
// evaluation answers 0).
//
// ITransitionCondition: a content condition that a primitive owns (the
// primitive deletes it with itself).
//
// The transitions subsystem implements both.

#include <atomic>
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
};

using TransitionRulesFactory = std::unique_ptr<ITransitionRules> (*)(CSceneGraph& scene);

namespace detail {
inline std::atomic<TransitionRulesFactory>& TransitionRulesFactorySlot()
{
    static std::atomic<TransitionRulesFactory> slot{nullptr};
    return slot;
}
} // namespace detail

inline void SetTransitionRulesFactory(TransitionRulesFactory factory)
{
    detail::TransitionRulesFactorySlot().store(factory, std::memory_order_release);
}

// The rules of a new scene: the published factory's, else NullTransitionRules.
inline std::unique_ptr<ITransitionRules> MakeTransitionRules(CSceneGraph& scene)
{
    const TransitionRulesFactory factory = detail::TransitionRulesFactorySlot().load(std::memory_order_acquire);
    std::unique_ptr<ITransitionRules> rules = factory ? factory(scene) : nullptr;
    return rules ? std::move(rules) : std::make_unique<NullTransitionRules>();
}

} // namespace orvia
