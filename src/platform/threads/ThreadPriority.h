#pragma once

// Thread priorities by the names and values the system's settings use
// ("OSG Priority" and the play threads), and how they map onto Linux
// scheduling.
//
// Two mappings exist; the process decides once which one it uses and logs it
// on channel "Main":
//   Realtime - the process may use SCHED_FIFO (CAP_SYS_NICE or an RLIMIT_RTPRIO
//              high enough): "Highest" and "Time Critical" threads run
//              SCHED_FIFO (priorities 10 and 20, well below the kernel's own
//              interrupt threads; the kernel's real-time throttling still
//              leaves time to ordinary threads); the other levels use nice
//              values as below.
//   Nice     - everything is SCHED_OTHER with a nice value per level.
// If the kernel refuses SCHED_FIFO although the check allowed it (a control
// group without real-time time, for instance), the process switches to the
// nice mapping for good and says so once.

#include <cstdint>
#include <optional>
#include <pthread.h>
#include <string_view>

namespace orvia {

enum class ThreadPriority : int32_t
{
    Idle = -15,
    Lowest = -2,
    BelowNormal = -1,
    Normal = 0,
    AboveNormal = 1,
    Highest = 2,
    TimeCritical = 15,
};

// "Critical" (the settings' word) and "Time Critical" both name TimeCritical;
// names are compared without regard to letter case. Null for any other text.
std::optional<ThreadPriority> ParseThreadPriority(std::string_view name);
// "Idle", "Lowest", "Below Normal", "Normal", "Above Normal", "Highest", "Time Critical".
const char* ThreadPriorityName(ThreadPriority priority);

enum class PriorityMapping
{
    Realtime,
    Nice,
};

// What one level becomes under one mapping.
struct SchedulingChoice
{
    int policy = 0;           // SCHED_FIFO or SCHED_OTHER
    int realtimePriority = 0; // for SCHED_FIFO
    int niceValue = 0;        // for SCHED_OTHER
    bool operator==(const SchedulingChoice&) const = default;
};

SchedulingChoice ChooseScheduling(ThreadPriority priority, PriorityMapping mapping);

// The mapping the process uses (decided and logged on first use).
PriorityMapping CurrentPriorityMapping();

// Test seam: forces a mapping (as if the privilege check had answered so);
// nullopt returns to the checked one.
void ForcePriorityMapping(std::optional<PriorityMapping> mapping);

// Applies a level to a running thread, given its handle and kernel id; may be
// called from any thread. False (logged) when the kernel refused it.
bool ApplyThreadPriority(pthread_t thread, int32_t threadId, ThreadPriority priority);

} // namespace orvia
