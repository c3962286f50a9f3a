// CBrowserDataSourceList over the browser's data-source operations.

#include "assetbrowser/BrowserDataSourceList.h"

#include "assetbrowser/datasources/DSNCreateDialog.h"
#include "assetbrowser/datasources/DSNImportDialog.h"
#include "assetbrowser/datasources/OdbcAdministratorDialog.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/ServerDatabase.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/BrowserWindows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace orvia::assetbrowser {

namespace {

const QString kListedServerMark = QStringLiteral("::");

// Whether an open browser window takes any of its kinds from `name`.
bool DataSourceOfOpenBrowser(const QString& name)
{
    ui::IBrowserWindows* windows = Service<ui::IBrowserWindows>();
    if (!windows)
        return false;
    for (const ui::BrowserWindowState& window : windows->Browsers()) {
        for (const QString& used : {window.fontDsn, window.messageDsn, window.bitmapDsn}) {
            if (used.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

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
    if (DataSourceOfOpenBrowser(name)) {
        m_hooks.Show(QStringLiteral("An open browser is using this data source"), true);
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
