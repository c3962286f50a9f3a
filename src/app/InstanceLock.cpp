#include "app/InstanceLock.h"

#include "platform/ipc/RuntimeDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace orvia {

namespace {

constexpr const char* kLockName = "instance.lock";
constexpr auto kPollInterval = std::chrono::milliseconds(50);

} // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

bool InstanceLock::Open()
{
    if (m_fd >= 0)
        return true;
    const std::string folder = RuntimeDir(&m_error);
    if (folder.empty())
        return false;
    m_path = folder + "/" + kLockName;
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_error = m_path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool InstanceLock::TryAcquire()
{
    if (m_held)
        return true;
    if (!Open())
        return false;
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_held = true;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(m_fd, 0) == 0)
        (void)pwrite(m_fd, pid.data(), pid.size(), 0);
    return true;
}

bool InstanceLock::WaitAndAcquire(int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!TryAcquire()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

bool InstanceLock::OtherRunning()
{
    if (m_held || !Open())
        return false;
    if (flock(m_fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    flock(m_fd, LOCK_UN);
    return false;
}

pid_t InstanceLock::OtherPid() const
{
    if (m_fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t n = pread(m_fd, text, sizeof text - 1, 0);
    return n > 0 ? static_cast<pid_t>(std::strtol(text, nullptr, 10)) : 0;
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    if (m_held)
        flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
    m_held = false;
}

} // namespace orvia
