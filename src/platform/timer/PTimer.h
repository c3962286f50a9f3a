#pragma once

// CPTimer: the light precision timer without a mark stack (used by the page-lock
// memory manager of the older SD boards). Same counter and splitting as
// CPrecisionTimer (SplitTimer).
//
// The reference starts at 0 (not a counter reading): call Start before the
// first Split, or the first interval is measured from the counter's origin.

#include "platform/timer/SplitTimer.h"

#include <cstdio>

class CPTimer : public orvia::SplitTimer
{
public:
    CPTimer() = default;
    virtual ~CPTimer() = default;

    // Makes the current counter value the reference and returns it.
    double Start() { return MarkReference(); }
    // Writes "<prefix>: <name> took <seconds> seconds" to `stream` and starts
    // again; a null stream only splits.
    void LogSplit(FILE* stream, const char* name, const char* prefix);
};
