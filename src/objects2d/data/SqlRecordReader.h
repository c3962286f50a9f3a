#pragma once

// SqlRecordReader: records from a table or view of an ODBC data source,
// through Qt SQL's ODBC driver. The source is named only as a data source
// name of odbc.ini (which the administrator set up, with its driver and
// any credentials): a name that could carry connection keywords ("=", ";"
// or braces, so never "DRIVER=") is refused. The connection is opened
// read-only; the table and every column must be in the source's catalogue
// and are quoted as identifiers; the filter value is bound, never written
// into the statement. Nothing of the connection is logged.

#include "objects2d/data/DataRecordSet.h"

#include <QString>

struct DataSourceConfig;

class SqlRecordReader
{
public:
    // Whether `dsn` is only a data source name.
    static bool IsPlainDataSourceName(const QString& dsn);
    // False with `error` set when the source, table or a column cannot be
    // read; `records` is then unchanged. `connected` (may be null) tells
    // whether the data source itself opened.
    static bool Read(const DataSourceConfig& config, DataRecordSet* records, QString* error,
                     bool* connected = nullptr);
};
