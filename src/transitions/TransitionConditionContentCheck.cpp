// The evaluation of a content condition: template texts and asset paths of
// the named nodes compared with the condition's value, and the change of
// template texts between two scenes.

#include "transitions/TransitionConditionContent.h"

#include "media/movie/MoviePrimitive.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TemplateData.h"
#include "transitions/ConditionNodes.h"
#include "transitions/ConditionText.h"

namespace {

using namespace orvia::conditions;

constexpr int32_t kTypeImage2D = 4;
constexpr int32_t kTypeMovie = 27;

QByteArray Narrow(const QString& text)
{
    return text.toLocal8Bit();
}

bool HasKey(const QStringList& keys, const QString& key)
{
    return keys.contains(key, Qt::CaseInsensitive);
}

// The identifier a template-data item carries: its field's property GUID,
// or the embedded object's property key.
QString ObjectIdOf(const CTemplateData& item)
{
    if (item.GetField()) {
        return QString::fromStdString(item.GetField()->PropertyGUID());
    }
    return item.GetPrimitive() ? item.GetPrimitive()->GetPropertyKey() : QString();
}

// The asset path a node's primitive names (an image's picture, a movie's
// clip, a 3D model's file); false for other kinds.
bool AssetPathOf(CNode& node, QString* path)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive) {
        return false;
    }
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive); image && image->GetTypeId() == kTypeImage2D) {
        *path = image->GetPathAndFile().trimmed();
        return true;
    }
    if (auto* movie = dynamic_cast<orvia::CMoviePrimitive*>(primitive); movie && movie->GetTypeId() == kTypeMovie) {
        *path = movie->GetMovieFileName(false).trimmed();
        return true;
    }
    const int32_t type = primitive->GetTypeId();
    if (auto* model = dynamic_cast<C3DObjectPrimitive*>(primitive);
        model && (type == orvia::ptype::WavefrontObject || type == orvia::ptype::StudioObject)) {
        *path = model->GetModelPathMember().trimmed();
        return true;
    }
    return false;
}

} // namespace

bool CTransitionConditionContent::Evaluate(CSceneGraph* scene)
{
    return Evaluate(scene, nullptr, kTriggerRead);
}

bool CTransitionConditionContent::Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask)
{
    orvia::conditions::TraceConditionStart("Content", triggerMask);
    bool result = false;
    switch (m_contentType) {
    case 0: result = CheckContent(internal, external, triggerMask); break;
    case 1: result = CheckFilepath(internal, external); break;
    case 2: result = HasContentChanged(internal, external, triggerMask); break;
    case 3: result = !HasContentChanged(internal, external, triggerMask); break;
    default: break;
    }
    Trace("Content. Condition Ended with result %s", TrueFalse(result));
    return result;
}

bool CTransitionConditionContent::CheckContent(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask)
{
    const bool remote = (triggerMask & kTriggerNetwork) != 0 && HasRemoteHost();
    bool result = false;
    if (m_checkScenesExternal || remote) {
        Trace("Content. Content. Checking output scene");
        if (external != internal) {
            Trace("Content. Content. Scenes are different.");
            result = MatchTemplateContent(external);
        }
    }
    if (m_checkScenesInternal && !remote) {
        Trace("Content. Content. Checking internal scene.");
        result = MatchTemplateContent(internal) || result;
    }
    return result;
}

bool CTransitionConditionContent::CheckFilepath(CSceneGraph* internal, CSceneGraph* external)
{
    bool result = m_checkScenesExternal && MatchFilePath(external);
    if (m_checkScenesInternal) {
        result = MatchFilePath(internal) || result;
    }
    return result;
}

CTransitionConditionContent::NodeSelection
CTransitionConditionContent::SelectTemplateNode(CNode& node, const QStringList& tokens, bool byObjectId) const
{
    NodeSelection selection;
    selection.examined = tokens.isEmpty();
    const QString name = TrimmedNodeName(node);
    for (const QString& token : tokens) {
        if (token.isEmpty()) {
            selection.examined = true;
            continue;
        }
        if (byObjectId) {
            CPrimitive* primitive = node.GetPrimitive();
            if (std::unique_ptr<CTemplateData> item = primitive ? primitive->CreateTemplateData(token) : nullptr) {
                selection.examined = true;
                selection.keys.append(ObjectIdOf(*item));
            }
            continue;
        }
        QString entry = token;
        QString nodePart;
        if (ParseTemplateEntry(token, &selection.keys, &nodePart)) {
            entry = nodePart;
        }
        if (name.compare(entry, Qt::CaseInsensitive) == 0) {
            selection.examined = true;
        }
    }
    return selection;
}

bool CTransitionConditionContent::SelectPathNode(CNode& node, const QStringList& tokens) const
{
    if (tokens.isEmpty()) {
        return true;
    }
    const QString name = TrimmedNodeName(node);
    for (const QString& token : tokens) {
        if (token.isEmpty() || name.compare(token, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool CTransitionConditionContent::DecideOnValue(const QString& value, const QString& label, const char* check,
                                                const char* what) const
{
    const QByteArray labelText = Narrow(label);
    if (m_matchAnything) {
        const bool result = m_matchNothing || !value.isEmpty();
        if (m_matchNothing) {
            Trace("Content. %s. Match Anything and Match Nothing Selected. %s on SG: %s Result %s.", check, what,
                  labelText.constData(), TrueFalse(result));
        } else {
            Trace("Content. %s. Match Anything Selected. %s on SG: %s Result %s.", check, what, labelText.constData(),
                  TrueFalse(result));
        }
        return result;
    }
    if (m_matchNothing) {
        const bool result = value.isEmpty();
        Trace("Content. %s. Match Nothing Selected. %s on SG: %s Result %s.", check, what, labelText.constData(),
              TrueFalse(result));
        return result;
    }
    return CompareWideStrings(m_compareFunctionType, m_content, value);
}

bool CTransitionConditionContent::MatchTextWindowFields(CNode& node, const NodeSelection& selection) const
{
    const CWindow2D* window = TextWindowOf(node);
    if (!window || selection.keys.isEmpty()) {
        return false;
    }
    bool matched = false;
    ForEachTemplateField(*window, [&](int32_t region, const CLegacyRowBased& field, const QString& fieldName) {
        if (matched) {
            return;
        }
        const bool taken = HasKey(selection.keys, fieldName)
                           || (m_matchByObjectId && HasKey(selection.keys, QString::fromStdString(field.PropertyGUID())));
        if (!taken) {
            return;
        }
        Trace("Content. Content. Comparing content in 2d template: %s", Narrow(fieldName).constData());
        if (!m_matchAnything && !m_matchNothing) {
            Trace("Content. Content. Left is MatchValue , Right is Template Current Content");
        }
        matched = DecideOnValue(window->GetTemplateText(region - 1), fieldName, "Content", "TemplateName");
    });
    return matched;
}

bool CTransitionConditionContent::MatchTemplateContent(CSceneGraph* scene)
{
    if (!scene) {
        return false;
    }
    Trace("Content. Content. Searching for templates: %s", m_names.c_str());
    const QStringList tokens = SplitNameTokens(QString::fromLocal8Bit(m_names.c_str()));
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        const NodeSelection selection = SelectTemplateNode(*node, tokens, m_matchByObjectId);
        if (!selection.examined) {
            continue;
        }
        if (const C3DTemplate* textTemplate = Template3DOf(*node)) {
            const QString nodeName = node->GetNodeName();
            Trace("Content. Content. Comparing content in 3d template: %s", Narrow(nodeName).constData());
            if (!m_matchAnything && !m_matchNothing) {
                Trace("Content. Content. Left is MatchValue , Right is Template Current Content");
            }
            if (DecideOnValue(textTemplate->GetText(), nodeName, "Content", "TemplateName")) {
                return true;
            }
            continue;
        }
        if (MatchTextWindowFields(*node, selection)) {
            return true;
        }
    }
    return false;
}

bool CTransitionConditionContent::MatchFilePath(CSceneGraph* scene)
{
    if (!scene) {
        return false;
    }
    Trace("Content. Filepath. Searching for nodes: %s", m_names.c_str());
    const QStringList tokens = SplitNameTokens(QString::fromLocal8Bit(m_names.c_str()));
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        QString path;
        if (!SelectPathNode(*node, tokens) || !AssetPathOf(*node, &path)) {
            continue;
        }
        const QString nodeName = node->GetNodeName();
        Trace("Content. Filepath. Comparing filepath in node: %s", Narrow(nodeName).constData());
        if (!m_matchAnything && !m_matchNothing) {
            Trace("Content. Filepath. Left is MatchValue , Right is File Path Value");
            // Paths compare with backslashes; the condition keeps the replaced text.
            path.replace(QLatin1Char('/'), QLatin1Char('\\'));
            m_content.replace(QLatin1Char('/'), QLatin1Char('\\'));
        }
        if (DecideOnValue(path, nodeName, "Filepath", "Node")) {
            return true;
        }
    }
    return false;
}

void CTransitionConditionContent::AppendContents(CSceneGraph* scene, CWideStringMetaList& list, bool previous) const
{
    if (!scene) {
        return;
    }
    Trace("Content. Changed. Searching for templates: %s", m_names.c_str());
    const QStringList tokens = SplitNameTokens(QString::fromLocal8Bit(m_names.c_str()));
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        const NodeSelection selection = SelectTemplateNode(*node, tokens, false);
        if (!selection.examined) {
            continue;
        }
        const QString nodeName = node->GetNodeName();
        if (const CWindow2D* window = TextWindowOf(*node)) {
            ForEachTemplateField(*window, [&](int32_t region, const CLegacyRowBased&, const QString& fieldName) {
                if (HasKey(selection.keys, fieldName)) {
                    list.push_back({nodeName, previous ? window->GetPreviousTemplateText(region - 1)
                                                       : window->GetTemplateText(region - 1)});
                }
            });
            continue;
        }
        QString path;
        if (!previous && AssetPathOf(*node, &path)) {
            list.push_back({nodeName, path});
        }
    }
}

void CTransitionConditionContent::GetTemplateContents(CSceneGraph* scene, CWideStringMetaList& list) const
{
    AppendContents(scene, list, false);
}

void CTransitionConditionContent::GetPreviousTemplateContents(CSceneGraph* scene, CWideStringMetaList& list) const
{
    AppendContents(scene, list, true);
}

bool CTransitionConditionContent::HasContentChanged(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask)
{
    CWideStringMetaList other;
    const char* ownLabel = "Canvas";
    const char* otherLabel = "Output";
    if ((triggerMask & kTriggerUpdate) == 0 && external) {
        GetTemplateContents(external, other);
        ownLabel = "New";
        otherLabel = "Old";
    } else {
        GetPreviousTemplateContents(internal, other);
    }
    CWideStringMetaList own;
    GetTemplateContents(internal, own);

    bool changed = false;
    for (size_t i = 0; i < own.size() && i < other.size(); ++i) {
        Trace("Content. Changed. TemplateName: %s.", Narrow(own[i].name).constData());
        Trace("Content. Changed. Left is %s Value , Right is %s Value", ownLabel, otherLabel);
        const QString mine = own[i].content.trimmed();
        const QString theirs = other[i].content.trimmed();
        const bool same = mine.compare(theirs, Qt::CaseInsensitive) == 0;
        Trace("CompareStrings(%s) Result: %s   -  on left: \"%s\"   right: \"%s\" ", MatchKindName(kMatchExact),
              TrueFalse(same), Narrow(mine).constData(), Narrow(theirs).constData());
        changed = changed || !same;
    }
    return changed;
}
