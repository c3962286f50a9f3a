#include "LoopbackTelnet.h"

#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/Messaging.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace orvia::test::telnet {

namespace {

using Clock = std::chrono::steady_clock;

// One look at the connection.
constexpr int kPollStepMs = 50;
// A wait on a program that is busy or not given the processor does not run
// out; this ends it all the same (a program that never comes back).
constexpr auto kBusyProgramLimit = std::chrono::minutes(10);
// The serving thread's wait for the worker: past the longest read.
constexpr uint32_t kServingLimitMs = 12 * 60 * 1000;

// The turns of the thread that serves the program's events, for the client
// thread WhileServing runs; null on any other thread.
thread_local const std::atomic<uint64_t>* t_servingTurns = nullptr;

// How much of a read's wait has run out. On a thread of WhileServing, only
// the steps in which the program's thread was free (it came round to its
// events again) count: a program that is busy, or a machine that does not
// run it, holds the wait, and a reply that does not come while the program
// idles still runs it out. Elsewhere the time itself counts.
class ReplyWait
{
public:
    explicit ReplyWait(std::chrono::milliseconds wait)
        : m_wait(wait), m_start(Clock::now()), m_turns(t_servingTurns ? t_servingTurns->load() : 0)
    {
    }
    bool RunOut()
    {
        const auto now = Clock::now();
        if (!t_servingTurns)
            return now - m_start >= m_wait;
        if (now - m_start >= std::max<Clock::duration>(m_wait, kBusyProgramLimit))
            return true;
        const uint64_t turns = t_servingTurns->load();
        if (turns != m_turns) {
            m_turns = turns;
            // A step's worth at most: a longer step was the machine's or the program's.
            m_idle += std::min<Clock::duration>(now - m_last, std::chrono::milliseconds(kPollStepMs));
        }
        m_last = now;
        return m_idle >= m_wait;
    }

private:
    const std::chrono::milliseconds m_wait;
    const Clock::time_point m_start;
    Clock::time_point m_last = m_start;
    Clock::duration m_idle{};
    uint64_t m_turns;
};

} // namespace

std::string ReadFor(int fd, const std::string& text, std::chrono::milliseconds wait)
{
    std::string got;
    ReplyWait replyWait(wait);
    while (got.find(text) == std::string::npos && !replyWait.RunOut()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kPollStepMs) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

uint16_t FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

int ConnectTo(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A program that starts its editor on a busy machine opens its telnet
    // port late.
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close(fd);
    return -1;
}

std::string Exchange(int fd, const std::string& bytes)
{
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return ReadFor(fd, "\r\n", std::chrono::seconds(60));
}

bool WhileServing(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::atomic<uint64_t> turns{0};
    const std::shared_ptr<MessageQueue> serving = MessageQueue::ForCurrentThread();
    std::thread worker([&] {
        t_servingTurns = &turns;
        work();
        done = true;
        serving->Notify();
    });
    const bool finished = WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            ++turns;
            return done.load();
        },
        kServingLimitMs);
    worker.join();
    return finished;
}

} // namespace orvia::test::telnet
