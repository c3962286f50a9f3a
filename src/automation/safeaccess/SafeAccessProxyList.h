#pragma once

// CSafeAccessProxyList: the list of safe-access proxies that wrap one target
// (a node, a scene, a transform event), and the list of scene proxies whose
// plays the remote control tracks. Entries are plain proxy pointers: the
// list holds no reference, and the same pointer may be in it twice.
//
// The owner runs DetachAll first thing in its destructor; the list then goes
// with the owner. Its entries live in a state shared with the proxies, so a
// proxy released after its list died never reaches freed memory.
//
// Lock order: a list before a proxy (DetachAll holds the list while it
// takes each proxy's lock).

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

namespace orvia::automation {

class CSafeAccessProxy;

struct SafeAccessListState
{
    std::mutex lock;                      // guards entries
    std::list<CSafeAccessProxy*> entries; // most recently added first
};

class CSafeAccessProxyList
{
public:
    CSafeAccessProxyList();
    ~CSafeAccessProxyList();
    CSafeAccessProxyList(const CSafeAccessProxyList&) = delete;
    CSafeAccessProxyList& operator=(const CSafeAccessProxyList&) = delete;

    // Enters the list's lock, waiting without limit (the time-out is not
    // used); true.
    bool Lock(uint32_t timeoutMs = 0xFFFFFFFFu);
    bool Unlock();

    // Under the list's lock: inserts at the head (no duplicate check); true.
    bool AddProxy(CSafeAccessProxy* proxy);
    // Under the list's lock: removes the first entry equal to `proxy`; true
    // also when there is none.
    bool RemoveProxy(CSafeAccessProxy* proxy);
    // Detaches every proxy in the list; the entries stay.
    void DetachAll();

    // Under Lock: the entries themselves, for owners that walk the list.
    std::list<CSafeAccessProxy*>& Entries() { return m_state->entries; }
    size_t Count();

    const std::shared_ptr<SafeAccessListState>& State() const { return m_state; }

private:
    std::shared_ptr<SafeAccessListState> m_state;
};

} // namespace orvia::automation
