#pragma once

// Text in streams: memory streams from text, encoding detection by byte-order
// mark or by the first bytes, and reading a whole stream as text.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <string>

namespace orvia::pel {

class IStream;

// Encodings that DetectEncoding reports.
enum TextEncoding : int {
    ENCODING_UTF7 = 1,
    ENCODING_UTF8 = 2,
    ENCODING_UTF16LE = 3,
    ENCODING_UTF16BE = 4,
    ENCODING_UTF32LE = 5,
    ENCODING_UTF32BE = 6,
};

// A new memory stream holding the characters without terminator, positioned
// at its start; the caller releases it.
HRESULT TextToStream(const WChar* text, IStream** out);
HRESULT TextToStream(const char* text, IStream** out);
HRESULT RewindStream(IStream* stream);
HRESULT DetectEncoding(IStream* stream, int& encoding);
HRESULT ReadStreamText(IStream* stream, WString& out);
HRESULT ReadStreamTextUtf8(IStream* stream, std::string& out);
// The rest of the stream as 16-bit characters, without detection.
HRESULT ReadStreamChars(IStream* stream, WString& out);

} // namespace orvia::pel
