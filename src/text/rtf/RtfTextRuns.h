#pragma once

// ReadRtfTextRuns: rich text pasted from the clipboard ("text/rtf") read into
// runs of one character format each, in document order, through the RTF
// reader. A field shows the runs as they come; paragraph marks arrive as CR
// (0x000D) inside the text. Events and embedded objects of the program's own
// destinations are dropped: a pasted text carries no timed events.
//
// Bad input: a malformed text yields the runs read before the fault; a text
// longer than the reader's limit yields nothing. Never more characters than
// the input has bytes.

#include "text/richtext/CharFormat.h"

#include <QString>

#include <string_view>
#include <vector>

namespace orvia {

struct RtfTextRun
{
    QString text;
    CharFormat2A format;  // face, size, weight, effects, colour given in dwMask
    int32_t alignment = 0; // RtfAlignment of the paragraph the run ends in
};

// False (no runs) for a text the reader refuses as a whole.
bool ReadRtfTextRuns(std::string_view rtf, std::vector<RtfTextRun>* runs);

} // namespace orvia
