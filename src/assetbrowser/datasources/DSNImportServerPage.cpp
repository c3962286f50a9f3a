#include "assetbrowser/datasources/DSNImportServerPage.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvia::assetbrowser {

CDSNImportServerPage::CDSNImportServerPage(const DataSourceDialogHooks& hooks, Added added,
                                           std::function<void()> close, QWidget* parent)
    : CDataSourceServerPage(hooks, std::move(added), std::move(close), parent)
{
    m_database = new QComboBox;
    m_database->setEditable(true);
    m_get = new QPushButton(QStringLiteral("Get"));
    auto* database = new QHBoxLayout;
    database->addWidget(m_database, 1);
    database->addWidget(m_get);
    Form()->addRow(QStringLiteral("Database:"), database);
    connect(m_get, &QPushButton::clicked, this, [this] { ListDatabases(); });
}

void CDSNImportServerPage::ListDatabases()
{
    const QString typed = m_database->currentText();
    m_database->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool connected = false;
    QString error;
    const QStringList names = assetdb::ListServerBrowserDatabases(Login(), &connected, &error);
    QApplication::restoreOverrideCursor();
    if (!connected) {
        Hooks().Show(QStringLiteral("Failure establishing connection to server"));
        m_database->setEditText(typed);
        return;
    }
    if (!error.isEmpty())
        Hooks().Show(error);
    m_database->addItems(names);
    if (names.isEmpty())
        m_database->setEditText(typed);
    else
        m_database->setCurrentIndex(0);
}

bool CDSNImportServerPage::Accept()
{
    const QString name = TrimmedText(NameEdit());
    const QString database = m_database->currentText().trimmed();
    const assetdb::ServerLogin login = Login();
    if (name.isEmpty() || database.isEmpty() || login.server.isEmpty() || login.user.isEmpty() ||
        login.password.isEmpty()) {
        Hooks().Show(QStringLiteral("All fields must be filled in"));
        return false;
    }
    if (RefuseTakenName(name))
        return false;
    return RegisterServerSource(name, database, login);
}

} // namespace orvia::assetbrowser
