#pragma once

// CRecordDialog: the record dialog ("Record Only:") of the canvas document:
// the targets the message can be recorded to, those whose objects exist
// enabled, the one the document asks for selected first; the file the
// target is written to; for "Message, With Options" the preload frame (none
// keeps the message's) and the scene's embedded macro. The dialog changes
// nothing itself: its choice (orvia::RecordChoice) goes back to the
// document, which writes the target. User-interface thread only.

#include "document/ports/DocumentChoices.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QSpinBox;

class CRecordDialog : public QDialog
{
public:
    explicit CRecordDialog(const orvia::RecordDialogSetup& setup, QWidget* parent = nullptr);

    // The target kinds in the order the list shows them, with their texts.
    static const std::vector<std::pair<int32_t, QString>>& Targets();

    // The operator's choice as the dialog stands (accepted is left false).
    orvia::RecordChoice Choice() const;
    // Selects the target of that kind; false when it is not offered or not enabled.
    bool SelectTarget(int32_t kind);
    // A recording plug-in in the next of the six slots (kinds 13 to 18): its
    // row shows the name. False for an empty name or when six are there.
    static constexpr int kPluginSlotCount = 6;
    static constexpr int32_t kFirstPluginKind = 13;
    bool AddPluginSlot(const QString& name);
    int PluginSlotCount() const { return static_cast<int>(m_pluginSlots.size()); }

    QListWidget* TargetList() const { return m_targets; }
    QLineEdit* FileField() const { return m_file; }
    QSpinBox* PreloadField() const { return m_preload; }
    QPlainTextEdit* MacroField() const { return m_macro; }
    // The shot box's macros (null without them).
    QComboBox* MacroChoiceField() const { return m_macroChoice; }

private:
    QListWidgetItem* TargetItem(int32_t kind) const;

    orvia::RecordDialogSetup m_setup;
    std::vector<QString> m_pluginSlots;
    QListWidget* m_targets = nullptr;
    QLineEdit* m_file = nullptr;
    QSpinBox* m_preload = nullptr;
    QPlainTextEdit* m_macro = nullptr;
    QComboBox* m_macroChoice = nullptr;
};
