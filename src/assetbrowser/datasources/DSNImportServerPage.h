#pragma once

// CDSNImportServerPage: "Server" of "Import Data Source": registers a
// browser database that exists on a PostgreSQL server. "Get" lists the
// server's databases whose Messages table has AssetGUID (one connection
// each) and takes the first; every field must be filled ("All fields must
// be filled in"). The database itself is not tested on OK.

#include "assetbrowser/datasources/DataSourceServerPage.h"

class QComboBox;
class QPushButton;

namespace orvia::assetbrowser {

class CDSNImportServerPage : public CDataSourceServerPage
{
public:
    CDSNImportServerPage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                         QWidget* parent = nullptr);

    QComboBox* DatabaseBox() const { return m_database; }
    QPushButton* GetButton() const { return m_get; }

protected:
    bool Accept() override;

private:
    void ListDatabases();

    QComboBox* m_database = nullptr;
    QPushButton* m_get = nullptr;
};

} // namespace orvia::assetbrowser
