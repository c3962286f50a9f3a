#pragma once

// The entries of the PCI time-code reader board's driver library
// ("AEC_NTTC.so", docs/formats/timecode-board-abi.md). Every argument goes
// by pointer; the board is named by the address the probe reported.

#include <cstdint>

extern "C" {
// In: the address to probe; out: the board's address. Non-zero when a
// board answers.
using AecCheckBoardFn = int32_t (*)(uint32_t* address);
// Reads board register `reg` into *value; non-zero on success.
using AecRead1ByteFn = int32_t (*)(uint8_t* value, uint32_t* reg, uint32_t* address);
using AecWrite1ByteFn = int32_t (*)(uint8_t* value, uint32_t* reg, uint32_t* address);
using AecSendCommandFn = int32_t (*)(uint8_t* command, uint8_t* argument, uint32_t* address);
// The time code as packed BCD: hours in bits 31 to 24, minutes, seconds,
// frames in bits 7 to 0, two digits each.
using AecReadTimeCodeFn = int32_t (*)(uint32_t* timeCode, uint32_t* address);
// The board's interrupt code; the program never calls it, but a library
// without it is not the board's.
using AecGetIntCodeFn = int32_t (*)(uint32_t* code, uint32_t* address);
}
