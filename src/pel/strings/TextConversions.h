#pragma once

// Text helpers of the pel library: UTF-8 conversion, XML character escaping,
// URL encoding, number formatting and the URL splitter.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <cstdint>
#include <string>

namespace orvia::pel {

// UTF-8 to 16-bit text with invalid sequences refused: on failure a message is
// printed on standard output and out holds what was converted before it.
void FromUtf8(WString& out, const char* text);
void ToUtf8(std::string& out, const WChar* text);

// The current C locale's multibyte text to 16-bit text and back; characters
// that do not convert are skipped.
WString FromLocale(const char* text);
std::string ToLocale(const WChar* text);

std::string XmlEscape(const char* text);
WString XmlEscape(const WChar* text);

WString UrlEncode(const WChar* text);
// length < 1: the whole terminated text.
WString UrlDecode(const WChar* text, int length);
int HexPairValue(const WChar* text);

std::string FormatLong(long value);
WString FormatLongWide(long value);
HRESULT OffsetNumber(const WChar* text, long delta, int base, WString& out);

// Each output may be null.
void SplitUrl(const WChar* url, WString* scheme, WString* host, WString* port, WString* path);

} // namespace orvia::pel
