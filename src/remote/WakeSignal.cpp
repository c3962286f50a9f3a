#include "remote/WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

CWakeSignal::CWakeSignal() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CWakeSignal::~CWakeSignal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CWakeSignal::Raise()
{
    if (m_fd < 0)
        return;
    const uint64_t one = 1;
    (void)::write(m_fd, &one, sizeof one);
}

void CWakeSignal::Drain()
{
    if (m_fd < 0)
        return;
    uint64_t count = 0;
    (void)::read(m_fd, &count, sizeof count);
}
