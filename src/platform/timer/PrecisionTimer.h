#pragma once

// CPrecisionTimer: measures short intervals on the performance counter
// (CLOCK_MONOTONIC in nanosecond ticks, see PerformanceCounter.h).
//
// The timer keeps the counter value at which the current interval began (the
// reference), the counter frequency read once at construction, and a stack of
// start marks for nested measurements: a caller that times an inner step calls
// Start, then Split and TicksToSeconds at its end, then PopMark to make the
// enclosing start the reference again.
//
// A timer belongs to one thread; copies are independent. The named averages
// are process-wide and guarded by their own mutex.

#include "platform/timer/TimingAverage.h"

#include <cstdio>
#include <deque>
#include <string>

class CPrecisionTimer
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
    // Ticks since the reference; the reference then moves to a second reading
    // of the counter, so the caller's own time is charged to the next interval.
    double Split();
    // Sets the reference to the current counter value.
    void ResetSplit();
    // Ticks as seconds; 0 when the frequency is 0.
    double TicksToSeconds(double ticks) const;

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
    // Shows "<what> took <seconds> seconds" in a message box (captioned
    // "DisplaySplit" when `caption` is null); the time the box stays open is
    // not counted.
    void DisplaySplit(const char* what, const char* caption);

    // Enters `name` in the named averages (count 0, total 0) unless present.
    static void RegisterAverage(const std::string& name);
    // Reads a named average; false when the name is not registered.
    static bool GetAverage(const std::string& name, orvia::TimingAverage* average);
    // Forgets every named average (tests).
    static void ClearAveragesForTesting();

    // The performance counter: current value, frequency, and ticks since `count`.
    static double Now();
    static double Frequency();
    static double ElapsedSince(double count);

    double GetReference() const { return m_reference; }
    double GetFrequency() const { return m_frequency; }
    const std::deque<double>& GetMarks() const { return m_marks; }

private:
    double m_reference = 0.0;
    double m_frequency = 0.0;
    std::deque<double> m_marks;
};
