#pragma once

// The file-dialog filter of every input format FFmpeg reads: "All Files"
// first, then one entry per format that reads files, each its long name, " (",
// its patterns, ")", a NUL, the patterns and a NUL; one more NUL ends the
// filter. Patterns come from the format's extensions ("*.mkv;*.mka"), or for
// a format without any from its short name. The filter never grows beyond
// `capacity` bytes: entries that do not fit are left out.

#include <cstddef>
#include <string>

namespace orvia {

std::string BuildMovieFileFilter(size_t capacity);

// One format's entry added to `filter` when it fits within `capacity` (the
// final NUL counted); false when the format has no pattern or it does not fit.
bool AppendMovieFilterEntry(std::string& filter, const std::string& longName, const std::string& extensions,
                            const std::string& shortName, size_t capacity);

} // namespace orvia
