#pragma once

// CTransitionRulesMgr: a scene's conditional-transition rules, an ordered
// list of CTransitionRule consulted in ascending position (the priority
// order). It is the scene's ITransitionRules and reaction kind 0, so a hot
// spot can run a rule set of its own.
//
// An evaluation (TransitionRulesEvaluation.cpp) walks the scenes on the
// output of every frame buffer: each rule the trigger consults is tested
// against the owner scene (internal) and the scene on output (external),
// and its responses give the scenes' transitions their roles (If and Else
// groups, on reads and plays) or activate them at once (the Immediate
// group, on events and template updates). A response that names a
// transition on another machine goes to the network thread.
//
// Locks: the rules lock (recursive) guards the list and every rule in it;
// edits on the user-interface thread and evaluations on the play, event and
// network threads take it. A networked evaluation takes the network
// thread's queue lock first, then the rules lock. The read-wait lock is
// lent to the network thread's wait for a read's answers.
//
// Stream (docs/formats/transition-rules.md): DWORD 1; DWORD rule count;
// each rule: DWORD position and the rule's stream. Of two rules under one
// position the first stays.

#include "scene/ports/TransitionRules.h"
#include "scene/safety/LivenessToken.h"
#include "transitions/reactions/Reaction.h"
#include "transitions/rules/PositionList.h"
#include "transitions/rules/TransitionRule.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CTransitionRulesMgr : public CReaction, public orvia::ITransitionRules
{
public:
    static constexpr uint32_t kVersion = 1;

    explicit CTransitionRulesMgr(CSceneGraph* owner);
    // Copies the owner scene, the default triggers and every rule (the
    // copies belong to the new manager).
    CTransitionRulesMgr(const CTransitionRulesMgr& other);
    CTransitionRulesMgr& operator=(const CTransitionRulesMgr&) = delete;
    ~CTransitionRulesMgr() override;

    // ---- CReaction ----
    // Evaluates with the Event trigger.
    void Execute() override;
    void Serialize(CArchive& ar) override;
    const char* GetTypeName() const override { return "Conditional Rules Mgr"; }
    void SetOwner(CSceneGraph* owner) override;
    CSceneGraph* GetOwnerScene() const { return m_owner; }

    // ---- ITransitionRules ----
    void Reset() override { RemoveAllRules(); }
    int32_t Evaluate(int32_t trigger) override;
    void SnapshotTemplateContents() override;

    // ---- the rule list ----
    // Deletes every rule and clears the default triggers.
    void RemoveAllRules();
    // The triggers a rule made by AddEmptyRule starts with.
    void SetDefaultTriggers(bool update, bool event, bool read, bool play);
    int32_t GetRuleCount() const;
    CTransitionRule* GetRuleAt(int32_t position) const;
    // The positions of the rules in order.
    std::vector<int32_t> GetRulePositions() const;
    // The first rule whose name equals the name, case ignored; none for an
    // empty name.
    CTransitionRule* FindRuleByName(const std::string& name) const;
    int32_t FindRulePositionByName(const std::string& name) const;
    int32_t FindRulePosition(const CTransitionRule* rule) const;
    int32_t AddEmptyRule(int32_t position, bool overwrite);
    // Takes the rule over: appended for a position outside the list; at the
    // position with `overwrite` (the rest one place down); else right after
    // it. The position it got.
    int32_t InsertRule(std::unique_ptr<CTransitionRule> rule, int32_t position, bool overwrite);
    // -1 when no rule has the position; else the position, lowered to the
    // new last one without `keepPosition`.
    int32_t RemoveRuleAt(int32_t position, bool keepPosition);
    int32_t RemoveRuleByName(const std::string& name, bool keepPosition);
    // Exchanges the rule with the one above (-1) or below (+1); the new
    // position, or -1 past either end.
    int32_t SwapRules(int32_t position, int32_t step);

    // ---- evaluation (TransitionRulesEvaluation.cpp) ----
    bool EvaluateRules(int32_t triggerMask);
    bool EvaluateLocal(int32_t triggerMask);
    bool EvaluateNetworked(int32_t triggerMask);
    // Applies one rule's responses to the scenes; true when its Else group
    // fired.
    bool ActivateResponses(CTransitionRule& rule, CSceneGraph* internal, CSceneGraph* external, bool holds,
                           int32_t triggerMask);
    // Sends the rule's responses that name transitions on other machines.
    void ActivateResponsesNetwork(const CTransitionRule& rule, bool holds, int32_t triggerMask);

    // Records the rule set as script statements.
    void WriteScript(bool indent) const;

    // Takes over every rule and the default triggers of `other` (which is
    // left empty); the rules this manager had are deleted. Whoever holds
    // this manager keeps a live one.
    void TakeRulesFrom(CTransitionRulesMgr& other);

    // ---- rule tests (TransitionRulesReport.cpp) ----
    // The rules evaluated against the scenes on output with the trigger
    // mask of a read and a play under test, nothing applied: the report
    // text is appended to. TestAllRules always answers false; TestRule
    // answers whether the rule held and stops for some output scene.
    bool TestAllRules(std::string& report);
    bool TestRule(std::string& report, int32_t position);
    bool TestRulesOnScenes(std::string& report, bool inactive, CSceneGraph* internal, CSceneGraph* external,
                           int32_t triggerMask);
    bool TestOneRule(std::string& report, int32_t position, bool inactive, CSceneGraph* internal,
                     CSceneGraph* external, int32_t triggerMask);
    // The If or Else responses the rule would set; true when the Else
    // group was described.
    bool DescribeResponses(const CTransitionRule& rule, std::string& report, CSceneGraph* internal,
                           CSceneGraph* external, bool holds, int32_t triggerMask) const;

    // The lock of the list, for callers that walk rules they got from it.
    std::recursive_mutex& RulesLock() const { return m_rulesLock; }
    // Held by the network thread's queries, which reach the manager only
    // while it lives.
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness; }

private:
    // One pass of the rules for a frame buffer and one scene on it (none:
    // nothing on output); whether it ended at a rule that held and stops.
    bool RunPass(CSceneGraph* external, CSceneGraph* responseTarget, bool ownFrameBuffer, int32_t triggerMask);
    // Runs `step` (inactive, external scene or none) for every scene on
    // every output, once with none for an output without scenes; the OR of
    // its answers.
    template <typename Step>
    bool ForEachOutputScene(Step step);

    orvia::transitions::PositionMap<CTransitionRule> m_rules;
    CSceneGraph* m_owner;
    mutable std::recursive_mutex m_rulesLock;
    std::recursive_mutex m_readWaitLock;
    bool m_defaultOnUpdate = false;
    bool m_defaultOnEvent = false;
    bool m_defaultOnRead = false;
    bool m_defaultOnPlay = false;
    std::shared_ptr<orvia::LivenessToken> m_liveness = orvia::LivenessToken::Make();
};
