#pragma once

// The log lines of the texture pool and its entries, on channel "Textures".
// They go to the program's logger, or to a sink that tests set to read them.

#include <cstdint>
#include <functional>
#include <string>

namespace orvia {

using TextureLogSink = std::function<void(int32_t level, const std::string& line)>;

// Where the lines go from now on; null: the program's logger (process-wide).
void SetTextureLogSink(TextureLogSink sink);

// Writes one line, printf-style.
void TextureLog(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace orvia
