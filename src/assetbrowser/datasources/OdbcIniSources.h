#pragma once

// The data sources of unixODBC's configuration as the data-source
// administrator edits them, through its installer library: the user's or
// the system's odbc.ini, the drivers odbcinst.ini lists. Names must be
// plain data-source names; attribute names letters, digits, "_" and
// blanks; no value may hold a line break, and an entry's "name=value" line
// is at most 999 bytes (what the installer reads back whole).

#include <QString>

#include <utility>
#include <vector>

namespace orvia::assetbrowser {

enum class OdbcIniScope
{
    User,
    System,
};

struct OdbcIniSource
{
    QString name;
    QString driver;
};

using OdbcIniAttributes = std::vector<std::pair<QString, QString>>;

class COdbcIniSources
{
public:
    static std::vector<OdbcIniSource> List(OdbcIniScope scope);
    static std::vector<QString> Drivers();
    // The entries of one source's section, in file order.
    static OdbcIniAttributes Attributes(OdbcIniScope scope, const QString& name);
    // Adds (or rewrites) a source; false with the installer's text.
    static bool Add(OdbcIniScope scope, const QString& name, const QString& driver,
                    const OdbcIniAttributes& attributes, QString* error);
    static bool Remove(OdbcIniScope scope, const QString& name, QString* error);
};

} // namespace orvia::assetbrowser
