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

} // namespace orvia::playlist
