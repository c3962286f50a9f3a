#pragma once

// The two clipboard forms of playlist cells:
//
//   "CPlayListFormat": per selected cell outside the Line column, in row and
//   field order, the record "%d\r\n%d\r\n%s\r\n" (relative row, field index,
//   text). The relative row starts at 0 and advances at the start of each
//   further line when the previous line's last copied cell was not empty.
//   plain text: each non-empty selected cell as "%s\t"; a line whose last
//   copied cell was not empty ends with "\r\n".
//
// Parsing the records stops at the first incomplete one; a record whose row
// or field index is not a number of the playlist is skipped.

#include "playlist/lines/PlayListBody.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::playlist {

// The registered name of the private form.
inline constexpr const char* kPlayListClipboardFormat = "CPlayListFormat";

// The private form's MIME name: the registered format's name kept.
QString PlayListMimeType();

struct PastedCell
{
    int32_t row = 0;     // relative to the anchor row
    int32_t field = 0;
    std::string text;
};

QByteArray FormatClipboardRecords(const CPlayListBody& body);
QByteArray FormatClipboardText(const CPlayListBody& body);
// The records of `data` whose field index is below `fieldCount` and whose
// row is not negative.
std::vector<PastedCell> ParseClipboardRecords(const QByteArray& data, int32_t fieldCount);
// Plain text cut at tabs, line feeds and carriage returns (empty pieces
// dropped, as runs of separators are one).
std::vector<std::string> SplitClipboardText(const QByteArray& data);

} // namespace orvia::playlist
