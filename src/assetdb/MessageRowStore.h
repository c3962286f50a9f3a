#pragma once

// The Messages rows' operations that messages and images share: add,
// update, delete, the record count and one page read, each for one asset
// type. Errors of an add or update are shown as the browser shows them.

#include "assetdb/BoundStatement.h"
#include "assetdb/MessageRows.h"

#include <vector>

namespace orvia::assetdb {

class CBrowserDatabase;

// With `error` given the failure's text goes there instead of a box.
bool AddMessageRecord(CBrowserDatabase& database, MessageRecord* record, MessageAssetType type,
                      QString* error = nullptr);
bool UpdateMessageRecord(CBrowserDatabase& database, MessageRecord* record, MessageAssetType type);
bool DeleteMessageRecord(CBrowserDatabase& database, int32_t id, MessageAssetType type);
// Sets the database's record count from a count statement (-1 when it fails).
void ReadRecordCount(CBrowserDatabase& database, const BoundStatement& count);
// Reads the rows of a page statement into `list`; false (shown) when it
// did not open.
bool ReadMessagePage(CBrowserDatabase& database, const BoundStatement& page, MessageAssetType type,
                     std::vector<MessageRecord>* list);

} // namespace orvia::assetdb
