#pragma once

// CTransitionConditionNumTemplates: the "Number of Templates" condition
// (kind 1). It counts the filled templates (template fields of text windows
// and 3D templates whose text is not empty) whose name matches MatchTo
// (CompareFunctionType: the match kinds of ConditionText.h; an empty
// MatchTo takes every template) in the internal and the external scene,
// and holds when both counts equal the required ones and some node
// matched. Under the Update trigger the internal scene is counted twice:
// its current texts and its texts before the update, which stand for what
// was on output.
//
// Stream: version 4; InternalCount; ExternalCount; CompareFunctionType;
// MatchTo (narrow; "(" and ")" read as "{" and "}" below version 3); host
// name (from version 4). A version below 2 ends after ExternalCount.

#include "transitions/TransitionCondition.h"

#include <cstdint>
#include <string>

class CTransitionConditionNumTemplates : public CTransitionCondition
{
public:
    static constexpr uint32_t kVersion = 4;

    explicit CTransitionConditionNumTemplates(CTransitionRule* owner = nullptr)
        : CTransitionCondition(kKindNumTemplates, owner)
    {
    }

    bool Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask) override;
    void Serialize(CArchive& ar) override;
    void WriteScript(bool deeperIndent) const override;
    bool IsNetworkCapable() const override { return true; }

    // The filled templates of the scene that match; `found` is set when a
    // node or field matched at all. With `usePreviousText`, the texts
    // before the last update.
    int32_t CountFilledTemplates(CSceneGraph* scene, bool& found, bool usePreviousText) const;

    int32_t GetInternalCount() const { return m_internalCount; }
    void SetInternalCount(int32_t count) { m_internalCount = count; }
    int32_t GetExternalCount() const { return m_externalCount; }
    void SetExternalCount(int32_t count) { m_externalCount = count; }
    int32_t GetCompareFunctionType() const { return m_compareFunctionType; }
    void SetCompareFunctionType(int32_t type) { m_compareFunctionType = type; }
    const std::string& GetMatchTo() const { return m_matchTo; }
    void SetMatchTo(const std::string& matchTo) { m_matchTo = matchTo; }

private:
    bool NameMatches(const std::string& name) const;

    int32_t m_internalCount = -1;
    int32_t m_externalCount = -1;
    int32_t m_compareFunctionType = 0;
    std::string m_matchTo;
};
