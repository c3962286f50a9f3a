#pragma once

// DataSourceConfig: what a data provider reads and how, as its
// configuration text holds it (docs/formats/data-source.md): the first line
// "Orvia Data Source 1", then one "key=value" line per setting.

#include <QString>
#include <QStringList>

struct DataSourceConfig
{
    static constexpr int kVersion = 1;
    // The longest configuration text read.
    static constexpr qsizetype kMaxText = 64 * 1024;

    enum class Kind { None, Csv, Xml, Odbc };

    Kind kind = Kind::None;
    QString file;        // csv, xml: the file's path
    QString record;      // xml: the element name of a record (empty: the root's children)
    QString dsn;         // odbc: a data source name of odbc.ini
    QString table;       // odbc: the table or view
    QStringList columns; // odbc: the columns read (empty: all)
    QString filterColumn; // odbc: only the rows whose column equals filterValue
    QString filterValue;
    QString name;        // display name (empty: one made from the source)

    // Reads a configuration text; false with `error` set for one that is
    // not of this form (the config is then unchanged).
    static bool Parse(const QString& text, DataSourceConfig* config, QString* error);
    QString Format() const;
    // The display name: `name`, else the file's name or "dsn: table".
    QString DisplayName() const;
};
