#pragma once

// CQueltaDatabase: the clip server's catalogue. A load lists the stills or
// the clips of the server, by the search criteria of the clip-server
// search (its raw form: the server's own filter text) or, without a
// condition, all of them: stills numbered 0 to 9999, clips by
// "[ID] < '9999'". Each entry becomes a record named by the still's number
// or the clip's name. A failure is shown to the operator and leaves the
// list empty.
//
// Loads run on the calling thread and block it while the server answers.

#include "assetbrowser/catalogues/CatalogueReports.h"
#include "assetbrowser/catalogues/QueltaRecord.h"

#include <cstdint>

namespace orvia::assetdb {
class CBrowserSearchCriteria;
}

namespace orvia::assetbrowser {

class CQueltaDatabase
{
public:
    static constexpr int32_t kFirstStill = 0;
    static constexpr int32_t kLastStill = 9999;
    static constexpr const char* kAllClipsFilter = "[ID] < '9999'";

    CQueltaDatabase();

    // Empties `list` and fills it; false when the server could not be
    // asked (the operator was told why).
    bool LoadList(CQueltaList* list, assetdb::CBrowserSearchCriteria& criteria, bool stills);

    void SetStatusSink(CatalogueStatusSink sink) { m_status = std::move(sink); }

private:
    CatalogueStatusSink m_status;
};

} // namespace orvia::assetbrowser
