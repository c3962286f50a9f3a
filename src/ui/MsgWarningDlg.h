#pragma once

// CMsgWarningDlg: the modeless "Message Reading Error" window: the text of
// what could not be read, in a read-only box, and OK. It stays on top of
// the program's windows until OK, the next warning or the main window's end.

#include <QDialog>

class QPlainTextEdit;

namespace orvia::ui {

class CMsgWarningDlg : public QDialog
{
public:
    explicit CMsgWarningDlg(QWidget* parent);
    void SetText(const QString& text);
    QString Text() const;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace orvia::ui
