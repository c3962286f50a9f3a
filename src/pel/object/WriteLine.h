#pragma once

// Formatted diagnostic lines of the pel library.

namespace orvia::pel {

class IStream;

// Formats one line (at most 2047 characters; longer output is cut) and writes
// it to the stream as UTF-16 without terminator, followed by a line feed.
// Arguments for %s are UTF-8. With a null stream the text goes to Trace.
void WriteLine(IStream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The library's diagnostic hook: it discards what it is given.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace orvia::pel
