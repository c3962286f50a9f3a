#pragma once

// The column set-up string of a playlist view: items ended by a comma,
// anywhere in the string, applied in the order C, H, S:
//   "C:<name>,"         the next custom column (at most four) headed <name>
//   "H:<name>,"         the column headed <name> hidden (its cells disabled
//                       in new lines)
//   "S:<name>;<width>," the column headed <name> <width> pixels wide (1 to
//                       1023; other widths are ignored)
// H and S names are trimmed and compared without case. An item without its
// comma is skipped; an S item without its ";" ends the S items.

#include "playlist/lines/ColumnInfo.h"

#include <string>
#include <vector>

namespace orvia::playlist {

struct PlayListColumnSetup
{
    std::vector<QString> custom;
    std::vector<QString> hidden;
    std::vector<std::pair<QString, int32_t>> widths;
};

PlayListColumnSetup ParseColumnSetup(const std::string& setup);
// The set-up applied to the columns, laid out again from x 0.
void ApplyColumnSetup(std::vector<ColumnInfo>& columns, const std::string& setup);

// The header row for a playlist font whose header offset is at least 1
// (nothing otherwise): the seven standard headers (Line, Control,
// Parameter, Effect, Speed, File Name, Channel) laid left to right, the
// first from its own left plus the offset, each next one pixel after the
// previous; Line scaled by (size + 5) / 14, the others by (size + 1) / 9,
// Channel keeping its width. Hidden columns keep their empty place.
void LayOutHeadersForFont(std::vector<ColumnInfo>& columns, int32_t headerOffset, int32_t fontSize);

} // namespace orvia::playlist
