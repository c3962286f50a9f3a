#pragma once

// The log lines of the 2D image objects on their channels ("Primitive Load",
// "Scene", "Textures"): to the program's logger, or to a sink that tests set
// to read them.

#include <cstdint>
#include <functional>
#include <string>

namespace orvia {

using Objects2dLogSink = std::function<void(int32_t level, const std::string& channel, const std::string& line)>;

// Where the lines go from now on; null: the program's logger (process-wide).
void SetObjects2dLogSink(Objects2dLogSink sink);

// Writes one line, printf-style.
void Objects2dLog(int32_t level, const char* channel, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace orvia
