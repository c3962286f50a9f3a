#include "text/rtf/RtfKeywordTable.h"

#include <unordered_map>

namespace orvia {

namespace {

using K = RtfKeywordKind;
using P = RtfProperty;

constexpr RtfKeyword Prop(std::string_view word, int32_t value, bool always, P property)
{
    return {word, value, always, K::Property, static_cast<int32_t>(property)};
}

constexpr RtfKeyword Dest(std::string_view word, RtfDestination destination)
{
    return {word, 0, false, K::Destination, destination};
}

constexpr RtfKeyword Char(std::string_view word, char16_t character)
{
    return {word, 0, false, K::Character, character};
}

constexpr RtfKeyword Special(std::string_view word, RtfSpecial special)
{
    return {word, 0, false, K::Special, special};
}

constexpr int32_t kPauseForever = 2147483647;

const RtfKeyword kKeywords[] = {
    // Characters and specials.
    {"par", 0, false, K::ParagraphMark, 13},
    Char("n", 13),
    Char("tab", 9),
    Char("ldblquote", 34),
    Char("rdblquote", 34),
    Char("{", u'{'),
    Char("}", u'}'),
    Char("\\", u'\\'),
    Special("bin", kRtfSpecialBinary),
    Special("*", kRtfSpecialSkipUnknown),
    Special("'", kRtfSpecialHex),

    // Destinations.
    Dest("rtf", kRtfDestNormal),
    Dest("fonttbl", kRtfDestFontTable),
    Dest("colortbl", kRtfDestColorTable),
    Dest("trans", kRtfDestTrans),
    Dest("fname", kRtfDestFontName),
    Dest("img", kRtfDestImage),
    Dest("flip", kRtfDestFlipbook),
    Dest("mov", kRtfDestMovie),
    Dest("author", kRtfDestSkip),
    Dest("buptim", kRtfDestSkip),
    Dest("comment", kRtfDestSkip),
    Dest("creatim", kRtfDestSkip),
    Dest("doccomm", kRtfDestSkip),
    Dest("footer", kRtfDestSkip),
    Dest("footerf", kRtfDestSkip),
    Dest("footerl", kRtfDestSkip),
    Dest("footerr", kRtfDestSkip),
    Dest("footnote", kRtfDestSkip),
    Dest("ftncn", kRtfDestSkip),
    Dest("ftnsep", kRtfDestSkip),
    Dest("ftnsepc", kRtfDestSkip),
    Dest("header", kRtfDestSkip),
    Dest("headerf", kRtfDestSkip),
    Dest("headerl", kRtfDestSkip),
    Dest("headerr", kRtfDestSkip),
    Dest("info", kRtfDestSkip),
    Dest("keywords", kRtfDestSkip),
    Dest("operator", kRtfDestSkip),
    Dest("pict", kRtfDestSkip),
    Dest("printim", kRtfDestSkip),
    Dest("private1", kRtfDestSkip),
    Dest("revtim", kRtfDestSkip),
    Dest("rxe", kRtfDestSkip),
    Dest("stylesheet", kRtfDestSkip),
    Dest("subject", kRtfDestSkip),
    Dest("tc", kRtfDestSkip),
    Dest("title", kRtfDestSkip),
    Dest("txe", kRtfDestSkip),
    Dest("xe", kRtfDestSkip),

    // Document.
    Prop("ansi", 0, true, P::CharSetKind),
    Prop("mac", 77, true, P::CharSetKind),
    Prop("pc", 254, true, P::CharSetKind),
    Prop("ansicpg", 0, false, P::AnsiCodePage),
    Prop("deff", 0, false, P::DefaultFont),
    Prop("deflang", 0, false, P::DefaultLanguage),
    Prop("paperw", 12240, false, P::PaperWidth),
    Prop("paperh", 15480, false, P::PaperHeight),
    Prop("margl", 1800, false, P::MarginLeft),
    Prop("margr", 1800, false, P::MarginRight),
    Prop("margt", 1440, false, P::MarginTop),
    Prop("margb", 1440, false, P::MarginBottom),
    Prop("pgnstart", 1, true, P::PageNumberStart),
    Prop("facingp", 1, true, P::FacingPages),
    Prop("landscape", 1, true, P::Landscape),

    // Character.
    Prop("lang", 0, false, P::Language),
    Prop("b", 1, false, P::Bold),
    Prop("i", 1, false, P::Italic),
    Prop("ul", 1, false, P::Underline),
    Prop("ulnone", 0, true, P::Underline),
    Prop("froman", 16, true, P::FontFamily),
    Prop("fswiss", 32, true, P::FontFamily),
    Prop("fmodern", 48, true, P::FontFamily),
    Prop("fscript", 64, true, P::FontFamily),
    Prop("fdecor", 80, true, P::FontFamily),
    Prop("ftech", 96, true, P::FontFamily),
    Prop("fbidi", 80, true, P::FontFamily),
    Prop("fprq", 0, false, P::FontPitch),
    Prop("fcharset", 0, false, P::FontCharSet),
    Prop("cpg", 0, false, P::FontCodePage),
    Prop("f", 0, false, P::FontNumber),
    Prop("fs", 50, false, P::FontSize),
    Prop("plain", 1, true, P::Plain),

    // Colours.
    Prop("red", 0, false, P::Red),
    Prop("green", 0, false, P::Green),
    Prop("blue", 0, false, P::Blue),
    Prop("alpha", 0, false, P::Alpha),
    Prop("cf", 0, false, P::ColorText),
    Prop("ce", 0, false, P::ColorSecond),
    Prop("cb", 0, false, P::ColorBackground),

    // Paragraph.
    Prop("li", 0, false, P::LeftIndent),
    Prop("ri", 0, false, P::RightIndent),
    Prop("fi", 0, false, P::FirstIndent),
    Prop("ql", 1, true, P::Alignment),
    Prop("qc", 2, true, P::Alignment),
    Prop("qr", 3, true, P::Alignment),
    Prop("qj", 4, true, P::Alignment),

    // Section.
    Prop("cols", 1, false, P::Columns),
    Prop("sbknone", 0, true, P::BreakKind),
    Prop("sbkcol", 1, true, P::BreakKind),
    Prop("sbkeven", 2, true, P::BreakKind),
    Prop("sbkodd", 3, true, P::BreakKind),
    Prop("sbkpage", 4, true, P::BreakKind),
    Prop("pgnx", 0, false, P::PageNumberX),
    Prop("pgny", 0, false, P::PageNumberY),
    Prop("pgndec", 0, true, P::PageNumberFormat),
    Prop("pgnucrm", 1, true, P::PageNumberFormat),
    Prop("pgnlcrm", 2, true, P::PageNumberFormat),
    Prop("pgnucltr", 3, true, P::PageNumberFormat),
    Prop("pgnlcltr", 4, true, P::PageNumberFormat),

    // Unicode.
    Prop("u", 0, false, P::UnicodeChar),
    Prop("uc", 0, false, P::UnicodeSkip),

    // Events.
    Prop("pause", kPauseForever, false, P::EventPause),
    Prop("end", -1, true, P::EventPause),
    Prop("resume", 0, true, P::EventPause),
    Prop("speed", 0, false, P::EventSpeed),
    Prop("rate", 0, false, P::EventRate),
    Prop("event", 0, false, P::EventEvent),
    Prop("lon", 0, true, P::Anchor),
    Prop("loff", 1, true, P::Anchor),
    Prop("lmid", 2, true, P::Anchor),
    Prop("lat", 3, true, P::Anchor),
    Prop("ton", 4, true, P::Anchor),
    Prop("toff", 5, true, P::Anchor),
    Prop("tmid", 6, true, P::Anchor),
    Prop("tat", 7, true, P::Anchor),
    Prop("mon", 8, true, P::Anchor),
    Prop("moff", 9, true, P::Anchor),
    Prop("mmid", 10, true, P::Anchor),
    Prop("mat", 11, true, P::Anchor),
    Prop("now", -1, true, P::Anchor),
    Prop("offset", 0, false, P::FrameOffset),
    Prop("t", 0, false, P::TemplateField),
    Prop("flush", 0, true, P::EventFlush),
    Prop("clear", 1, true, P::EventFlush),
    Prop("x", 0, false, P::EventX),
    Prop("y", 0, false, P::EventY),
    Prop("loop", 1, false, P::EventLoop),
    Prop("bkgx", 0, false, P::BackgroundX),
    Prop("bkgy", 0, false, P::BackgroundY),
    Prop("bkgz", 0, false, P::BackgroundZ),

    // Objects.
    Prop("inva", 0, false, P::Invalidate),
};

// The table searched in order: the first row of a word wins.
const std::unordered_map<std::string_view, const RtfKeyword*>& KeywordIndex()
{
    static const auto index = [] {
        std::unordered_map<std::string_view, const RtfKeyword*> map;
        for (const RtfKeyword& row : kKeywords)
            map.emplace(row.word, &row);
        return map;
    }();
    return index;
}

} // namespace

const RtfKeyword* FindRtfKeyword(std::string_view word)
{
    const auto& index = KeywordIndex();
    const auto it = index.find(word);
    return it == index.end() ? nullptr : it->second;
}

} // namespace orvia
