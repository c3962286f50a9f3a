#include "transitions/TransitionConditionNumTemplates.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/ConditionNodes.h"
#include "transitions/ConditionText.h"

bool CTransitionConditionNumTemplates::NameMatches(const std::string& name) const
{
    if (m_matchTo.empty()) {
        return true;
    }
    orvia::conditions::Trace("Number of Templates. Left is MatchValue , Right is Template Name");
    return orvia::conditions::CompareStrings(m_compareFunctionType, m_matchTo, name);
}

int32_t CTransitionConditionNumTemplates::CountFilledTemplates(CSceneGraph* scene, bool& found,
                                                               bool usePreviousText) const
{
    if (!scene) {
        return 0;
    }
    int32_t count = 0;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (const CWindow2D* window = orvia::conditions::TextWindowOf(*node)) {
            // A text window counts its fields; its own name is not compared.
            orvia::conditions::ForEachTemplateField(
                *window, [&](int32_t region, const CLegacyRowBased&, const QString& fieldName) {
                    if (!NameMatches(fieldName.toLocal8Bit().toStdString())) {
                        return;
                    }
                    found = true;
                    const QString text = usePreviousText ? window->GetPreviousTemplateText(region - 1)
                                                         : window->GetTemplateText(region - 1);
                    count += text.trimmed().isEmpty() ? 0 : 1;
                });
            continue;
        }
        if (!NameMatches(orvia::conditions::TrimmedNodeName(*node).toLocal8Bit().toStdString())) {
            continue;
        }
        found = true;
        if (const C3DTemplate* textTemplate = orvia::conditions::Template3DOf(*node)) {
            const QString text = usePreviousText ? textTemplate->GetPreviousText() : textTemplate->GetText();
            count += text.trimmed().isEmpty() ? 0 : 1;
        }
    }
    return count;
}

bool CTransitionConditionNumTemplates::Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask)
{
    using orvia::conditions::TrueFalse;
    using orvia::conditions::Trace;
    orvia::conditions::TraceConditionStart("Num Templates", triggerMask);
    bool found = false;
    int32_t internalCount = 0;
    int32_t externalCount = 0;
    bool remote = false;
    if ((triggerMask & orvia::conditions::kTriggerNetwork) && HasRemoteHost()) {
        remote = true;
        externalCount = external ? CountFilledTemplates(external, found, false) : 0;
    } else if (triggerMask & orvia::conditions::kTriggerUpdate) {
        // The texts before the update stand for what was on output.
        internalCount = CountFilledTemplates(internal, found, false);
        externalCount = CountFilledTemplates(internal, found, true);
    } else {
        externalCount = external ? CountFilledTemplates(external, found, false) : 0;
        internalCount = CountFilledTemplates(internal, found, false);
    }
    bool result = false;
    if (found) {
        if (remote) {
            result = externalCount == m_externalCount;
        } else {
            Trace("NumTemplates Internal %d, Required %d; External %d, Required %d", internalCount, m_internalCount,
                  externalCount, m_externalCount);
            result = internalCount == m_internalCount && externalCount == m_externalCount;
        }
    }
    Trace("NumTemplates Condition Ended with result %s", TrueFalse(result));
    return result;
}

void CTransitionConditionNumTemplates::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_internalCount << m_externalCount << m_compareFunctionType << m_matchTo;
        StoreHostName(ar);
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    m_internalCount = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    m_externalCount = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    if (version < 2) {
        return;
    }
    m_compareFunctionType = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    std::string matchTo;
    ar >> matchTo;
    m_matchTo = version < 3 ? orvia::conditions::ParenthesesAsBraces(matchTo) : matchTo;
    if (version >= 4) {
        LoadHostName(ar);
    }
}

void CTransitionConditionNumTemplates::WriteScript(bool deeperIndent) const
{
    const QString indent = ScriptIndent(deeperIndent);
    orvia::RecordMacroLine(QStringLiteral("%1.InternalCount %2").arg(indent).arg(m_internalCount));
    orvia::RecordMacroLine(QStringLiteral("%1.ExternalCount %2").arg(indent).arg(m_externalCount));
    orvia::RecordMacroLine(QStringLiteral("%1.CompareFunctionType %2").arg(indent).arg(m_compareFunctionType));
    orvia::RecordMacroLine(indent + QStringLiteral(".MatchTo ")
                           + orvia::VBScriptString(orvia::conditions::NarrowToText(m_matchTo)));
}
