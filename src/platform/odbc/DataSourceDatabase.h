#pragma once

// GetDataSourceDatabase: the database file behind an ODBC data source, as
// unixODBC's configuration gives it (the user's odbc.ini, then the
// system's: SQLGetPrivateProfileString). The file is the data source's
// "Database" entry (the SQLite and most file drivers), else its "DBQ"
// entry (the file drivers that kept the older name).

#include <QString>

namespace orvia {

// True when `name` is a configured data source; `file` then holds its
// database file (empty when it names none).
bool GetDataSourceDatabase(const QString& name, QString* file);

} // namespace orvia
