#pragma once

// CBrowserFontDatabase: the font styles of a browser database and the
// upgrade of an older FontStyles table (57 columns and up to 64).

#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/BrowserRecords.h"

#include <vector>

namespace orvia::assetdb {

class CBrowserSearchCriteria;

class CBrowserFontDatabase : public CBrowserDatabase
{
public:
    CBrowserFontDatabase();

    bool AddFontStyle(FontStyleRecord* record);
    bool UpdateFontStyle(FontStyleRecord* record);
    bool DeleteFontStyle(int32_t id);
    // By style name; records without a GUID get one and are written back.
    bool LoadFontStyles(std::vector<FontStyleRecord>* list, CBrowserSearchCriteria& criteria, bool ascending);
    // By rank for the criteria's Can rows.
    bool LoadRankedFontStyles(std::vector<FontStyleRecord>* list, CBrowserSearchCriteria& criteria);

protected:
    bool CheckFormat(QString* error) override;

private:
    bool LoadStyles(std::vector<FontStyleRecord>* list, CBrowserSearchCriteria& criteria, bool ranked,
                    bool ascending);
};

} // namespace orvia::assetdb
