#pragma once

// The simulated effects boards behind the simulated "LtvDdr.so": each
// board's framestores in memory, its standard, genlock, mixer, outputs and
// ANC pass-through, and a field clock: the top of field and the VBI count
// follow the standard's field rate on a steady timer, and late fields are
// made on demand. The entries' C signatures are output/effectsboard/
// LtvDdrAbi.h (docs/formats/effects-board-abi.md).
//
// Knobs (ltvSimSet / ltvSimKnob): "boards" (0 to 4; setting it puts every
// board back to its power-on state), "vexo2_boards" (how many boards, from
// the first, report the second model), "framestores" (per graphics channel,
// default 4), "field_us" (above 0: a field every that many microseconds;
// default: the standard's rate), "late_fields" (the VBI count jumps on by n
// fields once), "refuse_standard" (the next n standard changes are refused;
// -1: all), "min_preroll" (the board's minimum pre-roll, default 4),
// "query_throws" (1: the device count raises an exception), "picture_sums"
// (1: each picture written is summed, see ltvSimShownSum, ltvSimShownLit
// and ltvSimShownBox).
//
// Build variants (compile definitions) leave entries out, so the binding's
// handling of a driver without them can be seen: LTVSIM_WITHOUT_OPEN62,
// LTVSIM_WITHOUT_OPEN (both open entries), LTVSIM_WITHOUT_VBI_COUNT,
// LTVSIM_WITHOUT_VERSION (the version text, "6.1 Build 104" otherwise).

#include <stdint.h>

#define LTVSIM_EXPORT extern "C" __attribute__((visibility("default")))

LTVSIM_EXPORT void ltvSimSet(const char* key, long long value);
LTVSIM_EXPORT long long ltvSimKnob(const char* key, long long fallback);
// Framestore writes, and the program frame numbers of the pictures shown
// (the frame last written to the place shown; -1 for a place never written), in order.
LTVSIM_EXPORT long long ltvSimWrites(int32_t board);
LTVSIM_EXPORT int32_t ltvSimShownCount(int32_t board);
LTVSIM_EXPORT int32_t ltvSimShownFrame(int32_t board, int32_t index);
LTVSIM_EXPORT void ltvSimClearShown(int32_t board);
// With the knob "picture_sums" set: the byte sum of each picture shown, in
// the order of ltvSimShownFrame (-1 for a place never written or past the count).
LTVSIM_EXPORT long long ltvSimShownSum(int32_t board, int32_t index);
// The same pictures' lit pixels (those with a byte not zero).
LTVSIM_EXPORT long long ltvSimShownLit(int32_t board, int32_t index);
// The box the same picture's lit pixels fill (left, top, right, bottom,
// inclusive, rows from the first written); false when none is lit.
LTVSIM_EXPORT bool ltvSimShownBox(int32_t board, int32_t index, int32_t* box);
// The board's current standard code (-1 for a board that does not exist).
LTVSIM_EXPORT int32_t ltvSimStandard(int32_t board);
