#pragma once

// CTransitionRule: one conditional-transition rule. When something happens
// to a scene (its trigger bits, ConditionText.h) the rule is consulted when
// its trigger flags say so; it holds when all of its conditions hold (a
// rule without conditions never holds). Its responses name transitions:
// the If group applies when it holds, the Else group when it does not, the
// Immediate group on events and template updates. Update-in and effect-in
// responses go to the scene that owns the rules, update-out and effect-out
// responses to the scene on output.
//
// A network rule (OnEventNetwork) is evaluated by peers: whole by its host
// (simple) or each condition by the condition's host (complex).
//
// The stream (docs/formats/transition-rules.md) is version 10; every older
// version reads with its own fields. All texts are narrow; every response
// text and the name are stored trimmed.

#include "transitions/LivenessAnchor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CSceneGraph;
class CTransitionCondition;
class CTransitionRulesMgr;

class CTransitionRule
{
public:
    static constexpr uint32_t kVersion = 10;

    // The ten response texts in the order of the stream.
    struct Responses
    {
        std::string updateIn, updateOut, elseUpdateIn, elseUpdateOut;
        std::string effectIn, effectOut, elseEffectIn, elseEffectOut;
        std::string immediateIn, immediateOut;
    };

    CTransitionRule();
    // Copies every field and every condition (the copies owned by the new
    // rule); the owner stays that of the original until the copy is inserted.
    CTransitionRule(const CTransitionRule& other);
    CTransitionRule& operator=(const CTransitionRule&) = delete;
    virtual ~CTransitionRule();

    CTransitionRulesMgr* GetOwner() const { return m_owner; }
    // Detached when the rule goes (the automation objects that wrap it).
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness.Token(); }
    void SetOwner(CTransitionRulesMgr* owner) { m_owner = owner; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    const Responses& GetResponses() const { return m_responses; }
    void SetUpdateResponses(const std::string& in, const std::string& out, const std::string& elseIn,
                            const std::string& elseOut);
    void SetEffectResponses(const std::string& in, const std::string& out, const std::string& elseIn,
                            const std::string& elseOut);
    void SetImmediateResponses(const std::string& in, const std::string& out);
    void SetResponses(const Responses& responses);

    bool HasIfResponse() const { return m_hasIf; }
    void SetHasIfResponse(bool on) { m_hasIf = on; }
    bool HasElseResponse() const { return m_hasElse; }
    void SetHasElseResponse(bool on) { m_hasElse = on; }
    bool HasImmediateResponse() const { return m_hasImmediate; }
    void SetHasImmediateResponse(bool on) { m_hasImmediate = on; }

    bool OnEventUpdate() const { return m_onUpdate; }
    void SetOnEventUpdate(bool on) { m_onUpdate = on; }
    bool OnEventEvent() const { return m_onEvent; }
    void SetOnEventEvent(bool on) { m_onEvent = on; }
    bool OnEventRead() const { return m_onRead; }
    void SetOnEventRead(bool on) { m_onRead = on; }
    bool OnEventPlay() const { return m_onPlay; }
    void SetOnEventPlay(bool on) { m_onPlay = on; }
    bool OnEventNetwork() const { return m_onNetwork; }
    void SetOnEventNetwork(bool on) { m_onNetwork = on; }
    bool EvalOnAllFB() const { return m_evalOnAllFB; }
    void SetEvalOnAllFB(bool on) { m_evalOnAllFB = on; }
    bool StopOnResponse() const { return m_stopOnResponse; }
    void SetStopOnResponse(bool on) { m_stopOnResponse = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

    const std::string& GetHostName() const { return m_host; }
    // Stores the host, then applies the network limits.
    void SetHostName(const std::string& host);
    bool IsNetworkSimple() const { return m_networkSimple; }
    bool IsNetworkComplex() const { return m_networkComplex; }
    // The two network modes exclude each other.
    void SetNetworkSimple(bool on);
    void SetNetworkComplex(bool on);
    // Every condition's network limits; a network rule is not played.
    void ApplyNetworkLimits();

    // ---- conditions, by position (0 to count-1) ----
    int32_t GetConditionCount() const { return static_cast<int32_t>(m_conditions.size()); }
    CTransitionCondition* GetConditionAt(int32_t position) const;
    // The positions of the conditions in order.
    std::vector<int32_t> GetConditionPositions() const;
    // A new condition of the kind (0, 1, 2) placed as InsertCondition
    // places it; -1 for another kind.
    int32_t AddEmptyCondition(int32_t kind, int32_t position, bool overwrite);
    // Takes the condition over; the position it got.
    int32_t InsertCondition(std::unique_ptr<CTransitionCondition> condition, int32_t position, bool overwrite);
    int32_t RemoveConditionAt(int32_t position, bool keepPosition);
    int32_t SwapConditions(int32_t position, int32_t step);

    // ---- evaluation (TransitionRuleEvaluate.cpp) ----
    // Whether the rule is consulted for the trigger bits.
    bool Matches(int32_t triggerMask) const;
    // Whether it holds for the two scenes; a network rule asked outside the
    // network is handed to the network thread and does not hold here.
    bool Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask);

    // ---- stream and script (TransitionRuleStream.cpp) ----
    void Serialize(CArchive& ar);
    // Records the rule's properties and its conditions as script lines,
    // indented one level deeper with `deeper`.
    void Dump(bool deeper) const;

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    void LoadConditions(CArchive& ar);

    std::map<int32_t, std::unique_ptr<CTransitionCondition>> m_conditions;
    CTransitionRulesMgr* m_owner = nullptr;
    bool m_hasElse = false;
    bool m_hasIf = false;
    bool m_hasImmediate = false;
    Responses m_responses;
    std::string m_name;
    bool m_onUpdate = false;
    bool m_onEvent = false;
    bool m_onRead = false;
    bool m_onPlay = false;
    bool m_onNetwork = false;
    bool m_evalOnAllFB = false;
    bool m_stopOnResponse = true;
    bool m_enabled = true;
    std::string m_host;
    bool m_networkSimple = false;
    bool m_networkComplex = false;
    orvia::transitions::LivenessAnchor m_liveness; // last: detached before the rest goes
};
