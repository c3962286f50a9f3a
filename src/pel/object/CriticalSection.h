#pragma once

// A re-entrant lock with the library's names; also BasicLockable so that
// standard guards can hold it.

#include <mutex>

namespace orvia::pel {

class CCriticalSection {
public:
    CCriticalSection();
    ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    // Locks when true, unlocks when false.
    void Lock(bool lock) { lock ? Lock() : Unlock(); }

    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace orvia::pel
