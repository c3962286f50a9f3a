#include "platform/timer/PTimer.h"

#include "platform/log/ScopedCLocale.h"

void CPTimer::LogSplit(FILE* stream, const char* name, const char* prefix)
{
    const double seconds = TicksToSeconds(Split());
    if (!stream)
        return;
    orvia::ScopedCLocale cLocale;
    WriteLineHead(stream, name, prefix);
    std::fprintf(stream, "took %f seconds\n", seconds);
    std::fflush(stream);
    Start();
}
