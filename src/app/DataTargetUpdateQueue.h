#pragma once

// CDataTargetUpdateQueue: the main window's queue of data-target updates
// (orvia::IDataTargetUpdates). A data target posts itself from whatever
// thread its provider runs on: the entry (with the reference it took) joins
// this queue and a UWM_TEMPLATE_UPDATE_ENTRY request naming it goes to the
// main frame, which passes it to the canvas view; the view applies it with
// its render context current (OnViewMessage). A preview waiting on the
// user-interface thread applies the queued entries itself (ProcessPosted),
// and nothing else runs meanwhile; the request that arrives later for an
// entry already applied finds it gone and does nothing.
//
// Lock: `m_queueLock` guards `m_queue`; no entry is applied while it is held.

#include "objects2d/ports/DataTargetUpdates.h"
#include "views/ports/ForwardedViewMessages.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace orvia {

class CDataTargetUpdateQueue final : public IDataTargetUpdates, public views::IForwardedViewMessages
{
public:
    // Posts the request with the entry's address as wParam; false when there
    // is no main window to post to.
    using RequestPoster = std::function<bool(uintptr_t entry)>;

    explicit CDataTargetUpdateQueue(RequestPoster poster);
    ~CDataTargetUpdateQueue() override;
    CDataTargetUpdateQueue(const CDataTargetUpdateQueue&) = delete;
    CDataTargetUpdateQueue& operator=(const CDataTargetUpdateQueue&) = delete;

    bool Post(UpdateEntry& entry) override;
    bool ProcessPosted(int32_t timeoutMs) override;
    // UWM_TEMPLATE_UPDATE_ENTRY: E_INVALIDARG for a null entry; the entry's
    // Update result; S_FALSE when it was applied already. Other messages: 0.
    intptr_t OnViewMessage(CMfcglView& view, uint32_t message, uintptr_t wParam, intptr_t lParam,
                           MessagePayload* payload) override;

    size_t QueuedCount() const;
    // Applies the request for the entry at `address` (the view's handler).
    intptr_t ApplyRequest(uintptr_t address);

private:
    bool TakeEntry(uintptr_t address, UpdateEntry** entry);

    RequestPoster m_poster;
    mutable std::mutex m_queueLock; // guards m_queue
    std::condition_variable m_queued;
    std::deque<UpdateEntry*> m_queue;
};

} // namespace orvia
