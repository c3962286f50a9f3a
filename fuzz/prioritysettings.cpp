// Fuzz target: the priority settings the program reads as text: a play
// thread's "OSG Priority" (ParseThreadPriority, src/platform/threads/
// ThreadPriority.h) and the start-up's "Process Priority"
// (ParseProcessPriority, src/app/ProcessPriority.h), as an editor of the
// settings file may have left them.
//
// Input: the setting's text, as the settings give it (UTF-8).
//
// Checked besides crashes:
// - a thread priority read is one of the seven levels and its name reads
//   back as that level; each mapping makes of it a FIFO priority within
//   the system's range or a nice value of -20 to 19;
// - a process priority is one of the three classes with a nice value of
//   -20 to 0.

#include "FuzzSupport.h"

#include "app/ProcessPriority.h"
#include "platform/threads/ThreadPriority.h"

#include <QString>

#include <sched.h>

#include <cstdint>
#include <optional>
#include <string_view>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<orvia::ThreadPriority> priority = orvia::ParseThreadPriority(text)) {
        const std::optional<orvia::ThreadPriority> again =
            orvia::ParseThreadPriority(orvia::ThreadPriorityName(*priority));
        if (again != priority)
            Fail("the thread priority %d does not read back from its name", static_cast<int>(*priority));
        for (const orvia::PriorityMapping mapping : {orvia::PriorityMapping::Realtime, orvia::PriorityMapping::Nice}) {
            const orvia::SchedulingChoice choice = orvia::ChooseScheduling(*priority, mapping);
            if (choice.policy == SCHED_FIFO) {
                if (choice.realtimePriority < sched_get_priority_min(SCHED_FIFO) ||
                    choice.realtimePriority > sched_get_priority_max(SCHED_FIFO))
                    Fail("a FIFO priority of %d", choice.realtimePriority);
            } else if (choice.policy != SCHED_OTHER || choice.niceValue < -20 || choice.niceValue > 19) {
                Fail("policy %d with nice value %d", choice.policy, choice.niceValue);
            }
        }
    }
    const orvia::ProcessPriorityClass process =
        orvia::ParseProcessPriority(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    const int nice = orvia::NiceValueOf(process);
    if (nice < -20 || nice > 0 || orvia::ProcessPriorityName(process) == nullptr)
        Fail("the process priority %d has nice value %d", static_cast<int>(process), nice);
    return 0;
}
