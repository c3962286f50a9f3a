#pragma once

// CQuantelThumbnails: the pictures of a still store's page, all of them,
// fetched in list order when the page is set (whatever is visible), each as
// a thumbnail file over FTP. A new page stops the run of the old one first.

#include "assetbrowser/catalogues/CatalogueThumbnails.h"

namespace orvia::assetbrowser {

class CQuantelThumbnails : public CCatalogueThumbnails
{
public:
    explicit CQuantelThumbnails(QObject* parent = nullptr);
    ~CQuantelThumbnails() override;

    void SetRecordList(CQueltaList* list);
    // The connection each run makes (the settings' store by default).
    void SetStoreMaker(StillStoreMaker maker) { m_makeStore = std::move(maker); }
    const StillStoreMaker& StoreMaker() const { return m_makeStore; }

private:
    StillStoreMaker m_makeStore;
};

} // namespace orvia::assetbrowser
