#include "platform/ipc/SharedSemaphore.h"

#include "platform/ipc/IpcDeadline.h"
#include "platform/ipc/SharedMemory.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace orvia {

namespace {

std::string ErrnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

// Waits with an absolute deadline on the monotonic clock where the C library
// offers it, so that a change of the wall clock does not stretch the wait.
int WaitUntil(sem_t* sem, const IpcDeadline& deadline)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 30))
    const timespec end = deadline.AbsoluteOn(CLOCK_MONOTONIC);
    return sem_clockwait(sem, CLOCK_MONOTONIC, &end);
#else
    const timespec end = deadline.AbsoluteOn(CLOCK_REALTIME);
    return sem_timedwait(sem, &end);
#endif
}

} // namespace

sem_t* SharedSemaphore::Place(SharedMemory& memory, size_t offset)
{
    if (!memory.IsWritable()) {
        Fail("the shared memory is not mapped for writing");
        return nullptr;
    }
    void* place = memory.At(offset, kSize);
    if (!place) {
        Fail("a semaphore at offset " + std::to_string(offset) + " does not fit in "
             + std::to_string(memory.Size()) + " bytes of shared memory");
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(place) % kAlignment != 0) {
        Fail("a semaphore at offset " + std::to_string(offset) + " is not aligned to "
             + std::to_string(kAlignment) + " bytes");
        return nullptr;
    }
    return static_cast<sem_t*>(place);
}

bool SharedSemaphore::Create(SharedMemory& memory, size_t offset, unsigned initialValue)
{
    m_sem = nullptr;
    sem_t* sem = Place(memory, offset);
    if (!sem)
        return false;
    if (sem_init(sem, 1, initialValue) != 0)
        return Fail("cannot initialise a shared semaphore: " + ErrnoText(errno));
    m_sem = sem;
    return true;
}

bool SharedSemaphore::Attach(SharedMemory& memory, size_t offset)
{
    m_sem = Place(memory, offset);
    return m_sem != nullptr;
}

IpcStatus SharedSemaphore::Wait(int timeoutMs)
{
    if (!m_sem) {
        Fail("no semaphore");
        return IpcStatus::Error;
    }
    const IpcDeadline deadline(timeoutMs);
    for (;;) {
        int rc;
        if (timeoutMs == 0)
            rc = sem_trywait(m_sem);
        else if (deadline.IsInfinite())
            rc = sem_wait(m_sem);
        else
            rc = WaitUntil(m_sem, deadline);
        if (rc == 0)
            return IpcStatus::Ok;
        // The deadline is absolute: after a signal the same end is waited for.
        if (errno == EINTR)
            continue;
        if (errno == ETIMEDOUT || errno == EAGAIN) {
            Fail("timed out");
            return IpcStatus::TimedOut;
        }
        Fail("cannot wait on a shared semaphore: " + ErrnoText(errno));
        return IpcStatus::Error;
    }
}

bool SharedSemaphore::Post()
{
    if (!m_sem)
        return Fail("no semaphore");
    if (sem_post(m_sem) != 0)
        return Fail("cannot post a shared semaphore: " + ErrnoText(errno));
    return true;
}

int SharedSemaphore::Value() const
{
    int value = 0;
    if (!m_sem || sem_getvalue(m_sem, &value) != 0)
        return -1;
    return value;
}

bool SharedSemaphore::Fail(const std::string& text)
{
    m_lastError = text;
    return false;
}

} // namespace orvia
