#pragma once

// CMacroFileDialog: "Save Macros To", the file dialog in which the shot box
// chooses where macros are saved, with its own controls under the file
// list: "Save &Globals", "Auto E&xecute" (the macro a file runs when it is
// loaded, chosen from the offered names or typed) and "Reset when loaded",
// and a note line. The plain ".omx" type (filter 2) has no header, so it
// greys Auto Execute and Reset; changing the type changes the name's
// extension. Its own overwrite question skips the initial file when asked
// to and the paths that may be replaced without asking.

#include <QFileDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;

namespace orvia::macros {

class CMacroFileDialog : public QFileDialog
{
public:
    // Filters as "Text (*.ext)|*.ext|..." pairs.
    CMacroFileDialog(bool open, const QString& defaultExtension, const QString& initialFile, bool overwritePrompt,
                     const QString& filter, QWidget* parent = nullptr);

    // Filled before and read after the dialog.
    bool saveGlobals = false;
    QString autoExecute;
    QStringList macroNames;
    QStringList replaceableWithoutAsking;
    bool reset = false;
    QString note;
    bool promptForInitial = true;

    // 1-based, as the filter string lists them; 2 is the plain type.
    void SetFilterIndex(int index);
    int FilterIndex() const;
    QString ChosenPath() const;
    int exec() override;

    QComboBox* AutoExecuteCombo() const { return m_autoExecute; }
    QCheckBox* ResetCheck() const { return m_reset; }
    QCheckBox* GlobalsCheck() const { return m_globals; }
    QLabel* NoteLabel() const { return m_note; }

    void accept() override;

private:
    void OnTypeChanged(const QString& filter);
    bool MayReplace(const QString& path);

    QComboBox* m_autoExecute;
    QCheckBox* m_reset;
    QCheckBox* m_globals;
    QLabel* m_note;
    QString m_initialFile;
    QStringList m_filters;
    bool m_ownOverwritePrompt;
};

} // namespace orvia::macros
