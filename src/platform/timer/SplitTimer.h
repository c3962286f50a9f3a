#pragma once

// SplitTimer: what both precision timers share (CPrecisionTimer and the
// lighter CPTimer): the performance counter (CLOCK_MONOTONIC in nanosecond
// ticks, PerformanceCounter.h), the frequency read once at construction, the
// reference at which the current interval began, splitting an interval off,
// converting ticks to seconds, the "took" line's head and the message box of
// DisplaySplit. The two timers differ in how they start and in the line they
// write.
//
// A timer belongs to one thread; copies are independent.

#include <cstdio>

namespace orvia {

class SplitTimer
{
public:
    // The performance counter: current value, frequency, and ticks since `count`.
    static double Now();
    static double Frequency();
    static double ElapsedSince(double count);

    // Ticks since the reference; the reference then moves to a second reading
    // of the counter, so the caller's own time is charged to the next interval.
    double Split();
    // Ticks as seconds; 0 when the frequency is 0.
    double TicksToSeconds(double ticks) const;
    // Shows "<what> took <seconds> seconds" in a message box through the
    // prompt service (captioned "DisplaySplit" when `caption` is null); the
    // time the box stays open is not counted.
    void DisplaySplit(const char* what, const char* caption);

    double GetReference() const { return m_reference; }
    double GetFrequency() const { return m_frequency; }

protected:
    SplitTimer();

    // Makes the current counter value the reference; returns it.
    double MarkReference();
    void SetReference(double reference) { m_reference = reference; }
    // Writes "<prefix>: <name> " (each part only when given) to `stream`.
    static void WriteLineHead(FILE* stream, const char* name, const char* prefix);

private:
    double m_reference = 0.0;
    double m_frequency = 0.0;
};

} // namespace orvia
