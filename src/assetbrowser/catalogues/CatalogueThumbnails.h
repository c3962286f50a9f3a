#pragma once

// CCatalogueThumbnails: the pictures of one browser list of catalogue
// entries (clip-server stills or clips, a still store's stills), fetched on
// the list's own worker thread. Pictures reach the list on the
// user-interface thread as queued calls; one of a stopped run, or for a
// cell past the end of the list, is dropped. A picture taken becomes the
// record's bitmap and the cell is announced (the cell listener) for
// repainting.
//
// User-interface thread only (the worker's run excepted).

#include "assetbrowser/catalogues/QueltaRecord.h"
#include "assetbrowser/catalogues/ThumbnailJobs.h"
#include "assetbrowser/catalogues/ThumbnailWorker.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

namespace orvia::assetbrowser {

class CCatalogueThumbnails : public QObject
{
public:
    using CellListener = std::function<void(int32_t index)>;

    ~CCatalogueThumbnails() override;

    CQueltaList* RecordList() const { return m_list; }
    // The arrival of one picture: false (nothing changed) when it is stale.
    bool OnThumbnailArrived(QImage image, uint32_t packed);
    // Stops a run (its pictures still queued become stale).
    virtual void StopThumbnailThread();

    CBrowserThumbnailWorker& Worker() { return m_worker; }
    // Pictures taken since the list was made (for the status and tests).
    int32_t Arrived() const { return m_arrived; }

    // Told of every cell whose picture changed.
    void SetCellListener(CellListener listener) { m_cellChanged = std::move(listener); }

protected:
    void CellChanged(int32_t index)
    {
        if (m_cellChanged)
            m_cellChanged(index);
    }
    CCatalogueThumbnails(std::string threadName, QObject* parent);
    void Attach(CQueltaList* list) { m_list = list; }
    // The delivery a run hands its pictures to: a queued call of
    // OnThumbnailArrived on this object's thread (dropped once it is gone).
    ThumbnailDelivery Delivery();

private:
    CQueltaList* m_list = nullptr;
    CBrowserThumbnailWorker m_worker;
    int32_t m_arrived = 0;
    CellListener m_cellChanged;
};

} // namespace orvia::assetbrowser
