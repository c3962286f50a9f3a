#pragma once

// CContextMap: native rendering context handle -> CContextData. The map owns
// every record in it; each CHostGL holds one (and tells it its owner).
//
// ContextData(context) always answers with a record for a non-null handle:
// it makes one on a miss (null only when it cannot be allocated; the next
// call tries again). FreeContext destroys a handle's record; the host-driver
// and renderer classes call it from DeleteContext.
//
// Concurrency: the map lock guards lookup, creation and removal only. A record
// returned by ContextData is used without it; a thread must not use a record
// of a context that another thread is deleting. Each thread also remembers
// the last record it looked up (with the map's identity and a generation
// counter that every removal advances), so that the per-call lookups of the
// drawing path take no lock while a thread keeps drawing into one context.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class CGL;
class CContextData;

class CContextMap
{
public:
    CContextMap();
    // clear(), then releases the map and the lock.
    /* 0 */ virtual ~CContextMap();
    CContextMap(const CContextMap&) = delete;
    CContextMap& operator=(const CContextMap&) = delete;

    void GL(CGL* owner) { m_owner = owner; }
    CGL* GL() const { return m_owner; }

    // The handle's record, made on a miss; null for a null handle.
    CContextData* ContextData(void* context);
    // The handle's record when it has one, without making one.
    CContextData* Find(void* context);
    // Removes the handle's record, if any: the record is retired (marked dead,
    // its members destroyed, CContextData::Retire) and its shell is kept until
    // the map is destroyed, so that threads still holding its address can
    // find out that it is dead.
    void FreeContext(void* context);

    // Records held (tests, diagnostics).
    size_t Count() const;
    // Whether the handle has a record, without making one.
    bool Contains(void* context) const;

protected:
    // Destroys every record and empties the map, without taking the lock.
    void clear();

private:
    CContextData* Lookup(void* context);

    std::map<void*, CContextData*> m_map;
    std::vector<CContextData*> m_retired; // dead shells, destroyed with the map
    mutable std::mutex m_lock;
    CGL* m_owner = nullptr;
    // Identity of this map for the per-thread cache (never reused), and the
    // generation that every removal advances.
    const uint64_t m_id;
    std::atomic<uint64_t> m_generation{0};
};
