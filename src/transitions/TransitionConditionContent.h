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
// Evaluation (TransitionConditionContentCheck.cpp) compares the current text
// of named templates, or the file path of named assets, with Content, or
// tells whether the texts of named templates differ between two scenes. As a
// primitive's auto-hide test it looks at the primitive's own scene only,
// under the Read trigger. A condition never fails: missing scenes, nodes or
// fields simply do not match.

#include "scene/ports/TransitionRules.h"
#include "scene/primitive/RecordPart.h"
#include "transitions/TransitionCondition.h"

#include <QString>

#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNode;

class CTransitionConditionContent : public CTransitionCondition,
                                    public orvia::ITransitionCondition,
                                    public orvia::IRecordPart
{
public:
    static constexpr int32_t kKind = kKindContent;
    static constexpr uint32_t kVersion = 6;
    static constexpr uint32_t kVersionWithObjectIds = 7;
    // Content types.
    static constexpr int32_t kContent = 0;
    static constexpr int32_t kFilepath = 1;
    static constexpr int32_t kChanged = 2;
    static constexpr int32_t kNotChanged = 3;

    explicit CTransitionConditionContent(CTransitionRule* owner = nullptr) : CTransitionCondition(kKindContent, owner)
    {
    }

    // The maker primitives use for the condition their record carries.
    static std::unique_ptr<orvia::ITransitionCondition> MakeForPrimitive();

    // A node's name with a template's text or an asset's file path.
    struct NameContentPair
    {
        QString name;
        QString content;
    };
    using CWideStringMetaList = std::vector<NameContentPair>;

    // The auto-hide test: the scene as the internal scene, no external one,
    // the Read trigger.
    bool Evaluate(CSceneGraph* scene) override;
    // Dispatches on the content type: 0 CheckContent, 1 CheckFilepath, 2
    // HasContentChanged, 3 its negation, others false.
    bool Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask) override;
    bool CheckContent(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask);
    bool CheckFilepath(CSceneGraph* internal, CSceneGraph* external);
    bool HasContentChanged(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask);
    bool MatchTemplateContent(CSceneGraph* scene);
    bool MatchFilePath(CSceneGraph* scene);
    void GetTemplateContents(CSceneGraph* scene, CWideStringMetaList& list) const;
    void GetPreviousTemplateContents(CSceneGraph* scene, CWideStringMetaList& list) const;
    void PrimitiveRecordRead() override;
    // Names in the ANSI form the stream keeps; an empty content matches
    // anything; the primitive's own scene is looked at.
    void SetForPrimitive(const QString& names, const QString& content) override;
    // The names, the content and the compare function type.
    Description Describe() const override;
    std::unique_ptr<orvia::ITransitionCondition> Clone() const override;
    void Serialize(CArchive& ar) override;
    void WriteScript(bool deeperIndent) const override;
    // Only the template contents and file paths can be looked at by a peer.
    bool IsNetworkCapable() const override;
    // On a peer the own scene is not looked at, and nothing tells a change.
    void ApplyNetworkLimits() override;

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

private:
    // Whether a node is examined for the names, and the template-field keys
    // its tokens give it.
    struct NodeSelection
    {
        bool examined = false;
        QStringList keys;
    };
    NodeSelection SelectTemplateNode(CNode& node, const QStringList& tokens, bool byObjectId) const;
    bool SelectPathNode(CNode& node, const QStringList& tokens) const;
    // The Match Anything / Match Nothing / comparison decision on one value;
    // `check` and `what` name the check in the trace lines.
    bool DecideOnValue(const QString& value, const QString& label, const char* check, const char* what) const;
    bool MatchTextWindowFields(CNode& node, const NodeSelection& selection) const;
    void AppendContents(CSceneGraph* scene, CWideStringMetaList& list, bool previous) const;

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
};
