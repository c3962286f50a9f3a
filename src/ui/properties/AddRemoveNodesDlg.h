#pragma once

// CAddRemoveNodesDlg: splits a set of scene nodes into two lists,
// "Available" on the left and "Active" on the right; the operator moves the
// selected nodes across with ">" and "<". The caller fills both maps (kind
// kCallerFills) or lets the dialog collect a kind of node from a scene, may
// rename the title and the column headers, runs the dialog and reads the
// active map back after OK. Both maps are keyed by node id, so a list shows
// its nodes in descending id order (each is inserted at the top).
//
// The 3D template bar's "Link Size To Fit" runs it with the scene's 3D
// templates. User-interface thread only.

#include "scene/node/NodeMap.h"

#include <QDialog>
#include <QString>

class CNode;
class CSceneGraph;
class QPushButton;
class QTreeWidget;

namespace orvia::ui {

// Puts the node into the list at its top: its name, the node as the item's
// data, selected when asked. Nothing for a null node.
void AddNodeListItem(QTreeWidget& list, CNode* node, bool selected);

class CAddRemoveNodesDlg : public QDialog
{
public:
    // The kind that leaves both maps as the caller filled them.
    static constexpr int kCallerFills = 7;
    static constexpr const char* kInfoText = "Use Link Size to Fit to nominate templates that will scale together. "
                                             "W and/or H must be enabled for each participating template.";

    explicit CAddRemoveNodesDlg(QWidget* parent = nullptr);
    ~CAddRemoveNodesDlg() override;

    CNodeMap& Available() { return m_available; }
    CNodeMap& Active() { return m_active; }
    void SetTitle(const QString& title) { m_title = title; }
    void SetHeaders(const QString& available, const QString& active);
    // The scene and the kind of node (CSceneGraph's collection criteria) to
    // collect: unless the kind is kCallerFills or there is no scene, the
    // scene's nodes of that kind join the available map (those it does not
    // select) and the active map (those it selects; a node both answer
    // stays active only); both lists are filled again.
    void SetOwner(CSceneGraph* scene, int kind);

    // The dialog's lists as they stand (for its set-up before it runs).
    void Prepare();

    // ">" and "<": the selected items of one list move their nodes to the
    // other map; ">>" and "<<": every item does.
    void MoveSelected(bool toActive);
    void MoveAll(bool toActive);
    // The information button's balloon.
    void ShowInfo();

    QTreeWidget* AvailableList() const { return m_listAvailable; }
    QTreeWidget* ActiveList() const { return m_listActive; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList(QTreeWidget& list, const CNodeMap& map);
    void FillLists();

    CNodeMap m_available;
    CNodeMap m_active;
    QString m_title = QStringLiteral("Add\\Remove Nodes");
    QString m_availableHeader = QStringLiteral("Available");
    QString m_activeHeader = QStringLiteral("Active");
    CSceneGraph* m_scene = nullptr;
    int m_kind = 0;
    QTreeWidget* m_listAvailable = nullptr;
    QTreeWidget* m_listActive = nullptr;
    QPushButton* m_info = nullptr;
};

} // namespace orvia::ui
