#pragma once

// CTestResultsDlg: "Test Results", a rule test's report in a read-only
// text field, closed by "OK".

#include <QDialog>

class QPlainTextEdit;

namespace orvia::ui {

class CTestResultsDlg : public QDialog
{
public:
    static constexpr int kResourceId = 10166;

    CTestResultsDlg(const QString& report, QWidget* parent);

    QString Report() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace orvia::ui
