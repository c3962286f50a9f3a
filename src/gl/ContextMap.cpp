#include "gl/ContextMap.h"

#include "gl/ContextData.h"

#include <new>

namespace {

std::atomic<uint64_t> g_nextMapId{1};

// The record this thread looked up last, and which map and generation it
// came from. A removal in that map advances its generation, so a cached
// record is never handed out after it has been destroyed by FreeContext or
// clear; a new map never reuses an id.
struct LastLookup
{
    uint64_t map = 0;
    uint64_t generation = 0;
    void* context = nullptr;
    CContextData* data = nullptr;
};
thread_local LastLookup t_last;

} // namespace

CContextMap::CContextMap() : m_id(g_nextMapId.fetch_add(1, std::memory_order_relaxed)) {}

CContextMap::~CContextMap()
{
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    clear();
}

CContextData* CContextMap::ContextData(void* context)
{
    if (!context)
        return nullptr;
    LastLookup& last = t_last;
    if (last.map == m_id && last.context == context &&
        last.generation == m_generation.load(std::memory_order_acquire))
        return last.data;
    return Lookup(context);
}

CContextData* CContextMap::Lookup(void* context)
{
    std::lock_guard<std::mutex> lock(m_lock);
    CContextData* data = nullptr;
    if (auto found = m_map.find(context); found != m_map.end()) {
        data = found->second;
    } else {
        data = new (std::nothrow) CContextData(context, this);
        if (!data)
            return nullptr;
        try {
            m_map.emplace(context, data);
        } catch (const std::bad_alloc&) {
            delete data;
            return nullptr;
        }
    }
    t_last = LastLookup{m_id, m_generation.load(std::memory_order_acquire), context, data};
    return data;
}

CContextData* CContextMap::Find(void* context)
{
    if (!context)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_map.find(context);
    return found == m_map.end() ? nullptr : found->second;
}

void CContextMap::FreeContext(void* context)
{
    if (!context)
        return;
    CContextData* data = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_map.find(context);
        if (found == m_map.end())
            return;
        data = found->second;
        m_map.erase(found);
        m_generation.fetch_add(1, std::memory_order_acq_rel);
        try {
            m_retired.push_back(data);
        } catch (const std::bad_alloc&) {
            // Without room to keep the shell, destroy it as before.
            m_retired.shrink_to_fit();
            delete data;
            return;
        }
    }
    data->Retire();
}

size_t CContextMap::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_map.size();
}

bool CContextMap::Contains(void* context) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_map.count(context) != 0;
}

void CContextMap::clear()
{
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    for (auto& [context, data] : m_map)
        delete data;
    m_map.clear();
    for (CContextData* data : m_retired)
        delete data;
    m_retired.clear();
}
