// Server browser databases on a throwaway PostgreSQL server, the import of
// a desktop browser database into one, and the writable check.

#include "assetdb/BitmapFontKeyColumns.h"
#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/BrowserDatabaseImport.h"
#include "assetdb/DataSourceWritable.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/SearchCriteria.h"
#include "assetdb/ServerDatabase.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QFile>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace orvia::assetdb;
using orvia::test::CBrowserDbEnvironment;
using orvia::test::CThrowawayPostgres;

namespace {

class ServerDatabases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CThrowawayPostgres& server = CThrowawayPostgres::Instance();
        ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
        m_login = {QStringLiteral("127.0.0.1"), server.Port(), QLatin1String(CThrowawayPostgres::kUser),
                   QLatin1String(CThrowawayPostgres::kPassword)};
    }

    void TearDown() override
    {
        QString error;
        for (const QString& name : m_made)
            DropServerDatabase(name, m_login, &error);
    }

    void Make(const QString& name)
    {
        QString error;
        ASSERT_TRUE(CreateServerBrowserDatabase(name, m_login, &error)) << error.toStdString();
        m_made.append(name);
    }

    // A server data source on `database`.
    void Register(const QString& source, const QString& database)
    {
        ASSERT_TRUE(CreateServerDataSource(source, database, m_login.server, m_login.user, m_login.password,
                                           m_login.port));
    }

    // A desktop browser database with two messages.
    QString DesktopWithMessages(const char* file)
    {
        const QString path = m_env.File(file);
        EXPECT_TRUE(CreateDesktopBrowserDatabase(path));
        EXPECT_TRUE(RegisterDesktopDataSource(QStringLiteral("Desktop"), path));
        CBrowserMessageDatabase messages;
        EXPECT_TRUE(messages.Reconnect(QStringLiteral("Desktop")));
        for (const auto& [number, title] : {std::pair{12, "News at six"}, {13, "Weather"}}) {
            MessageRecord record;
            record.messageNumber = number;
            record.title = QString::fromLatin1(title);
            record.pathAndFile = QStringLiteral("/messages/%1.orv").arg(number);
            EXPECT_TRUE(messages.AddMessage(&record));
        }
        CBrowserDatabase raw;
        EXPECT_TRUE(raw.Reconnect(QStringLiteral("Desktop")));
        EXPECT_TRUE(raw.Execute({QStringLiteral("INSERT INTO BitmapFontTable (FontRecordID, PathAndFile, CharCode) "
                                                "VALUES (?, ?, ?)"),
                                 {3, QStringLiteral("/fonts/a.png"), 65}}));
        return path;
    }

    int Rows(const QString& source, const char* table)
    {
        CBrowserDatabase raw;
        if (!raw.Reconnect(source))
            return -1;
        auto query = raw.Select({QStringLiteral("Select Count(*) From ") + QLatin1String(table), {}}, true);
        return query && query->next() ? query->value(0).toInt() : -1;
    }

    CBrowserDbEnvironment m_env;
    ServerLogin m_login;
    QStringList m_made;
};

} // namespace

TEST(ServerText, PortIsTakenOnlyWhenItIsOne)
{
    struct Case
    {
        const char* text;
        const char* server;
        int port;
    };
    for (const Case& c : {Case{"db1", "db1", 0}, Case{" db1:5433 ", "db1", 5433}, Case{"db1:x", "db1:x", 0},
                          Case{"db1:0", "db1:0", 0}, Case{"::1", "::1", 0}, Case{"db1:70000", "db1:70000", 0}}) {
        SCOPED_TRACE(c.text);
        QString server;
        int port = -1;
        SplitServerText(QString::fromLatin1(c.text), &server, &port);
        EXPECT_EQ(server, QString::fromLatin1(c.server));
        EXPECT_EQ(port, c.port);
    }
    EXPECT_EQ(QuotedServerIdentifier(QStringLiteral("a\"b'c")), "\"a\"\"b'c\"");
}

TEST(ServerTables, ColumnsKeepTheBrowsersPositions)
{
    const QStringList statements = ServerBrowserTableStatements();
    ASSERT_EQ(statements.size(), 6);
    for (const QString& statement : statements)
        EXPECT_FALSE(statement.contains(QStringLiteral("AUTOINCREMENT")));
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("CREATE TABLE Messages")));
    EXPECT_TRUE(statements[0].trimmed().endsWith(QStringLiteral("upsize_ts TIMESTAMP DEFAULT CURRENT_TIMESTAMP\n)")));
    EXPECT_TRUE(statements[1].contains(QStringLiteral("Texture BYTEA,\n  VaranoxFontFile")));
    EXPECT_EQ(BitmapFontKeyColumn(0), "KeyNUL");
    EXPECT_EQ(BitmapFontKeyColumn(0x1A), "KeySTB");
    EXPECT_EQ(BitmapFontKeyColumn('5'), "Key5");
    EXPECT_EQ(BitmapFontKeyColumn('['), "KeyLeftBrace");
    EXPECT_EQ(BitmapFontKeyColumn('`'), "KeyApostrophe");
    EXPECT_EQ(BitmapFontKeyColumn('q'), "KeyLowerQ");
    EXPECT_EQ(BitmapFontKeyColumn(127), "KeyDEL");
    EXPECT_EQ(BitmapFontKeyColumn(200), "Key200");
    EXPECT_EQ(BitmapFontKeyColumns(kFirstPrintableKey, kPrintableKeyCount).back(), "KeyTilda");
}

TEST_F(ServerDatabases, NameWithQuotesArrivesIntactAndDrops)
{
    const QString name = QStringLiteral("News \"Desk\" it's");
    Make(name);
    bool connected = false;
    QString error;
    const QStringList listed = ListServerBrowserDatabases(m_login, &connected, &error);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(listed.contains(name)) << listed.join(u',').toStdString();
    // The tests' own empty database has no Messages table.
    EXPECT_FALSE(listed.contains(QLatin1String(CThrowawayPostgres::kDatabase)));
    EXPECT_TRUE(TestServerConnection(m_login, name));
    Register(QStringLiteral("Quoted"), name);
    CBrowserDatabase raw;
    ASSERT_TRUE(raw.Reconnect(QStringLiteral("Quoted")));
    EXPECT_EQ(raw.ColumnCount(QStringLiteral("Messages")), 20);
    EXPECT_EQ(raw.ColumnCount(QStringLiteral("FontStyles")), 64);
    EXPECT_EQ(raw.ColumnCount(QStringLiteral("BitmapFonts")), 96);
    EXPECT_EQ(raw.ColumnCount(QStringLiteral("BitmapFontsLow")), 130);
    EXPECT_EQ(raw.ColumnCount(QStringLiteral("BitmapFontsHigh")), 130);
    EXPECT_EQ(raw.ColumnCount(QStringLiteral("BitmapFontTable")), 4);
    raw.Close();
    ASSERT_TRUE(DropServerDatabase(name, m_login, &error)) << error.toStdString();
    m_made.removeAll(name);
    EXPECT_FALSE(TestServerConnection(m_login, name));
}

TEST_F(ServerDatabases, ExistingNameFailsWithTheServersTextAndIsLeftAlone)
{
    Make(QStringLiteral("twice"));
    Register(QStringLiteral("Twice"), QStringLiteral("twice"));
    CBrowserDatabase raw;
    ASSERT_TRUE(raw.Reconnect(QStringLiteral("Twice")));
    ASSERT_TRUE(raw.Execute({QStringLiteral("INSERT INTO Messages (Title) VALUES (?)"), {QStringLiteral("kept")}}));
    raw.Close();
    QString error;
    EXPECT_FALSE(CreateServerBrowserDatabase(QStringLiteral("twice"), m_login, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("Twice"), "Messages"), 1);
}

TEST_F(ServerDatabases, ServerThatRefusesTheLoginGivesNoText)
{
    ServerLogin wrong = m_login;
    wrong.password = QStringLiteral("wrong");
    QString error = QStringLiteral("old");
    EXPECT_FALSE(CreateServerBrowserDatabase(QStringLiteral("never"), wrong, &error));
    EXPECT_TRUE(error.isEmpty());
    bool connected = true;
    EXPECT_TRUE(ListServerBrowserDatabases(wrong, &connected, &error).isEmpty());
    EXPECT_FALSE(connected);
    EXPECT_FALSE(TestServerConnection(wrong, QLatin1String(kServerMaintenanceDatabase)));
}

TEST_F(ServerDatabases, ImportCopiesTheFileAndSkipsAMissingFontStyles)
{
    const QString path = DesktopWithMessages("news.db");
    {
        CBrowserDatabase raw;
        ASSERT_TRUE(raw.Reconnect(QStringLiteral("Desktop")));
        ASSERT_TRUE(raw.Execute({QStringLiteral("DROP TABLE FontStyles"), {}}));
    }
    Make(QStringLiteral("imported"));
    Register(QStringLiteral("Imported"), QStringLiteral("imported"));
    QString error;
    ASSERT_TRUE(ImportDesktopBrowserDatabase(path, QStringLiteral("Imported"), &error)) << error.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("Imported"), "BitmapFontTable"), 1);
    EXPECT_EQ(Rows(QStringLiteral("Imported"), "FontStyles"), 0);
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(QStringLiteral("Imported")));
    std::vector<MessageRecord> page;
    CBrowserSearchCriteria criteria;
    ASSERT_TRUE(messages.LoadMessagePage(&page, criteria, true, false));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].title, "News at six");
    EXPECT_EQ(page[1].pathAndFile, "/messages/13.orv");
    EXPECT_EQ(page[0].assetGuid.size(), 38);
}

TEST_F(ServerDatabases, DestinationWithoutATableEndsTheImportWithItsError)
{
    const QString path = DesktopWithMessages("full.db");
    Make(QStringLiteral("lacking"));
    Register(QStringLiteral("Lacking"), QStringLiteral("lacking"));
    {
        CBrowserDatabase raw;
        ASSERT_TRUE(raw.Reconnect(QStringLiteral("Lacking")));
        ASSERT_TRUE(raw.Execute({QStringLiteral("DROP TABLE BitmapFontsLow"), {}}));
    }
    QString error;
    EXPECT_FALSE(ImportDesktopBrowserDatabase(path, QStringLiteral("Lacking"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("bitmapfontslow"), Qt::CaseInsensitive)) << error.toStdString();
    // What came before stays.
    EXPECT_EQ(Rows(QStringLiteral("Lacking"), "Messages"), 2);
    EXPECT_EQ(Rows(QStringLiteral("Lacking"), "BitmapFontTable"), 0);
}

TEST_F(ServerDatabases, ImportOfAFileThatDoesNotOpenGivesNoText)
{
    Make(QStringLiteral("empty"));
    Register(QStringLiteral("Empty"), QStringLiteral("empty"));
    QString error = QStringLiteral("old");
    EXPECT_FALSE(ImportDesktopBrowserDatabase(QStringLiteral("/no/such;file.db"), QStringLiteral("Empty"), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(ImportDesktopBrowserDatabase(m_env.File("x.db"), QStringLiteral("Unknown"), &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(DataSourceWritableCheck, ReadOnlyFileIsMadeWritableOnlyWhenTheOperatorAgrees)
{
    CBrowserDbEnvironment env;
    const QString path = env.File("ro.db");
    QFile(path).open(QIODevice::WriteOnly);
    const auto readOnly = [](const QString& file) {
        return !(QFile::permissions(file) & QFileDevice::WriteOwner);
    };
    const auto setReadOnly = [](const QString& file) {
        QFile::setPermissions(file, QFile::permissions(file) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                                 QFileDevice::WriteGroup | QFileDevice::WriteOther));
    };
    std::vector<QString> asked;
    int32_t answer = orvia::IDCANCEL;
    const WritableAsk ask = [&](const orvia::PromptRequest& request) {
        asked.push_back(request.text);
        return answer;
    };
    EXPECT_TRUE(CheckDataSourceWritable(QStringLiteral("db1::browser"), ask));
    EXPECT_TRUE(CheckDataSourceWritable(env.File("missing.db"), ask));
    EXPECT_TRUE(CheckDataSourceWritable(path, ask));
    EXPECT_TRUE(asked.empty());

    setReadOnly(path);
    EXPECT_FALSE(CheckDataSourceWritable(path, ask));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("Data source cannot be read-only!\nMake %1 writable?").arg(path));
    EXPECT_TRUE(readOnly(path));

    answer = orvia::IDOK;
    const QString journal = path + QStringLiteral("-journal");
    QFile(journal).open(QIODevice::WriteOnly);
    setReadOnly(journal);
    EXPECT_TRUE(CheckDataSourceWritable(path, ask));
    EXPECT_FALSE(readOnly(path));
    // The journal is made writable without a question.
    EXPECT_FALSE(readOnly(journal));
    EXPECT_EQ(asked.size(), 2u);
}
