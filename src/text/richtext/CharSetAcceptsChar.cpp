#include "text/richtext/CharSetAcceptsChar.h"

namespace orvia {

bool IsCjkRangeChar(char16_t code)
{
    return (code >= 0x1100 && code <= 0x11FF)      // Hangul Jamo
        || (code >= 0x3000 && code <= 0x303F)      // CJK symbols and punctuation
        || (code >= 0x3400 && code <= 0x4DBF)      // CJK ideographs extension A
        || (code >= 0x4E00 && code <= 0x9FFF)      // CJK unified ideographs
        || (code >= 0xAC00 && code <= 0xD7AF);     // Hangul syllables
}

} // namespace orvia

bool CharSetAcceptsChar(uint8_t charSet, char16_t code)
{
    using namespace orvia;
    switch (charSet) {
    case kShiftJisCharSet:
    case kHangulCharSet:
    case kGb2312CharSet:
    case kChineseBig5CharSet:
        return IsCjkRangeChar(code);
    case kAnsiCharSet:
        return code < 256;
    default:
        return true;
    }
}
