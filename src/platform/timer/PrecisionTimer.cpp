#include "platform/timer/PrecisionTimer.h"

#include "platform/log/ScopedCLocale.h"
#include "platform/timer/PerformanceCounter.h"

#include <map>
#include <mutex>

namespace {

// The named averages, ordered by name.
struct NamedAverages
{
    std::mutex mutex;
    std::map<std::string, orvia::TimingAverage> entries;
};

NamedAverages& Averages()
{
    static NamedAverages averages;
    return averages;
}

// Adds `seconds` to the average of `name` when it is registered; the updated
// entry is copied to `result`.
bool AddToAverage(const char* name, double seconds, orvia::TimingAverage* result)
{
    if (!name)
        return false;
    NamedAverages& averages = Averages();
    std::lock_guard lock(averages.mutex);
    const auto it = averages.entries.find(name);
    if (it == averages.entries.end())
        return false;
    it->second.count += 1;
    it->second.total += seconds;
    *result = it->second;
    return true;
}

} // namespace

CPrecisionTimer::CPrecisionTimer() : m_frequency(orvia::PerformanceCounterFrequency()) {}

CPrecisionTimer::CPrecisionTimer(const CPrecisionTimer& other) = default;
CPrecisionTimer& CPrecisionTimer::operator=(const CPrecisionTimer& other) = default;
CPrecisionTimer::~CPrecisionTimer() = default;

double CPrecisionTimer::Now()
{
    return orvia::ReadPerformanceCounter();
}

double CPrecisionTimer::Frequency()
{
    return orvia::PerformanceCounterFrequency();
}

double CPrecisionTimer::ElapsedSince(double count)
{
    return Now() - count;
}

double CPrecisionTimer::Start()
{
    m_reference = Now();
    m_marks.push_back(m_reference);
    return m_reference;
}

void CPrecisionTimer::Restart()
{
    m_reference = Now();
}

double CPrecisionTimer::Split()
{
    const double ticks = Now() - m_reference;
    m_reference = Now();
    return ticks;
}

void CPrecisionTimer::ResetSplit()
{
    m_reference = Now();
}

double CPrecisionTimer::TicksToSeconds(double ticks) const
{
    return m_frequency == 0.0 ? 0.0 : ticks / m_frequency;
}

void CPrecisionTimer::PopMark()
{
    if (m_marks.empty())
        return;
    m_marks.pop_back();
    if (!m_marks.empty())
        m_reference = m_marks.back();
}

void CPrecisionTimer::RewindToMark()
{
    if (!m_marks.empty())
        m_reference = m_marks.back();
}

void CPrecisionTimer::RegisterAverage(const std::string& name)
{
    NamedAverages& averages = Averages();
    std::lock_guard lock(averages.mutex);
    averages.entries.try_emplace(name);
}

bool CPrecisionTimer::GetAverage(const std::string& name, orvia::TimingAverage* average)
{
    NamedAverages& averages = Averages();
    std::lock_guard lock(averages.mutex);
    const auto it = averages.entries.find(name);
    if (it == averages.entries.end())
        return false;
    if (average)
        *average = it->second;
    return true;
}

void CPrecisionTimer::ClearAveragesForTesting()
{
    NamedAverages& averages = Averages();
    std::lock_guard lock(averages.mutex);
    averages.entries.clear();
}

void CPrecisionTimer::LogSplit(FILE* stream, const char* name, const char* prefix)
{
    const double seconds = TicksToSeconds(Split());
    orvia::TimingAverage average;
    const bool averaged = AddToAverage(name, seconds, &average);
    if (!stream)
        return;

    // Names and prefixes are written as text, never used as formats.
    orvia::ScopedCLocale cLocale;
    if (prefix && *prefix) {
        std::fputs(prefix, stream);
        std::fputs(": ", stream);
    }
    if (name && *name) {
        std::fputs(name, stream);
        std::fputc(' ', stream);
    }
    // The commas let the "took" lines be read as comma-separated values.
    if (averaged)
        std::fprintf(stream, "%f \\ %d = %f seconds average.\n", average.total, average.count,
                     average.Average());
    else
        std::fprintf(stream, "took ,%f, seconds\n", seconds);
    std::fflush(stream);
    Restart();
}

void CPrecisionTimer::DisplaySplit(const char* what, const char* caption)
{
    const double seconds = TicksToSeconds(Split());
    char text[1024];
    {
        orvia::ScopedCLocale cLocale;
        std::snprintf(text, sizeof text, "%s took %f seconds", what ? what : "", seconds);
    }
    orvia::ShowSplitMessageBox(text, caption);
    // The time the box stayed open is not part of the next interval.
    ResetSplit();
}
