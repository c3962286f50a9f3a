#pragma once

// CBrowserBitmapDatabase: the images of a browser database (Messages rows
// with AssetType 1), a page at a time by title.

#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/BrowserRecords.h"

#include <vector>

namespace orvia::assetdb {

class CBrowserSearchCriteria;

class CBrowserBitmapDatabase : public CBrowserDatabase
{
public:
    CBrowserBitmapDatabase();

    bool AddImage(BitmapRecord* record);
    bool UpdateImage(BitmapRecord* record);
    bool DeleteImage(const BitmapRecord& record);
    bool LoadImagePage(std::vector<BitmapRecord>* list, CBrowserSearchCriteria& criteria, bool ascending);
};

} // namespace orvia::assetdb
