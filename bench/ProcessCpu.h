#pragma once

// The CPU time a process has spent, all its threads together (user and
// system, ended threads among them): this process's from getrusage,
// another's from its process CPU clock (nanoseconds), or from
// /proc/<pid>/stat (clock ticks, 10 ms) where that clock cannot be read.
// Ticks are too coarse for one frame of a still message.
// A benchmark divides the CPU time a run spent by the frames it made: the
// cost of a frame whatever number of threads (the renderer's own drawing
// threads among them) share it.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orvia::bench {

// Seconds of CPU this process has spent.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Seconds of CPU process `pid` has spent (utime + stime of its stat line,
// fields 14 and 15); -1 when it cannot be read.
inline double ProcessCpuSecondsFromStat(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1.0;
    // The command name (field 2) is in parentheses and may hold spaces.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long utime = -1;
    long long stime = -1;
    // Field 3 (the state) comes first after the name.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stoll(field);
        else if (n == 15)
            stime = std::stoll(field);
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    if (utime < 0 || stime < 0 || ticks <= 0)
        return -1.0;
    return static_cast<double>(utime + stime) / static_cast<double>(ticks);
}

// Seconds of CPU process `pid` has spent; -1 when it cannot be read.
inline double ProcessCpuSeconds(pid_t pid)
{
    clockid_t clock = 0;
    timespec spent{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &spent) == 0)
        return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
    return ProcessCpuSecondsFromStat(pid);
}

} // namespace orvia::bench
