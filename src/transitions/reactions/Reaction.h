#pragma once

// CReaction: what happens when something in a scene fires: a hot spot that
// was touched, or a scene whose conditional-transition rules are
// evaluated. Every reaction has a kind number, stored in files in front of
// the reaction's own stream by whoever holds it (the reaction's stream
// carries none) and shown in dialogs:
//   0 the rules manager (CTransitionRulesMgr) "Conditional Rules Mgr"
//   1 the activation of named transitions "Activation"
//   2 a macro "Macro"
// The owner is the scene the reaction acts on; it is not owned.

#include <cstdint>

class CArchive;
class CSceneGraph;

class CReaction
{
public:
    static constexpr int32_t kKindRulesManager = 0;
    static constexpr int32_t kKindActivation = 1;
    static constexpr int32_t kKindMacro = 2;

    explicit CReaction(int32_t kind) : m_kind(kind) {}
    CReaction(const CReaction&) = default;
    CReaction& operator=(const CReaction&) = delete;
    virtual ~CReaction() = default;

    virtual void Execute() {}
    virtual void Serialize(CArchive& ar) { (void)ar; }
    virtual const char* GetTypeName() const { return "Abstract"; }
    virtual void SetOwner(CSceneGraph* owner) { (void)owner; }

    int32_t GetKind() const { return m_kind; }

private:
    const int32_t m_kind;
};

// The display name of a kind: "Conditional Rules Mgr", "Activation",
// "Macro", else "Unknown".
const char* ReactionTypeName(int32_t kind);
