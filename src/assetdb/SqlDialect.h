#pragma once

// The browser's statements are written in one dialect (the desktop
// database engine of the first browser databases: "Select Top n", Val,
// DateValue, Access type words). Each engine the browser reaches through
// ODBC gets them in its own words here, so the statements keep their order
// and words everywhere else. Only program-made text passes through: every
// value is a bound parameter ("?"), never part of the text.

#include <QString>

namespace orvia::assetdb {

enum class SqlDialect
{
    Access,     // the statements as written
    Sqlite,     // the desktop database file (SQLite ODBC driver)
    PostgreSql, // the shared server (psqlODBC)
};

// The dialect of an ODBC driver's name or library as odbc.ini gives it.
SqlDialect DialectOfDriver(const QString& driver);

// `statement` in the words of `dialect`.
QString TranslateStatement(const QString& statement, SqlDialect dialect);

} // namespace orvia::assetdb
