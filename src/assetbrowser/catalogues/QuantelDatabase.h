#pragma once

// CQuantelDatabase: a still store's catalogue, one page at a time: a load
// lists `count` stills from `position` on (the stills that pass the
// store's filter), each a record with the still's caption and its file ID
// in the store. A failure is shown to the operator; the list is emptied
// only once the store was reached.
//
// Loads run on the calling thread and block it while the store answers.

#include "assetbrowser/catalogues/CatalogueReports.h"
#include "assetbrowser/catalogues/QueltaRecord.h"
#include "devices/stillstore/StillStoreList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvia::stillstore {
class CStillStoreFtpFile;
}

namespace orvia::assetbrowser {

class CQuantelDatabase
{
public:
    static constexpr int32_t kStillsPerPage = 15;
    using StoreMaker = std::function<std::unique_ptr<stillstore::CStillStoreFtpFile>()>;

    CQuantelDatabase();
    ~CQuantelDatabase();

    // The first still to list (-1 after construction: from the first).
    int32_t position = -1;
    int32_t count = kStillsPerPage;
    // The store's name, from the last load that reached it.
    std::string serverName;

    // `filter` null: the store's default filter. False when the store could
    // not be reached or listed (the operator was told why).
    bool LoadStills(CQueltaList* list, const stillstore::StillFilter* filter);
    // position + count x pages, 0 when negative; the new position.
    int32_t StepPosition(int32_t pages);

    void SetStatusSink(CatalogueStatusSink sink) { m_status = std::move(sink); }
    // The connection each load makes (the settings' store by default).
    void SetStoreMaker(StoreMaker maker) { m_makeStore = std::move(maker); }

private:
    CatalogueStatusSink m_status;
    StoreMaker m_makeStore;
};

} // namespace orvia::assetbrowser
