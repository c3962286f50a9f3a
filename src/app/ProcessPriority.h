#pragma once

// The process priority that the setting "Process Priority" (section
// "Settings") chooses at start-up: empty or "High" high, "RealTime" real
// time (letter case ignored), any other text normal.
//
// On Linux the class becomes the process's nice value: normal 0, high -10,
// real time -19 (the highest plain priority). The whole process is never put
// under a real-time policy: the play threads that need one ask for it
// themselves (platform/threads/ThreadPriority.h). A nice value the kernel
// refuses (no CAP_SYS_NICE) is logged and start-up goes on.

#include <QString>

namespace orvia {

enum class ProcessPriorityClass
{
    Normal,
    High,
    RealTime,
};

ProcessPriorityClass ParseProcessPriority(const QString& setting);
int NiceValueOf(ProcessPriorityClass priority);
const char* ProcessPriorityName(ProcessPriorityClass priority);
// Sets the calling process's nice value; false (logged) when refused.
bool ApplyProcessPriority(ProcessPriorityClass priority);

} // namespace orvia
