#pragma once

// What the rules editor and its condition panels list of the canvas
// scene: its transitions in name order, its nodes, its 3D templates and
// the template fields of its text windows; and the selection of list items
// from a names text (tokens split at commas and line breaks, trimmed).
//
// Every list item keeps the node it stands for under kNodeRole.

#include <QString>
#include <QStringList>
#include <Qt>

class CNode;
class CSceneGraph;
class QListWidget;
class QListWidgetItem;

namespace orvia::ui::rules {

inline constexpr int kNodeRole = Qt::UserRole;

// The current scene of the canvas document; null without either.
CSceneGraph* CanvasScene();

// The names of the scene's transitions in name order.
QStringList TransitionNames(const CSceneGraph& scene);

CNode* NodeOfItem(const QListWidgetItem& item);
void AddNodeItem(QListWidget& list, const QString& text, CNode* node);

// A text window's field item: the field's template name, " {", the node's
// name and "} ".
QString FieldItemText(const QString& templateName, const QString& nodeName);

// In node order, a 3D template's node name and one item per template field
// of a text window: with `withNodeName` as FieldItemText, else the field's
// template name alone.
void AddTemplateItems(QListWidget& list, const CSceneGraph& scene, bool withNodeName);

QStringList NameTokens(const QString& text);
// Every item of a multiple-selection list whose trimmed text equals a
// token (case ignored) is selected; nothing is deselected.
void SelectAllMatchingListItems(const QString& text, QListWidget& list);
// The lowest matching item becomes the current one; none: left alone.
void SelectMatchingListItems(const QString& text, QListWidget& list);

// The texts of the selected items in list order, joined by a comma and CR LF.
template <typename TextOf>
QString JoinSelectedItems(const QListWidget& list, TextOf textOf);

} // namespace orvia::ui::rules

#include <QListWidget>

template <typename TextOf>
QString orvia::ui::rules::JoinSelectedItems(const QListWidget& list, TextOf textOf)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        if (const QListWidgetItem* item = list.item(row); item->isSelected()) {
            texts.append(textOf(*item));
        }
    }
    return texts.join(QStringLiteral(",\r\n"));
}
