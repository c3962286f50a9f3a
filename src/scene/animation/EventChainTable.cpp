#include "scene/animation/EventChainTable.h"

#include <cmath>
#include <limits>

namespace orvia {

uint32_t EventChainTable::HandleOf(double keyValue)
{
    if (!std::isfinite(keyValue) || keyValue < 1.0 || keyValue > std::numeric_limits<uint32_t>::max()
        || std::trunc(keyValue) != keyValue) {
        return 0;
    }
    return static_cast<uint32_t>(keyValue);
}

uint32_t EventChainTable::Adopt(std::unique_ptr<IEventChain> chain)
{
    if (!chain || m_nextHandle == 0) {
        return 0;
    }
    const uint32_t handle = m_nextHandle++;
    m_chains[handle] = std::move(chain);
    return handle;
}

void EventChainTable::AdoptAt(uint32_t handle, std::unique_ptr<IEventChain> chain)
{
    if (handle == 0 || !chain) {
        return;
    }
    m_chains[handle] = std::move(chain);
    if (handle >= m_nextHandle && handle != std::numeric_limits<uint32_t>::max()) {
        m_nextHandle = handle + 1;
    }
}

IEventChain* EventChainTable::Find(uint32_t handle) const
{
    const auto it = m_chains.find(handle);
    return it == m_chains.end() ? nullptr : it->second.get();
}

std::unique_ptr<IEventChain> EventChainTable::Release(uint32_t handle)
{
    const auto it = m_chains.find(handle);
    if (it == m_chains.end()) {
        return nullptr;
    }
    std::unique_ptr<IEventChain> chain = std::move(it->second);
    m_chains.erase(it);
    return chain;
}

void EventChainTable::Replace(uint32_t handle, std::unique_ptr<IEventChain> chain)
{
    if (!chain) {
        m_chains.erase(handle);
        return;
    }
    AdoptAt(handle, std::move(chain));
}

} // namespace orvia
