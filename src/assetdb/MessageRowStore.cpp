// The shared Messages row operations.

#include "assetdb/MessageRowStore.h"

#include "assetdb/BrowserDatabaseBase.h"
#include "core/errors/ErrorBoxes.h"

namespace orvia::assetdb {

bool AddMessageRecord(CBrowserDatabase& database, MessageRecord* record, MessageAssetType type, QString* error)
{
    QString failure;
    if (!database.Execute(InsertMessageRow(record, type), &failure)) {
        if (error)
            *error = failure;
        else
            ErrorBox("Exception adding Messages record: %s", qPrintable(failure));
        return false;
    }
    record->id = database.LastInsertId(QStringLiteral("Messages"));
    return true;
}

bool UpdateMessageRecord(CBrowserDatabase& database, MessageRecord* record, MessageAssetType type)
{
    QString error;
    if (!database.Execute(UpdateMessageRow(record, type), &error)) {
        ErrorBox("Exception updating Messages record: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool DeleteMessageRecord(CBrowserDatabase& database, int32_t id, MessageAssetType type)
{
    return database.Execute({QStringLiteral("Delete From Messages Where AssetType = ? And ID = ?"),
                             {static_cast<int>(type), id}});
}

void ReadRecordCount(CBrowserDatabase& database, const BoundStatement& count)
{
    database.SetRecordCount(-1);
    if (auto rows = database.Select(count, true); rows && rows->next())
        database.SetRecordCount(rows->value(0).toInt());
}

bool ReadMessagePage(CBrowserDatabase& database, const BoundStatement& page, MessageAssetType type,
                     std::vector<MessageRecord>* list)
{
    QString error;
    auto rows = database.Select(page, true, &error);
    if (!rows) {
        ErrorBox("Exception opening Messages recordset: %s", qPrintable(error));
        return false;
    }
    while (rows->next()) {
        MessageRecord record;
        record.fileState = BrowserFileState::Present;
        ReadMessageRow(*rows, &record, type);
        list->push_back(std::move(record));
    }
    return true;
}

} // namespace orvia::assetdb
