#pragma once

// CTransitionCondition: the base of a rule's conditions. Three kinds exist:
// 0 "Content" (CTransitionConditionContent), 1 "Number of Templates"
// (CTransitionConditionNumTemplates) and 2 "By Name"
// (CTransitionConditionName). A condition tests two scenes: the internal
// one, which owns the rules, and the external one, a scene on output that
// may be missing, for the trigger bits of the evaluation (ConditionText.h).
//
// A condition belongs to the rule that holds it (its owner); a condition
// received from a peer or a primitive's auto-hide condition has none. The
// host name names the machine that evaluates the condition when its rule is
// a complex network rule. The kind number is written in front of a
// condition's stream by whoever holds it; the stream itself starts with the
// condition's own version.

#include "transitions/LivenessAnchor.h"

#include <cstdint>
#include <memory>
#include <string>

class CArchive;
class CSceneGraph;
class CTransitionRule;
class QString;

class CTransitionCondition
{
public:
    static constexpr int32_t kKindNone = -1;
    static constexpr int32_t kKindContent = 0;
    static constexpr int32_t kKindNumTemplates = 1;
    static constexpr int32_t kKindName = 2;

    CTransitionCondition(int32_t kind, CTransitionRule* owner) : m_kind(kind), m_owner(owner) {}
    CTransitionCondition(const CTransitionCondition&) = default;
    CTransitionCondition& operator=(const CTransitionCondition&) = default;
    virtual ~CTransitionCondition() = default;

    virtual bool Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask) = 0;
    virtual void Serialize(CArchive& ar) = 0;
    // Records the condition's script lines, indented for the block of the
    // rule's script with `deeperIndent`.
    virtual void WriteScript(bool deeperIndent) const = 0;
    // Whether the condition may stay in a network rule.
    virtual bool IsNetworkCapable() const { return false; }
    // Adjusts the condition to evaluation on a peer.
    virtual void ApplyNetworkLimits() {}

    int32_t GetKind() const { return m_kind; }
    CTransitionRule* GetOwner() const { return m_owner; }
    // Detached when the condition goes (the automation objects that wrap it).
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness.Token(); }
    void SetOwner(CTransitionRule* owner) { m_owner = owner; }
    const std::string& GetHostName() const { return m_hostName; }
    // Stores the name, then applies the network limits.
    void SetHostName(const std::string& name);

    // Whether the condition is decided on another machine: without a rule,
    // when it names a host; with a network rule, the condition's host in
    // complex mode, the rule's in simple mode.
    bool HasRemoteHost() const;
    // Whether its rule sends it to a peer (as the condition panels show it).
    bool IsNetworkEvaluated() const;

protected:
    // The blanks in front of a script line: 15 with `deeperIndent`, else 10.
    static QString ScriptIndent(bool deeperIndent);
    // Reads the host name of a stream (the field every kind ends with).
    void LoadHostName(CArchive& ar);
    void StoreHostName(CArchive& ar) const;

private:
    int32_t m_kind;
    CTransitionRule* m_owner;
    std::string m_hostName;
    orvia::transitions::LivenessAnchor m_liveness;
};

// A new condition of the kind (0, 1 or 2) owned by `owner`; null for any
// other kind.
std::unique_ptr<CTransitionCondition> MakeCondition(int32_t kind, CTransitionRule* owner);
// A copy of the condition, owner included; null for null or an unknown kind.
std::unique_ptr<CTransitionCondition> CloneCondition(const CTransitionCondition* condition);
// "Content", "Number of Templates", "By Name"; empty for other kinds.
const char* GetConditionKindName(int32_t kind);
// The trigger bits of the flags read, event, update, play and network.
int32_t MakeTriggerMask(bool read, bool event, bool update, bool play, bool network);
