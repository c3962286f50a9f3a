// CBrowserBitmapDatabase: image rows.

#include "assetdb/ImageDatabase.h"

#include "assetdb/MessageRowStore.h"
#include "assetdb/PagedStatements.h"
#include "assetdb/SearchCriteria.h"
#include "platform/log/Logger.h"

namespace orvia::assetdb {

CBrowserBitmapDatabase::CBrowserBitmapDatabase() : CBrowserDatabase("Bitmap") {}

bool CBrowserBitmapDatabase::AddImage(BitmapRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Adding bitmap record \"%s\"", qPrintable(record->title));
    return AddMessageRecord(*this, record, MessageAssetType::Image);
}

bool CBrowserBitmapDatabase::UpdateImage(BitmapRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Updating bitmap record \"%s\"", qPrintable(record->title));
    return UpdateMessageRecord(*this, record, MessageAssetType::Image);
}

bool CBrowserBitmapDatabase::DeleteImage(const BitmapRecord& record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Deleting bitmap record \"%s\"", qPrintable(record.title));
    return DeleteMessageRecord(*this, record.id, MessageAssetType::Image);
}

bool CBrowserBitmapDatabase::LoadImagePage(std::vector<BitmapRecord>* list, CBrowserSearchCriteria& criteria,
                                           bool ascending)
{
    list->clear();
    if (!Connect())
        return false;
    const PagedStatements statements = ImagePageStatements(criteria, ascending);
    ReadRecordCount(*this, statements.count);
    ReadMessagePage(*this, statements.page, MessageAssetType::Image, list);
    return true;
}

} // namespace orvia::assetdb
