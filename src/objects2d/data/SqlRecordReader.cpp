#include "objects2d/data/SqlRecordReader.h"

#include "objects2d/data/DataSourceConfig.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr qsizetype kMaxDataSourceName = 128;

QAtomicInteger<quint64> g_sqlConnectionSerial; // names each reader's own connection

// One connection of the reader's own, removed with it.
class ScopedSqlConnection
{
public:
    ScopedSqlConnection()
        : m_name(QStringLiteral("orvia-data-%1").arg(g_sqlConnectionSerial.fetchAndAddRelaxed(1)))
    {
    }
    ~ScopedSqlConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isValid()) {
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ScopedSqlConnection(const ScopedSqlConnection&) = delete;
    ScopedSqlConnection& operator=(const ScopedSqlConnection&) = delete;

    QSqlDatabase Add() const { return QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name); }

private:
    QString m_name;
};

// The catalogue's own spelling of `name` among `names` (exact first, then
// ignoring case); empty when it is not there.
QString FindInCatalogue(const QStringList& names, const QString& name)
{
    if (names.contains(name)) {
        return name;
    }
    for (const QString& known : names) {
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            return known;
        }
    }
    return QString();
}

QStringList RecordFieldNames(const QSqlRecord& record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        names.append(record.fieldName(i));
    }
    return names;
}

bool ResolveColumns(const QStringList& wanted, const QStringList& catalogue, QStringList* columns, QString* error)
{
    if (wanted.isEmpty()) {
        *columns = catalogue;
        return true;
    }
    for (const QString& column : wanted) {
        const QString known = FindInCatalogue(catalogue, column.trimmed());
        if (known.isEmpty()) {
            *error = QStringLiteral("no column \"%1\"").arg(column);
            return false;
        }
        columns->append(known);
    }
    return true;
}

QString BuildSelect(const QSqlDriver& driver, const QString& table, const QStringList& columns, const QString& filter)
{
    QStringList quoted;
    for (const QString& column : columns) {
        quoted.append(driver.escapeIdentifier(column, QSqlDriver::FieldName));
    }
    QString statement = QStringLiteral("SELECT %1 FROM %2")
                            .arg(quoted.join(QStringLiteral(", ")), driver.escapeIdentifier(table, QSqlDriver::TableName));
    if (!filter.isEmpty()) {
        statement += QStringLiteral(" WHERE %1 = ?").arg(driver.escapeIdentifier(filter, QSqlDriver::FieldName));
    }
    return statement;
}

bool ReadRows(QSqlQuery& query, qsizetype fieldCount, DataRecordSet* read, QString* error)
{
    while (query.next()) {
        if (read->records.size() >= DataRecordSet::kMaxRecords) {
            *error = QStringLiteral("more than %1 records").arg(DataRecordSet::kMaxRecords);
            return false;
        }
        QStringList record;
        for (int i = 0; i < fieldCount; ++i) {
            record.append(query.value(i).toString());
        }
        read->records.push_back(std::move(record));
    }
    if (query.lastError().isValid()) {
        *error = QStringLiteral("cannot read the rows: %1").arg(query.lastError().text());
        return false;
    }
    return true;
}

bool ReadFromConnection(QSqlDatabase& db, const DataSourceConfig& config, DataRecordSet* read, QString* error)
{
    const QString table = FindInCatalogue(db.tables(QSql::AllTables), config.table);
    if (table.isEmpty()) {
        *error = QStringLiteral("no table \"%1\" in \"%2\"").arg(config.table, config.dsn);
        return false;
    }
    const QStringList catalogue = RecordFieldNames(db.record(table));
    QStringList columns;
    if (!ResolveColumns(config.columns, catalogue, &columns, error)) {
        return false;
    }
    QString filter;
    if (!config.filterColumn.isEmpty()) {
        filter = FindInCatalogue(catalogue, config.filterColumn);
        if (filter.isEmpty()) {
            *error = QStringLiteral("no column \"%1\"").arg(config.filterColumn);
            return false;
        }
    }
    if (columns.isEmpty() || columns.size() > DataRecordSet::kMaxFields) {
        *error = QStringLiteral("table \"%1\" has no columns to read").arg(table);
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(BuildSelect(*db.driver(), table, columns, filter))) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(table, query.lastError().text());
        return false;
    }
    if (!filter.isEmpty()) {
        query.addBindValue(config.filterValue);
    }
    if (!query.exec()) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(table, query.lastError().text());
        return false;
    }
    read->fields = columns;
    const QSqlRecord described = db.record(table);
    for (const QString& column : columns) {
        const QSqlField field = described.field(column);
        read->columnTypes.push_back({field.typeID(), field.length(), field.precision()});
    }
    return ReadRows(query, columns.size(), read, error);
}

} // namespace

bool SqlRecordReader::IsPlainDataSourceName(const QString& dsn)
{
    if (dsn.trimmed().isEmpty() || dsn.size() > kMaxDataSourceName) {
        return false;
    }
    for (const QChar c : dsn) {
        if (c == QLatin1Char('=') || c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') ||
            c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

bool SqlRecordReader::Read(const DataSourceConfig& config, DataRecordSet* records, QString* error, bool* connected)
{
    if (connected) {
        *connected = false;
    }
    if (!IsPlainDataSourceName(config.dsn)) {
        *error = QStringLiteral("\"%1\" is not a data source name").arg(config.dsn);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        *error = QStringLiteral("no ODBC driver");
        return false;
    }
    DataRecordSet read;
    bool ok = false;
    {
        const ScopedSqlConnection connection;
        QSqlDatabase db = connection.Add();
        // The bare name connects by data source name alone (no connection
        // text is ever built from the message).
        db.setDatabaseName(config.dsn);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
        if (!db.open()) {
            // The driver's own words only: the connection text is never shown.
            *error = QStringLiteral("cannot open data source \"%1\": %2").arg(config.dsn, db.lastError().databaseText());
        } else {
            if (connected) {
                *connected = true;
            }
            ok = ReadFromConnection(db, config, &read, error);
        }
    }
    if (ok) {
        *records = std::move(read);
    }
    return ok;
}
