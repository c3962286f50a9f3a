#pragma once

// CPTimer: the light precision timer without a mark stack (used by the page-lock
// memory manager of the older SD boards). Same counter as CPrecisionTimer.
//
// The reference starts at 0 (not a counter reading): call Start before the
// first Split, or the first interval is measured from the counter's origin.

#include <cstdio>

class CPTimer
{
public:
    CPTimer();
    virtual ~CPTimer();

    // Makes the current counter value the reference and returns it.
    double Start();
    // Ticks since the reference; the reference moves to a second reading.
    double Split();
    // Ticks as seconds; 0 when the frequency is 0.
    double TicksToSeconds(double ticks) const;
    // Writes "<prefix>: <name> took <seconds> seconds" to `stream` and starts
    // again; a null stream only splits.
    void LogSplit(FILE* stream, const char* name, const char* prefix);
    // Shows "<name> took <seconds> seconds" in a message box (see
    // CPrecisionTimer::DisplaySplit).
    void DisplaySplit(const char* name, const char* caption);

    static double Now();
    static double Frequency();
    static double ElapsedSince(double count);

    double GetReference() const { return m_reference; }
    double GetFrequency() const { return m_frequency; }

private:
    double m_reference = 0.0;
    double m_frequency = 0.0;
};
