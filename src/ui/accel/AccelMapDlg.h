#pragma once

// CAccelMapDlg: the shortcut editor ("Accel Editor"). Commands on the left,
// the selected command's keys, a field that captures a new combination,
// the command a combination already belongs to, and Assign, Remove and
// Reset All. It edits the manager it is given in place: the application
// hands it a copy and applies the copy only after OK.
//
// User-interface thread only.

#include <QDialog>

#include <memory>

class CAccelDlgHelper;
class CAccelListBox;
class CAcceleratorManager;
class CKeyboardEdit;
class QLabel;
class QListWidget;
class QPushButton;

class CAccelMapDlg : public QDialog
{
public:
    // Without a manager the dialog ends at once with Cancel.
    explicit CAccelMapDlg(CAcceleratorManager* manager, QWidget* parent = nullptr);
    ~CAccelMapDlg() override;

    int exec() override;

    CAccelDlgHelper* Helper() const { return m_helper.get(); }
    CKeyboardEdit* KeyEdit() const { return m_edit; }
    CAccelListBox* KeysList() const { return m_keys; }
    QListWidget* CommandsList() const { return m_commands; }
    QLabel* AffectedLabel() const { return m_affected; }
    QPushButton* AssignButton() const { return m_assign; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* ResetAllButton() const { return m_resetAll; }

private:
    void BuildControls();
    void InitState();

    CAcceleratorManager* m_manager;
    CKeyboardEdit* m_edit = nullptr;
    CAccelListBox* m_keys = nullptr;
    QListWidget* m_commands = nullptr;
    QLabel* m_affected = nullptr;
    QPushButton* m_assign = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_resetAll = nullptr;
    std::unique_ptr<CAccelDlgHelper> m_helper;
};
