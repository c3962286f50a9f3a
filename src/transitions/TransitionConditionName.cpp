#include "transitions/TransitionConditionName.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/ConditionNodes.h"
#include "transitions/ConditionText.h"

namespace {

std::string NarrowName(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString ScriptFlagOf(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

bool CTransitionConditionName::Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask)
{
    using orvia::conditions::TrueFalse;
    using orvia::conditions::Trace;
    orvia::conditions::TraceConditionStart("By Name", triggerMask);
    const QStringList tokens = orvia::conditions::SplitNameTokens(orvia::conditions::NarrowToText(m_names));
    bool result = false;
    switch (m_checkType) {
    case kCheckSceneName: result = CheckSceneText(internal, external, false); break;
    case kCheckSceneDescription: result = CheckSceneText(internal, external, true); break;
    case kCheckTransitionName: result = CheckTransitionName(internal, external); break;
    case kCheckNodeName:
        if (m_checkScenesInternal) {
            orvia::conditions::Trace("Node Name: Checking Internal Scene");
            result = MatchNodeNames(internal, tokens);
        }
        if (m_checkScenesExternal) {
            orvia::conditions::Trace("Node Name: Checking External Scene");
            result = MatchNodeNames(external, tokens) || result;
        }
        break;
    case kCheckTemplateName:
        if (m_checkScenesInternal) {
            orvia::conditions::Trace("Template: Checking Internal Scene");
            result = MatchTemplateNames(internal, tokens);
        }
        if (m_checkScenesExternal) {
            orvia::conditions::Trace("Template: Checking External Scene");
            result = MatchTemplateNames(external, tokens) || result;
        }
        break;
    default: break;
    }
    Trace("By Name Condition Ended with result %s", TrueFalse(result));
    return result;
}

bool CTransitionConditionName::DecideOnName(const std::string& value, const QStringList& tokens,
                                            const CheckWords& words, bool stopAtFirst) const
{
    using orvia::conditions::TrueFalse;
    using orvia::conditions::Trace;
    if (m_matchAnything) {
        const bool result = m_matchNothing || !value.empty();
        if (m_matchNothing) {
            Trace("ByName. %s. Match Anything and Match Nothing Selected. %s: %s Result %s.", words.check, words.what,
                  value.c_str(), TrueFalse(result));
        } else {
            Trace("ByName. %s. Match Anything Selected. %s: %s Result %s.", words.check, words.what, value.c_str(),
                  TrueFalse(result));
        }
        return result;
    }
    if (m_matchNothing) {
        const bool result = value.empty();
        Trace("ByName. %s. Match Nothing Selected. %s: %s Result %s.", words.check, words.what, value.c_str(),
              TrueFalse(result));
        return result;
    }
    bool result = false;
    for (const QString& token : tokens) {
        Trace("ByName. %s. Left is MatchValue , Right is %s", words.check, words.what);
        result = orvia::conditions::CompareStrings(m_compareFunctionType, NarrowName(token), value) || result;
        if (result && stopAtFirst) {
            break;
        }
    }
    return result;
}

bool CTransitionConditionName::CheckSceneText(CSceneGraph* internal, CSceneGraph* external, bool description) const
{
    const char* check = description ? "Description" : "Scene";
    if (m_matchNothing && !external) {
        orvia::conditions::Trace("ByName. %s. Match Nothing With no Output. Result TRUE.", check);
        return true;
    }
    if (!external || external == internal) {
        orvia::conditions::Trace("ByName. %s. No Output or scene checking itself. Result FALSE.", check);
        return false;
    }
    const std::string value =
        NarrowName(description ? external->GetMessageDescription() : external->GetMessageName());
    orvia::conditions::Trace(description ? "ByName. %s. Scene with description \"%s\"" : "ByName. %s. Scene with name \"%s\"",
                             check, value.c_str());
    const QStringList tokens = orvia::conditions::SplitNameTokens(orvia::conditions::NarrowToText(m_names));
    return DecideOnName(value, tokens, {check, description ? "Scene Description" : "Scene Name"}, false);
}

bool CTransitionConditionName::CheckTransitionName(CSceneGraph* internal, CSceneGraph* external) const
{
    if (internal == external) {
        orvia::conditions::Trace("ByName. Transition. Scene checking itself. Result FALSE.");
        return false;
    }
    const QStringList tokens = orvia::conditions::SplitNameTokens(orvia::conditions::NarrowToText(m_names));
    bool result = false;
    if (m_checkScenesInternal && internal) {
        const std::string value = NarrowName(internal->GetActiveTransformName());
        orvia::conditions::Trace("ByName. Transition. Transition with name \"%s\"", value.c_str());
        result = DecideOnName(value, tokens, {"Transition", "Internal Transition Name"}, true);
    }
    if (m_checkScenesExternal && external && !result) {
        const std::string value = NarrowName(external->GetActiveTransformName());
        orvia::conditions::Trace("ByName. Transition. Transition with name \"%s\"", value.c_str());
        result = DecideOnName(value, tokens, {"Transition", "External Transition Name"}, true);
    }
    return result;
}

bool CTransitionConditionName::MatchNodeNames(CSceneGraph* scene, const QStringList& tokens) const
{
    if (!scene) {
        return false;
    }
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        const std::string value = node->GetName();
        orvia::conditions::Trace("ByName. Node. Checking Node With Name %s. ", value.c_str());
        if (DecideOnName(value, tokens, {"Node", "NodeName on SG"}, false)) {
            return true;
        }
    }
    return false;
}

bool CTransitionConditionName::MatchWindowFields(CNode& node, const QStringList& tokens) const
{
    const CWindow2D* window = orvia::conditions::TextWindowOf(node);
    if (!window) {
        return false;
    }
    const std::string nodeName = node.GetName();
    QStringList fields;
    bool matched = false;
    for (const QString& token : tokens) {
        if (matched) {
            break;
        }
        QString entry = token;
        QString nodePart;
        const bool parsed = orvia::conditions::ParseTemplateEntry(token, &fields, &nodePart);
        if (parsed) {
            entry = nodePart;
        }
        orvia::conditions::Trace("ByName. Template. 2D Template with name \"%s\"", NarrowName(entry).c_str());
        if (!orvia::conditions::CompareStrings(m_compareFunctionType, NarrowName(entry), nodeName)) {
            if (parsed) {
                continue;
            }
            // A plain token that does not name the window names a field.
            fields.append(token);
        }
        orvia::conditions::ForEachTemplateField(*window, [&](int32_t, const CLegacyRowBased&, const QString& fieldName) {
            for (const QString& field : fields) {
                if (matched) {
                    return;
                }
                orvia::conditions::Trace("ByName. Left is MatchValue , Right is Template Name");
                matched = orvia::conditions::CompareStrings(m_compareFunctionType, NarrowName(field),
                                                            NarrowName(fieldName));
            }
        });
    }
    return matched;
}

bool CTransitionConditionName::MatchTemplateNames(CSceneGraph* scene, const QStringList& tokens) const
{
    if (!scene) {
        return false;
    }
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (orvia::conditions::Template3DOf(*node)) {
            const std::string value = node->GetName();
            orvia::conditions::Trace("ByName. Template. 3D Template with name \"%s\"", value.c_str());
            if (DecideOnName(value, tokens, {"Template", "Template"}, false)) {
                return true;
            }
        } else if (MatchWindowFields(*node, tokens)) {
            return true;
        }
    }
    return false;
}

void CTransitionConditionName::Serialize(CArchive& ar)
{
    auto flag = [&ar](bool& on) {
        if (ar.IsStoring()) {
            ar << static_cast<uint8_t>(on ? 1 : 0);
        } else {
            on = orvia::archive::ReadByte(ar) != 0;
        }
    };
    if (ar.IsStoring()) {
        ar << kVersion << m_compareFunctionType << m_checkType << m_names;
        flag(m_checkScenesInternal);
        flag(m_checkScenesExternal);
        flag(m_matchAnything);
        flag(m_matchNothing);
        StoreHostName(ar);
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    m_compareFunctionType = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    m_checkType = static_cast<int32_t>(orvia::archive::ReadDword(ar));
    std::string names;
    ar >> names;
    m_names = version < 3 ? orvia::conditions::ParenthesesAsBraces(names) : names;
    if (version >= 2) {
        flag(m_checkScenesInternal);
        flag(m_checkScenesExternal);
    }
    if (version >= 4) {
        flag(m_matchAnything);
        flag(m_matchNothing);
    }
    if (version >= 5) {
        LoadHostName(ar);
    }
}

void CTransitionConditionName::WriteScript(bool deeperIndent) const
{
    const QString indent = ScriptIndent(deeperIndent);
    orvia::RecordMacroLine(QStringLiteral("%1.CompareFunctionType %2").arg(indent).arg(m_compareFunctionType));
    orvia::RecordMacroLine(QStringLiteral("%1.CheckType %2").arg(indent).arg(m_checkType));
    orvia::RecordMacroLine(indent + QStringLiteral(".Names ")
                           + orvia::VBScriptString(orvia::conditions::NarrowToText(m_names)));
    orvia::RecordMacroLine(indent + QStringLiteral(".CheckScenesInternal ") + ScriptFlagOf(m_checkScenesInternal));
    orvia::RecordMacroLine(indent + QStringLiteral(".CheckScenesExternal ") + ScriptFlagOf(m_checkScenesExternal));
    orvia::RecordMacroLine(indent + QStringLiteral(".MatchNothing ") + ScriptFlagOf(m_matchNothing));
    orvia::RecordMacroLine(indent + QStringLiteral(".MatchAnything ") + ScriptFlagOf(m_matchAnything));
}
