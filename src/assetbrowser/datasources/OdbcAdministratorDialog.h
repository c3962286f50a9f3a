#pragma once

// COdbcAdministratorDialog: the program's ODBC data-source administrator
// ("&Advanced..."): the user's and the system's data sources of unixODBC's
// configuration, each with its driver; "&Add..." writes a new source (a
// driver odbcinst.ini lists, and "name=value" lines of its attributes),
// "&Remove" deletes the selected one after asking. Writing the system's
// sources needs the right to write its odbc.ini; the installer's refusal is
// shown.

#include "assetbrowser/datasources/DataSourceDialogHooks.h"
#include "assetbrowser/datasources/OdbcIniSources.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace orvia::assetbrowser {

class COdbcAdministratorDialog : public QDialog
{
public:
    explicit COdbcAdministratorDialog(const DataSourceDialogHooks& hooks, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    QTreeWidget* SourceList(OdbcIniScope scope) const;
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    // The fields of "&Add..." (filled before the editor runs, for tests).
    QLineEdit* NewName() const { return m_newName; }
    QComboBox* NewDriver() const { return m_newDriver; }
    QPlainTextEdit* NewAttributes() const { return m_newAttributes; }

    void Refresh();

private:
    OdbcIniScope CurrentScope() const;
    void AddSource();
    void RemoveSelected();

    DataSourceDialogHooks m_hooks;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_user = nullptr;
    QTreeWidget* m_system = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QDialog* m_editor = nullptr;
    QLineEdit* m_newName = nullptr;
    QComboBox* m_newDriver = nullptr;
    QPlainTextEdit* m_newAttributes = nullptr;
};

// "name=value" lines as attributes (blank lines left out); false with the
// line that is no attribute.
bool ParseOdbcAttributeLines(const QString& text, OdbcIniAttributes* attributes, QString* badLine);

} // namespace orvia::assetbrowser
