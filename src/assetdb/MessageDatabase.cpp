// CBrowserMessageDatabase: message rows and the Messages upgrade (AssetType,
// then the asset columns, the folder map and a GUID in every row).

#include "assetdb/MessageDatabase.h"

#include "assetdb/MessageRowStore.h"
#include "assetdb/PagedStatements.h"
#include "assetdb/SearchCriteria.h"
#include "platform/log/Logger.h"

#include <QElapsedTimer>

namespace orvia::assetdb {

namespace {

constexpr int kColumnsWithAssetType = 13;
constexpr int kColumnsWithAssetGuid = 14;

const char* const kDirectoryMapCreation = "CREATE TABLE DirectoryMap (\n   ID AUTOINCREMENT PRIMARY KEY,\n   Name "
                                          "VARCHAR(64),\n   Parent INTEGER,\n   Class VARCHAR(128)\n)\n";

bool RunAll(CBrowserDatabase* database, const QStringList& statements, QString* error)
{
    for (const QString& statement : statements) {
        if (!database->Execute({statement, {}}, error))
            return false;
    }
    return true;
}

} // namespace

CBrowserMessageDatabase::CBrowserMessageDatabase() : CBrowserDatabase("Message") {}

bool CBrowserMessageDatabase::CheckFormat(QString* error)
{
    LogCheckLine();
    const int columns = ColumnCount(QStringLiteral("Messages"));
    if (columns < 0) {
        *error = QStringLiteral("The Messages table cannot be read");
        return false;
    }
    if (columns < kColumnsWithAssetType &&
        !RunAll(this,
                {QStringLiteral("ALTER TABLE Messages ADD COLUMN AssetType Integer1"),
                 QStringLiteral("Update Messages Set AssetType = 0")},
                error))
        return false;
    if (columns < kColumnsWithAssetGuid) {
        if (!RunAll(this,
                    {QStringLiteral("ALTER TABLE Messages ADD COLUMN AssetGUID varchar(255)"),
                     QStringLiteral("ALTER TABLE Messages ADD COLUMN AssetClass varchar(255)"),
                     QStringLiteral("ALTER TABLE Messages ADD COLUMN AssetHome varchar(255)"),
                     QStringLiteral("ALTER TABLE Messages ADD COLUMN HomeVersion varchar(64)"),
                     QStringLiteral("ALTER TABLE Messages ADD COLUMN LocalVersion varchar(64)"),
                     QStringLiteral("ALTER TABLE Messages ADD COLUMN AssetStatus varchar(255)"),
                     QString::fromLatin1(kDirectoryMapCreation),
                     QStringLiteral("INSERT INTO DirectoryMap (Name, Parent) VALUES ('Root', 0)"),
                     QStringLiteral("INSERT INTO DirectoryMap (Name, Parent) VALUES ('Trash', 1)")},
                    error))
            return false;
        if (!GiveEveryRowAGuid(error))
            return false;
    }
    // An engine where the column already has this type refuses it: ignored
    // (the desktop engine keeps no column types and has no such statement).
    if (Dialect() != SqlDialect::Sqlite)
        Execute({QStringLiteral("ALTER TABLE Messages ALTER COLUMN MessageNumber Integer4"), {}});
    return true;
}

bool CBrowserMessageDatabase::GiveEveryRowAGuid(QString* error)
{
    auto rows = Select({QStringLiteral("Select ID From Messages Where AssetType=0 Or AssetType=1 Order By MessageNumber"),
                        {}},
                       true, error);
    if (!rows)
        return false;
    std::vector<int32_t> ids;
    while (rows->next())
        ids.push_back(rows->value(0).toInt());
    rows.reset();
    for (const int32_t id : ids) {
        if (!Execute({QStringLiteral("Update Messages Set AssetGUID = ? Where ID = ?"), {NewAssetGuid(), id}}, error))
            return false;
    }
    return true;
}

bool CBrowserMessageDatabase::AddMessage(MessageRecord* record, QString* error)
{
    if (!Connect()) {
        if (error)
            *error = QStringLiteral("Cannot connect to data source \"%1\"").arg(DataSourceName());
        return false;
    }
    CLogger::Instance().Log(1, "Browser", "Adding message record \"%s\"", qPrintable(record->title));
    return AddMessageRecord(*this, record, MessageAssetType::Message, error);
}

bool CBrowserMessageDatabase::UpdateMessage(MessageRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Updating message record \"%s\"", qPrintable(record->title));
    return UpdateMessageRecord(*this, record, MessageAssetType::Message);
}

bool CBrowserMessageDatabase::DeleteMessage(const MessageRecord& record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Deleting message record \"%s\"", qPrintable(record.title));
    return DeleteMessageRecord(*this, record.id, MessageAssetType::Message);
}

bool CBrowserMessageDatabase::LoadMessagePage(std::vector<MessageRecord>* list, CBrowserSearchCriteria& criteria,
                                              bool ascending, bool rankFirst, int32_t startNumber)
{
    list->clear();
    if (!Connect())
        return false;
    const PagedStatements statements = MessagePageStatements(criteria, ascending, rankFirst, startNumber);
    QElapsedTimer timer;
    timer.start();
    ReadRecordCount(*this, statements.count);
    CLogger::Instance().Log(1, "Browser", "Obtaining record count of %d (%lld ms)", RecordCount(),
                            static_cast<long long>(timer.elapsed()));
    if (!statements.skipCount.IsEmpty()) {
        if (auto skip = Select(statements.skipCount, true); skip && skip->next())
            criteria.SetSkip(skip->value(0).toInt());
        CLogger::Instance().Log(1, "Browser", "Obtaining skip count of %d", criteria.offset);
    }
    if (rankFirst)
        RankRows(criteria, QStringLiteral("Messages"));
    if (ReadMessagePage(*this, statements.page, MessageAssetType::Message, list))
        CLogger::Instance().Log(1, "Browser", "Created message records (%lld ms)",
                                static_cast<long long>(timer.elapsed()));
    return true;
}

bool CBrowserMessageDatabase::MessageNumberExists(int32_t number)
{
    if (!Connect())
        return false;
    auto query = Select({QStringLiteral("Select Count(ID) As RecordCount From Messages Where MessageNumber = ? AND "
                                        "AssetType=0"),
                         {number}},
                        true);
    return query && query->next() && query->value(0).toInt() > 0;
}

} // namespace orvia::assetdb
