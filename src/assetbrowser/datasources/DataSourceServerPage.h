#pragma once

// CDataSourceServerPage: what the two "Server" pages share: the data-source
// name ("&DSN:"), the server (this computer's name at first; "host:port"
// names a port), the login (the password shown as dots) and the
// registration of a server source (its password stored protected).

#include "assetbrowser/datasources/DataSourcePage.h"
#include "assetdb/ServerDatabase.h"

class QLineEdit;

namespace orvia::assetbrowser {

class CDataSourceServerPage : public CDataSourcePage
{
public:
    CDataSourceServerPage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                          QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* ServerEdit() const { return m_server; }
    QLineEdit* UserEdit() const { return m_user; }
    QLineEdit* PasswordEdit() const { return m_password; }

protected:
    // The server and login as typed, blanks trimmed.
    assetdb::ServerLogin Login() const;
    // Registers the source and hands it on; "Error creating Server DSN"
    // when it could not be written.
    bool RegisterServerSource(const QString& name, const QString& database, const assetdb::ServerLogin& login);

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace orvia::assetbrowser
