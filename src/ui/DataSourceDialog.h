#pragma once

// CDataSourceDialog: "Data Source" of a data object: what its provider
// reads. The kind ("CSV", "XML" or "ODBC"); the path of the file (with
// "Browse...") or the data source name of unixODBC's odbc.ini (the names
// of the user's and the system's odbc.ini are offered); for XML the element
// of one record (empty: the root's children), for ODBC the table. OK is
// enabled only for a complete choice: a file, or a plain data source name
// (no connection keywords) and a table. The dialog never asks for a
// password: a data source that needs one keeps it in odbc.ini.
//
// User-interface thread only.

#include "objects2d/data/DataSourceConfig.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvia::ui {

class CDataSourceDialog : public QDialog
{
public:
    // The kinds' positions in the kind box.
    enum KindItem : int { kCsvItem = 0, kXmlItem = 1, kOdbcItem = 2 };

    explicit CDataSourceDialog(QWidget* parent = nullptr);

    // Shows `config` (kind None: a new CSV source).
    void Show(const DataSourceConfig& config);
    // The choice: the shown configuration with the kind, source and table
    // or element the operator gave.
    DataSourceConfig Choice() const;
    bool IsComplete() const;

    // The data source names of odbc.ini files: the user's ($ODBCINI, else
    // ~/.odbc.ini), then the system's ($ODBCSYSINI/odbc.ini, else
    // /etc/odbc.ini), each once, in file order.
    static QStringList OdbcDataSourceNames();
    // The section names of one odbc.ini text, without unixODBC's own
    // "ODBC" and "ODBC Data Sources".
    static QStringList SectionNames(const QString& iniText);

    // The controls, for the operator's input in tests.
    QComboBox* KindBox() const { return m_kind; }
    QComboBox* SourceBox() const { return m_source; }
    QLineEdit* ItemEdit() const { return m_item; }
    QLabel* ItemLabel() const { return m_itemLabel; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnKindChanged();
    void OnBrowse();
    void UpdateOk();

    DataSourceConfig m_shown;
    QComboBox* m_kind = nullptr;
    QComboBox* m_source = nullptr;
    QLabel* m_sourceLabel = nullptr;
    QLineEdit* m_item = nullptr;
    QLabel* m_itemLabel = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace orvia::ui
