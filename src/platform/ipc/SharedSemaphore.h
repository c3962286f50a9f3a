#pragma once

// SharedSemaphore: a counting POSIX semaphore that lives inside a
// SharedMemory mapping, so that processes mapping the same memory wait on and
// post the same count (sem_init with pshared = 1).
//
// The semaphore does not own the memory: it must not be used after the
// SharedMemory it points into is closed. One process creates it (Create) at
// an offset, before others use it; others attach (Attach) at the same offset.

#include "platform/ipc/IpcStatus.h"

#include <cstddef>
#include <semaphore.h>
#include <string>

namespace orvia {

class SharedMemory;

class SharedSemaphore
{
public:
    static constexpr size_t kSize = sizeof(sem_t);
    static constexpr size_t kAlignment = alignof(sem_t);

    SharedSemaphore() = default;

    // Places a new semaphore with `initialValue` at `offset` in `memory`.
    bool Create(SharedMemory& memory, size_t offset, unsigned initialValue);
    // Uses the semaphore another process created at `offset` in `memory`.
    bool Attach(SharedMemory& memory, size_t offset);
    bool IsValid() const { return m_sem != nullptr; }

    // Takes one count, waiting at most `timeoutMs` (0: only tries; negative:
    // for ever). Resumes after signals with the time that is left.
    IpcStatus Wait(int timeoutMs);
    // Adds one count, waking one waiter.
    bool Post();
    // The current count (for diagnostics; it may change at once).
    int Value() const;

    const std::string& LastError() const { return m_lastError; }

private:
    // The semaphore's place in `memory`, or null (with the reason) when it
    // does not fit, is misaligned or the memory is read-only.
    sem_t* Place(SharedMemory& memory, size_t offset);
    bool Fail(const std::string& text);

    sem_t* m_sem = nullptr;
    std::string m_lastError;
};

} // namespace orvia
