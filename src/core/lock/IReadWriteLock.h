#pragma once

// IReadWriteLock: the reader/writer lock that shared containers carry (node
// lists and maps, the embedded nodes of a text window, a document's undo
// groups, the streaming threads of a board back-end). Containers derive from
// it; code that reads or changes them takes it through ScopedReadLock or
// ScopedWriteLock (see ScopedRwLock.h for how a failed lock is reported).
//
// The implementation is chosen when the object is built, from the lock kind
// of LockSettings: RWLockReentrant for kind 2, CReadWriteLockEx otherwise.
// A null implementation (it could not be made) is allowed: the guards then
// take no lock, report failure and log it; nothing dereferences it.
//
// Copying a container gives the copy a lock of its own; assigning one
// container to another copies the contents only: each object keeps its lock.
//
// Lock order. A thread that holds the lock of one container and takes
// another's must follow the system's order, or two threads can each hold what
// the other waits for:
//   - parent before child: a scene's node list before the lists of its
//     nodes' children, a text window before its embedded nodes;
//   - manager before template; busy before play map; pending-add before play
//     map (the play code's own locks, named in their headers);
//   - these reader/writer locks before the plain mutexes of the objects they
//     hold (a node's own state, the timer registries, the logger): such
//     mutexes are leaves and are never held while a container lock is taken.
// Prefer taking the write side at once over reading then upgrading: of two
// threads that upgrade the same lock together, the second is refused.

#include "core/lock/IRwLock.h"

#include <memory>

class IReadWriteLock
{
public:
    // An implementation of the current lock kind.
    IReadWriteLock();
    // The given implementation (null: none).
    explicit IReadWriteLock(std::unique_ptr<IRwLock> implementation);
    // A fresh lock of the current kind: the copy does not share the lock.
    IReadWriteLock(const IReadWriteLock& other);
    // Keeps this object's own lock; returns *this.
    IReadWriteLock& operator=(const IReadWriteLock& other);
    virtual ~IReadWriteLock();

    // The implementation, or null. Locking is mutable state of a const
    // container, so a const object hands it out too.
    IRwLock* RwLock() const { return m_lock.get(); }

private:
    static std::unique_ptr<IRwLock> MakeForCurrentKind();

    std::unique_ptr<IRwLock> m_lock;
};
