#include "support/assetdb/BrowserDbEnvironment.h"

#include "assetdb/OdbcDataSources.h"
#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/DatabaseTemplate.h"
#include "support/TestExitHooks.h"

#include <QProcess>

#include <cstdlib>
#include <filesystem>

namespace orvia::test {

namespace {

const char* const kSystemDriverList = "/etc/odbcinst.ini";
const char* const kBrowserTables[] = {"Messages", "FontStyles", "BitmapFontTable", "GeneralInfo", "DirectoryMap",
                                      "FontStyleProperties", "VaranoxFonts"};

std::string PgThrowawayScript()
{
    return std::filesystem::weakly_canonical(testDataDir() + "/../../scripts/pg-throwaway").string();
}

// unixODBC takes the system folder once per process: every environment of
// a test program shares one.
const TempDir& SystemFolder()
{
    static const TempDir folder;
    return folder;
}

} // namespace

CBrowserDbEnvironment::CBrowserDbEnvironment()
{
    writeFile(SystemFolder().file("odbcinst.ini"), readFile(kSystemDriverList));
    writeFile(SystemFolder().file("odbc.ini"), "");
    writeFile(m_dir.file("odbc.ini"), "");
    if (const char* previous = ::getenv("ODBCINI"))
        m_previousUserIni = previous;
    ::setenv("ODBCINI", m_dir.file("odbc.ini").c_str(), 1);
    ::setenv("ODBCSYSINI", SystemFolder().path().c_str(), 1);
}

CBrowserDbEnvironment::~CBrowserDbEnvironment()
{
    // The test program's own user file again (the test main's).
    if (m_previousUserIni.empty())
        ::unsetenv("ODBCINI");
    else
        ::setenv("ODBCINI", m_previousUserIni.c_str(), 1);
    ::unsetenv("ODBCSYSINI");
}

void CBrowserDbEnvironment::WriteUserIni(const std::string& text) const
{
    writeFile(m_dir.file("odbc.ini"), text);
}

void CBrowserDbEnvironment::WriteSystemIni(const std::string& text) const
{
    writeFile(SystemFolder().file("odbc.ini"), text);
}

CThrowawayPostgres& CThrowawayPostgres::Instance()
{
    static CThrowawayPostgres server;
    return server;
}

CThrowawayPostgres::CThrowawayPostgres() : m_dir(std::make_unique<TempDir>())
{
    QProcess start;
    start.start(QString::fromStdString(PgThrowawayScript()),
                {QStringLiteral("start"), QString::fromStdString(m_dir->path()), QLatin1String(kUser),
                 QLatin1String(kPassword), QLatin1String(kDatabase)});
    if (!start.waitForFinished(60000) || start.exitCode() != 0) {
        m_error = QString::fromUtf8(start.readAllStandardError());
        return;
    }
    m_port = QString::fromUtf8(start.readAllStandardOutput()).trimmed().toInt();
    if (m_port > 0)
        AtTestExit([this] { Stop(); });
}

CThrowawayPostgres::~CThrowawayPostgres()
{
    Stop();
}

// Stopped as the program's tests end (the server's folder lies in the run's
// temporary folder, which goes before the statics do), or when destroyed.
void CThrowawayPostgres::Stop()
{
    if (m_stopped || m_port <= 0)
        return;
    m_stopped = true;
    QProcess stop;
    stop.start(QString::fromStdString(PgThrowawayScript()),
               {QStringLiteral("stop"), QString::fromStdString(m_dir->path())});
    stop.waitForFinished(30000);
}

bool CThrowawayPostgres::AddDataSource() const
{
    return assetdb::CreateServerDataSource(QLatin1String(kDataSource), QLatin1String(kDatabase),
                                           QStringLiteral("127.0.0.1"), QLatin1String(kUser),
                                           QLatin1String(kPassword), m_port);
}

bool CThrowawayPostgres::ResetDatabase() const
{
    assetdb::CBrowserDatabase database;
    if (!database.Reconnect(QLatin1String(kDataSource)))
        return false;
    for (const char* table : kBrowserTables)
        database.Execute({QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table), {}});
    for (const QString& statement : assetdb::BrowserTemplateStatements()) {
        if (!database.Execute({statement, {}}))
            return false;
    }
    return true;
}

} // namespace orvia::test
