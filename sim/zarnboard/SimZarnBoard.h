#pragma once

// The simulated Zarn boards behind the simulated "zarnboard.so": each
// board's memory (a memory file the program maps), its serial ports with a
// simulated deck (sim/deck/) on a pseudo-terminal behind each, its GPIs and
// its system time-code reader. A thread per open board polls every
// connected deck once a frame for its time code and writes it into the
// board's memory, with the system time code. The entries' C signatures are
// devices/zarn/ZarnBoardAbi.h (docs/formats/zarn-board-abi.md).
//
// Knobs (zarnSimSet / zarnSimKnob): "boards" (0 to 4 boards answer;
// default 0), "decks" (bit n - 1: device n has a deck behind its port;
// default every port), "frame_us" (above 0: a frame every that many
// microseconds; default the boards' rate), "tc_drop" (1: the time-code
// reader reports drop frame), "tc_word" (at or above 0: the system time
// code the boards show; default -1: the time of day), "bad_sums" and
// "short_replies" (the next n replies of every connected deck have a wrong
// checksum / lose their last byte), "record" (0: nothing is recorded).
//
// Recorder lines: "Name(n, arg, ...)" in decimal, n being the device
// number (4 x board + 1 + port) or GPI number (8 x board + 1 + index), time
// codes in hexadecimal ("DDRComAt(1, 13, 0x00010002, 0x0, 0xffffffff)").

#include <cstdint>

#define ZARNSIM_EXPORT extern "C" __attribute__((visibility("default")))

ZARNSIM_EXPORT void zarnSimSet(const char* key, long long value);
ZARNSIM_EXPORT long long zarnSimKnob(const char* key, long long fallback);
ZARNSIM_EXPORT int32_t zarnSimRecordCount();
// Copies line `index` into `buffer` (cut to size - 1, terminated); its length, or -1.
ZARNSIM_EXPORT int32_t zarnSimRecordLine(int32_t index, char* buffer, int32_t size);
ZARNSIM_EXPORT void zarnSimClearRecord();
// A GPI input of the board fires: 1 when an armed input's event was set.
ZARNSIM_EXPORT int32_t zarnSimRaiseGpi(int32_t board, int32_t index);
// How often a GPI output was driven.
ZARNSIM_EXPORT long long zarnSimGpoCount(int32_t board, int32_t index);
// The deck behind a port: its frame and mode (-1 without a deck or
// connection), a new tape position, and the blocks it took.
ZARNSIM_EXPORT int32_t zarnSimDeckFrame(int32_t board, int32_t port);
ZARNSIM_EXPORT int32_t zarnSimDeckMode(int32_t board, int32_t port);
ZARNSIM_EXPORT int32_t zarnSimSetDeckTimeCode(int32_t board, int32_t port, uint32_t word);
ZARNSIM_EXPORT long long zarnSimDeckBlocks(int32_t board, int32_t port);
