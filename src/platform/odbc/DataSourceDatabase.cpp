// GetDataSourceDatabase over unixODBC's configuration reader (libodbcinst).

#include "platform/odbc/DataSourceDatabase.h"

#include <odbcinst.h>

#include <array>

namespace orvia {

namespace {

// One entry of a data source's section; empty when it has none.
QString DataSourceEntry(const QByteArray& name, const char* entry)
{
    std::array<char, 4096> value{};
    const int length = SQLGetPrivateProfileString(name.constData(), entry, "", value.data(),
                                                  static_cast<int>(value.size()), "odbc.ini");
    if (length <= 0)
        return QString();
    return QString::fromUtf8(value.data());
}

} // namespace

bool GetDataSourceDatabase(const QString& name, QString* file)
{
    if (file)
        file->clear();
    const QByteArray section = name.trimmed().toUtf8();
    // A data source's name is one section: no brackets, no line ends.
    if (section.isEmpty() || section.contains('[') || section.contains(']') || section.contains('\n'))
        return false;
    // A data source is configured when its section names a driver.
    if (DataSourceEntry(section, "Driver").isEmpty())
        return false;
    QString database = DataSourceEntry(section, "Database");
    if (database.isEmpty())
        database = DataSourceEntry(section, "DBQ");
    if (file)
        *file = database;
    return true;
}

} // namespace orvia
