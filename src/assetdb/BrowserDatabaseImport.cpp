// The import of a desktop browser database file into a data source.

#include "assetdb/BrowserDatabaseImport.h"

#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/OdbcConnection.h"
#include "assetdb/OdbcDataSources.h"
#include "platform/log/Logger.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace orvia::assetdb {

namespace {

const char* const kImportedTables[] = {"Messages",       "FontStyles",      "BitmapFonts",
                                       "BitmapFontsLow", "BitmapFontsHigh", "BitmapFontTable"};
const char* const kImportSkippedColumns[] = {"ID", "SmallThumbnailBitmap", "upsize_ts"};

bool IsImportSkippedColumn(const QString& name)
{
    for (const char* skipped : kImportSkippedColumns) {
        if (name.compare(QLatin1String(skipped), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// One column copied: where it is in the source row, its destination name
// and type.
struct ImportedColumn
{
    int sourceIndex = 0;
    QString name;
    QMetaType type;
};

// The columns both tables have; names and types come from the destination.
std::vector<ImportedColumn> SharedColumns(const QSqlRecord& source, const QSqlRecord& destination)
{
    std::vector<ImportedColumn> columns;
    for (int d = 0; d < destination.count(); ++d) {
        const QSqlField field = destination.field(d);
        if (IsImportSkippedColumn(field.name()))
            continue;
        for (int s = 0; s < source.count(); ++s) {
            if (source.fieldName(s).compare(field.name(), Qt::CaseInsensitive) == 0) {
                columns.push_back({s, field.name(), field.metaType()});
                break;
            }
        }
    }
    return columns;
}

// A source value in the destination column's type (a desktop file keeps
// times and numbers as text the server would refuse).
QVariant ImportedValue(const QVariant& value, const QMetaType& type)
{
    if (value.isNull())
        return QVariant(type);
    if (type.id() == QMetaType::QDateTime && value.metaType().id() == QMetaType::QString) {
        QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
        if (!time.isValid())
            time = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return time.isValid() ? QVariant(time) : QVariant(type);
    }
    QVariant converted = value;
    if (type.isValid() && converted.metaType() != type && converted.canConvert(type) && converted.convert(type))
        return converted;
    return value;
}

BoundStatement InsertImportedRow(const char* table, const std::vector<ImportedColumn>& columns,
                                 const QSqlQuery& source)
{
    QStringList names;
    QStringList places;
    QVariantList values;
    for (const ImportedColumn& column : columns) {
        names.append(u'"' + column.name + u'"');
        places.append(QStringLiteral("?"));
        values.append(ImportedValue(source.value(column.sourceIndex), column.type));
    }
    return {QStringLiteral("INSERT INTO ") + QLatin1String(table) + QStringLiteral(" (") +
                names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                places.join(QStringLiteral(", ")) + u')',
            values};
}

enum class TableImport
{
    Copied,
    Skipped,
    Failed,
};

TableImport ImportTable(CBrowserDatabase& destination, const COdbcConnection& file, const char* table,
                        QString* error)
{
    const bool messages = qstrcmp(table, "Messages") == 0;
    const QString select = QStringLiteral("Select * From ") + QLatin1String(table);
    auto target = destination.Select({select, {}}, true, error);
    if (!target)
        return TableImport::Failed;
    const QSqlRecord targetRecord = target->record();
    target.reset();
    QSqlQuery source(file.Database());
    source.setForwardOnly(true);
    if (!source.exec(select)) {
        CLogger::Instance().Log(7, "Browser", "Import: table %s not read: %s", table,
                                qPrintable(source.lastError().text()));
        if (!messages)
            return TableImport::Skipped;
        if (error)
            *error = source.lastError().text();
        return TableImport::Failed;
    }
    const std::vector<ImportedColumn> columns = SharedColumns(source.record(), targetRecord);
    int rows = 0;
    while (source.next()) {
        QString rowError;
        if (!destination.Execute(InsertImportedRow(table, columns, source), &rowError)) {
            CLogger::Instance().Log(7, "Browser", "Import: a row of %s not appended: %s", table,
                                    qPrintable(rowError));
            if (!messages)
                return TableImport::Skipped;
            if (error)
                *error = rowError;
            return TableImport::Failed;
        }
        ++rows;
    }
    CLogger::Instance().Log(1, "Browser", "Import: %d rows of %s", rows, table);
    return TableImport::Copied;
}

} // namespace

bool ImportDesktopBrowserDatabase(const QString& path, const QString& dataSource, QString* error)
{
    if (error)
        error->clear();
    CBrowserDatabase destination("Import");
    if (!destination.Reconnect(dataSource))
        return false;
    const QString connect = DesktopDatabaseConnectString(path);
    if (connect.isEmpty())
        return false;
    COdbcConnection file;
    QString openError;
    if (!file.Open(connect, &openError)) {
        CLogger::Instance().Log(7, "Browser", "Import: \"%s\" does not open: %s", qPrintable(path),
                                qPrintable(openError));
        return false;
    }
    for (const char* table : kImportedTables) {
        if (ImportTable(destination, file, table, error) == TableImport::Failed)
            return false;
    }
    return true;
}

} // namespace orvia::assetdb
