#pragma once

// The page arithmetic of a browser window's message and image pages:
// offsets count records from 0, the total is the table's record count.

#include <cstdint>

namespace orvia::assetbrowser {

// Where a move with a step starts: messages from the base when one is
// given, images always from the current offset.
enum class BrowserPageStart
{
    BaseThenDelta,
    CurrentThenDelta,
};

struct BrowserPageMove
{
    // False: the offset would not change, nothing is loaded.
    bool changed = false;
    int32_t offset = 0;
    int32_t pageSize = 0;
    // The row of the new page to select.
    int32_t selection = 0;
};

// A move to `base` (-1: the current offset) by `delta` (-1: no step) with
// pages of `pageSize`. A page that would run short at the end is moved back
// to a full page, the overshoot becoming the row to select; a page running
// past the end is shortened.
BrowserPageMove ComputePageMove(int32_t current, int32_t total, int32_t base, int32_t pageSize, int32_t delta,
                                BrowserPageStart start);

} // namespace orvia::assetbrowser
