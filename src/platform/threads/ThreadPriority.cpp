#include "platform/threads/ThreadPriority.h"

#include "platform/log/Logger.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <string>
#include <sys/resource.h>

namespace orvia {

namespace {

constexpr int kHighestFifoPriority = 10;
constexpr int kTimeCriticalFifoPriority = 20;
constexpr int kCapSysNice = 23;

struct LevelRow
{
    ThreadPriority priority;
    const char* name;
    int niceValue;
};

constexpr LevelRow kLevels[] = {
    {ThreadPriority::Idle, "Idle", 19},
    {ThreadPriority::Lowest, "Lowest", 10},
    {ThreadPriority::BelowNormal, "Below Normal", 5},
    {ThreadPriority::Normal, "Normal", 0},
    {ThreadPriority::AboveNormal, "Above Normal", -5},
    {ThreadPriority::Highest, "Highest", -10},
    {ThreadPriority::TimeCritical, "Time Critical", -15},
};

const LevelRow& RowFor(ThreadPriority priority)
{
    for (const LevelRow& row : kLevels) {
        if (row.priority == priority)
            return row;
    }
    return kLevels[3]; // Normal
}

bool EqualsFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Whether the effective capabilities hold CAP_SYS_NICE.
bool HasSysNiceCapability()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) != 0)
            continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> kCapSysNice) & 1ULL;
    }
    return false;
}

// SCHED_FIFO up to our highest priority is allowed by the real-time limit or
// by the capability.
bool MayUseRealtime()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0
        && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= static_cast<rlim_t>(kTimeCriticalFifoPriority)))
        return true;
    return HasSysNiceCapability();
}

struct MappingState
{
    std::mutex mappingLock; // guards the fields below
    std::optional<PriorityMapping> checked;
    std::optional<PriorityMapping> forced;
    bool fallbackLogged = false;
};

MappingState& State()
{
    static MappingState state;
    return state;
}

void LogMapping(PriorityMapping mapping)
{
    if (mapping == PriorityMapping::Realtime)
        CLogger::Instance().Log(3, "Main",
                                "Thread priorities: SCHED_FIFO for Highest and Time Critical, nice values for the rest");
    else
        CLogger::Instance().Log(3, "Main",
                                "Thread priorities: nice values (real-time scheduling is not permitted)");
}

// The kernel refused SCHED_FIFO: the process uses nice values from now on.
void FallBackToNice(int error)
{
    MappingState& state = State();
    std::lock_guard<std::mutex> guard(state.mappingLock);
    state.checked = PriorityMapping::Nice;
    if (!state.fallbackLogged) {
        state.fallbackLogged = true;
        CLogger::Instance().Log(7, "Main",
                                "Thread priorities: SCHED_FIFO refused (%s); using nice values", std::strerror(error));
    }
}

bool ApplyNice(pthread_t thread, int32_t threadId, ThreadPriority priority, int niceValue)
{
    sched_param param{};
    param.sched_priority = 0;
    if (const int rc = pthread_setschedparam(thread, SCHED_OTHER, &param); rc != 0) {
        CLogger::Instance().Log(7, "Main", "Thread %d: cannot leave real-time scheduling (%s)", threadId,
                                std::strerror(rc));
        return false;
    }
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), niceValue) != 0) {
        const int error = errno;
        CLogger::Instance().Log(7, "Main", "Thread %d: priority %s (nice %d) refused (%s)", threadId,
                                ThreadPriorityName(priority), niceValue, std::strerror(error));
        return false;
    }
    return true;
}

} // namespace

std::optional<ThreadPriority> ParseThreadPriority(std::string_view name)
{
    if (EqualsFolded(name, "Critical"))
        return ThreadPriority::TimeCritical;
    for (const LevelRow& row : kLevels) {
        if (EqualsFolded(name, row.name))
            return row.priority;
    }
    return std::nullopt;
}

const char* ThreadPriorityName(ThreadPriority priority)
{
    return RowFor(priority).name;
}

SchedulingChoice ChooseScheduling(ThreadPriority priority, PriorityMapping mapping)
{
    SchedulingChoice choice;
    if (mapping == PriorityMapping::Realtime && priority == ThreadPriority::Highest) {
        choice.policy = SCHED_FIFO;
        choice.realtimePriority = kHighestFifoPriority;
    } else if (mapping == PriorityMapping::Realtime && priority == ThreadPriority::TimeCritical) {
        choice.policy = SCHED_FIFO;
        choice.realtimePriority = kTimeCriticalFifoPriority;
    } else {
        choice.policy = SCHED_OTHER;
        choice.niceValue = RowFor(priority).niceValue;
    }
    return choice;
}

PriorityMapping CurrentPriorityMapping()
{
    MappingState& state = State();
    std::lock_guard<std::mutex> guard(state.mappingLock);
    if (state.forced)
        return *state.forced;
    if (!state.checked) {
        state.checked = MayUseRealtime() ? PriorityMapping::Realtime : PriorityMapping::Nice;
        LogMapping(*state.checked);
    }
    return *state.checked;
}

void ForcePriorityMapping(std::optional<PriorityMapping> mapping)
{
    MappingState& state = State();
    std::lock_guard<std::mutex> guard(state.mappingLock);
    state.forced = mapping;
}

bool ApplyThreadPriority(pthread_t thread, int32_t threadId, ThreadPriority priority)
{
    const SchedulingChoice choice = ChooseScheduling(priority, CurrentPriorityMapping());
    if (choice.policy == SCHED_FIFO) {
        sched_param param{};
        param.sched_priority = choice.realtimePriority;
        const int rc = pthread_setschedparam(thread, SCHED_FIFO, &param);
        if (rc == 0)
            return true;
        if (rc != EPERM) {
            CLogger::Instance().Log(15, "Main", "Thread %d: priority %s refused (%s)", threadId,
                                    ThreadPriorityName(priority), std::strerror(rc));
            return false;
        }
        FallBackToNice(rc);
    }
    const SchedulingChoice nice = ChooseScheduling(priority, PriorityMapping::Nice);
    return ApplyNice(thread, threadId, priority, nice.niceValue);
}

} // namespace orvia
