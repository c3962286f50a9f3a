#include "assetbrowser/datasources/DSNCreateServerPage.h"

#include "assetbrowser/datasources/DSNImportFilePage.h"
#include "assetdb/BrowserDatabaseImport.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvia::assetbrowser {

CDSNCreateServerPage::CDSNCreateServerPage(const DataSourceDialogHooks& hooks, Added added,
                                           std::function<void()> close, QWidget* parent)
    : CDataSourceServerPage(hooks, std::move(added), std::move(close), parent)
{
    m_database = new QLineEdit;
    m_import = new QCheckBox;
    m_importFile = new QLineEdit;
    m_browse = new QPushButton(QStringLiteral("..."));
    auto* import = new QHBoxLayout;
    import->addWidget(m_import);
    import->addWidget(m_importFile);
    import->addWidget(m_browse);
    Form()->addRow(QStringLiteral("Database:"), m_database);
    Form()->addRow(QStringLiteral("Import:"), import);
    FollowImportBox();
    connect(m_import, &QCheckBox::toggled, this, [this] { FollowImportBox(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { ChooseImportFile(); });
}

void CDSNCreateServerPage::FollowImportBox()
{
    m_importFile->setEnabled(m_import->isChecked());
    m_browse->setEnabled(m_import->isChecked());
}

void CDSNCreateServerPage::ChooseImportFile()
{
    const QString path = Hooks().ChooseDatabaseFile(this);
    if (path.isEmpty())
        return;
    m_importFile->setText(path);
    const QString name = DataSourceNameOfFile(path);
    if (TrimmedText(NameEdit()).isEmpty())
        NameEdit()->setText(name);
    if (TrimmedText(m_database).isEmpty())
        m_database->setText(name);
}

bool CDSNCreateServerPage::Accept()
{
    const QString name = TrimmedText(NameEdit());
    const QString database = TrimmedText(m_database);
    const assetdb::ServerLogin login = Login();
    const std::pair<bool, const char*> required[] = {
        {name.isEmpty(), "DSN Not Specified"},
        {login.server.isEmpty(), "Server Not Specified"},
        {login.user.isEmpty(), "User Not Specified"},
        {login.password.isEmpty(), "Password Not Specified"},
        {database.isEmpty(), "Database Not Specified"},
    };
    for (const auto& [missing, text] : required) {
        if (missing) {
            Hooks().Show(QLatin1String(text));
            return false;
        }
    }
    if (RefuseTakenName(name))
        return false;
    QString error;
    if (!assetdb::CreateServerBrowserDatabase(database, login, &error)) {
        Hooks().Show(QStringLiteral("Failure Creating Database\n%1").arg(error));
        return false;
    }
    if (!RegisterServerSource(name, database, login))
        return false;
    if (m_import->isChecked()) {
        if (!assetdb::ImportDesktopBrowserDatabase(TrimmedText(m_importFile), name, &error)) {
            Hooks().Show(QStringLiteral("Failure Importing Database\n%1").arg(error));
            return false;
        }
        Hooks().Show(QStringLiteral("Database Imported"));
    }
    return true;
}

} // namespace orvia::assetbrowser
