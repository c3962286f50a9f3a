#include "app/DataTargetUpdateQueue.h"

#include "objects2d/data/UpdateEntry.h"
#include "platform/dispatch/HResult.h"
#include "platform/messaging/WindowMessages.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace orvia {

CDataTargetUpdateQueue::CDataTargetUpdateQueue(RequestPoster poster) : m_poster(std::move(poster)) {}

CDataTargetUpdateQueue::~CDataTargetUpdateQueue()
{
    std::deque<UpdateEntry*> left;
    {
        const std::lock_guard<std::mutex> lock(m_queueLock);
        left.swap(m_queue);
    }
    for (UpdateEntry* entry : left) {
        entry->Release();
    }
}

bool CDataTargetUpdateQueue::Post(UpdateEntry& entry)
{
    {
        const std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(&entry);
    }
    if (!m_poster || !m_poster(reinterpret_cast<uintptr_t>(&entry))) {
        // Not posted: the caller keeps (and drops) the reference.
        const std::lock_guard<std::mutex> lock(m_queueLock);
        const auto at = std::find(m_queue.rbegin(), m_queue.rend(), &entry);
        if (at != m_queue.rend()) {
            m_queue.erase(std::next(at).base());
        }
        return false;
    }
    m_queued.notify_all();
    return true;
}

bool CDataTargetUpdateQueue::ProcessPosted(int32_t timeoutMs)
{
    std::deque<UpdateEntry*> taken;
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_queued.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [this] { return !m_queue.empty(); });
        taken.swap(m_queue);
    }
    for (UpdateEntry* entry : taken) {
        entry->Update();
    }
    return !taken.empty();
}

intptr_t CDataTargetUpdateQueue::OnViewMessage(CMfcglView&, uint32_t message, uintptr_t wParam, intptr_t,
                                               MessagePayload*)
{
    return message == msg::UWM_TEMPLATE_UPDATE_ENTRY ? ApplyRequest(wParam) : 0;
}

size_t CDataTargetUpdateQueue::QueuedCount() const
{
    const std::lock_guard<std::mutex> lock(m_queueLock);
    return m_queue.size();
}

intptr_t CDataTargetUpdateQueue::ApplyRequest(uintptr_t address)
{
    if (address == 0) {
        return E_INVALIDARG;
    }
    UpdateEntry* entry = nullptr;
    // Only an address this queue holds is ever followed.
    if (!TakeEntry(address, &entry)) {
        return S_FALSE;
    }
    return entry->Update();
}

bool CDataTargetUpdateQueue::TakeEntry(uintptr_t address, UpdateEntry** entry)
{
    const std::lock_guard<std::mutex> lock(m_queueLock);
    const auto at = std::find_if(m_queue.begin(), m_queue.end(),
                                 [address](const UpdateEntry* queued) { return reinterpret_cast<uintptr_t>(queued) == address; });
    if (at == m_queue.end()) {
        return false;
    }
    *entry = *at;
    m_queue.erase(at);
    return true;
}

} // namespace orvia
