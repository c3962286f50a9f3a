#pragma once

// CBrowserDatabase: one browser data source, connected on first use. A
// connect brings the tables of an older database up to the present format
// (CheckFormat of each kind). Statements are the browser's own, in the
// dialect of the source's driver; values are always bound.

#include "assetdb/BoundStatement.h"
#include "assetdb/OdbcConnection.h"
#include "assetdb/SqlDialect.h"

#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvia::assetdb {

class CBrowserSearchCriteria;

class CBrowserDatabase
{
public:
    // `kind` names the kind in the log ("Message", "Font", "BitmapFont").
    explicit CBrowserDatabase(const char* kind = "");
    virtual ~CBrowserDatabase();
    CBrowserDatabase(const CBrowserDatabase&) = delete;
    CBrowserDatabase& operator=(const CBrowserDatabase&) = delete;

    // True when connected (at once when already connected).
    bool Connect();
    // Closes, takes the new name, connects.
    bool Reconnect(const QString& dataSource);
    void Close();
    bool IsOpen() const { return m_connection.IsOpen(); }

    const QString& DataSourceName() const { return m_dataSource; }
    // The connect string as it was last built, its PWD left out.
    QString ConnectStringForLog() const;
    SqlDialect Dialect() const { return m_dialect; }
    int32_t RecordCount() const { return m_recordCount; }
    void SetRecordCount(int32_t count) { m_recordCount = count; }

    // Runs a statement; false with `error` set.
    bool Execute(const BoundStatement& statement, QString* error = nullptr);
    // A select, positioned before its first row; null with `error` set.
    std::unique_ptr<QSqlQuery> Select(const BoundStatement& statement, bool forwardOnly, QString* error = nullptr);
    // The number of columns of a table; -1 when it cannot be read.
    int ColumnCount(const QString& table);
    // Whether the table can be read.
    bool TableExists(const QString& table);
    // Makes a table from the built-in blank database when it is missing.
    bool EnsureTable(const QString& table);
    // Ranks the table's rows for the Can rows of `criteria`: 0 for the
    // first, 1 for the second, 100 for none.
    void RankRows(const CBrowserSearchCriteria& criteria, const QString& table);
    // The id the last insert made.
    int32_t LastInsertId(const QString& table);

protected:
    // Brings the tables up to the present format; false with `error` set.
    virtual bool CheckFormat(QString* error);
    void LogCheckLine() const;

private:
    QString BuildConnectString() const;

    QString m_kind;
    QString m_dataSource;
    QString m_connectString;
    int32_t m_recordCount = -1;
    SqlDialect m_dialect = SqlDialect::Access;
    COdbcConnection m_connection;
};

} // namespace orvia::assetdb
