// The data-source creation and import dialogs, the file chooser's check
// and the ODBC administrator, over the test's own odbc.ini and a
// throwaway PostgreSQL server.

#include "assetbrowser/BrowserDataSourceList.h"
#include "assetbrowser/datasources/DSNCreateDialog.h"
#include "assetbrowser/datasources/DSNCreateFilePage.h"
#include "assetbrowser/datasources/DSNCreateServerPage.h"
#include "assetbrowser/datasources/DSNImportDialog.h"
#include "assetbrowser/datasources/DSNImportFilePage.h"
#include "assetbrowser/datasources/DSNImportServerPage.h"
#include "assetbrowser/datasources/OdbcAdministratorDialog.h"
#include "assetbrowser/datasources/OdbcIniSources.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/SearchCriteria.h"
#include "assetdb/ServerDatabase.h"
#include "support/WidgetApplication.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace orvia::assetbrowser;
using orvia::test::CBrowserDbEnvironment;
using orvia::test::CThrowawayPostgres;

namespace {

class DataSourceDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(m_env.Folder()));
        m_hooks.ask = [this](const orvia::PromptRequest& request) {
            m_asked.push_back(request.text);
            if (m_answers.empty())
                return orvia::IDOK;
            const int32_t answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
        m_hooks.chooseDatabaseFile = [this](QWidget*) { return m_chosen; };
        m_hooks.run = [](QDialog& dialog) { return dialog.result(); };
    }

    void TearDown() override
    {
        QString error;
        for (const QString& name : m_made)
            orvia::assetdb::DropServerDatabase(name, Login(), &error);
    }

    orvia::assetdb::ServerLogin Login() const
    {
        return {QStringLiteral("127.0.0.1"), CThrowawayPostgres::Instance().Port(),
                QLatin1String(CThrowawayPostgres::kUser), QLatin1String(CThrowawayPostgres::kPassword)};
    }

    // The server page's login fields for the test server.
    void TypeLogin(CDataSourceServerPage* page, const QString& name)
    {
        page->NameEdit()->setText(name);
        page->ServerEdit()->setText(QStringLiteral("127.0.0.1:%1").arg(CThrowawayPostgres::Instance().Port()));
        page->UserEdit()->setText(QLatin1String(CThrowawayPostgres::kUser));
        page->PasswordEdit()->setText(QLatin1String(CThrowawayPostgres::kPassword));
    }

    bool ServerRunning() const { return CThrowawayPostgres::Instance().IsRunning(); }

    CBrowserDbEnvironment m_env;
    DataSourceDialogHooks m_hooks;
    QString m_chosen;
    std::deque<int32_t> m_answers;
    std::vector<QString> m_asked;
    QStringList m_made;
};

} // namespace

TEST_F(DataSourceDialogs, DuplicateNameIsRefusedBeforeAnyFile)
{
    CDSNCreateDialog dialog(m_hooks);
    CDSNCreateFilePage* page = dialog.FilePage();
    const QString folder = m_env.File("other");
    page->NameEdit()->setText(QStringLiteral(" browser "));
    page->FolderEdit()->setText(folder);
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Data Source \"browser\" already exists")});
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing made, not even the folder";
    EXPECT_FALSE(dialog.Added().has_value());
}

TEST_F(DataSourceDialogs, FileCreationRefusesBlanksAndAnExistingFileAndMakesTheFolder)
{
    CDSNCreateDialog dialog(m_hooks);
    CDSNCreateFilePage* page = dialog.FilePage();
    EXPECT_EQ(page->FolderEdit()->text(), QDir::currentPath());
    page->FolderEdit()->clear();
    page->NameEdit()->setText(QStringLiteral("Sport"));
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(m_asked.back(), "Neither field can be blank");

    page->FolderEdit()->setText(m_env.Folder());
    QFile existing(m_env.File("Sport.db"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(m_asked.back(), "Database exists, try importing");
    EXPECT_FALSE(orvia::assetdb::DataSourceExists(QStringLiteral("Sport")));

    const QString folder = m_env.File("new/folder");
    page->FolderEdit()->setText(folder + u'/');
    m_answers = {orvia::IDNO};
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(m_asked.back(), folder + QStringLiteral("/\nCreate this directory?"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    m_answers = {orvia::IDYES};
    EXPECT_TRUE(page->OnOK());
    ASSERT_TRUE(dialog.Added().has_value());
    EXPECT_EQ(dialog.Added()->location, folder + QStringLiteral("/Sport.db"));
    EXPECT_TRUE(orvia::assetdb::IsBrowserDesktopDatabase(dialog.Added()->location));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DataSourceDialogs, ImportedFileNamesItsSourceAndMustBeABrowserDatabase)
{
    const QString news = m_env.File("News.db");
    ASSERT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(news));
    CDSNImportDialog dialog(m_hooks);
    CDSNImportFilePage* page = dialog.FilePage();
    m_chosen = news;
    page->FileButton()->click();
    EXPECT_EQ(page->FileEdit()->text(), news);
    EXPECT_EQ(page->NameEdit()->text(), "News");
    page->NameEdit()->setText(QStringLiteral("Kept"));
    page->FileButton()->click();
    EXPECT_EQ(page->NameEdit()->text(), "Kept") << "a typed name stays";

    QFile plain(m_env.File("Plain.db"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("no database");
    plain.close();
    page->NameEdit()->clear();
    page->FileEdit()->setText(m_env.File("Plain.db"));
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(m_asked.back(), "Invalid Orvia Database");
    EXPECT_FALSE(orvia::assetdb::DataSourceExists(QStringLiteral("Plain")));

    page->FileEdit()->setText(news);
    EXPECT_TRUE(page->OnOK());
    ASSERT_TRUE(dialog.Added().has_value());
    EXPECT_EQ(dialog.Added()->name, "News") << "an empty name comes from the file";
    EXPECT_TRUE(orvia::assetdb::DataSourceExists(QStringLiteral("News")));
}

TEST_F(DataSourceDialogs, FileChooserTakesOnlyBrowserDatabasesOfAnyCaseOfDb)
{
    const QString upper = m_env.File("Assets.DB");
    ASSERT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(upper));
    EXPECT_EQ(DatabaseFileRefusal(upper), "");
    const QString mixed = m_env.File("Assets.Db");
    ASSERT_TRUE(QFile::copy(upper, mixed));
    EXPECT_EQ(DatabaseFileRefusal(mixed), "");
    const QString text = m_env.File("Assets.txt");
    ASSERT_TRUE(QFile::copy(upper, text));
    EXPECT_EQ(DatabaseFileRefusal(text), "Invalid file type");
    QFile plain(m_env.File("Plain.db"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(DatabaseFileRefusal(m_env.File("Plain.db")), "Invalid Orvia Database");
}

TEST_F(DataSourceDialogs, ServerCreationChecksItsFieldsInOrder)
{
    struct Case
    {
        const char* name;
        const char* server;
        const char* user;
        const char* password;
        const char* database;
        const char* refusal;
    };
    const Case cases[] = {
        {" ", "db1", "u", "p", "d", "DSN Not Specified"},
        {"N", "", "u", "p", "d", "Server Not Specified"},
        {"N", "db1", " ", "p", "d", "User Not Specified"},
        // Even a server that would take an empty password.
        {"N", "db1", "u", "", "d", "Password Not Specified"},
        {"N", "db1", "u", "p", "", "Database Not Specified"},
        {"Browser", "db1", "u", "p", "d", "Data Source \"Browser\" already exists"},
    };
    CDSNCreateDialog dialog(m_hooks);
    CDSNCreateServerPage* page = dialog.ServerPage();
    EXPECT_FALSE(page->ImportFileEdit()->isEnabled());
    EXPECT_EQ(page->PasswordEdit()->echoMode(), QLineEdit::Password);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        page->NameEdit()->setText(QLatin1String(c.name));
        page->ServerEdit()->setText(QLatin1String(c.server));
        page->UserEdit()->setText(QLatin1String(c.user));
        page->PasswordEdit()->setText(QLatin1String(c.password));
        page->DatabaseEdit()->setText(QLatin1String(c.database));
        m_asked.clear();
        EXPECT_FALSE(page->OnOK());
        EXPECT_EQ(m_asked, std::vector<QString>{QLatin1String(c.refusal)});
    }
    EXPECT_FALSE(dialog.Added().has_value());
}

TEST_F(DataSourceDialogs, ServerDatabaseIsMadeRegisteredAndFilledFromAFile)
{
    ASSERT_TRUE(ServerRunning()) << CThrowawayPostgres::Instance().Error().toStdString();
    const QString file = m_env.File("Studio News.db");
    {
        ASSERT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(file));
        ASSERT_TRUE(orvia::assetdb::RegisterDesktopDataSource(QStringLiteral("Studio"), file));
        orvia::assetdb::CBrowserMessageDatabase messages;
        ASSERT_TRUE(messages.Reconnect(QStringLiteral("Studio")));
        orvia::assetdb::MessageRecord record;
        record.messageNumber = 40;
        record.title = QStringLiteral("Election night");
        ASSERT_TRUE(messages.AddMessage(&record));
    }
    CDSNCreateDialog dialog(m_hooks);
    CDSNCreateServerPage* page = dialog.ServerPage();
    TypeLogin(page, QString());
    page->ImportBox()->setChecked(true);
    EXPECT_TRUE(page->ImportFileEdit()->isEnabled());
    m_chosen = file;
    page->ImportFileButton()->click();
    EXPECT_EQ(page->NameEdit()->text(), "Studio News");
    EXPECT_EQ(page->DatabaseEdit()->text(), "Studio News");
    page->NameEdit()->setText(QStringLiteral("Studio Server"));
    m_made.append(QStringLiteral("Studio News"));
    ASSERT_TRUE(page->OnOK()) << (m_asked.empty() ? std::string() : m_asked.back().toStdString());
    EXPECT_EQ(m_asked.back(), "Database Imported");
    ASSERT_TRUE(dialog.Added().has_value());
    EXPECT_EQ(dialog.Added()->location, "127.0.0.1::Studio News");

    orvia::assetdb::CBrowserMessageDatabase server;
    ASSERT_TRUE(server.Reconnect(QStringLiteral("Studio Server")));
    std::vector<orvia::assetdb::MessageRecord> page1;
    orvia::assetdb::CBrowserSearchCriteria criteria;
    ASSERT_TRUE(server.LoadMessagePage(&page1, criteria, true, false));
    ASSERT_EQ(page1.size(), 1u);
    EXPECT_EQ(page1[0].title, "Election night");
    EXPECT_EQ(orvia::assetdb::ListBrowserDataSources().count(QStringLiteral("Studio Server")), 1u);
}

TEST_F(DataSourceDialogs, FailedImportLeavesTheSourceListedAndThePageOpen)
{
    ASSERT_TRUE(ServerRunning()) << CThrowawayPostgres::Instance().Error().toStdString();
    CDSNCreateDialog dialog(m_hooks);
    CDSNCreateServerPage* page = dialog.ServerPage();
    TypeLogin(page, QStringLiteral("Half"));
    page->DatabaseEdit()->setText(QStringLiteral("half"));
    page->ImportBox()->setChecked(true);
    page->ImportFileEdit()->setText(m_env.File("missing.db"));
    m_made.append(QStringLiteral("half"));
    EXPECT_FALSE(page->OnOK());
    EXPECT_TRUE(m_asked.back().startsWith(QStringLiteral("Failure Importing Database\n")));
    ASSERT_TRUE(dialog.Added().has_value());
    EXPECT_EQ(dialog.Added()->name, "Half");
    EXPECT_TRUE(orvia::assetdb::DataSourceExists(QStringLiteral("Half")));
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the page stays";

    // Made again: the server's own text.
    page->NameEdit()->setText(QStringLiteral("Half Again"));
    page->ImportBox()->setChecked(false);
    EXPECT_FALSE(page->OnOK());
    EXPECT_TRUE(m_asked.back().startsWith(QStringLiteral("Failure Creating Database\n")));
    EXPECT_TRUE(m_asked.back().contains(QStringLiteral("already exists"))) << m_asked.back().toStdString();
}

TEST_F(DataSourceDialogs, GetListsTheServersBrowserDatabasesOnly)
{
    ASSERT_TRUE(ServerRunning()) << CThrowawayPostgres::Instance().Error().toStdString();
    CDSNImportDialog dialog(m_hooks);
    CDSNImportServerPage* page = dialog.ServerPage();
    TypeLogin(page, QStringLiteral("Archive"));
    page->DatabaseBox()->setEditText(QStringLiteral("typed"));
    page->GetButton()->click();
    EXPECT_EQ(page->DatabaseBox()->count(), 0) << "the server's own databases are no browser databases";
    EXPECT_EQ(page->DatabaseBox()->currentText(), "typed");

    QString error;
    for (const char* name : {"zeta", "Alpha"}) {
        ASSERT_TRUE(orvia::assetdb::CreateServerBrowserDatabase(QLatin1String(name), Login(), &error));
        m_made.append(QLatin1String(name));
    }
    page->GetButton()->click();
    ASSERT_EQ(page->DatabaseBox()->count(), 2);
    EXPECT_EQ(page->DatabaseBox()->currentText(), "Alpha");

    page->PasswordEdit()->setText(QStringLiteral("wrong"));
    page->GetButton()->click();
    EXPECT_EQ(m_asked.back(), "Failure establishing connection to server");
    page->PasswordEdit()->clear();
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(m_asked.back(), "All fields must be filled in");
    TypeLogin(page, QStringLiteral("Archive"));
    page->DatabaseBox()->setEditText(QStringLiteral("zeta"));
    ASSERT_TRUE(page->OnOK());
    ASSERT_TRUE(dialog.Added().has_value());
    EXPECT_EQ(dialog.Added()->location, "127.0.0.1::zeta");
    QString user, password;
    ASSERT_TRUE(orvia::assetdb::ReadDataSourceCredentials(QStringLiteral("Archive"), &user, &password));
    EXPECT_EQ(password, QLatin1String(CThrowawayPostgres::kPassword));
}

TEST_F(DataSourceDialogs, DeletingAServerSourceOffersToDropItsDatabase)
{
    ASSERT_TRUE(ServerRunning()) << CThrowawayPostgres::Instance().Error().toStdString();
    QString error;
    for (const char* name : {"dropped", "kept"}) {
        ASSERT_TRUE(orvia::assetdb::CreateServerBrowserDatabase(QLatin1String(name), Login(), &error));
        m_made.append(QLatin1String(name));
        ASSERT_TRUE(orvia::assetdb::CreateServerDataSource(QLatin1String(name), QLatin1String(name),
                                                           Login().server, Login().user, Login().password,
                                                           Login().port));
    }
    CBrowserDataSourceList list(m_hooks);
    m_answers = {orvia::IDYES, orvia::IDNO};
    EXPECT_TRUE(list.DeleteSource(QStringLiteral("kept"), nullptr));
    EXPECT_TRUE(orvia::assetdb::TestServerConnection(Login(), QStringLiteral("kept")));
    m_answers = {orvia::IDYES, orvia::IDYES};
    EXPECT_TRUE(list.DeleteSource(QStringLiteral("dropped"), nullptr));
    EXPECT_EQ(m_asked.back(), "Delete \"dropped\" database on server?");
    EXPECT_FALSE(orvia::assetdb::DataSourceExists(QStringLiteral("dropped")));
    EXPECT_FALSE(orvia::assetdb::TestServerConnection(Login(), QStringLiteral("dropped")));
}

TEST_F(DataSourceDialogs, AdministratorAddsAndRemovesUserSources)
{
    OdbcIniAttributes attributes;
    QString bad;
    EXPECT_FALSE(ParseOdbcAttributeLines(QStringLiteral("Database=/a.db\nnonsense\n"), &attributes, &bad));
    EXPECT_EQ(bad, "nonsense");
    ASSERT_TRUE(ParseOdbcAttributeLines(QStringLiteral(" Database = /data/a.db \n\nTimeout=100"), &attributes, &bad));
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].second, "/data/a.db");

    COdbcAdministratorDialog dialog(m_hooks);
    EXPECT_EQ(dialog.SourceList(OdbcIniScope::User)->topLevelItemCount(), 1) << "Browser";
    ASSERT_GT(dialog.NewDriver()->count(), 0) << "odbcinst.ini lists the machine's drivers";
    m_hooks.run = [](QDialog& editor) {
        editor.accept();
        return editor.result();
    };
    COdbcAdministratorDialog adding(m_hooks);
    adding.NewName()->setText(QStringLiteral("Scores"));
    adding.NewDriver()->setCurrentText(QLatin1String(orvia::assetdb::kDesktopDriverName));
    adding.NewAttributes()->setPlainText(QStringLiteral("Database=/data/scores.db"));
    adding.AddButton()->click();
    EXPECT_EQ(orvia::assetdb::DataSourceEntry(QStringLiteral("Scores"), "Database"), "/data/scores.db");
    EXPECT_EQ(orvia::assetdb::DataSourceEntry(QStringLiteral("Scores"), "Driver"),
              QLatin1String(orvia::assetdb::kDesktopDriverName));
    EXPECT_EQ(adding.SourceList(OdbcIniScope::User)->topLevelItemCount(), 2);

    adding.NewName()->setText(QStringLiteral("Bad[Name]"));
    adding.AddButton()->click();
    EXPECT_TRUE(m_asked.back().startsWith(QStringLiteral("Cannot configure data source!")));

    QTreeWidget* users = adding.SourceList(OdbcIniScope::User);
    users->setCurrentItem(users->findItems(QStringLiteral("Scores"), Qt::MatchExactly).value(0));
    m_answers = {orvia::IDNO};
    adding.RemoveButton()->click();
    EXPECT_TRUE(orvia::assetdb::DataSourceExists(QStringLiteral("Scores")));
    m_answers = {orvia::IDYES};
    users->setCurrentItem(users->findItems(QStringLiteral("Scores"), Qt::MatchExactly).value(0));
    adding.RemoveButton()->click();
    EXPECT_FALSE(orvia::assetdb::DataSourceExists(QStringLiteral("Scores")));
    EXPECT_EQ(users->topLevelItemCount(), 1);
}

// The installer's file reads back an entry line "name=value" of up to 999
// bytes whole; a longer one would be cut, and its tail read as an entry of
// its own.
TEST_F(DataSourceDialogs, AdministratorWritesOnlyAttributeLinesTheFileReadsBackWhole)
{
    m_hooks.run = [](QDialog& editor) {
        editor.accept();
        return editor.result();
    };
    const QString longest = QString(990, u'x');
    const struct
    {
        const char* source;
        QString value;
        bool written;
    } cases[] = {
        {"Longest", longest, true},
        {"TooLong", longest + QStringLiteral("Timeout=5"), false},
        {"WideTooLong", QString(496, QChar(0xE9)), false},
    };
    for (const auto& row : cases) {
        COdbcAdministratorDialog dialog(m_hooks);
        dialog.NewName()->setText(QString::fromLatin1(row.source));
        dialog.NewDriver()->setCurrentText(QLatin1String(orvia::assetdb::kDesktopDriverName));
        dialog.NewAttributes()->setPlainText(QStringLiteral("Database=") + row.value);
        m_asked.clear();
        dialog.AddButton()->click();
        const QString source = QString::fromLatin1(row.source);
        EXPECT_EQ(orvia::assetdb::DataSourceExists(source), row.written) << row.source;
        EXPECT_TRUE(orvia::assetdb::DataSourceEntry(source, "Timeout").isEmpty()) << row.source;
        if (row.written) {
            EXPECT_EQ(orvia::assetdb::DataSourceEntry(source, "Database"), row.value) << row.source;
            EXPECT_TRUE(m_asked.empty()) << row.source;
        } else {
            ASSERT_FALSE(m_asked.empty()) << row.source;
            EXPECT_TRUE(m_asked.back().contains(QStringLiteral("is too long to be written"))) << row.source;
        }
    }
}
