#include "pel/object/CriticalSection.h"

#include "pel/object/LiveCounters.h"

namespace orvia::pel {

CCriticalSection::CCriticalSection()
{
    ++GetLiveCounters().criticalSections;
}

CCriticalSection::~CCriticalSection()
{
    --GetLiveCounters().criticalSections;
}

} // namespace orvia::pel
