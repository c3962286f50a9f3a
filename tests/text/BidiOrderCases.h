#pragma once

// Lines of mixed direction and the order the Unicode bidirectional
// algorithm shows them in, shared by the tests of the paragraph analysis, of
// the rich text layout and of the text window rows. Each group names the
// rules it shows.

#include "text/richtext/BidiParagraph.h"

#include <QString>

namespace orvia::test {

struct OrderCase
{
    const char16_t* logical;
    BidiParagraph::Direction direction;
    const char16_t* visual;   // left to right, without the explicit and isolate controls
    bool row;                 // a text window row takes this direction on its own (first strong character)
};

inline constexpr BidiParagraph::Direction kLtr = BidiParagraph::Direction::LeftToRight;
inline constexpr BidiParagraph::Direction kRtl = BidiParagraph::Direction::RightToLeft;
inline constexpr BidiParagraph::Direction kFirstStrong = BidiParagraph::Direction::FirstStrong;

inline const OrderCase kOrderCases[] = {
    {u"abc \u05D0\u05D1\u05D2 def", kLtr, u"abc \u05D2\u05D1\u05D0 def", true},
    {u"\u05D0\u05D1\u05D2 abc", kLtr, u"\u05D2\u05D1\u05D0 abc", false},
    {u"abc \u05D0\u05D1\u05D2", kRtl, u"\u05D2\u05D1\u05D0 abc", false},
    {u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5", kLtr, u"\u05D5\u05D4\u05D3 \u05D2\u05D1\u05D0", false},
    // Numbers keep their order inside right-to-left text (W2-W7, I1-I2).
    {u"\u05D0\u05D1\u05D2 123", kLtr, u"123 \u05D2\u05D1\u05D0", false},
    {u"\u05D0 1,2", kLtr, u"1,2 \u05D0", false},
    {u"\u05D0 100%", kLtr, u"100% \u05D0", false},
    {u"\u05D0 1+2", kLtr, u"1+2 \u05D0", false},
    {u"\u0639\u062F\u062F 12", kLtr, u"12 \u062F\u062F\u0639", false},
    {u"\u05D0\u05D1 12 (3)", kRtl, u")3( 12 \u05D1\u05D0", true},
    // Neutrals between two directions take the paragraph's (N1-N2).
    {u"abc! \u05D0\u05D1\u05D2", kLtr, u"abc! \u05D2\u05D1\u05D0", true},
    {u"abc! \u05D0\u05D1\u05D2", kRtl, u"\u05D2\u05D1\u05D0 !abc", false},
    // A mark follows its base (W1).
    {u"\u05D0\u05B0\u05D1", kLtr, u"\u05D1\u05B0\u05D0", false},
    // Trailing white space stays at the paragraph's end (L1).
    {u"\u05D0\u05D1\u05D2  ", kLtr, u"\u05D2\u05D1\u05D0  ", false},
    {u"abc  ", kRtl, u"  abc", false},
    // A bracket pair resolves together (N0): the closing bracket goes with
    // what it closes, not with the text after it.
    {u"abc (def) \u05D0\u05D1", kRtl, u"\u05D1\u05D0 abc (def)", false},
    {u"ab \u05D0\u05D1 (\u05D2\u05D3) ef", kLtr, u"ab )\u05D3\u05D2( \u05D1\u05D0 ef", true},
    {u"\u05D0\u05D1(\u05D2\u05D3[&ef].)gh", kRtl, u"gh).]ef&[\u05D3\u05D2(\u05D1\u05D0", true},
    // Overrides (X4-X5) and embeddings (X2-X3) are honoured.
    {u"a\u202Ebcd\u202C e", kLtr, u"adcb e", true},
    {u"\u202D\u05D0\u05D1\u05D2\u202C", kLtr, u"\u05D0\u05D1\u05D2", false},
    {u"\u05D0 \u202Aabc \u05D1\u202C", kRtl, u"abc \u05D1 \u05D0", true},
    // Isolates (X5a-X5c): their content does not reach the text around them.
    {u"\u05D0 \u2066b\u2069 \u05D2", kLtr, u"\u05D2 b \u05D0", false},
    {u"a \u2067\u05D0\u05D1 cd\u2069 e", kLtr, u"a cd \u05D1\u05D0 e", true},
    {u"\u2068\u05D0\u05D1 cd\u2069 ef", kLtr, u"cd \u05D1\u05D0 ef", true},
    {u"\u05E9\u05DD: \u2066Orvia 2\u2069.", kRtl, u".Orvia 2 :\u05DD\u05E9", true},
    // The paragraph's direction from its first strong character (P2-P3),
    // skipping isolates.
    {u"123 \u05D0\u05D1 abc", kFirstStrong, u"abc \u05D1\u05D0 123", true},
    {u"\u2066abc\u2069 \u05D0\u05D1", kFirstStrong, u"\u05D1\u05D0 abc", true},
    {u"plain text", kLtr, u"plain text", true},
    {u"", kLtr, u"", false},
};

// The explicit and isolate controls and the directional marks take no room.
inline bool IsFormatControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F;
}

inline QString WithoutControls(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (!IsFormatControl(c.unicode()))
            out.append(c);
    }
    return out;
}

} // namespace orvia::test
