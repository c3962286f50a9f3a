#pragma once

// The simulated HD boards behind the simulated "SolvaneHDD.so": each
// board's registers in memory, its standard, its frame queue played out at
// the standard's rate by a thread of its own (which calls the program's
// frame notification), its GPIO and GPI inputs, and a recorder of the calls
// that change a board. The entries' C signatures are output/hdboard/
// HdDriverAbi.h (docs/formats/hd-driver-abi.md).
//
// Knobs (hdSimSet / hdSimKnob): "boards" (0 to 4; setting it puts every
// board back to its power-on state), "sd_mode_mask" (bit n: board n powers
// on in SD mode), "frame_us" (above 0: a frame every that many
// microseconds; 0: each frame airs as soon as it is written; default: the
// standard's rate), "depth" (frames the board holds before a write answers
// busy, default 3), "busy_writes" (the next n writes answer busy),
// "drop_frames" (the next n queued frames never reach air, so the next
// report skips them), "refuse_standard" (the next n standard changes are
// refused; -1: all), "misaligned" (the next n alignments leave the frame
// counters apart; -1: all), "open_fails" (1: Open fails), "unknown_code"
// (1: the board reports standard code 99), "start_fails" (1:
// StartAnimation fails), "record" (0: nothing is recorded; default 1).
//
// Recorder lines: "Name(board, arg, ...)" in decimal, register offsets and
// values in hexadecimal ("SetRegister(0, 0, 0x0, 0xa0000000, 0)").

#include <cstdint>

#define HDSIM_EXPORT extern "C" __attribute__((visibility("default")))

HDSIM_EXPORT void hdSimSet(const char* key, long long value);
HDSIM_EXPORT long long hdSimKnob(const char* key, long long fallback);
HDSIM_EXPORT int32_t hdSimRecordCount();
// Copies line `index` into `buffer` (cut to size - 1, terminated); its length, or -1.
HDSIM_EXPORT int32_t hdSimRecordLine(int32_t index, char* buffer, int32_t size);
HDSIM_EXPORT void hdSimClearRecord();
// A register's value (0 for a board that does not exist), and one set from outside.
HDSIM_EXPORT uint32_t hdSimRegister(int32_t board, int32_t bar, uint32_t offset);
HDSIM_EXPORT void hdSimPokeRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t value);
// Frames written (plays, stills and clears), frames that reached air, and
// frame periods of a play that found no frame waiting (the writer was late).
HDSIM_EXPORT long long hdSimFramesWritten(int32_t board);
HDSIM_EXPORT long long hdSimFramesAired(int32_t board);
HDSIM_EXPORT long long hdSimLateFrames(int32_t board);
// The board's GPI input word changes (its GPI event is signalled).
HDSIM_EXPORT void hdSimSetInputs(int32_t board, uint32_t inputs);
// The GPIO state word last set, and the GPO pins' levels as bits.
HDSIM_EXPORT uint32_t hdSimGpioState(int32_t board);
HDSIM_EXPORT uint32_t hdSimGpoLevels(int32_t board);
