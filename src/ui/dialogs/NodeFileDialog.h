#pragma once

// CNodeFileDialog: the file dialog of node-object files ("Orvia Node Object
// File (*.orn)", default extension "orn"). The export form ("Export Orvia
// Node Object") adds the "Export all Transitions" check box and asks before
// it replaces a file only when told to; the import form ("Recall Orvia Node
// Object") takes an existing file.

#include <QFileDialog>

class QCheckBox;

class CNodeFileDialog : public QFileDialog
{
public:
    enum class Kind { Export, Import };
    CNodeFileDialog(Kind kind, const QString& folder, QWidget* parent);

    // The export form's check box; null in the import form.
    QCheckBox* ExportAllTransitionsBox() const { return m_exportAll; }
    void SetExportAllTransitions(bool on);
    bool ExportAllTransitions() const;
    void SetConfirmOverwrite(bool ask);
    // The chosen file; empty when none is chosen.
    QString ChosenFile() const;

private:
    QCheckBox* m_exportAll = nullptr;
};
