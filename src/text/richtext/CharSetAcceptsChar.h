#pragma once

// Which characters a font character set can show, as the text entry checks
// typed characters against the current format's character set.

#include <cstdint>

namespace orvia {

// Character set numbers of logical fonts.
inline constexpr uint8_t kAnsiCharSet = 0;
inline constexpr uint8_t kShiftJisCharSet = 128;
inline constexpr uint8_t kHangulCharSet = 129;
inline constexpr uint8_t kGb2312CharSet = 134;
inline constexpr uint8_t kChineseBig5CharSet = 136;

// Whether the code unit lies in the CJK ranges: Hangul Jamo, CJK symbols and
// punctuation, CJK ideographs and their extension A, Hangul syllables.
bool IsCjkRangeChar(char16_t code);

} // namespace orvia

// The East Asian sets (Shift-JIS, Hangul, GB2312, Big5) accept exactly the CJK
// ranges; ANSI accepts codes below 256; every other set accepts everything.
bool CharSetAcceptsChar(uint8_t charSet, char16_t code);
