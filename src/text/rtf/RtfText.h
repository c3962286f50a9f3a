#pragma once

// The writer counterpart of the RTF reader, used by the text objects when
// they store rich text as bytes.

#include <QStringView>

#include <string>

namespace orvia {

// UTF-16 text to RTF bytes: each unit below 256 becomes that single byte,
// every other unit becomes "\u<n> " with the unit's unsigned value and a
// space. Nothing else is escaped and no uc word is written: the text may be
// rich text already.
std::string WideToRtfText(QStringView text);

// A client's text as input for the rich-text reader: as WideToRtfText, and
// each line break (CR, LF or CR LF, which the reader would pass over) as a
// paragraph mark, so that the lines stay lines. Backslashes and braces
// stay markup: a client may give formatted text.
std::string WideToRtfInput(QStringView text);
// Plain text as input for the rich-text reader: as WideToRtfInput, with
// backslashes and braces escaped, so that the reader gives the text back
// exactly as it stands.
std::string PlainTextToRtfInput(QStringView text);

} // namespace orvia
