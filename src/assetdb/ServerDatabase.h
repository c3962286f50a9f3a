#pragma once

// Browser databases on a PostgreSQL server (psqlODBC): making one with the
// browser's tables, listing a server's browser databases, testing a login
// and dropping a database when its data source goes. The server's own
// database "postgres" is where a server is reached before a browser
// database exists. Every name is written as a quoted identifier and every
// connect value by the connection-string rules; no password reaches a log.
//
// The server text of a dialog may end in ":port" (the driver's own port
// without it).

#include <QString>
#include <QStringList>

namespace orvia::assetdb {

// The database every PostgreSQL server has, used to reach the server.
inline constexpr const char* kServerMaintenanceDatabase = "postgres";

struct ServerLogin
{
    QString server;
    int port = 0;
    QString user;
    QString password;
};

// "host" or "host:port" as a server and port (0: none given). A text whose
// part after the last colon is no port is all server.
void SplitServerText(const QString& text, QString* server, int* port);
// `name` as a quoted identifier ("" doubled).
QString QuotedServerIdentifier(const QString& name);
// The connect string of `database` on the login's server.
QString ServerConnectString(const ServerLogin& login, const QString& database);
// Whether a connection to `database` opens with the login.
bool TestServerConnection(const ServerLogin& login, const QString& database);
// The server, login and database of a server data source; false when the
// source is no server source or lacks one of them.
bool ReadServerDataSource(const QString& name, ServerLogin* login, QString* database);

// The statements that make the browser's server tables (Messages,
// FontStyles, BitmapFonts, BitmapFontsHigh, BitmapFontsLow,
// BitmapFontTable), columns in the order the browser reads them.
QStringList ServerBrowserTableStatements();
// Makes `database` on the server and its tables. False with the server's
// text in `error` when a statement failed (an existing name fails and its
// database is left alone; a database made before a later failure stays);
// false with `error` empty when the server does not answer.
bool CreateServerBrowserDatabase(const QString& database, const ServerLogin& login, QString* error);
// The server's databases whose Messages table has AssetGUID, sorted.
// `connected` says whether the server answered; `error` holds its text when
// the listing itself failed.
QStringList ListServerBrowserDatabases(const ServerLogin& login, bool* connected, QString* error);
// Drops `database` from the server. False with the server's text.
bool DropServerDatabase(const QString& database, const ServerLogin& login, QString* error);

} // namespace orvia::assetdb
