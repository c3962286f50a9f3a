#pragma once

// CPlaylistLock: the process-wide lock through which automation clients
// and the playlist itself take turns on the playlist. The lock is a queue
// of ids: the first holds the lock, the others wait in arrival order (the
// same id may stand more than once). Clients take ids from NextId (2, 3,
// ... never reused); the playlist takes part as id 1.
//
// An id handed to a client of the automation server belongs to that
// client's bus connection: when the client leaves the bus, ForgetOwner
// takes its ids out of the queue, so that a vanished client cannot keep
// the lock for ever.
//
// Every change comes on the user-interface thread (automation members and
// the playlist window), so the queue has no lock of its own. The
// application installs one as a service.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <map>

namespace orvia::automation {

class CPlaylistLock
{
public:
    static constexpr int32_t kPlaylistId = 1;
    static constexpr int32_t kFirstClientId = 2;

    // A new id, owned by `owner` (a bus connection's name; empty for a
    // client inside the process).
    int32_t NextId(const QString& owner = QString());
    // True when `id` holds the lock now (it is appended to an empty queue);
    // otherwise `id` is appended and waits.
    bool Acquire(int32_t id);
    // True when `id` holds the lock now (it is appended to an empty queue);
    // otherwise false, and the queue is left as it is.
    bool Try(int32_t id);
    // The holder taken off the head of the queue, whoever it is; 0 when the
    // queue was empty.
    int32_t Release();
    // The id that holds the lock; 0 when the queue is empty.
    int32_t Holder() const;
    // Every entry of the ids `owner` was given taken out of the queue.
    void ForgetOwner(const QString& owner);
    // Every entry of `id` taken out of the queue.
    void RemoveAll(int32_t id);
    size_t QueueLength() const { return m_queue.size(); }

private:
    std::deque<int32_t> m_queue;
    int32_t m_nextId = kFirstClientId;
    std::map<int32_t, QString> m_owners;
};

inline CPlaylistLock* PlaylistLock()
{
    return Service<CPlaylistLock>();
}

} // namespace orvia::automation
