#pragma once

// Messages rows to and from MessageRecord: read by position (the first 14
// columns), written with the texts cut to 254 characters in the record and
// a new GUID for a record without one.

#include "assetdb/BoundStatement.h"
#include "assetdb/BrowserRecords.h"

class QSqlQuery;

namespace orvia::assetdb {

enum class MessageAssetType : int32_t
{
    Message = 0,
    Image = 1,
    Link = 5,
};

// Copies the current row; images leave the number alone.
void ReadMessageRow(const QSqlQuery& query, MessageRecord* record, MessageAssetType type);
// The insert of a new row and the update of the row of `record.id`.
BoundStatement InsertMessageRow(MessageRecord* record, MessageAssetType type);
BoundStatement UpdateMessageRow(MessageRecord* record, MessageAssetType type);

// A new GUID in registry form (38 characters, braces included).
QString NewAssetGuid();
// A byte column's value: an empty value is one zero byte.
QByteArray StoredBytes(const QByteArray& bytes);
// A byte column as read: one byte or less is no value.
QByteArray ReadBytes(const QVariant& value);
// Seconds since 1970 (UTC) as the date column holds them, and back.
QVariant StoredTime(int64_t seconds);
int64_t ReadTime(const QVariant& value);
// `text` cut to the text columns' limit.
QString CutText(const QString& text);

} // namespace orvia::assetdb
