#pragma once

// EventChainTable: the chains of playback events of one transformation, by
// handle. A PlaybackEvent key (attribute 46) holds its chain's handle as its
// double value: a small whole number that survives a double and a file,
// where an address would not. Handle 0 means no chain; handles count from 1
// and are not reused while the table lives.
//
// Not locked: the transformation that owns the table guards it with its
// definition lock.

#include "scene/ports/EventChainCodec.h"

#include <cstdint>
#include <map>
#include <memory>

namespace orvia {

class EventChainTable
{
public:
    // The handle a key value designates; 0 for a value that is not one.
    static uint32_t HandleOf(double keyValue);

    // Keeps the chain and answers its new handle (0 for null).
    uint32_t Adopt(std::unique_ptr<IEventChain> chain);
    // The chain of the handle, or null.
    IEventChain* Find(uint32_t handle) const;
    // Hands the chain of the handle back to the caller (null when none).
    std::unique_ptr<IEventChain> Release(uint32_t handle);
    // Puts `chain` in the place of the handle's chain (null removes it).
    void Replace(uint32_t handle, std::unique_ptr<IEventChain> chain);
    bool IsEmpty() const { return m_chains.empty(); }
    size_t Size() const { return m_chains.size(); }
    const std::map<uint32_t, std::unique_ptr<IEventChain>>& Chains() const { return m_chains; }
    // Keeps `chain` under the given handle (copies keep their keys' handles).
    void AdoptAt(uint32_t handle, std::unique_ptr<IEventChain> chain);

private:
    std::map<uint32_t, std::unique_ptr<IEventChain>> m_chains;
    uint32_t m_nextHandle = 1;
};

} // namespace orvia
