#pragma once

// CBrowserMessageDatabase: the messages of a browser database (Messages
// rows with AssetType 0), a page at a time, and the upgrade of an older
// Messages table.

#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/BrowserRecords.h"

#include <vector>

namespace orvia::assetdb {

class CBrowserSearchCriteria;

class CBrowserMessageDatabase : public CBrowserDatabase
{
public:
    CBrowserMessageDatabase();

    // With `error` given a failure is not shown: its text goes there.
    bool AddMessage(MessageRecord* record, QString* error = nullptr);
    bool UpdateMessage(MessageRecord* record);
    bool DeleteMessage(const MessageRecord& record);
    // One page of messages (start number -1: by the criteria's offset).
    // False only when the source cannot be reached; the record count is
    // the number of rows the count found (-1 when it could not count).
    bool LoadMessagePage(std::vector<MessageRecord>* list, CBrowserSearchCriteria& criteria, bool ascending,
                         bool rankFirst, int32_t startNumber = -1);
    bool MessageNumberExists(int32_t number);

protected:
    bool CheckFormat(QString* error) override;

private:
    bool GiveEveryRowAGuid(QString* error);
};

} // namespace orvia::assetdb
