#pragma once

// ScopedFileSizeLimit: while it lives, no file this process writes grows past
// `bytes` (the process's RLIMIT_FSIZE): a write beyond it fails with EFBIG,
// as a write to a full disk fails with ENOSPC, instead of raising SIGXFSZ.
// Shows what a save does when its file cannot be written whole, without
// filling a disk. The limit is the whole process's: keep the scope to the
// one save.

#include <csignal>
#include <sys/resource.h>

namespace orvia::test {

class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        m_held = ::getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (m_held) {
            rlimit limit = m_previous;
            limit.rlim_cur = bytes;
            m_held = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~ScopedFileSizeLimit()
    {
        if (m_held)
            ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the limit could not be set (the test then shows nothing).
    bool Held() const { return m_held; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_held = false;
};

} // namespace orvia::test
