// CBrowserBitmapDatabase: image rows.

#include "assetdb/ImageDatabase.h"

#include "assetdb/MessageRows.h"
#include "assetdb/PagedStatements.h"
#include "assetdb/SearchCriteria.h"
#include "core/errors/ErrorBoxes.h"
#include "platform/log/Logger.h"

namespace orvia::assetdb {

CBrowserBitmapDatabase::CBrowserBitmapDatabase() : CBrowserDatabase("Bitmap") {}

bool CBrowserBitmapDatabase::AddImage(BitmapRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Adding bitmap record \"%s\"", qPrintable(record->title));
    QString error;
    if (!Execute(InsertMessageRow(record, MessageAssetType::Image), &error)) {
        ErrorBox("Exception adding Messages record: %s", qPrintable(error));
        return false;
    }
    record->id = LastInsertId(QStringLiteral("Messages"));
    return true;
}

bool CBrowserBitmapDatabase::UpdateImage(BitmapRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Updating bitmap record \"%s\"", qPrintable(record->title));
    QString error;
    if (!Execute(UpdateMessageRow(record, MessageAssetType::Image), &error)) {
        ErrorBox("Exception updating Messages record: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool CBrowserBitmapDatabase::DeleteImage(const BitmapRecord& record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Deleting bitmap record \"%s\"", qPrintable(record.title));
    return Execute({QStringLiteral("Delete From Messages Where AssetType=1 And ID = ?"), {record.id}});
}

bool CBrowserBitmapDatabase::LoadImagePage(std::vector<BitmapRecord>* list, CBrowserSearchCriteria& criteria,
                                           bool ascending)
{
    list->clear();
    if (!Connect())
        return false;
    const PagedStatements statements = ImagePageStatements(criteria, ascending);
    SetRecordCount(-1);
    if (auto count = Select(statements.count, true); count && count->next())
        SetRecordCount(count->value(0).toInt());
    QString error;
    auto page = Select(statements.page, true, &error);
    if (!page) {
        ErrorBox("Exception opening Messages recordset: %s", qPrintable(error));
        return true;
    }
    while (page->next()) {
        BitmapRecord record;
        record.fileState = BrowserFileState::Present;
        ReadMessageRow(*page, &record, MessageAssetType::Image);
        list->push_back(std::move(record));
    }
    return true;
}

} // namespace orvia::assetdb
