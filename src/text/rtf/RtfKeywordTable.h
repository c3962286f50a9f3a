#pragma once

// The keyword table of the RTF reader: every control word and control symbol
// it knows (without the backslash), with its default value, use-default flag,
// kind and index. Words compare case-sensitively.

#include <cstdint>
#include <string_view>

namespace orvia {

enum class RtfKeywordKind : uint8_t
{
    Character,      // index: the character
    Destination,    // index: RtfDestination
    Property,       // index: RtfProperty
    Special,        // index: RtfSpecial
    ParagraphMark,  // character 13, held back
};

// Destinations (the reader's current destination).
enum RtfDestination : uint8_t
{
    kRtfDestNormal = 0,
    kRtfDestSkip = 1,
    kRtfDestFontTable = 2,
    kRtfDestColorTable = 3,
    kRtfDestTrans = 4,
    kRtfDestFontName = 5,
    kRtfDestImage = 6,
    kRtfDestFlipbook = 7,
    kRtfDestMovie = 8,
};

enum RtfSpecial : uint8_t
{
    kRtfSpecialBinary,      // bin
    kRtfSpecialHex,         // '
    kRtfSpecialSkipUnknown, // *
};

enum class RtfProperty : uint8_t
{
    CharSetKind,        // ansi, mac, pc
    AnsiCodePage,       // ansicpg
    DefaultFont,        // deff
    DefaultLanguage,    // deflang
    Language,           // lang
    Bold,               // b
    Italic,             // i
    Underline,          // ul, ulnone
    FontFamily,         // froman ... fbidi
    FontPitch,          // fprq
    FontCharSet,        // fcharset
    FontCodePage,       // cpg
    FontNumber,         // f
    FontSize,           // fs
    Red,                // red
    Green,              // green
    Blue,               // blue
    Alpha,              // alpha
    ColorText,          // cf
    ColorSecond,        // ce
    ColorBackground,    // cb
    LeftIndent,         // li
    RightIndent,        // ri
    FirstIndent,        // fi
    Alignment,          // ql, qc, qr, qj
    Columns,            // cols
    BreakKind,          // sbknone ... sbkpage
    PageNumberX,        // pgnx
    PageNumberY,        // pgny
    PageNumberFormat,   // pgndec ... pgnlcltr
    PaperWidth,         // paperw
    PaperHeight,        // paperh
    MarginLeft,         // margl
    MarginRight,        // margr
    MarginTop,          // margt
    MarginBottom,       // margb
    PageNumberStart,    // pgnstart
    FacingPages,        // facingp
    Landscape,          // landscape
    Plain,              // plain
    UnicodeChar,        // u
    UnicodeSkip,        // uc
    EventPause,         // pause, end, resume
    EventSpeed,         // speed
    EventRate,          // rate
    EventEvent,         // event
    Anchor,             // lon ... mat, now
    FrameOffset,        // offset
    TemplateField,      // t
    EventFlush,         // flush, clear
    EventX,             // x
    EventY,             // y
    EventLoop,          // loop
    BackgroundX,        // bkgx
    BackgroundY,        // bkgy
    BackgroundZ,        // bkgz
    Invalidate,         // inva
};

struct RtfKeyword
{
    std::string_view word;
    int32_t defaultValue;
    bool useDefault;
    RtfKeywordKind kind;
    int32_t index;
};

// The row of a control word or symbol, or null when the reader does not know it.
const RtfKeyword* FindRtfKeyword(std::string_view word);

} // namespace orvia
