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

} // namespace orvia
