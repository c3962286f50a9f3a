#pragma once

// CTransitionConditionName: the "By Name" condition (kind 2). It compares
// the tokens of Names (CompareFunctionType: the match kinds of
// ConditionText.h) with a name of the scenes, by CheckType: 0 the output
// scene's name, 1 the scenes' active transition names, 2 node names, 3
// template names (3D templates and the template fields of text windows),
// 4 the output scene's description. MatchAnything holds for any non-empty
// name, MatchNothing for an empty one (both: always). CheckScenesInternal
// and CheckScenesExternal choose the scenes of checks 1 to 3.
//
// Stream: version 5; CompareFunctionType; CheckType; Names (narrow; "("
// and ")" read as "{" and "}" below version 3); CheckScenesInternal and
// CheckScenesExternal (from version 2); MatchAnything and MatchNothing
// (from version 4); host name (from version 5).

#include "transitions/TransitionCondition.h"

#include <QStringList>

#include <cstdint>
#include <string>

class CNode;

class CTransitionConditionName : public CTransitionCondition
{
public:
    static constexpr uint32_t kVersion = 5;
    static constexpr int32_t kCheckSceneName = 0;
    static constexpr int32_t kCheckTransitionName = 1;
    static constexpr int32_t kCheckNodeName = 2;
    static constexpr int32_t kCheckTemplateName = 3;
    static constexpr int32_t kCheckSceneDescription = 4;

    explicit CTransitionConditionName(CTransitionRule* owner = nullptr) : CTransitionCondition(kKindName, owner) {}

    bool Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask) override;
    void Serialize(CArchive& ar) override;
    void WriteScript(bool deeperIndent) const override;
    bool IsNetworkCapable() const override { return true; }

    int32_t GetCompareFunctionType() const { return m_compareFunctionType; }
    void SetCompareFunctionType(int32_t type) { m_compareFunctionType = type; }
    int32_t GetCheckType() const { return m_checkType; }
    void SetCheckType(int32_t type) { m_checkType = type; }
    const std::string& GetNames() const { return m_names; }
    void SetNames(const std::string& names) { m_names = names; }
    bool GetCheckScenesInternal() const { return m_checkScenesInternal; }
    void SetCheckScenesInternal(bool on) { m_checkScenesInternal = on; }
    bool GetCheckScenesExternal() const { return m_checkScenesExternal; }
    void SetCheckScenesExternal(bool on) { m_checkScenesExternal = on; }
    bool GetMatchAnything() const { return m_matchAnything; }
    void SetMatchAnything(bool on) { m_matchAnything = on; }
    bool GetMatchNothing() const { return m_matchNothing; }
    void SetMatchNothing(bool on) { m_matchNothing = on; }

private:
    // The trace words of one check: its name and the label of its value.
    struct CheckWords
    {
        const char* check;
        const char* what;
    };
    // Match Anything / Match Nothing / the tokens on one value; with
    // `stopAtFirst` the token loop ends at the first match.
    bool DecideOnName(const std::string& value, const QStringList& tokens, const CheckWords& words,
                      bool stopAtFirst) const;
    bool CheckSceneText(CSceneGraph* internal, CSceneGraph* external, bool description) const;
    bool CheckTransitionName(CSceneGraph* internal, CSceneGraph* external) const;
    bool MatchNodeNames(CSceneGraph* scene, const QStringList& tokens) const;
    bool MatchTemplateNames(CSceneGraph* scene, const QStringList& tokens) const;
    bool MatchWindowFields(CNode& node, const QStringList& tokens) const;

    int32_t m_compareFunctionType = 0;
    int32_t m_checkType = 0;
    std::string m_names;
    bool m_checkScenesInternal = false;
    bool m_checkScenesExternal = true;
    bool m_matchAnything = false;
    bool m_matchNothing = false;
};
