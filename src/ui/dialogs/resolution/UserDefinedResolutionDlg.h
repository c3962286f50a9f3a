#pragma once

// CUserDefinedResolutionDlg: "User Defined Resolution", the name of a new
// user-defined canvas resolution. OK refuses an empty name ("Name cannot be
// blank") and stays open.

#include <QDialog>

class QLineEdit;

class CUserDefinedResolutionDlg : public QDialog
{
public:
    explicit CUserDefinedResolutionDlg(QWidget* parent);

    QString Name() const;
    QLineEdit* NameEdit() const { return m_name; }

    void accept() override;

private:
    QLineEdit* m_name = nullptr;
};
