#include "core/timers/TimerPacer.h"

#include "platform/log/Logger.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;

int64_t MonotonicNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

timespec ToTimespec(int64_t ns)
{
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    t.tv_nsec = static_cast<long>(ns % kNsPerSecond);
    return t;
}

// Reads and discards the counter of a timerfd or eventfd.
void Drain(int fd)
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
}

} // namespace

TimerPacer::TimerPacer(std::string name, ThreadPriority priority)
    : m_name(std::move(name)), m_priority(priority)
{
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_timerFd < 0 || m_wakeFd < 0) {
        CLogger::Instance().Log(15, "Timer", "Timer thread %s: no timerfd or eventfd (%s)", m_name.c_str(),
                                std::strerror(errno));
    }
}

TimerPacer::~TimerPacer()
{
    std::thread thread;
    {
        std::lock_guard guard(m_scheduleLock);
        m_stopping = true;
        m_schedules.clear();
        thread = std::move(m_thread);
    }
    Wake();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
    for (int fd : {m_timerFd, m_wakeFd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

TimerPacer& TimerPacer::MultimediaTimers()
{
    // Never destroyed: ticks may still be due while the process exits.
    static TimerPacer* pacer = new TimerPacer("orvia-mmtimer", ThreadPriority::TimeCritical);
    return *pacer;
}

TimerPacer& TimerPacer::WindowTimers()
{
    static TimerPacer* pacer = new TimerPacer("orvia-wndtimer", ThreadPriority::Normal);
    return *pacer;
}

uint32_t TimerPacer::Add(uint32_t periodMs, Tick tick)
{
    if (periodMs == 0 || !tick) {
        return 0;
    }
    std::lock_guard guard(m_scheduleLock);
    if (!StartThreadLocked()) {
        return 0;
    }
    const int64_t periodNs = int64_t(periodMs) * kNsPerMs;
    const uint32_t id = NextIdLocked();
    m_schedules.push_back({id, periodNs, MonotonicNowNs() + periodNs, std::make_shared<const Tick>(std::move(tick))});
    ArmLocked();
    return id;
}

bool TimerPacer::Remove(uint32_t id)
{
    std::lock_guard guard(m_scheduleLock);
    const auto it = std::find_if(m_schedules.begin(), m_schedules.end(),
                                 [id](const Schedule& s) { return s.id == id; });
    if (it == m_schedules.end()) {
        return false;
    }
    m_schedules.erase(it);
    ArmLocked();
    return true;
}

bool TimerPacer::IsScheduled(uint32_t id) const
{
    std::lock_guard guard(m_scheduleLock);
    return FindLocked(id) != nullptr;
}

uint32_t TimerPacer::PeriodOf(uint32_t id) const
{
    std::lock_guard guard(m_scheduleLock);
    const Schedule* schedule = FindLocked(id);
    return schedule ? static_cast<uint32_t>(schedule->periodNs / kNsPerMs) : 0;
}

bool TimerPacer::IsPacerThread() const
{
    std::lock_guard guard(m_scheduleLock);
    return m_threadId == std::this_thread::get_id();
}

const TimerPacer::Schedule* TimerPacer::FindLocked(uint32_t id) const
{
    for (const Schedule& schedule : m_schedules) {
        if (schedule.id == id) {
            return &schedule;
        }
    }
    return nullptr;
}

// Ids count up from 1, skip 0 after wrapping and never repeat one in use.
uint32_t TimerPacer::NextIdLocked()
{
    do {
        ++m_lastId;
    } while (m_lastId == 0 || FindLocked(m_lastId));
    return m_lastId;
}

bool TimerPacer::StartThreadLocked()
{
    if (m_thread.joinable()) {
        return true;
    }
    if (m_timerFd < 0 || m_wakeFd < 0 || m_stopping) {
        return false;
    }
    try {
        m_thread = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error& e) {
        CLogger::Instance().Log(15, "Timer", "Timer thread %s could not be started: %s", m_name.c_str(), e.what());
        return false;
    }
    m_threadId = m_thread.get_id();
    return true;
}

void TimerPacer::Wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
    }
}

void TimerPacer::ArmLocked()
{
    itimerspec spec{};
    if (!m_schedules.empty()) {
        int64_t earliest = m_schedules.front().deadlineNs;
        for (const Schedule& schedule : m_schedules) {
            earliest = std::min(earliest, schedule.deadlineNs);
        }
        spec.it_value = ToTimespec(std::max<int64_t>(earliest, 1));
    }
    // A zero it_value disarms the timer.
    timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

std::vector<TimerPacer::DueTick> TimerPacer::TakeDueLocked(int64_t nowNs)
{
    std::vector<DueTick> due;
    for (Schedule& schedule : m_schedules) {
        if (schedule.deadlineNs > nowNs) {
            continue;
        }
        due.push_back({schedule.deadlineNs, schedule.id, schedule.tick});
        // Next deadline on the same grid; deadlines already past are skipped.
        const int64_t missed = (nowNs - schedule.deadlineNs) / schedule.periodNs;
        schedule.deadlineNs += (missed + 1) * schedule.periodNs;
    }
    std::sort(due.begin(), due.end(), [](const DueTick& a, const DueTick& b) { return a.deadlineNs < b.deadlineNs; });
    return due;
}

void TimerPacer::ThreadMain()
{
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    if (m_priority != ThreadPriority::Normal && CurrentPriorityMapping() == PriorityMapping::Realtime) {
        ApplyThreadPriority(pthread_self(), CurrentThreadId(), m_priority);
    }
    pollfd fds[2] = {{m_timerFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno != EINTR) {
            CLogger::Instance().Log(15, "Timer", "Timer thread %s: poll failed (%s)", m_name.c_str(),
                                    std::strerror(errno));
            return;
        }
        Drain(m_timerFd);
        Drain(m_wakeFd);
        std::vector<DueTick> due;
        {
            std::lock_guard guard(m_scheduleLock);
            if (m_stopping) {
                return;
            }
            due = TakeDueLocked(MonotonicNowNs());
            ArmLocked();
        }
        for (const DueTick& tick : due) {
            // An earlier tick of this round may have removed the schedule.
            if (!IsScheduled(tick.id)) {
                continue;
            }
            try {
                (*tick.tick)(tick.id);
            } catch (...) {
                CLogger::Instance().Log(15, "Timer", "\"OnTimer\" caught exception");
            }
        }
    }
}

} // namespace orvia
