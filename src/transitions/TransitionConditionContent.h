#pragma once

// CTransitionConditionContent: the "Content" condition (kind 0) of a
// conditional transition, which also serves as a primitive's auto-hide test.
// It names templates or assets (Names), a value to compare with (Content),
// how to compare (CompareFunctionType: 0 exact, 1 begins with, 2 ends with,
// 3 contains, 4 does not contain) and what (ContentType: 0 template content,
// 1 asset file paths, 2 changed, 3 not changed).
//
// Its stream (docs/formats/transition-condition.md): version (7 when
// MatchByObjectId is set, else 6); ContentType; Names (narrow); Content
// (wide); CompareFunctionType; MatchAnything; MatchNothing;
// CheckScenesInternal; CheckScenesExternal (flags one byte each); host name
// (narrow); from version 7 a 32-bit word whose bit 0 is MatchByObjectId.
// Older versions are read with their own gates; no version is refused.
//
// The comparison against the scenes' templates is not built yet: Evaluate
// answers true (the object shows as the operator placed it) and says so once
// in the log.

#include "scene/ports/TransitionRules.h"
#include "scene/primitive/RecordPart.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class CTransitionConditionContent : public orvia::ITransitionCondition, public orvia::IRecordPart
{
public:
    static constexpr int32_t kKind = 0;
    static constexpr uint32_t kVersion = 6;
    static constexpr uint32_t kVersionWithObjectIds = 7;

    CTransitionConditionContent() = default;

    // The maker primitives use for the condition their record carries.
    static std::unique_ptr<orvia::ITransitionCondition> MakeForPrimitive();

    bool Evaluate(CSceneGraph* scene) override;
    void PrimitiveRecordRead() override;
    void Serialize(CArchive& ar) override;

    int32_t GetCompareFunctionType() const { return m_compareFunctionType; }
    void SetCompareFunctionType(int32_t type) { m_compareFunctionType = type; }
    int32_t GetContentType() const { return m_contentType; }
    void SetContentType(int32_t type) { m_contentType = type; }
    bool GetMatchNothing() const { return m_matchNothing; }
    void SetMatchNothing(bool on) { m_matchNothing = on; }
    bool GetMatchAnything() const { return m_matchAnything; }
    void SetMatchAnything(bool on) { m_matchAnything = on; }
    bool GetCheckScenesInternal() const { return m_checkScenesInternal; }
    void SetCheckScenesInternal(bool on) { m_checkScenesInternal = on; }
    bool GetCheckScenesExternal() const { return m_checkScenesExternal; }
    void SetCheckScenesExternal(bool on) { m_checkScenesExternal = on; }
    bool GetMatchByObjectId() const { return m_matchByObjectId; }
    void SetMatchByObjectId(bool on) { m_matchByObjectId = on; }
    const std::string& GetNames() const { return m_names; }
    void SetNames(const std::string& names) { m_names = names; }
    const QString& GetContent() const { return m_content; }
    void SetContent(const QString& content) { m_content = content; }
    const std::string& GetHostName() const { return m_hostName; }
    void SetHostName(const std::string& name) { m_hostName = name; }

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    void LoadContentType(CArchive& ar, uint32_t version);

    int32_t m_compareFunctionType = 0;
    int32_t m_contentType = 0;
    bool m_matchNothing = false;
    bool m_matchAnything = false;
    bool m_checkScenesInternal = false;
    bool m_checkScenesExternal = false;
    bool m_matchByObjectId = false;
    std::string m_names;
    QString m_content;
    std::string m_hostName;
};
