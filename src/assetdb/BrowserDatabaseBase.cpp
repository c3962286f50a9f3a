// CBrowserDatabase: the connection, its format check and the statements
// every kind shares.

#include "assetdb/BrowserDatabaseBase.h"

#include "assetdb/OdbcDataSources.h"
#include "assetdb/DatabaseTemplate.h"
#include "assetdb/SearchCriteria.h"
#include "core/errors/ErrorBoxes.h"
#include "platform/log/Logger.h"

#include <QSqlError>
#include <QSqlRecord>

namespace orvia::assetdb {

namespace {

constexpr int32_t kUnrankedOrder = 100;

void BindAll(QSqlQuery* query, const QVariantList& values)
{
    for (const QVariant& value : values)
        query->addBindValue(value);
}

} // namespace

CBrowserDatabase::CBrowserDatabase(const char* kind)
    : m_kind(QString::fromLatin1(kind)), m_dataSource(QLatin1String(kDefaultBrowserDataSource))
{
}

CBrowserDatabase::~CBrowserDatabase() = default;

QString CBrowserDatabase::BuildConnectString() const
{
    return DataSourceConnectString(m_dataSource);
}

QString CBrowserDatabase::ConnectStringForLog() const
{
    return assetdb::ConnectStringForLog(m_connectString);
}

bool CBrowserDatabase::Connect()
{
    if (m_connection.IsOpen())
        return true;
    // Only a plain name reaches the connect string.
    if (!IsPlainDataSourceName(m_dataSource)) {
        CLogger::Instance().Log(7, "Browser", "Refused data source name \"%s\"", qPrintable(m_dataSource));
        return false;
    }
    m_connectString = BuildConnectString();
    if (m_connectString.isEmpty()) {
        CLogger::Instance().Log(7, "Browser", "No data source \"%s\"", qPrintable(m_dataSource));
        return false;
    }
    m_dialect = DialectOfDriver(DataSourceEntry(m_dataSource, "Driver"));
    CLogger::Instance().Log(1, "SplashScreen", "Attempting to connect to %s DSN \"%s\"", qPrintable(m_kind),
                            qPrintable(m_dataSource));
    QString error;
    if (!m_connection.Open(m_connectString, &error)) {
        ErrorBox("Failure opening Browser database: %s", qPrintable(error));
        return false;
    }
    CLogger::Instance().Log(1, "SplashScreen", "Connected to database with \"%s\"", qPrintable(ConnectStringForLog()));
    if (!CheckFormat(&error))
        ErrorBox("Failure validating browser format: %s", qPrintable(error));
    return true;
}

bool CBrowserDatabase::Reconnect(const QString& dataSource)
{
    Close();
    m_dataSource = dataSource;
    return Connect();
}

void CBrowserDatabase::Close()
{
    m_connection.Close();
}

bool CBrowserDatabase::CheckFormat(QString* /*error*/)
{
    LogCheckLine();
    return true;
}

void CBrowserDatabase::LogCheckLine() const
{
    CLogger::Instance().Log(1, "SplashScreen", "Checking database format of DSN \"%s\"", qPrintable(m_dataSource));
}

bool CBrowserDatabase::Execute(const BoundStatement& statement, QString* error)
{
    QSqlQuery query(m_connection.Database());
    if (!query.prepare(TranslateStatement(statement.text, m_dialect))) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    BindAll(&query, statement.values);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

std::unique_ptr<QSqlQuery> CBrowserDatabase::Select(const BoundStatement& statement, bool forwardOnly, QString* error)
{
    auto query = std::make_unique<QSqlQuery>(m_connection.Database());
    query->setForwardOnly(forwardOnly);
    if (!query->prepare(TranslateStatement(statement.text, m_dialect))) {
        if (error)
            *error = query->lastError().text();
        return nullptr;
    }
    BindAll(query.get(), statement.values);
    if (!query->exec()) {
        if (error)
            *error = query->lastError().text();
        return nullptr;
    }
    return query;
}

int CBrowserDatabase::ColumnCount(const QString& table)
{
    // Table names come from the program only.
    auto query = Select({QStringLiteral("Select * From ") + table, {}}, true);
    if (!query)
        return -1;
    return query->record().count();
}

bool CBrowserDatabase::TableExists(const QString& table)
{
    return Select({QStringLiteral("Select ID From ") + table, {}}, true) != nullptr;
}

bool CBrowserDatabase::EnsureTable(const QString& table)
{
    if (TableExists(table))
        return true;
    const QStringList statements = BrowserTemplateTableStatements(table);
    if (statements.isEmpty())
        return false;
    for (const QString& statement : statements) {
        QString error;
        if (!Execute({statement, {}}, &error)) {
            CLogger::Instance().Log(7, "Browser", "Cannot add table %s: %s", qPrintable(table), qPrintable(error));
            return false;
        }
    }
    return true;
}

void CBrowserDatabase::RankRows(const CBrowserSearchCriteria& criteria, const QString& table)
{
    if (criteria.items.empty())
        return;
    QString error;
    if (!Execute({QStringLiteral("Update ") + table + QStringLiteral(" Set SortOrder = ") +
                      QString::number(kUnrankedOrder),
                  {}},
                 &error))
        ErrorBox("%s", qPrintable(error));
    int32_t rank = 0;
    for (const CriteriaItem& item : criteria.items) {
        if (!item.can || item.value.trimmed().isEmpty())
            continue;
        BoundStatement statement{QStringLiteral("Update ") + table + QStringLiteral(" Set SortOrder = ") +
                                     QString::number(rank) + QStringLiteral(" Where SortOrder = ") +
                                     QString::number(kUnrankedOrder),
                                 {}};
        if (criteria.AppendCondition(&statement, item, true) && !Execute(statement, &error))
            ErrorBox("%s", qPrintable(error));
        ++rank;
    }
}

int32_t CBrowserDatabase::LastInsertId(const QString& table)
{
    auto query = Select({QStringLiteral("Select Max(ID) From ") + table, {}}, true);
    if (!query || !query->next())
        return 0;
    return query->value(0).toInt();
}

} // namespace orvia::assetdb
