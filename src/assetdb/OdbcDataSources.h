#pragma once

// The ODBC data sources of the asset browser, on unixODBC's configuration
// (odbc.ini: the user's file, then the system's; ODBCINI and ODBCSYSINI
// name others). A data source is named only by a plain data-source name:
// a name that could carry connection or odbc.ini syntax is refused before
// anything is read or written.
//
// The desktop browser database is a SQLite file (".db" or ".DB") on the
// SQLite ODBC driver; a server browser database is a PostgreSQL database on
// psqlODBC, whose location is "server::database". A server source's "PWD"
// is stored protected (ProtectPassword) and unprotected when it is read; a
// "PWD" that is not in the protected form is used as it stands.

#include <QString>

#include <map>

namespace orvia::assetdb {

inline constexpr const char* kDefaultBrowserDataSource = "Browser";
inline constexpr const char* kDesktopDatabaseFileName = "Browser.db";
inline constexpr const char* kDesktopDriverName = "SQLite3";
inline constexpr const char* kServerDriverName = "PostgreSQL Unicode";
inline constexpr const char* kFileNotFoundText = "File was not found";
inline constexpr const char* kBrowserDatabaseVersion = "1.0";
// How long a database file made or changed by another connection is waited for.
inline constexpr int kDatabaseFileWaitMs = 5000;

// Whether `name` is only a data-source name (see SqlRecordReader).
bool IsPlainDataSourceName(const QString& name);
// A user data source of that name exists (system sources do not count).
bool DataSourceExists(const QString& name);
// One entry of the source's section, the user's first, then the system's.
QString DataSourceEntry(const QString& name, const char* entry);
// The database behind a source: a file path, "server::database" or empty
// (another driver); false when no section names it (a desktop file that is
// missing gives false too).
bool ResolveDataSource(const QString& name, QString* location);
// The connect string of a source: its driver and every entry of its
// section as attributes (the values by the connection-string rules), the
// stored login with the password unprotected. Empty for a name that is no
// plain data-source name or names no section. The driver manager then needs
// no odbc.ini of its own, whose reads it keeps for a while under the file's
// name only.
QString DataSourceConnectString(const QString& name);
// The stored login; true only when both were there.
bool ReadDataSourceCredentials(const QString& name, QString* user, QString* password);
// The connect string of a desktop database file; empty for a path the
// driver could not be given (a semicolon, a brace or outer blanks).
QString DesktopDatabaseConnectString(const QString& path);
// Whether `path` is one existing desktop database file (".db" or ".DB").
bool IsDesktopDatabaseFile(const QString& path);
// Registers `path` as the user data source `name` on the SQLite driver.
// False with `error` "File was not found" for a path that is not a desktop
// database file; false without a text when the source already names
// another existing desktop database (that registration stands); false
// with a text for a path longer than odbc.ini holds in an entry.
bool RegisterDesktopDataSource(const QString& name, const QString& path, QString* error = nullptr);
// Writes a user data source for a PostgreSQL browser database (port 0:
// the driver's own), the password protected. False when a value could not
// be written (or is longer than odbc.ini holds in an entry).
bool CreateServerDataSource(const QString& name, const QString& database, const QString& server,
                            const QString& user, const QString& password, int port = 0, QString* error = nullptr);
// Removes a user data source's section and its list entry.
bool RemoveDataSourceEntry(const QString& name);
// Whether the file is a desktop browser database (GeneralInfo's first row
// holds exactly "1.0", any case).
bool IsBrowserDesktopDatabase(const QString& path);
// Makes a blank desktop browser database at `path` (which must not exist)
// and waits (at most kDatabaseFileWaitMs) until it reads.
bool CreateDesktopBrowserDatabase(const QString& path, QString* error = nullptr);
// Start-up's "Browser": the desktop database in `dataFolder`, made from the
// blank template when it is missing, and registered unless "Browser" names
// another database. True when "Browser" names a browser database after it.
bool RegisterDefaultDataSource(const QString& dataFolder, QString* error = nullptr);
// Waits until `path` opens for reading, every 10 ms, at most `timeoutMs`;
// false (logged) when it did not.
bool WaitForReadableFile(const QString& path, int timeoutMs = kDatabaseFileWaitMs);
// Data-source name to location of every source that holds a browser
// database: desktop files that are browser databases, and server sources
// whose connection opens.
std::map<QString, QString> ListBrowserDataSources();

} // namespace orvia::assetdb
