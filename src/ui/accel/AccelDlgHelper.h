#pragma once

// CAccelDlgHelper: what the shortcut editor does with its controls: fill the
// command list from the manager, show the selected command's keys, assign
// the captured combination (unless another command already uses it: then
// that command's name is shown and nothing is assigned), remove the
// selected combination (never a locked one), and reset all to the defaults.
// It works on the manager it is given, in place.

#include <QString>

class CAcceleratorManager;
class CAccelListBox;
class CKeyboardEdit;
class QLabel;
class QListWidget;

class CAccelDlgHelper
{
public:
    CAccelDlgHelper(CAcceleratorManager& manager, CKeyboardEdit& edit, CAccelListBox& keys, QListWidget& commands,
                    QLabel& affected);

    // Empties the lists and the label, lists every command name with its id,
    // selects the first and shows its keys.
    void FillCommands();
    // The selected command's combinations; the key field is reset.
    void ShowKeys();
    // True when the captured combination was added to the selected command.
    bool Assign();
    // True when the selected combination was removed.
    bool Remove();
    void ResetAll();

private:
    // The command id of the selected row; false when none is selected.
    bool SelectedCommand(uint16_t& command) const;
    static void Report(const QString& text);

    CAcceleratorManager& m_manager;
    CKeyboardEdit& m_edit;
    CAccelListBox& m_keys;
    QListWidget& m_commands;
    QLabel& m_affected;
};
