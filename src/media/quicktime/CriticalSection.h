#pragma once

// ICriticalSection: the lock the QuickTime interface runs its calls under. It
// is re-entrant for its holder, so a caller that needs several calls to run
// without others between them takes it with Lock and the calls it makes
// meanwhile take it again without blocking. The time-out of Lock is taken
// and not used: Lock waits until the lock is free.

#include <cstdint>
#include <mutex>

namespace orvia::qt {

class ICriticalSection
{
public:
    virtual ~ICriticalSection() = default;
    virtual bool Lock(uint32_t timeoutMs);
    virtual bool Unlock();

private:
    std::recursive_mutex m_section; // the QuickTime calls of every user of the interface
};

} // namespace orvia::qt
