#pragma once

// SafeTitleFile: the ".saf" file of the safe-title area, an archive of 28
// bytes: the format version (1), then left, top, width, height, width
// percent and height percent as 32-bit floats, little-endian.
//
// A reader takes all six values or none: a short file, a newer version or a
// file that cannot be read gives no values and a reason, so that the caller
// keeps what it had. A writer replaces the file in one step (a temporary file
// renamed over it), so that a failed write leaves the old file as it was.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvia {

class SafeTitleFile
{
public:
    // The values in the file's order.
    enum Field : std::size_t { kLeft, kTop, kWidth, kHeight, kWidthPercent, kHeightPercent, kFieldCount };
    using Values = std::array<float, kFieldCount>;

    static constexpr uint32_t kVersion = 1;
    static constexpr std::size_t kFileBytes = 28;

    // The values of a file's bytes (bytes after the six values are ignored).
    static std::optional<Values> Parse(std::span<const uint8_t> bytes, std::string* error);
    // The values of the file at `path`.
    static std::optional<Values> Read(const QString& path, std::string* error);
    // The 28 bytes of the values.
    static std::string Encode(const Values& values);
    // Writes the values to `path`; false with a reason when it could not.
    static bool Write(const QString& path, const Values& values, std::string* error);
};

} // namespace orvia
