#pragma once

// CMacroSaveStatusDlg: "Macro Status", the question whether a file's new or
// altered macros are saved: the prompt (read-only, wrapped), a list with
// the columns "Macro", "Rename" and "Status", and "&Yes" (kYes), "&No"
// (kNo) and "Cancel" (kCancel).

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTreeWidget;

namespace orvia::macros {

class CMacroSaveStatusDlg : public QDialog
{
public:
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kCancel = 2;

    explicit CMacroSaveStatusDlg(QWidget* parent = nullptr);

    // One row per index of the three lists; the answer (kCancel when closed).
    int DoModal(const QString& prompt, const QStringList& macros, const QStringList& renames,
                const QStringList& states);
    QTreeWidget* Rows() const { return m_rows; }
    QPlainTextEdit* Prompt() const { return m_prompt; }

private:
    QPlainTextEdit* m_prompt;
    QTreeWidget* m_rows;
};

} // namespace orvia::macros
