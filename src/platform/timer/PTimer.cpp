#include "platform/timer/PTimer.h"

#include "platform/log/ScopedCLocale.h"
#include "platform/timer/PerformanceCounter.h"

CPTimer::CPTimer() : m_frequency(orvia::PerformanceCounterFrequency()) {}
CPTimer::~CPTimer() = default;

double CPTimer::Now()
{
    return orvia::ReadPerformanceCounter();
}

double CPTimer::Frequency()
{
    return orvia::PerformanceCounterFrequency();
}

double CPTimer::ElapsedSince(double count)
{
    return Now() - count;
}

double CPTimer::Start()
{
    m_reference = Now();
    return m_reference;
}

double CPTimer::Split()
{
    const double ticks = Now() - m_reference;
    m_reference = Now();
    return ticks;
}

double CPTimer::TicksToSeconds(double ticks) const
{
    return m_frequency == 0.0 ? 0.0 : ticks / m_frequency;
}

void CPTimer::LogSplit(FILE* stream, const char* name, const char* prefix)
{
    const double seconds = TicksToSeconds(Split());
    if (!stream)
        return;
    orvia::ScopedCLocale cLocale;
    if (prefix && *prefix) {
        std::fputs(prefix, stream);
        std::fputs(": ", stream);
    }
    if (name && *name) {
        std::fputs(name, stream);
        std::fputc(' ', stream);
    }
    std::fprintf(stream, "took %f seconds\n", seconds);
    std::fflush(stream);
    Start();
}

void CPTimer::DisplaySplit(const char* name, const char* caption)
{
    const double seconds = TicksToSeconds(Split());
    char text[1024];
    {
        orvia::ScopedCLocale cLocale;
        std::snprintf(text, sizeof text, "%s took %f seconds", name ? name : "", seconds);
    }
    orvia::ShowSplitMessageBox(text, caption);
    m_reference = Now();
}
