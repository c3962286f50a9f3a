#include "assetbrowser/browserdoc/BrowserDoc.h"

namespace orvia::assetbrowser {

bool CBrowserDoc::EditMessageRecord(assetdb::MessageRecord* record)
{
    return record != nullptr;
}

bool CBrowserDoc::EditBitmapRecord(assetdb::BitmapRecord* record)
{
    return record != nullptr;
}

} // namespace orvia::assetbrowser
