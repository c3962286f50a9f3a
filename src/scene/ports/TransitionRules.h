#pragma once

// The conditional-transition services a scene and its primitives use:
//
// ITransitionRules: a scene's transition rules. Every scene owns one, made by
// the ITransitionRulesFactory service; without a factory a
// scene gets NullTransitionRules (no rules: a reset does nothing, an
// evaluation answers 0, and its record in the scene stream is the empty
// one, DWORD 1 and DWORD 0).
//
// ITransitionCondition: a content condition that a primitive owns (the
// primitive deletes it with itself).
//
// The transitions subsystem implements both.
//
// Implemented by: the conditional-transition subsystem
// (src/transitions/rules/TransitionRulesMgr.h, made by
// src/transitions/rules/TransitionRulesFactory.h).

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <memory>

class CArchive;
class CSceneGraph;

namespace orvia {

class ITransitionRules
{
public:
    // Trigger bits of an evaluation: a message read into the canvas, a
    // playback event, the end of a template update, a load for playout.
    static constexpr int32_t kReadTrigger = 1;
    static constexpr int32_t kEventTrigger = 2;
    static constexpr int32_t kUpdateTrigger = 4;
    static constexpr int32_t kLoadTrigger = 8;

    virtual ~ITransitionRules() = default;
    // Forgets every rule (a full clear of the scene).
    virtual void Reset() = 0;
    // Runs the rules of a trigger; 1 when a rule held and stopped the pass.
    virtual int32_t Evaluate(int32_t trigger) = 0;
    // The rules' record in the scene stream; a refused record throws the
    // archive's exception. Rules without a record of their own keep the
    // empty one (DWORD 1, DWORD 0) and refuse any other.
    virtual void Serialize(CArchive& ar);
    // After a template update was evaluated: every template's current
    // text becomes its previous text too.
    virtual void SnapshotTemplateContents() {}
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
    // What the editor shows of a condition: the names of the templates or
    // assets it looks at, the content it compares with and how it compares.
    struct Description
    {
        QString names;
        QString content;
        uint8_t mode = 0;
    };

    virtual ~ITransitionCondition() = default;
    // Whether the condition holds for the scene.
    virtual bool Evaluate(CSceneGraph* scene) = 0;
    // A primitive's record has just read the condition.
    virtual void PrimitiveRecordRead() {}
    // The condition of a primitive as the editor sets it: the names and the
    // content to compare with (an empty content matches anything); it looks
    // at the primitive's own scene from then on.
    virtual void SetForPrimitive(const QString& names, const QString& content) = 0;
    virtual Description Describe() const = 0;
    // A copy of the condition with everything it holds.
    virtual std::unique_ptr<ITransitionCondition> Clone() const = 0;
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
