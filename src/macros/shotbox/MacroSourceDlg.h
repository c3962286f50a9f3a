#pragma once

// CMacroSourceDlg: "Macros", the dialog that shows a failed macro's error
// text read-only with two ways on: "Shot &Box" (answer kShotBoxAnswer, the
// Script tab at the error's line) and "&Source Code" (kSourceAnswer, the
// macro document at its line). Escape cancels and nothing follows.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace orvia::macros {

class CMacroSourceDlg : public QDialog
{
public:
    static constexpr int kShotBoxAnswer = 100;
    static constexpr int kSourceAnswer = 101;

    explicit CMacroSourceDlg(QWidget* parent = nullptr);

    // Shows the text (every lone line feed made CR LF) and waits: one of
    // the two answers, or QDialog::Rejected.
    int DoModal(const QString& text);
    const QString& Text() const { return m_text; }
    QPlainTextEdit* TextEdit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
    QPushButton* m_shotBox;
    QString m_text;
};

} // namespace orvia::macros
