#pragma once

// CPrecisionTimer: measures short intervals on the performance counter
// (CLOCK_MONOTONIC in nanosecond ticks, see PerformanceCounter.h).
//
// Beside what every split timer keeps (SplitTimer: the counter value at which
// the current interval began, the reference, and the counter frequency read
// once at construction), the timer keeps a stack of start marks for nested measurements: a caller that times an inner step calls
// Start, then Split and TicksToSeconds at its end, then PopMark to make the
// enclosing start the reference again.
//
// A timer belongs to one thread; copies are independent. The named averages
// are process-wide and guarded by their own mutex.

#include "platform/timer/SplitTimer.h"
#include "platform/timer/TimingAverage.h"

#include <cstdio>
#include <deque>
#include <string>

class CPrecisionTimer : public orvia::SplitTimer
{
public:
    CPrecisionTimer();
    CPrecisionTimer(const CPrecisionTimer& other);
    CPrecisionTimer& operator=(const CPrecisionTimer& other);
    virtual ~CPrecisionTimer();

    // Makes the current counter value the reference and pushes it as a new
    // mark; returns it.
    double Start();
    // Makes the current counter value the reference (marks unchanged).
    void Restart();
    // Sets the reference to the current counter value.
    void ResetSplit();

    // Removes the newest mark; the newest remaining one (if any) becomes the
    // reference. Nothing happens without marks.
    void PopMark();
    // Makes the newest mark the reference without removing it.
    void RewindToMark();

    // Writes one timing line for the interval since the reference to `stream`
    // ("<prefix>: <name> took ,<seconds>, seconds", or the running average
    // when `name` was registered) and restarts. A null stream only splits
    // (and still adds to a registered average).
    void LogSplit(FILE* stream, const char* name, const char* prefix);

    // Enters `name` in the named averages (count 0, total 0) unless present.
    static void RegisterAverage(const std::string& name);
    // Reads a named average; false when the name is not registered.
    static bool GetAverage(const std::string& name, orvia::TimingAverage* average);
    // Forgets every named average (tests).
    static void ClearAveragesForTesting();

    const std::deque<double>& GetMarks() const { return m_marks; }

private:
    std::deque<double> m_marks;
};
