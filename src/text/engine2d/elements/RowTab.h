#pragma once

// CRowTab: one tab stop of a free row, as the row-tab dialog edits it: its x
// (pixels from the row start), how the text after it is aligned on it, the
// data column it stands for and its auto-erase switch (both kept for the
// program; the engine does not act on them).
//
// Alignment of the text segment after a tab (up to the next tab or the row's
// end), in rows that run left to right:
//   none, left  the segment starts at the stop;
//   centre      the segment is centred on the stop;
//   right       the segment ends at the stop;
//   numeric     the segment's last digit ends at the stop (units after it
//               hang past), or the segment ends there when it has no digit;
//   decimal     the segment's first '.' (else its first ',') starts at the
//               stop, or the segment ends there when it has neither.
// A segment that would start before the pen starts at the pen. Rows that run
// right to left treat every stop as a left stop.

#include <cstdint>

struct CRowTab
{
    enum Justification : int32_t {
        kTabNone = 0,
        kTabCentre = 1,
        kTabLeft = 2,
        kTabRight = 3,
        kTabNumeric = 4,
        kTabDecimal = 5,
    };

    int32_t x = 0;
    int32_t justification = kTabNone;
    int32_t column = 0;
    int32_t autoErase = 0;

    bool operator==(const CRowTab&) const = default;
};
