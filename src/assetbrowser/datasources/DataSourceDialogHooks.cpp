#include "assetbrowser/datasources/DataSourceDialogHooks.h"

#include "assetdb/OdbcDataSources.h"
#include "platform/prompt/PromptService.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace orvia::assetbrowser {

namespace {

const QString kImportDatabaseTitle = QStringLiteral("Import database");
const QString kBrowserDatabaseFilter = QStringLiteral("Browser Database Files (*.db *.DB)");

} // namespace

int32_t DataSourceDialogHooks::Ask(const PromptRequest& request) const
{
    return ask ? ask(request) : orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void DataSourceDialogHooks::Show(const QString& text, bool warning, const QString& caption) const
{
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = warning ? PromptIcon::Warning : PromptIcon::None;
    Ask(request);
}

QString DataSourceDialogHooks::ChooseDatabaseFile(QWidget* parent) const
{
    if (chooseDatabaseFile)
        return chooseDatabaseFile(parent);
    // The dialog stays until a browser database is chosen or it is cancelled.
    QString folder;
    for (;;) {
        const QString path = QFileDialog::getOpenFileName(parent, kImportDatabaseTitle, folder, kBrowserDatabaseFilter);
        if (path.isEmpty())
            return QString();
        const QString refusal = DatabaseFileRefusal(path);
        if (refusal.isEmpty())
            return path;
        Show(refusal, true);
        folder = QFileInfo(path).absolutePath();
    }
}

std::optional<QString> DataSourceDialogHooks::ChooseFolder(QWidget* parent) const
{
    if (chooseFolder)
        return chooseFolder(parent);
    QFileDialog dialog(parent, QStringLiteral("Select Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

int DataSourceDialogHooks::Run(QDialog& dialog) const
{
    return run ? run(dialog) : dialog.exec();
}

QString DatabaseFileRefusal(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("db"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Invalid file type");
    if (!assetdb::IsBrowserDesktopDatabase(path))
        return QStringLiteral("Invalid Orvia Database");
    return QString();
}

} // namespace orvia::assetbrowser
