#pragma once

// Windows-1252 ("ANSI" code page) conversions. Narrow text that message
// files and settings store in the ANSI code page is Windows-1252 on disk; inside the
// program wide text is UTF-16 and file names are UTF-8.
//
// All 256 byte values convert: the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls U+0081, U+008D,
// U+008F, U+0090 and U+009D, as Windows maps them, so any byte string
// survives a round trip through UTF-16.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace orvia {

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// The code unit for one Windows-1252 byte.
char16_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte for a code unit, or -1 when it has none.
int UnicodeToCp1252(char16_t unit);

QString Cp1252ToUtf16(std::string_view bytes);
// Characters without a Windows-1252 byte become '?' (and set *lossy).
std::string Utf16ToCp1252(QStringView text, bool* lossy = nullptr);
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8, bool* lossy = nullptr);
// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(QStringView text);

} // namespace orvia
