#include "assetbrowser/datasources/DSNCreateFilePage.h"

#include "assetdb/OdbcDataSources.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvia::assetbrowser {

namespace {

const QString kDesktopDatabaseSuffix = QStringLiteral(".db");

} // namespace

CDSNCreateFilePage::CDSNCreateFilePage(const DataSourceDialogHooks& hooks, Added added,
                                       std::function<void()> close, QWidget* parent)
    : CDataSourcePage(hooks, std::move(added), std::move(close), parent)
{
    m_name = new QLineEdit;
    m_folder = new QLineEdit(QDir::currentPath());
    m_browse = new QPushButton(QStringLiteral("..."));
    auto* folder = new QHBoxLayout;
    folder->addWidget(m_folder);
    folder->addWidget(m_browse);
    Form()->addRow(QStringLiteral("&Name:"), m_name);
    Form()->addRow(QStringLiteral("&Path:"), folder);
    connect(m_browse, &QPushButton::clicked, this, [this] { ChooseFolder(); });
}

void CDSNCreateFilePage::ChooseFolder()
{
    const std::optional<QString> folder = Hooks().ChooseFolder(this);
    if (!folder)
        return;
    if (folder->isEmpty()) {
        Hooks().Show(QStringLiteral("Cannot create directory"), true);
        return;
    }
    m_folder->setText(*folder);
}

bool CDSNCreateFilePage::ConfirmFolder(const QString& folder) const
{
    if (QFileInfo(folder).isDir())
        return true;
    PromptRequest question;
    question.text = QStringLiteral("%1\nCreate this directory?").arg(folder);
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Question;
    question.defaultAnswer = IDNO;
    if (Hooks().Ask(question) != IDYES)
        return false;
    if (QDir().mkpath(folder))
        return true;
    Hooks().Show(QStringLiteral("Cannot create directory"), true);
    return false;
}

bool CDSNCreateFilePage::Accept()
{
    const QString name = TrimmedText(m_name);
    const QString folder = TrimmedText(m_folder);
    if (name.isEmpty() || folder.isEmpty()) {
        Hooks().Show(QStringLiteral("Neither field can be blank"), true);
        return false;
    }
    if (RefuseTakenName(name) || !ConfirmFolder(folder))
        return false;
    const QString path = QDir(folder).filePath(name + kDesktopDatabaseSuffix);
    if (QFileInfo::exists(path)) {
        Hooks().Show(QStringLiteral("Database exists, try importing"), true);
        return false;
    }
    QString error;
    if (!assetdb::CreateDesktopBrowserDatabase(path, &error)) {
        Hooks().Show(QStringLiteral("Browser: %1\n  Error: %2").arg(path, error), true,
                     QStringLiteral("Browser Error"));
        return false;
    }
    if (!assetdb::RegisterDesktopDataSource(name, path, &error)) {
        Hooks().Show(QStringLiteral("Cannot configure data source!\n%1").arg(error), true);
        return false;
    }
    Register({name, path});
    return true;
}

} // namespace orvia::assetbrowser
