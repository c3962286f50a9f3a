#pragma once

// CDSNCreateServerPage: "Server" of "Create Data Source": makes a browser
// database on a PostgreSQL server, registers it as a data source and, with
// "Import:" checked, fills it from a desktop browser database file. The
// fields are checked in order ("DSN Not Specified", "Server Not
// Specified", "User Not Specified", "Password Not Specified", "Database
// Not Specified"); a database made before a failed registration or import
// stays on the server, and a source registered before a failed import
// stays listed.

#include "assetbrowser/datasources/DataSourceServerPage.h"

class QCheckBox;
class QPushButton;

namespace orvia::assetbrowser {

class CDSNCreateServerPage : public CDataSourceServerPage
{
public:
    CDSNCreateServerPage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                         QWidget* parent = nullptr);

    QLineEdit* DatabaseEdit() const { return m_database; }
    QCheckBox* ImportBox() const { return m_import; }
    QLineEdit* ImportFileEdit() const { return m_importFile; }
    QPushButton* ImportFileButton() const { return m_browse; }

protected:
    bool Accept() override;

private:
    void FollowImportBox();
    void ChooseImportFile();

    QLineEdit* m_database = nullptr;
    QCheckBox* m_import = nullptr;
    QLineEdit* m_importFile = nullptr;
    QPushButton* m_browse = nullptr;
};

} // namespace orvia::assetbrowser
