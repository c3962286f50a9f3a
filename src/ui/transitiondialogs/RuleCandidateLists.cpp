#include "ui/transitiondialogs/RuleCandidateLists.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "transitions/ConditionNodes.h"

#include <QListWidget>

namespace orvia::ui::rules {

CSceneGraph* CanvasScene()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    return document ? document->GetCurrentScene() : nullptr;
}

QStringList TransitionNames(const CSceneGraph& scene)
{
    QStringList names;
    QString name;
    while (scene.GetNextTransformName(name, nullptr)) {
        if (names.contains(name)) {
            break;
        }
        names.append(name);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

CNode* NodeOfItem(const QListWidgetItem& item)
{
    return static_cast<CNode*>(item.data(kNodeRole).value<void*>());
}

void AddNodeItem(QListWidget& list, const QString& text, CNode* node)
{
    auto* item = new QListWidgetItem(text, &list);
    item->setData(kNodeRole, QVariant::fromValue(static_cast<void*>(node)));
}

QString FieldItemText(const QString& templateName, const QString& nodeName)
{
    return templateName + QStringLiteral(" {") + nodeName + QStringLiteral("} ");
}

void AddTemplateItems(QListWidget& list, const CSceneGraph& scene, bool withNodeName)
{
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr)) {
        if (orvia::conditions::Template3DOf(*node)) {
            AddNodeItem(list, node->GetNodeName(), node);
            continue;
        }
        if (CWindow2D* window = orvia::conditions::TextWindowOf(*node)) {
            orvia::conditions::ForEachTemplateField(*window, [&](int32_t, const CLegacyRowBased& field, const QString&) {
                AddNodeItem(list, withNodeName ? FieldItemText(field.Name(), node->GetNodeName()) : field.Name(), node);
            });
        }
    }
}

QStringList NameTokens(const QString& text)
{
    QStringList tokens;
    QString token;
    for (const QChar c : text + QLatin1Char(',')) {
        if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (const QString trimmed = token.trimmed(); !trimmed.isEmpty()) {
                tokens.append(trimmed);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    return tokens;
}

void SelectAllMatchingListItems(const QString& text, QListWidget& list)
{
    const QStringList tokens = NameTokens(text);
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        if (tokens.contains(item->text().trimmed(), Qt::CaseInsensitive)) {
            item->setSelected(true);
        }
    }
}

void SelectMatchingListItems(const QString& text, QListWidget& list)
{
    const QStringList tokens = NameTokens(text);
    for (int row = 0; row < list.count(); ++row) {
        if (tokens.contains(list.item(row)->text().trimmed(), Qt::CaseInsensitive)) {
            list.setCurrentRow(row);
            return;
        }
    }
}

} // namespace orvia::ui::rules
