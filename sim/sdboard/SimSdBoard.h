#pragma once

// The simulated SD boards behind the simulated "BlixBoardDCAL.so": each
// board's state (booted, busy, field playback, line standard, its picture,
// its waiting replies, its field buffers and field event), the recorder that
// keeps one line per entry call and per command parsed from a written text,
// and the settings ("knobs") with which the program or a test sets how many
// boards there are, their product codes and how the board misbehaves.
//
// Knobs (blixSimSet / blixSimKnob): "boards" (0 to 4, default 0),
// "product0" to "product3" (default 2048), "version" (the firmware word,
// default 2005), "busy_reads" (information reads that answer busy after a
// boot, BA, ME or VM command, default 2), "short_write" (1: a write takes
// one byte less than it is given), "refuse" (1: a write takes nothing),
// "record" (0: nothing is recorded; default 1), "field_us" (above 0: a
// field every that many microseconds instead of the standard's rate),
// "field_sums" (1: each shown field also records "fieldsum(board, frame,
// sum of its pixels' colour bytes, pixels with any colour)").
//
// Recorder lines: "name(arg, arg, ...)": integers in decimal, texts as they
// came (a boot image by its file name only); each command of a written text
// also as "cmd(board, OP, field, field, ...)", or "bad command(board, text)"
// when the text is not framed as commands. While the board plays out of
// field memory (from BA until a break, or the fields BA asked for), each
// field also as "field(board, buffer shown, frame)", the frame being the
// first word of the frame table, which the field writer sets to the frame
// it has just written to both field buffers (-1 before the first). A crawl
// or roll loaded from the transfer files ("\ME\RB\..." or "\ME\CB\...")
// as "transfer(board, RB or CB, rate, repeat, glyphs, rows, placements,
// pause entries)", or "transfer(board, RB, missing)" without its files.

#include <cstdint>
#include <string>

#define SDSIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace sdsim {

long long Knob(const char* key, long long fallback);
void Record(const std::string& line);
bool Recording();

} // namespace sdsim

// Exported for the program (the number of boards and their codes) and for tests.
SDSIM_EXPORT void blixSimSet(const char* key, long long value);
// A text setting: "drive", the folder this machine keeps the board's "C:\"
// in, from which "\ME\RB\..." and "\ME\CB\..." load the transfer files.
SDSIM_EXPORT void blixSimSetText(const char* key, const char* value);
SDSIM_EXPORT long long blixSimKnob(const char* key, long long fallback);
SDSIM_EXPORT int32_t blixSimRecordCount();
// Copies line `index` into `buffer` (cut to size - 1, terminated); its length, or -1.
SDSIM_EXPORT int32_t blixSimRecordLine(int32_t index, char* buffer, int32_t size);
SDSIM_EXPORT void blixSimClearRecord();
// The board's picture (720 pixels a line, 576 lines), or null.
SDSIM_EXPORT const uint32_t* blixSimPicture(int32_t board);
// The board's GPIs `pins` (bit p: pin p) change: the callback registered
// with DRegisterGPIOCallBack is called with them; 0 without one.
SDSIM_EXPORT int32_t blixSimChangeGpis(int32_t board, uint32_t pins);
// Fields the board's field event has signalled so far.
SDSIM_EXPORT long long blixSimFieldCount(int32_t board);
// Fields that showed a frame beyond its two before the next one came (a
// frame the writer was late with), over every play since the load.
SDSIM_EXPORT long long blixSimMissedFields(int32_t board);
