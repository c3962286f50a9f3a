#pragma once

// FifoRescue: opens and closes the writing end of a FIFO whenever a reader
// waits on it, so that code which opened the FIFO waiting for a writer goes
// on (and its test fails on the answer instead of hanging).

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace orvia::test {

class FifoRescue
{
public:
    explicit FifoRescue(std::string path) : m_path(std::move(path)), m_writer([this] { Rescue(); }) {}
    ~FifoRescue()
    {
        m_stop = true;
        m_writer.join();
    }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

private:
    static constexpr std::chrono::milliseconds kPollInterval{20};

    void Rescue()
    {
        while (!m_stop) {
            // Without a reader a non-blocking open of the writing end fails.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(kPollInterval);
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

} // namespace orvia::test
