#pragma once

// InstanceLock: the mark that one Orvia runs for this user. It is an flock
// on "instance.lock" in the per-user runtime folder (platform/ipc/RuntimeDir.h,
// mode 0700), holding the owner's process id. The kernel drops the lock when
// its process ends, however it ends, so a crashed instance never blocks the
// next one, and no other user can take or fake it.

#include <string>
#include <sys/types.h>

namespace orvia {

class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; false when another process holds it
    // (or the runtime folder is unusable: then Error() says why and
    // OtherRunning() is false).
    bool TryAcquire();
    // Waits up to `milliseconds` for the holder to end and takes the lock.
    bool WaitAndAcquire(int milliseconds);
    bool Held() const { return m_held; }
    // Whether another process holds the lock now.
    bool OtherRunning();
    // The holder's process id as it wrote it, or 0.
    pid_t OtherPid() const;
    const std::string& Error() const { return m_error; }
    // Lets go of the lock (also done by the destructor).
    void Release();

private:
    bool Open();

    std::string m_path;
    std::string m_error;
    int m_fd = -1;
    bool m_held = false;
};

} // namespace orvia
