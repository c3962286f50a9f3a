// CBrowserDataSourceList over the browser's data-source operations.

#include "assetbrowser/BrowserDataSourceList.h"

#include "assetbrowser/datasources/DSNCreateDialog.h"
#include "assetbrowser/datasources/DSNImportDialog.h"
#include "assetbrowser/datasources/OdbcAdministratorDialog.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/ServerDatabase.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace orvia::assetbrowser {

namespace {

const QString kListedServerMark = QStringLiteral("::");

} // namespace

CBrowserDataSourceList::CBrowserDataSourceList(DataSourceDialogHooks hooks) : m_hooks(std::move(hooks)) {}

std::vector<ui::BrowserDataSource> CBrowserDataSourceList::List() const
{
    std::vector<ui::BrowserDataSource> sources;
    for (const auto& [name, location] : assetdb::ListBrowserDataSources())
        sources.push_back({name, location});
    return sources;
}

std::optional<ui::BrowserDataSource> CBrowserDataSourceList::CreateSource(QWidget* parent)
{
    CDSNCreateDialog dialog(m_hooks, parent);
    m_hooks.Run(dialog);
    return dialog.Added();
}

std::optional<ui::BrowserDataSource> CBrowserDataSourceList::ImportSource(QWidget* parent)
{
    CDSNImportDialog dialog(m_hooks, parent);
    m_hooks.Run(dialog);
    return dialog.Added();
}

bool CBrowserDataSourceList::Confirm(const QString& text, const QString& caption, PromptIcon icon) const
{
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = PromptButtons::YesNoCancel;
    request.icon = icon;
    // Nobody to ask: nothing is deleted.
    request.defaultAnswer = IDNO;
    return m_hooks.Ask(request) == IDYES;
}

bool CBrowserDataSourceList::DeleteSource(const QString& name, QWidget* /*parent*/)
{
    if (name.compare(QLatin1String(assetdb::kDefaultBrowserDataSource), Qt::CaseInsensitive) == 0) {
        m_hooks.Show(QStringLiteral("Cannot delete Browser data source"), true);
        return false;
    }
    if (!Confirm(QStringLiteral("Delete Data Source \"%1\" ?").arg(name), QStringLiteral("Confirm Delete"),
                 PromptIcon::Warning))
        return false;
    QString location;
    assetdb::ResolveDataSource(name, &location);
    // The server and login are read before the entry that holds them goes.
    assetdb::ServerLogin login;
    QString database;
    const bool server = location.contains(kListedServerMark) && assetdb::ReadServerDataSource(name, &login, &database);
    if (!assetdb::RemoveDataSourceEntry(name))
        return false;
    if (server) {
        if (Confirm(QStringLiteral("Delete \"%1\" database on server?").arg(database),
                    QStringLiteral("Confirm Database Deletion"), PromptIcon::Question)) {
            QString error;
            if (!assetdb::TestServerConnection(login, QLatin1String(assetdb::kServerMaintenanceDatabase)))
                m_hooks.Show(QStringLiteral("Failure opening database"), true);
            else if (!assetdb::DropServerDatabase(database, login, &error))
                m_hooks.Show(error, true);
        }
    } else if (!location.isEmpty() && !location.contains(kListedServerMark) && QFileInfo::exists(location) &&
               Confirm(QStringLiteral("Delete \"%1\" from disk?").arg(location), QStringLiteral("Confirm File Deletion"),
                       PromptIcon::Question) &&
               !QFile::remove(location)) {
        m_hooks.Show(QStringLiteral("Cannot Delete Database!"), true);
    }
    return true;
}

bool CBrowserDataSourceList::OpenAdministrator()
{
    COdbcAdministratorDialog dialog(m_hooks, QApplication::activeWindow());
    m_hooks.Run(dialog);
    return true;
}

} // namespace orvia::assetbrowser
