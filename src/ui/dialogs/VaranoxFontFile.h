#pragma once

// The header of a font file of the legacy character generator: the first
// 136 bytes of the file, a magic word (bytes 00 00 01 F4) and two names
// (60 bytes at offset 8, 68 bytes at offset 68, each NUL-terminated within
// its field). A file shorter than the header or with another magic is no
// such font. Nothing past the header is ever read.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvia::ui {

struct VaranoxFontHeader
{
    static constexpr size_t kSize = 136;
    static constexpr size_t kFirstNameOffset = 8;
    static constexpr size_t kFirstNameSize = 60;
    static constexpr size_t kSecondNameOffset = 68;
    static constexpr size_t kSecondNameSize = 68;
    static constexpr uint8_t kMagic[4] = {0x00, 0x00, 0x01, 0xF4};

    QString firstName;
    QString secondName;

    // The header of these bytes (at least kSize of them); none otherwise.
    static std::optional<VaranoxFontHeader> Read(const uint8_t* data, size_t size);
    // The header of the file; none for a file that cannot be opened or read,
    // or is no legacy font.
    static std::optional<VaranoxFontHeader> ReadFile(const QString& path);
};

} // namespace orvia::ui
