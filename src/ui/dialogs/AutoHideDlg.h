#pragma once

// AutoHideDlg: "Auto Hide": binds a node to a text template of its scene
// ("Hide <node> When <template> is empty"): the node is hidden whenever
// that template's text is empty. The choice is the node's primitive's
// auto-hide target (its content condition with no content), by the
// template's identity ("{...}") or, without one, by name; "{None}" clears
// it. A choice rebuilds the scene's auto-follow list and tells every view
// (hint 19 with the node). A primitive that takes no auto-hide gets
// "{None}" alone. The help button shows a balloon. Shown docked over the
// main window's status bar. Modeless; user-interface thread only.

#include <QString>
#include <QWidget>

#include <memory>

class CNode;
class CSceneGraph;
class CTemplateDataList;
class QComboBox;
class QLabel;
class QToolButton;

namespace orvia::ui {

class AutoHideDlg : public QWidget
{
public:
    static constexpr uint32_t kAutoHideHint = 19;

    explicit AutoHideDlg(QWidget* parent = nullptr);
    ~AutoHideDlg() override;

    // Binds the panel to `node` (null: none).
    void SetNode(CNode* node);
    CNode* GetNode() const { return m_node; }
    // Fills the template list (also each time it drops down).
    void FillTemplates();
    // The entry at `index` chosen.
    void OnTemplateChosen(int index);
    // The help button.
    void ShowHelp();
    // Docks the panel over the main window's status bar: its bottom edge
    // touches the bar's top, its left edge the bar's left. A window without a
    // status bar leaves the panel where it is.
    void DockAboveStatusBar(QWidget* mainWindow);

    const QString& ChosenName() const { return m_chosenName; }
    const QString& ChosenIdentity() const { return m_chosenIdentity; }
    QComboBox* TemplateList() const { return m_list; }
    QLabel* NodeName() const { return m_nodeName; }

private:
    bool Accepts() const;
    CSceneGraph* Scene() const;

    CNode* m_node = nullptr; // not owned
    QString m_chosenName;
    QString m_chosenIdentity;
    std::unique_ptr<CTemplateDataList> m_templates;
    QComboBox* m_list = nullptr;
    QLabel* m_nodeName = nullptr;
    QToolButton* m_help = nullptr;
};

} // namespace orvia::ui
