// CBrowserDataSourceList over the browser's data-source operations.

#include "assetbrowser/BrowserDataSourceList.h"

#include "assetdb/OdbcDataSources.h"
#include "platform/prompt/PromptService.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace orvia::assetbrowser {

namespace {

const QString kDataSourceFileFilter = QStringLiteral("Browser database (*.db *.DB)");
const char* const kDataSourceAdministrators[] = {"ODBCManageDataSourcesQ5", "ODBCManageDataSourcesQ4"};

QString ChooseDataSourceFile(QWidget* parent, bool existing)
{
    return existing ? QFileDialog::getOpenFileName(parent, QStringLiteral("Import Browser Database"), QString(),
                                                   kDataSourceFileFilter)
                    : QFileDialog::getSaveFileName(parent, QStringLiteral("New Browser Database"), QString(),
                                                   kDataSourceFileFilter);
}

int32_t AskDataSourceQuestion(const PromptRequest& request)
{
    return PromptService::Instance().Prompt(request);
}

PromptRequest DataSourceQuestion(const QString& text, const QString& caption, PromptIcon icon)
{
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = PromptButtons::YesNoCancel;
    request.icon = icon;
    // Nobody to ask: nothing is deleted.
    request.defaultAnswer = IDNO;
    return request;
}

} // namespace

CBrowserDataSourceList::CBrowserDataSourceList() : CBrowserDataSourceList(ChooseDataSourceFile, AskDataSourceQuestion)
{
}

CBrowserDataSourceList::CBrowserDataSourceList(ChooseFile choose, Ask ask)
    : m_choose(std::move(choose)), m_ask(std::move(ask))
{
}

std::vector<ui::BrowserDataSource> CBrowserDataSourceList::List() const
{
    std::vector<ui::BrowserDataSource> sources;
    for (const auto& [name, location] : assetdb::ListBrowserDataSources())
        sources.push_back({name, location});
    return sources;
}

void CBrowserDataSourceList::Show(const QString& text) const
{
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Warning;
    m_ask(request);
}

std::optional<ui::BrowserDataSource> CBrowserDataSourceList::AddSource(const QString& path, bool make)
{
    // The source is named after its file, as the operator named the file.
    const QString name = QFileInfo(path).completeBaseName().trimmed();
    if (!assetdb::IsPlainDataSourceName(name)) {
        Show(QStringLiteral("Cannot configure data source!\n\"%1\" is no data source name").arg(name));
        return std::nullopt;
    }
    if (assetdb::DataSourceExists(name)) {
        Show(QStringLiteral("Cannot configure data source!\nA data source \"%1\" exists").arg(name));
        return std::nullopt;
    }
    QString error;
    if (make && !assetdb::CreateDesktopBrowserDatabase(path, &error)) {
        Show(QStringLiteral("Cannot configure data source!\n%1").arg(error));
        return std::nullopt;
    }
    if (!make && !assetdb::IsBrowserDesktopDatabase(path)) {
        Show(QStringLiteral("Cannot configure data source!\n%1 is no browser database").arg(path));
        return std::nullopt;
    }
    if (!assetdb::RegisterDesktopDataSource(name, path, &error)) {
        Show(QStringLiteral("Cannot configure data source!\n%1").arg(error));
        return std::nullopt;
    }
    return ui::BrowserDataSource{name, path};
}

std::optional<ui::BrowserDataSource> CBrowserDataSourceList::CreateSource(QWidget* parent)
{
    QString path = m_choose(parent, false);
    if (path.isEmpty())
        return std::nullopt;
    if (!path.endsWith(QStringLiteral(".db")) && !path.endsWith(QStringLiteral(".DB")))
        path += QStringLiteral(".db");
    return AddSource(path, true);
}

std::optional<ui::BrowserDataSource> CBrowserDataSourceList::ImportSource(QWidget* parent)
{
    const QString path = m_choose(parent, true);
    if (path.isEmpty())
        return std::nullopt;
    return AddSource(path, false);
}

bool CBrowserDataSourceList::DeleteSource(const QString& name, QWidget* /*parent*/)
{
    if (name.compare(QLatin1String(assetdb::kDefaultBrowserDataSource), Qt::CaseInsensitive) == 0) {
        Show(QStringLiteral("Cannot delete Browser data source"));
        return false;
    }
    if (m_ask(DataSourceQuestion(QStringLiteral("Delete Data Source \"%1\" ?").arg(name),
                                 QStringLiteral("Confirm Delete"), PromptIcon::Warning)) != IDYES)
        return false;
    QString location;
    assetdb::ResolveDataSource(name, &location);
    if (!assetdb::RemoveDataSourceEntry(name))
        return false;
    // A server database stays on its server; a desktop file may go too.
    if (!location.isEmpty() && !location.contains(QStringLiteral("::")) && QFileInfo::exists(location) &&
        m_ask(DataSourceQuestion(QStringLiteral("Delete \"%1\" from disk?").arg(location),
                                 QStringLiteral("Confirm File Deletion"), PromptIcon::Question)) == IDYES)
        QFile::remove(location);
    return true;
}

bool CBrowserDataSourceList::OpenAdministrator()
{
    for (const char* program : kDataSourceAdministrators) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(program));
        if (!found.isEmpty() && QProcess::startDetached(found, {}))
            return true;
    }
    return false;
}

} // namespace orvia::assetbrowser
