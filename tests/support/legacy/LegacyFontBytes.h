#pragma once

// The bytes of a legacy font file (docs/formats/legacy-font.md) for the
// tests: `codes` characters 8 pixels wide and `height` rows, every glyph
// row 0x5A, with the machine's 257-word palette (words 0x1000 + i) when
// asked for.

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace orvia::test {

inline void PutLegacyFontBe16(QByteArray& bytes, uint32_t value)
{
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

inline void PutLegacyFontBe32(QByteArray& bytes, uint32_t value)
{
    PutLegacyFontBe16(bytes, value >> 16);
    PutLegacyFontBe16(bytes, value & 0xFFFF);
}

inline QByteArray LegacyFontBytes(const QByteArray& name, bool palette = true, uint32_t codes = 4,
                                  uint32_t height = 10)
{
    constexpr uint32_t kPaletteWords = 257;
    QByteArray bytes;
    PutLegacyFontBe32(bytes, 500);
    PutLegacyFontBe32(bytes, 0xFFFFFFFF);
    bytes.append(name.left(59));
    bytes.append(60 - std::min<qsizetype>(name.size(), 59), '\0');
    bytes.append(68, '\0');
    PutLegacyFontBe16(bytes, codes);
    PutLegacyFontBe16(bytes, height);
    PutLegacyFontBe16(bytes, palette ? kPaletteWords : 0);
    PutLegacyFontBe16(bytes, 0);
    for (uint32_t code = 0; code < codes; ++code) {
        bytes.append('\0');
        bytes.append(static_cast<char>(8));
        PutLegacyFontBe32(bytes, code * height);
        bytes.append(4, '\0');
    }
    PutLegacyFontBe32(bytes, codes * height);
    bytes.append(static_cast<qsizetype>(codes * height), '\x5A');
    for (uint32_t i = 0; palette && i < kPaletteWords; ++i)
        PutLegacyFontBe32(bytes, 0x1000 + i);
    return bytes;
}

} // namespace orvia::test
