#include "assetbrowser/datasources/DataSourceServerPage.h"

#include "assetdb/OdbcDataSources.h"
#include "platform/log/Logger.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSysInfo>

namespace orvia::assetbrowser {

CDataSourceServerPage::CDataSourceServerPage(const DataSourceDialogHooks& hooks, Added added,
                                             std::function<void()> close, QWidget* parent)
    : CDataSourcePage(hooks, std::move(added), std::move(close), parent)
{
    m_name = new QLineEdit;
    m_server = new QLineEdit(QSysInfo::machineHostName());
    m_user = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    Form()->addRow(QStringLiteral("&DSN:"), m_name);
    Form()->addRow(QStringLiteral("Server:"), m_server);
    Form()->addRow(QStringLiteral("User:"), m_user);
    Form()->addRow(QStringLiteral("Password:"), m_password);
}

assetdb::ServerLogin CDataSourceServerPage::Login() const
{
    assetdb::ServerLogin login;
    assetdb::SplitServerText(m_server->text(), &login.server, &login.port);
    login.user = TrimmedText(m_user);
    login.password = TrimmedText(m_password);
    return login;
}

bool CDataSourceServerPage::RegisterServerSource(const QString& name, const QString& database,
                                                 const assetdb::ServerLogin& login)
{
    QString error;
    if (!assetdb::CreateServerDataSource(name, database, login.server, login.user, login.password, login.port,
                                         &error)) {
        CLogger::Instance().Log(7, "Browser", "Server data source \"%s\" not written: %s", qPrintable(name),
                                qPrintable(error));
        Hooks().Show(QStringLiteral("Error creating Server DSN"));
        return false;
    }
    Register({name, login.server + QStringLiteral("::") + database});
    return true;
}

} // namespace orvia::assetbrowser
