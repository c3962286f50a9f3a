#pragma once

// Code pages of the RTF reader: byte text in a Windows code page to UTF-16,
// the code page of a font character set and of a language.
//
// Single-byte code pages (Latin 1250/1252/1254/1257/1258, Greek 1253,
// Cyrillic 1251 and 866, Hebrew 1255, Arabic 1256, Thai 874, the DOS pages
// 437 and 850, Mac Roman 10000) convert through tables of our own. The East
// Asian double-byte pages 932, 936, 949 and 950 convert through Qt's
// converters (QStringDecoder) when the Qt build has them; 65001 is UTF-8.
// Code page 0 (the system's ANSI code page) and every page without a
// converter read as Windows-1252.

#include <QString>

#include <cstdint>
#include <string_view>

namespace orvia {

// The code page that stands in for the system's ANSI code page (code page 0).
constexpr int32_t kRtfAnsiCodePage = 1252;

// Whether bytes in `codePage` convert as that page (and not as the 1252
// stand-in). Code page 0 counts as supported.
bool RtfCodePageSupported(int32_t codePage);

// Converts bytes in `codePage` to UTF-16. Bytes a page leaves undefined
// become U+FFFD; zero bytes are dropped.
QString RtfCodePageToUtf16(int32_t codePage, std::string_view bytes);

// The byte of a single-byte code page for one unit, or -1 when the page has
// none (and for double-byte pages). Bytes below 0x80 are themselves.
int RtfUnicodeToCodePageByte(int32_t codePage, char16_t unit);

// The code page of a font character set (lfCharSet), or 0 when the set
// implies none: ANSI (0), DEFAULT (1) and SYMBOL (2) keep the document's
// code page.
int32_t RtfCharsetCodePage(uint8_t charset);

// The ANSI code page of a locale (LCID), 0 when the language has none or is
// unknown.
int32_t LanguageCodePage(uint32_t lcid);

} // namespace orvia
