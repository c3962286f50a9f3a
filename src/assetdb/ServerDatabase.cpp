// Server browser databases over Qt SQL's ODBC driver on psqlODBC.

#include "assetdb/ServerDatabase.h"

#include "assetdb/BitmapFontKeyColumns.h"
#include "assetdb/DatabaseTemplate.h"
#include "assetdb/OdbcConnection.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/SqlDialect.h"
#include "platform/log/Logger.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace orvia::assetdb {

namespace {

constexpr int kServerLowestPort = 1;
constexpr int kServerHighestPort = 65535;
const QString kServerMark = QStringLiteral("::");

// A table of key columns (text) after ID, with or without upsize_ts.
QString KeyTableStatement(const char* table, const std::vector<QString>& keys, bool upsize)
{
    QString statement = QStringLiteral("CREATE TABLE ") + QLatin1String(table) +
                        QStringLiteral(" (\n  ID SERIAL PRIMARY KEY");
    for (const QString& key : keys)
        statement += QStringLiteral(",\n  ") + key + QStringLiteral(" TEXT");
    if (upsize)
        statement += QStringLiteral(",\n  upsize_ts TIMESTAMP DEFAULT CURRENT_TIMESTAMP");
    return statement + QStringLiteral("\n)");
}

// The template's CREATE TABLE of `table` in the server's words.
QString ServerTemplateTable(const char* table)
{
    for (const QString& statement : BrowserTemplateTableStatements(QLatin1String(table))) {
        if (statement.startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
            return TranslateStatement(statement, SqlDialect::PostgreSql);
    }
    return QString();
}

// Messages keeps the upsize_ts column of older server databases after the
// columns the browser reads, so every position holds.
QString ServerMessagesTable()
{
    QString statement = ServerTemplateTable("Messages");
    const qsizetype close = statement.lastIndexOf(u')');
    if (close < 0)
        return QString();
    return statement.left(close).trimmed() +
           QStringLiteral(",\n  upsize_ts TIMESTAMP DEFAULT CURRENT_TIMESTAMP\n)");
}

bool RunServerStatement(QSqlQuery* query, const QString& statement, QString* error)
{
    if (query->exec(statement))
        return true;
    if (error)
        *error = query->lastError().text();
    CLogger::Instance().Log(7, "Browser", "Server statement failed: %s", qPrintable(query->lastError().text()));
    return false;
}

} // namespace

void SplitServerText(const QString& text, QString* server, int* port)
{
    const QString trimmed = text.trimmed();
    *server = trimmed;
    *port = 0;
    const qsizetype colon = trimmed.lastIndexOf(u':');
    if (colon <= 0 || trimmed.count(u':') != 1)
        return;
    bool number = false;
    const int value = trimmed.mid(colon + 1).toInt(&number);
    if (!number || value < kServerLowestPort || value > kServerHighestPort)
        return;
    *server = trimmed.left(colon);
    *port = value;
}

QString QuotedServerIdentifier(const QString& name)
{
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString ServerConnectString(const ServerLogin& login, const QString& database)
{
    QString connect = QStringLiteral("DRIVER=") + BracedConnectValue(QLatin1String(kServerDriverName)) +
                      QStringLiteral(";Servername=") + BracedConnectValue(login.server);
    if (login.port > 0)
        connect += QStringLiteral(";Port=") + QString::number(login.port);
    return connect + QStringLiteral(";Database=") + BracedConnectValue(database) + QStringLiteral(";UID=") +
           BracedConnectValue(login.user) + QStringLiteral(";PWD=") + BracedConnectValue(login.password) + u';';
}

bool TestServerConnection(const ServerLogin& login, const QString& database)
{
    COdbcConnection connection;
    QString error;
    const bool opened = connection.Open(ServerConnectString(login, database), &error);
    connection.Close();
    return opened;
}

bool ReadServerDataSource(const QString& name, ServerLogin* login, QString* database)
{
    QString location;
    if (!ResolveDataSource(name, &location))
        return false;
    const qsizetype mark = location.indexOf(kServerMark);
    if (mark < 0)
        return false;
    ServerLogin read;
    read.server = location.left(mark);
    read.port = DataSourceEntry(name, "Port").toInt();
    if (!ReadDataSourceCredentials(name, &read.user, &read.password))
        return false;
    *login = read;
    *database = location.mid(mark + kServerMark.size());
    return !login->server.isEmpty() && !database->isEmpty();
}

QStringList ServerBrowserTableStatements()
{
    const std::vector<QString> low = BitmapFontKeyColumns(0, kLowKeyCount);
    const std::vector<QString> printable = BitmapFontKeyColumns(kFirstPrintableKey, kPrintableKeyCount);
    const std::vector<QString> high = BitmapFontKeyColumns(kLowKeyCount, kLowKeyCount);
    return {ServerMessagesTable(),
            ServerTemplateTable("FontStyles"),
            KeyTableStatement("BitmapFonts", printable, false),
            KeyTableStatement("BitmapFontsHigh", high, true),
            KeyTableStatement("BitmapFontsLow", low, true),
            ServerTemplateTable("BitmapFontTable")};
}

bool CreateServerBrowserDatabase(const QString& database, const ServerLogin& login, QString* error)
{
    if (error)
        error->clear();
    {
        COdbcConnection server;
        QString openError;
        if (!server.Open(ServerConnectString(login, QLatin1String(kServerMaintenanceDatabase)), &openError)) {
            CLogger::Instance().Log(7, "Browser", "Server \"%s\" does not answer: %s", qPrintable(login.server),
                                    qPrintable(openError));
            return false;
        }
        QSqlQuery query(server.Database());
        if (!RunServerStatement(&query, QStringLiteral("CREATE DATABASE ") + QuotedServerIdentifier(database), error))
            return false;
    }
    COdbcConnection made;
    QString openError;
    if (!made.Open(ServerConnectString(login, database), &openError)) {
        if (error)
            *error = openError;
        return false;
    }
    QSqlQuery query(made.Database());
    for (const QString& statement : ServerBrowserTableStatements()) {
        if (statement.isEmpty()) {
            if (error)
                *error = QStringLiteral("The blank browser database is missing from the program");
            return false;
        }
        if (!RunServerStatement(&query, statement, error))
            return false;
    }
    CLogger::Instance().Log(1, "Browser", "Created browser database \"%s\" on \"%s\"", qPrintable(database),
                            qPrintable(login.server));
    return true;
}

QStringList ListServerBrowserDatabases(const ServerLogin& login, bool* connected, QString* error)
{
    *connected = false;
    if (error)
        error->clear();
    QStringList names;
    {
        COdbcConnection server;
        QString openError;
        if (!server.Open(ServerConnectString(login, QLatin1String(kServerMaintenanceDatabase)), &openError))
            return names;
        *connected = true;
        QSqlQuery query(server.Database());
        query.setForwardOnly(true);
        if (!RunServerStatement(&query,
                                QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                               "AND datallowconn ORDER BY datname"),
                                error))
            return names;
        while (query.next())
            names.append(query.value(0).toString());
    }
    // A database's tables are seen only from a connection to it, one each.
    QStringList browser;
    for (const QString& name : names) {
        COdbcConnection connection;
        QString openError;
        if (!connection.Open(ServerConnectString(login, name), &openError))
            continue;
        QSqlQuery probe(connection.Database());
        probe.setForwardOnly(true);
        if (probe.exec(QStringLiteral("SELECT AssetGUID FROM Messages WHERE 1 = 0")))
            browser.append(name);
    }
    std::sort(browser.begin(), browser.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return browser;
}

bool DropServerDatabase(const QString& database, const ServerLogin& login, QString* error)
{
    COdbcConnection server;
    if (!server.Open(ServerConnectString(login, QLatin1String(kServerMaintenanceDatabase)), error))
        return false;
    QSqlQuery query(server.Database());
    if (!RunServerStatement(&query, QStringLiteral("DROP DATABASE ") + QuotedServerIdentifier(database), error))
        return false;
    CLogger::Instance().Log(1, "Browser", "Dropped browser database \"%s\" on \"%s\"", qPrintable(database),
                            qPrintable(login.server));
    return true;
}

} // namespace orvia::assetdb
