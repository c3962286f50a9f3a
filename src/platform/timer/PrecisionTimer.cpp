#include "platform/timer/PrecisionTimer.h"

#include "platform/log/ScopedCLocale.h"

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


CPrecisionTimer::CPrecisionTimer() = default;
CPrecisionTimer::CPrecisionTimer(const CPrecisionTimer& other) = default;
CPrecisionTimer& CPrecisionTimer::operator=(const CPrecisionTimer& other) = default;
CPrecisionTimer::~CPrecisionTimer() = default;

double CPrecisionTimer::Start()
{
    m_marks.push_back(MarkReference());
    return m_marks.back();
}

void CPrecisionTimer::Restart()
{
    MarkReference();
}

void CPrecisionTimer::ResetSplit()
{
    MarkReference();
}

void CPrecisionTimer::PopMark()
{
    if (m_marks.empty())
        return;
    m_marks.pop_back();
    if (!m_marks.empty())
        SetReference(m_marks.back());
}

void CPrecisionTimer::RewindToMark()
{
    if (!m_marks.empty())
        SetReference(m_marks.back());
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

    orvia::ScopedCLocale cLocale;
    WriteLineHead(stream, name, prefix);
    // The commas let the "took" lines be read as comma-separated values.
    if (averaged)
        std::fprintf(stream, "%f \\ %d = %f seconds average.\n", average.total, average.count,
                     average.Average());
    else
        std::fprintf(stream, "took ,%f, seconds\n", seconds);
    std::fflush(stream);
    Restart();
}
