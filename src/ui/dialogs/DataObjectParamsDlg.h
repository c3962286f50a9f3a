#pragma once

// CDataObjectParamsDlg: "Data Object Parameters": the message's parameters
// and the application's, each a table of key and value that the operator
// edits, adds rows to and removes rows from. OK keeps the edits only when
// every key of a table is given once; otherwise the dialog stays open and
// says which key is wrong. User-interface thread only.

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

namespace orvia::ui {

class CDataObjectParamsDlg : public QDialog
{
public:
    using Entries = std::vector<std::pair<QString, QString>>;

    CDataObjectParamsDlg(const Entries& message, const Entries& application, QWidget* parent = nullptr);

    // The tables' rows as they stand (rows with an empty key and value left out).
    Entries MessageEntries() const;
    Entries ApplicationEntries() const;
    QTableWidget* MessageTable() const { return m_message; }
    QTableWidget* ApplicationTable() const { return m_application; }
    // Why OK was refused; empty before.
    QString Problem() const;

    void accept() override;

private:
    QTableWidget* m_message = nullptr;
    QTableWidget* m_application = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace orvia::ui
