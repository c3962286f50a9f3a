#include "pel/object/LiveCounters.h"

namespace orvia::pel {

LiveCounters& GetLiveCounters()
{
    // Never destroyed: objects may be released during static destruction.
    static auto* counters = new LiveCounters();
    return *counters;
}

long GetParserCount()
{
    return GetLiveCounters().parsers.load();
}

} // namespace orvia::pel
