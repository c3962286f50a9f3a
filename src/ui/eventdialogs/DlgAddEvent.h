#pragma once

// CDlgAddEvent: the "Add Transition" dialog (592). In add mode it offers
// "Transition" and each standard transition name the scene does not hold
// yet in an editable combo box, and asks whether the new transition starts
// empty ("&Empty") or from the objects' current state ("&Selected"). In copy
// or rename mode it shows a name edit only ("Copy Transition To:" without a
// proposed name, else "Rename Transition"). OK refuses a name equal, case
// ignored, to the current transition or to a standard name already taken,
// with a message box, and stays open. User-interface thread only.

#include "scene/ports/AddEventDialog.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class CDlgAddEvent : public QDialog
{
public:
    // Without a record the dialog adds, with an empty name, "&Empty", every
    // standard name free and "Default" as the current name.
    explicit CDlgAddEvent(const orvia::AddEventRecord* record, QWidget* parent = nullptr);

    // The chosen name, and in add mode the "&Selected" choice, into `record`.
    void GetResult(orvia::AddEventRecord& record) const;

    // True when `name` may not be chosen: it equals the current name or a
    // standard name that is not free (case ignored).
    static bool IsNameTaken(const QString& name, const orvia::AddEventRecord& record);

    void accept() override;

    // The controls, for the operator's input in tests.
    QComboBox* NameCombo() const { return m_combo; }
    QLineEdit* NameEdit() const { return m_edit; }
    QGroupBox* AddGroup() const { return m_addGroup; }
    QRadioButton* EmptyButton() const { return m_empty; }
    QRadioButton* SelectedButton() const { return m_selected; }

private:
    bool IsAddMode() const { return m_record.mode == 0; }
    void BuildAddControls();
    void BuildNameEdit();
    // The name the controls hold; "Transition" when empty.
    QString ChosenName() const;

    orvia::AddEventRecord m_record;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_edit = nullptr;
    QGroupBox* m_addGroup = nullptr;
    QRadioButton* m_empty = nullptr;
    QRadioButton* m_selected = nullptr;
};
