#include "assetbrowser/browserdoc/BrowserDoc.h"

#include "assetbrowser/records/MessageRecordDialog.h"

#include <QApplication>

namespace orvia::assetbrowser {

bool CBrowserDoc::EditMessageRecord(assetdb::MessageRecord* record)
{
    return ShowMessageRecordDialog(record, QApplication::activeWindow());
}

bool CBrowserDoc::EditBitmapRecord(assetdb::BitmapRecord* record)
{
    return ShowBitmapRecordDialog(record, QApplication::activeWindow());
}

} // namespace orvia::assetbrowser
