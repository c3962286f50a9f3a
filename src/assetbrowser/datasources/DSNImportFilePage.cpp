#include "assetbrowser/datasources/DSNImportFilePage.h"

#include "assetdb/OdbcDataSources.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvia::assetbrowser {

QString DataSourceNameOfFile(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

CDSNImportFilePage::CDSNImportFilePage(const DataSourceDialogHooks& hooks, Added added,
                                       std::function<void()> close, QWidget* parent)
    : CDataSourcePage(hooks, std::move(added), std::move(close), parent)
{
    m_name = new QLineEdit;
    m_file = new QLineEdit;
    m_browse = new QPushButton(QStringLiteral("..."));
    auto* file = new QHBoxLayout;
    file->addWidget(m_file);
    file->addWidget(m_browse);
    Form()->addRow(QStringLiteral("&Name:"), m_name);
    Form()->addRow(QStringLiteral("&File:"), file);
    connect(m_browse, &QPushButton::clicked, this, [this] { ChooseFile(); });
}

void CDSNImportFilePage::ChooseFile()
{
    const QString path = Hooks().ChooseDatabaseFile(this);
    if (path.isEmpty())
        return;
    m_file->setText(path);
    if (TrimmedText(m_name).isEmpty()) {
        m_name->setText(DataSourceNameOfFile(path));
        m_name->setFocus();
    }
}

bool CDSNImportFilePage::Accept()
{
    QString name = TrimmedText(m_name);
    const QString file = TrimmedText(m_file);
    if (name.isEmpty() && !file.isEmpty())
        name = DataSourceNameOfFile(file);
    if (name.isEmpty() || file.isEmpty()) {
        Hooks().Show(QStringLiteral("Neither field can be blank"), true);
        return false;
    }
    if (RefuseTakenName(name))
        return false;
    if (!assetdb::IsBrowserDesktopDatabase(file)) {
        Hooks().Show(QStringLiteral("Invalid Orvia Database"));
        return false;
    }
    QString error;
    if (!assetdb::RegisterDesktopDataSource(name, file, &error)) {
        Hooks().Show(QStringLiteral("Cannot configure data source!\n%1").arg(error), true);
        return false;
    }
    Register({name, file});
    return true;
}

} // namespace orvia::assetbrowser
