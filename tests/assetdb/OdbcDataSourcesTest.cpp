#include "assetdb/OdbcDataSources.h"
#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/OdbcConnection.h"
#include "support/LogCapture.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvia::assetdb;
using orvia::test::CBrowserDbEnvironment;

namespace {

class BrowserDataSources : public ::testing::Test
{
protected:
    QString MakeDatabase(const char* name)
    {
        const QString path = m_env.File(name);
        QString error;
        EXPECT_TRUE(CreateDesktopBrowserDatabase(path, &error)) << error.toStdString();
        return path;
    }

    CBrowserDbEnvironment m_env;
};

} // namespace

TEST_F(BrowserDataSources, FirstRunMakesBrowserAndKeepsItAfterwards)
{
    QString error;
    ASSERT_TRUE(RegisterDefaultDataSource(m_env.File("data"), &error)) << error.toStdString();
    const QString made = m_env.File("data/Browser.db");
    EXPECT_TRUE(IsBrowserDesktopDatabase(made));
    QString location;
    ASSERT_TRUE(ResolveDataSource(QStringLiteral("Browser"), &location));
    EXPECT_EQ(location, made);
    EXPECT_TRUE(DataSourceExists(QStringLiteral("Browser")));
    EXPECT_TRUE(RegisterDefaultDataSource(m_env.File("data")));
    EXPECT_EQ(ListBrowserDataSources(), (std::map<QString, QString>{{QStringLiteral("Browser"), made}}));
}

TEST_F(BrowserDataSources, BrowserPointedElsewhereIsKept)
{
    const QString elsewhere = MakeDatabase("Elsewhere.db");
    ASSERT_TRUE(RegisterDesktopDataSource(QStringLiteral("Browser"), elsewhere));
    QString error;
    EXPECT_FALSE(RegisterDesktopDataSource(QStringLiteral("Browser"), MakeDatabase("Other.db"), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(DataSourceEntry(QStringLiteral("Browser"), "Database"), elsewhere);
    EXPECT_TRUE(RegisterDefaultDataSource(m_env.File("data")));
    EXPECT_EQ(DataSourceEntry(QStringLiteral("Browser"), "Database"), elsewhere);
}

TEST_F(BrowserDataSources, OnlyDbAndUpperDbFilesRegister)
{
    const QString lower = MakeDatabase("a.db");
    const QString upper = MakeDatabase("b.DB");
    ASSERT_TRUE(QFile::copy(lower, m_env.File("c.Db")));
    QString error;
    EXPECT_FALSE(RegisterDesktopDataSource(QStringLiteral("Mixed"), m_env.File("c.Db"), &error));
    EXPECT_EQ(error, kFileNotFoundText);
    EXPECT_FALSE(RegisterDesktopDataSource(QStringLiteral("Missing"), m_env.File("none.db"), &error));
    EXPECT_EQ(error, kFileNotFoundText);
    EXPECT_TRUE(RegisterDesktopDataSource(QStringLiteral("Lower"), lower));
    EXPECT_TRUE(RegisterDesktopDataSource(QStringLiteral("Upper"), upper));
}

TEST_F(BrowserDataSources, SystemOnlySourceResolvesButIsNoUserSource)
{
    const QString path = MakeDatabase("system.db");
    m_env.WriteSystemIni("[Shared]\nDriver=SQLite3\nDatabase=" + path.toStdString() + "\n");
    QString location;
    ASSERT_TRUE(ResolveDataSource(QStringLiteral("Shared"), &location));
    EXPECT_EQ(location, path);
    EXPECT_FALSE(DataSourceExists(QStringLiteral("Shared")));
    EXPECT_EQ(ListBrowserDataSources().count(QStringLiteral("Shared")), 1u);
    EXPECT_FALSE(ResolveDataSource(QStringLiteral("Unknown"), &location));
}

TEST_F(BrowserDataSources, OnlyVersionOneIsABrowserDatabase)
{
    const QString path = MakeDatabase("version.db");
    ASSERT_TRUE(RegisterDesktopDataSource(QStringLiteral("Version"), path));
    CBrowserDatabase database;
    ASSERT_TRUE(database.Reconnect(QStringLiteral("Version")));
    for (const auto& [version, browser] : {std::pair{"1.0", true}, {"1.0 ", false}, {"2.0", false}}) {
        ASSERT_TRUE(database.Execute({QStringLiteral("Update GeneralInfo Set DatabaseVersion = ?"),
                                      {QString::fromLatin1(version)}}));
        EXPECT_EQ(IsBrowserDesktopDatabase(path), browser) << version;
    }
    EXPECT_FALSE(IsBrowserDesktopDatabase(m_env.File("none.db")));
}

TEST_F(BrowserDataSources, NamesCarryingConnectionOrIniSyntaxAreRefused)
{
    for (const char* name : {"Browser;DRIVER={SQLite3}", "DSN=Browser", "[Browser]", "Brow{ser}", "Browser\nX",
                             " Browser", "", "#Browser"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsPlainDataSourceName(QString::fromLatin1(name)));
        EXPECT_FALSE(RegisterDesktopDataSource(QString::fromLatin1(name), MakeDatabase("named.db")));
        QFile::remove(m_env.File("named.db"));
        CBrowserDatabase database;
        EXPECT_FALSE(database.Reconnect(QString::fromLatin1(name)));
    }
    EXPECT_TRUE(IsPlainDataSourceName(QStringLiteral("Browser Server 2")));
}

TEST_F(BrowserDataSources, ServerPasswordIsStoredProtectedAndNeverLogged)
{
    const QString password = QStringLiteral("s;e}cret");
    ASSERT_TRUE(CreateServerDataSource(QStringLiteral("Server"), QStringLiteral("browser"), QStringLiteral("db1"),
                                       QStringLiteral("operator"), password, 5432));
    const QByteArray ini = [&] {
        QFile file(m_env.File("odbc.ini"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    EXPECT_FALSE(ini.contains(password.toUtf8()));
    EXPECT_TRUE(ini.contains("PWD"));
    QString user, read;
    ASSERT_TRUE(ReadDataSourceCredentials(QStringLiteral("Server"), &user, &read));
    EXPECT_EQ(user, "operator");
    EXPECT_EQ(read, password);
    QString location;
    ASSERT_TRUE(ResolveDataSource(QStringLiteral("Server"), &location));
    EXPECT_EQ(location, "db1::browser");
    EXPECT_EQ(ConnectStringForLog(QStringLiteral("DSN=Server;UID={operator};PWD={s;e}}cret};")),
              "DSN=Server;UID={operator};");
    EXPECT_EQ(BracedConnectValue(password), "{s;e}}cret}");
    EXPECT_EQ(BracedConnectValue(QStringLiteral("plain")), "plain");
    // A password another tool wrote in the clear is used as it stands.
    m_env.WriteUserIni("[Plain]\nDriver=PostgreSQL Unicode\nUID=u\nPWD=clear\n");
    ASSERT_TRUE(ReadDataSourceCredentials(QStringLiteral("Plain"), &user, &read));
    EXPECT_EQ(read, "clear");
    EXPECT_TRUE(RemoveDataSourceEntry(QStringLiteral("Plain")));
    EXPECT_FALSE(DataSourceExists(QStringLiteral("Plain")));
}

TEST_F(BrowserDataSources, FileThatNeverOpensIsWaitedForAtMostTheLimit)
{
    orvia::test::LogCapture log;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(WaitForReadableFile(m_env.File("never.db"), 200));
    EXPECT_GE(timer.elapsed(), 200);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(log.Count("Browser", "did not open for reading"), 1u);
    EXPECT_TRUE(WaitForReadableFile(MakeDatabase("ready.db")));
}

// odbc.ini reads an entry line of up to 999 bytes back whole: a database
// path that needs a longer one is refused, and no source is left.
TEST_F(BrowserDataSources, APathLongerThanAnOdbcIniEntryIsRefused)
{
    const QString made = MakeDatabase("long.db");
    QString folder = m_env.Folder();
    while (folder.toUtf8().size() < 1000)
        folder += u'/' + QString(200, u'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString longPath = folder + QStringLiteral("/long.db");
    ASSERT_TRUE(QFile::copy(made, longPath));
    QString error;
    EXPECT_FALSE(RegisterDesktopDataSource(QStringLiteral("Long"), longPath, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << error.toStdString();
    EXPECT_FALSE(DataSourceExists(QStringLiteral("Long")));
    EXPECT_FALSE(CreateServerDataSource(QStringLiteral("LongServer"), QString(995, u'b'), QStringLiteral("host"),
                                        QStringLiteral("user"), QStringLiteral("secret"), 0, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Database"))) << error.toStdString();
    EXPECT_FALSE(DataSourceExists(QStringLiteral("LongServer")));
}
