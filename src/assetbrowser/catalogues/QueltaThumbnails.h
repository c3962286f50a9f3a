#pragma once

// CQueltaThumbnails: the pictures of a clip-server list (stills or clips),
// fetched only for the visible cells. Records that scroll out of view give
// their pictures to a cache (ThumbnailCache.h) and take them back when they
// scroll in again, without a request; the others are fetched by one run of
// at most 1024 entries, in order, each asked by its file number (the name
// read as a decimal number, 0 for a name that is none). Runs take their
// turn at the clip server through the browse-ready event (QueltaReady.h).

#include "assetbrowser/catalogues/CatalogueThumbnails.h"
#include "assetbrowser/catalogues/ThumbnailCache.h"

namespace orvia::assetbrowser {

class CQueltaThumbnails : public CCatalogueThumbnails
{
public:
    explicit CQueltaThumbnails(QueltaThumbnailMode mode, QObject* parent = nullptr);
    ~CQueltaThumbnails() override;

    // A running fetch is stopped, and then the clip server's browse-ready
    // event (CQueltaReady) is set; without a running fetch nothing is set.
    void StopThumbnailThread() override;
    // A new list: a run of the old one is stopped first.
    void SetRecordList(CQueltaList* list);
    // The cells first to last are visible.
    void OnVisibleRangeChanged(int32_t first, int32_t last);
    // Also gives every cached picture back (the list goes).
    void DropCache() { m_cache.Clear(); }

    QueltaThumbnailMode Mode() const { return m_mode; }
    const CQueltaThumbnailCache& Cache() const { return m_cache; }
    // The entries of the last run started.
    const QueltaThumbnailJob& LastJob() const { return m_lastJob; }

private:
    const QueltaThumbnailMode m_mode;
    CQueltaThumbnailCache m_cache;
    QueltaThumbnailJob m_lastJob;
};

} // namespace orvia::assetbrowser
