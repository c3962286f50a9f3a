#include "text/richtext/ParagraphLayout.h"

#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/BidiMirroring.h"
#include "text/richtext/BidiParagraph.h"
#include "text/richtext/RichTextPara.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orvia {

namespace {

bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that may not begin a line: closing punctuation, small kana and
// the iteration and prolonged-sound marks.
bool IsNoStart(char32_t c)
{
    static const char16_t kNoStart[] = u")]}!?,.:;%"
                                       u"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF09\u300D\u300F"
                                       u"\u3011\u3015\u3009\u300B\u3019\u3017\u301B\uFF5D\uFF3D\uFF60\uFF61\uFF63"
                                       u"\uFF64\u30FB\u30FC\u3005\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085"
                                       u"\u3087\u308E\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE"
                                       u"\u30F5\u30F6\u309B\u309C\u30FD\u30FE\u309D\u309E";
    return c <= 0xFFFF && std::char_traits<char16_t>::find(kNoStart, std::size(kNoStart) - 1,
                                                            static_cast<char16_t>(c)) != nullptr;
}

// Characters that may not end a line: opening brackets.
bool IsNoEnd(char32_t c)
{
    static const char16_t kNoEnd[] = u"([{\uFF08\u300C\u300E\u3010\u3014\u3008\u300A\u3018\u3016\u301A\uFF5B"
                                     u"\uFF3B\uFF5F\uFF62";
    return c <= 0xFFFF
        && std::char_traits<char16_t>::find(kNoEnd, std::size(kNoEnd) - 1, static_cast<char16_t>(c)) != nullptr;
}

// Characters shaped with the character before them, whatever font has them.
bool JoinsPrevious(char32_t c, hb_unicode_general_category_t category)
{
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK
        || category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK
        || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200C || c == 0x200D
        || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

hb_language_t LanguageOfLcid(uint32_t lcid)
{
    struct Entry
    {
        uint16_t primary;
        const char* tag;
    };
    static const Entry kLanguages[] = {
        {0x01, "ar"}, {0x02, "bg"}, {0x04, "zh"}, {0x05, "cs"}, {0x07, "de"}, {0x08, "el"}, {0x09, "en"},
        {0x0A, "es"}, {0x0C, "fr"}, {0x0D, "he"}, {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"},
        {0x15, "pl"}, {0x16, "pt"}, {0x19, "ru"}, {0x1E, "th"}, {0x1F, "tr"}, {0x20, "ur"}, {0x22, "uk"},
        {0x29, "fa"}, {0x2A, "vi"}, {0x39, "hi"}, {0x45, "bn"}, {0x49, "ta"}, {0x4E, "mr"}, {0x61, "ne"},
    };
    const uint16_t primary = static_cast<uint16_t>(lcid & 0x3FF);
    for (const Entry& entry : kLanguages) {
        if (entry.primary == primary)
            return hb_language_from_string(entry.tag, -1);
    }
    return HB_LANGUAGE_INVALID;
}

} // namespace

ParagraphLayout::ParagraphLayout(CRichTextPara& para, CGlyphFontCache& cache, double maxWidth)
    : m_para(para), m_cache(cache), m_maxWidth(maxWidth > 0.0 ? maxWidth : 0.0), m_scale(para.GetFontScale()),
      m_baseLevel(para.IsRightToLeft() ? 1 : 0), m_count(para.GetCharCount()), m_buffer(hb_buffer_create())
{
}

ParagraphLayout::~ParagraphLayout()
{
    hb_buffer_destroy(m_buffer);
}

bool ParagraphLayout::Run()
{
    m_formatFonts.assign(m_para.m_formats.size(), nullptr);
    m_formatFontTried.assign(m_para.m_formats.size(), false);
    DecodeText();
    ResolveBidi();
    ResolveScripts();
    SubstituteDigits();
    if (!ChooseFonts())
        return false;
    FindBreakOpportunities();
    BuildItems();
    ShapeItems();
    BreakLines();
    for (size_t i = 0; i < m_lineRanges.size(); ++i)
        BuildLine(m_lineRanges[i], static_cast<int32_t>(i));
    AlignLines();
    IndexGlyphs();
    return true;
}

// ---- per-unit properties -------------------------------------------------

bool ParagraphLayout::IsControlUnit(int32_t i) const
{
    // An embedded object of the 2D text is a character 2 (a line break
    // code); the 3D text's placeholder of a picture or movie is a glyph of
    // its own font and shapes as one.
    const CRichTextChar& c = m_para.m_chars[static_cast<size_t>(i)];
    const char16_t code = c.GetCode();
    return c.IsLineBreak() || code == 0x2028 || code == 0x2029 || (code < 0x20 && code != 0x09)
        || (code >= 0x7F && code < 0xA0);
}

bool ParagraphLayout::BreakGetsGlyph(int32_t i) const
{
    const CRichTextChar& c = m_para.m_chars[static_cast<size_t>(i)];
    return m_para.m_breakGlyphs && c.IsLineBreak() && !c.IsEmbeddedObject();
}

CRichTextRun ParagraphLayout::MakeBreakRun(int32_t i) const
{
    const Item& item = m_items[static_cast<size_t>(m_itemOfUnit[static_cast<size_t>(i)])];
    const uint8_t level = m_levels[static_cast<size_t>(i)];
    CRichTextRun run;
    run.SetCharRange(i, 1);
    run.SetBidiLevel(level);
    run.SetScript(item.script);
    run.SetFormatIndex(item.format);
    run.SetFont(item.font);
    run.SetPixelSize(item.pixelSize);
    run.SetFlags((level & 1) ? CRichTextRun::kReversed : 0);
    // A break draws nothing and takes no room: the font's glyph of a
    // carriage return (its blank glyph when it has none).
    CRichTextGlyph glyph(item.font->GlyphForCodepoint(U'\r'), i);
    glyph.SetMetrics(0.0, 0.0, 0.0);
    run.Glyphs().push_back(glyph);
    run.SetWidth(0.0);
    return run;
}

void ParagraphLayout::DecodeText()
{
    m_units.resize(static_cast<size_t>(m_count));
    m_codepoints.assign(static_cast<size_t>(m_count), 0);
    m_isTrail.assign(static_cast<size_t>(m_count), false);
    for (int32_t i = 0; i < m_count; ++i)
        m_units[static_cast<size_t>(i)] = m_para.m_chars[static_cast<size_t>(i)].GetCode();
    for (int32_t i = 0; i < m_count; ++i) {
        const char16_t unit = m_units[static_cast<size_t>(i)];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < m_count && m_units[static_cast<size_t>(i) + 1] >= 0xDC00
            && m_units[static_cast<size_t>(i) + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10)
                + (m_units[static_cast<size_t>(i) + 1] - 0xDC00);
            m_codepoints[static_cast<size_t>(i)] = cp;
            m_codepoints[static_cast<size_t>(i) + 1] = cp;
            m_isTrail[static_cast<size_t>(i) + 1] = true;
            ++i;
            continue;
        }
        // Characters are cleaned on entry; a surrogate set directly reads as U+FFFD.
        m_codepoints[static_cast<size_t>(i)] = (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit;
        if (m_codepoints[static_cast<size_t>(i)] != unit)
            m_units[static_cast<size_t>(i)] = 0xFFFD;
    }
}

void ParagraphLayout::ResolveBidi()
{
    // The algorithm runs on code points: a surrogate pair is one character,
    // an embedded object counts as the object replacement character.
    std::u32string text;
    text.reserve(static_cast<size_t>(m_count));
    m_bidiIndex.assign(static_cast<size_t>(m_count), 0);
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        if (m_isTrail[u]) {
            m_bidiIndex[u] = text.size() - 1;
            continue;
        }
        m_bidiIndex[u] = text.size();
        text.push_back(m_para.m_chars[u].IsEmbeddedObject() ? U'\uFFFC' : m_codepoints[u]);
    }
    const auto direction =
        (m_baseLevel & 1) ? BidiParagraph::Direction::RightToLeft : BidiParagraph::Direction::LeftToRight;
    m_bidi = std::make_unique<BidiParagraph>(text.data(), text.size(), direction);
    m_levels.resize(static_cast<size_t>(m_count));
    for (size_t u = 0; u < m_levels.size(); ++u)
        m_levels[u] = m_bidi->Levels()[m_bidiIndex[u]];
}

bool ParagraphLayout::IsSpaceOrTab(int32_t i) const
{
    const size_t u = static_cast<size_t>(i);
    return !m_isTrail[u] && m_bidi->IsSpaceOrTab(m_bidiIndex[u]);
}

void ParagraphLayout::ResolveScripts()
{
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> own(static_cast<size_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i)
        own[static_cast<size_t>(i)] = hb_unicode_script(funcs, m_codepoints[static_cast<size_t>(i)]);
    auto isReal = [](hb_script_t script) {
        return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
    };
    // The next real script at or after each unit.
    std::vector<hb_script_t> next(static_cast<size_t>(m_count) + 1, HB_SCRIPT_INVALID);
    for (int32_t i = m_count - 1; i >= 0; --i) {
        const size_t u = static_cast<size_t>(i);
        next[u] = isReal(own[u]) ? own[u] : next[u + 1];
    }
    // Common characters (spaces, punctuation, digits) join the script before
    // them; where their level differs from it (the neutrals between two
    // directions) or nothing comes before, they join the script after them.
    // Marks always join the character before them.
    m_scripts.assign(static_cast<size_t>(m_count), HB_SCRIPT_LATIN);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        hb_script_t script = own[u];
        if (!isReal(script)) {
            const bool followsPrevious = last != HB_SCRIPT_INVALID
                && (script == HB_SCRIPT_INHERITED || m_isTrail[u] || m_levels[u] == m_levels[u - 1]);
            script = followsPrevious ? last : next[u];
            if (script == HB_SCRIPT_INVALID)
                script = last != HB_SCRIPT_INVALID ? last : HB_SCRIPT_LATIN;
        }
        m_scripts[u] = script;
        last = script;
    }
}

void ParagraphLayout::SubstituteDigits()
{
    m_shapeUnits = m_units;
    for (char16_t& unit : m_shapeUnits) {
        if (unit == 0x09)
            unit = 0x20;   // a tab is shown as a space
    }
    const DigitSubstitution mode = m_para.m_digits;
    if (mode == DigitSubstitution::None)
        return;
    char32_t lastStrong = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        if (!m_isTrail[u] && m_bidi->IsStrongLetter(m_bidiIndex[u]))
            lastStrong = m_codepoints[u];
        const char16_t unit = m_units[u];
        if (unit < u'0' || unit > u'9')
            continue;
        char16_t zero = 0;
        if (mode == DigitSubstitution::National) {
            const CharFormat2A& format = m_para.GetFormat(m_para.m_chars[u].GetFormatIndex());
            const uint32_t lcid = (format.dwMask & kCfmLcid) && format.lcid ? format.lcid : m_para.m_keyboardLayout;
            zero = NationalDigitZero(lcid);
        } else {
            zero = ScriptDigitZero(lastStrong);
        }
        if (zero)
            m_shapeUnits[u] = static_cast<char16_t>(zero + (unit - u'0'));
    }
}

std::shared_ptr<FontFace> ParagraphLayout::FontOfFormat(uint16_t format)
{
    if (format >= m_formatFonts.size())
        format = 0;
    if (!m_formatFontTried[format]) {
        m_formatFontTried[format] = true;
        m_formatFonts[format] = m_cache.GetFont(m_para.GetFormat(format).ToFontRequest());
    }
    return m_formatFonts[format];
}

double ParagraphLayout::PixelSizeOf(uint16_t format) const
{
    const double size = m_para.GetFormat(format).PixelSize();
    return (size > 0.0 ? size : 32.0) * m_scale;
}

bool ParagraphLayout::ChooseFonts()
{
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    m_fonts.assign(static_cast<size_t>(m_count), nullptr);
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        CRichTextChar& character = m_para.m_chars[u];
        const uint16_t format = character.GetFormatIndex();
        std::shared_ptr<FontFace> primary = FontOfFormat(format);
        if (!primary)
            return false;
        const bool sameFormatAsPrevious = i > 0 && m_para.m_chars[u - 1].GetFormatIndex() == format;
        const std::shared_ptr<FontFace> previous = sameFormatAsPrevious ? m_fonts[u - 1] : nullptr;
        // The code point shown: a substituted digit or a tab's space.
        const char32_t cp = m_shapeUnits[u] != m_units[u] ? m_shapeUnits[u] : m_codepoints[u];
        std::shared_ptr<FontFace> chosen;
        if (m_isTrail[u] || IsControlUnit(i)) {
            chosen = m_isTrail[u] ? m_fonts[u - 1] : primary;
        } else if (previous && JoinsPrevious(cp, hb_unicode_general_category(funcs, cp))) {
            chosen = previous;
        } else if (previous && previous != primary && hb_unicode_script(funcs, cp) == HB_SCRIPT_COMMON
                   && previous->HasCodepoint(cp)) {
            chosen = previous;   // spaces and punctuation stay with the fallback text around them
        } else if (primary->HasCodepoint(cp)) {
            chosen = primary;
        } else if (previous && previous->HasCodepoint(cp)) {
            chosen = previous;
        } else {
            chosen = m_cache.GetFallbackFont(m_para.GetFormat(format).ToFontRequest(), cp);
            if (!chosen)
                chosen = primary;
        }
        m_fonts[u] = chosen;
    }
    // Common characters that joined the script after them take that text's
    // font too (when it has them), so that they do not make a run of their own.
    for (int32_t i = m_count - 2; i >= 0; --i) {
        const size_t u = static_cast<size_t>(i);
        const bool joinedNext = (i == 0 || m_scripts[u] != m_scripts[u - 1]) && m_scripts[u] == m_scripts[u + 1];
        if (!joinedNext || m_fonts[u] == m_fonts[u + 1] || m_isTrail[u + 1] || IsControlUnit(i)
            || m_para.m_chars[u].GetFormatIndex() != m_para.m_chars[u + 1].GetFormatIndex())
            continue;
        if (hb_unicode_script(funcs, m_codepoints[u]) == HB_SCRIPT_COMMON && m_fonts[u + 1]->HasCodepoint(m_codepoints[u]))
            m_fonts[u] = m_fonts[u + 1];
    }
    for (int32_t i = 0; i < m_count; ++i)
        m_para.m_chars[static_cast<size_t>(i)].SetFont(m_fonts[static_cast<size_t>(i)]);
    return true;
}

void ParagraphLayout::FindBreakOpportunities()
{
    m_forcedBreakAfter.assign(static_cast<size_t>(m_count), false);
    int32_t previous = -1;   // the previous character's first unit
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        CRichTextChar& character = m_para.m_chars[u];
        if (m_isTrail[u]) {
            character.SetLogicalAttributes(0);
            continue;
        }
        const bool white = IsSpaceOrTab(i);
        bool softBreak = false;
        if (previous >= 0 && !white) {
            const size_t p = static_cast<size_t>(previous);
            const char32_t here = m_codepoints[u];
            const char32_t before = m_codepoints[p];
            if (IsSpaceOrTab(previous))
                softBreak = true;
            else if ((IsCjk(here) || IsCjk(before)) && !IsNoStart(here) && !IsNoEnd(before))
                softBreak = true;
        }
        character.SetLogicalAttributes(static_cast<uint8_t>((softBreak ? CRichTextChar::kSoftBreak : 0)
                                                            | (white ? CRichTextChar::kWhiteSpace : 0)));
        const char16_t code = character.GetCode();
        const bool softLineBreak = code == CRichTextChar::kSoftLineBreak && !character.IsEmbeddedObject();
        if (code == CRichTextChar::kParagraphEnd || softLineBreak || code == 0x0A || code == 0x0B
            || code == 0x2028 || code == 0x2029)
            m_forcedBreakAfter[u] = true;
        previous = i;
    }
}

// ---- items and shaping ---------------------------------------------------

void ParagraphLayout::BuildItems()
{
    m_items.clear();
    m_itemOfUnit.assign(static_cast<size_t>(m_count), -1);
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        const bool control = IsControlUnit(i);
        const uint16_t format = m_para.m_chars[u].GetFormatIndex();
        bool extend = false;
        if (!m_items.empty()) {
            const Item& open = m_items.back();
            extend = m_isTrail[u]
                || (!control && !open.control && open.level == m_levels[u] && open.script == m_scripts[u]
                    && open.font == m_fonts[u] && open.format == format);
        }
        if (!extend) {
            Item item;
            item.start = i;
            item.level = m_levels[u];
            item.script = m_scripts[u];
            item.format = format;
            item.control = control;
            item.font = m_fonts[u];
            item.pixelSize = PixelSizeOf(format);
            m_items.push_back(std::move(item));
        }
        m_items.back().end = i + 1;
        m_itemOfUnit[u] = static_cast<int32_t>(m_items.size()) - 1;
    }
}

std::vector<ParagraphLayout::ShapedGlyph> ParagraphLayout::Shape(int32_t start, int32_t end, uint8_t level,
                                                                 const Item& item)
{
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_add_utf16(m_buffer, reinterpret_cast<const uint16_t*>(m_shapeUnits.data()), m_count,
                        static_cast<unsigned>(start), end - start);
    hb_buffer_set_unicode_funcs(m_buffer, BidiMirroringUnicodeFuncs());   // mirrored brackets in right-to-left runs
    hb_buffer_set_direction(m_buffer, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(m_buffer, static_cast<hb_script_t>(item.script));
    const CharFormat2A& format = m_para.GetFormat(item.format);
    if ((format.dwMask & kCfmLcid) && format.lcid)
        hb_buffer_set_language(m_buffer, LanguageOfLcid(format.lcid));
    // Kerning is off when the format asks for it only above a size it is below.
    hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    const bool kerningOff = (format.dwMask & kCfmKerning) && (format.wKerning == 0 || format.yHeight < format.wKerning);
    hb_shape(item.font->HbFont(), m_buffer, kerningOff ? &noKerning : nullptr, kerningOff ? 1 : 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
    const double unit = item.pixelSize / item.font->UnitsPerEm();
    const double spacing = (format.dwMask & kCfmSpacing) ? format.sSpacing / double(kTwipsPerPixel) * m_scale : 0.0;
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph& out = glyphs[g];
        out.glyph = infos[g].codepoint;
        out.cluster = static_cast<int32_t>(infos[g].cluster);
        out.advance = positions[g].x_advance * unit;
        out.offsetX = positions[g].x_offset * unit;
        out.offsetY = positions[g].y_offset * unit;
        out.unsafeToBreak = (hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
        const bool lastOfCluster = g + 1 == count || infos[g + 1].cluster != infos[g].cluster;
        if (lastOfCluster)
            out.advance += spacing;
    }
    return glyphs;
}

void ParagraphLayout::ShapeItems()
{
    m_advances.assign(static_cast<size_t>(m_count), 0.0);
    m_clusterStart.assign(static_cast<size_t>(m_count), false);
    for (Item& item : m_items) {
        if (item.control) {
            m_clusterStart[static_cast<size_t>(item.start)] = true;
            continue;
        }
        item.glyphs = Shape(item.start, item.end, item.level, item);
        for (const ShapedGlyph& glyph : item.glyphs) {
            const size_t cluster = static_cast<size_t>(glyph.cluster);
            m_advances[cluster] += glyph.advance;
            m_clusterStart[cluster] = true;
        }
    }
}

// ---- lines ---------------------------------------------------------------

void ParagraphLayout::BreakLines()
{
    m_lineRanges.clear();
    int32_t lineStart = 0;
    int32_t lastBreak = -1;
    double width = 0.0;
    auto endLine = [&](int32_t end) {
        m_lineRanges.push_back({lineStart, end});
        lineStart = end;
        lastBreak = -1;
        width = 0.0;
    };
    for (int32_t i = 0; i < m_count; ++i) {
        const size_t u = static_cast<size_t>(i);
        const CRichTextChar& character = m_para.m_chars[u];
        const bool breakable = i > lineStart && character.IsSoftBreak() && m_clusterStart[u];
        if (breakable)
            lastBreak = i;
        const double advance = m_advances[u];
        const bool overflows = m_maxWidth > 0.0 && !character.IsWhiteSpace() && i > lineStart
            && width + advance > m_maxWidth && m_clusterStart[u];
        if (overflows) {
            const int32_t end = lastBreak > lineStart ? lastBreak : i;   // a word wider than the line breaks anywhere
            endLine(end);
            for (int32_t k = end; k < i; ++k)
                width += m_advances[static_cast<size_t>(k)];
        }
        width += advance;
        if (m_forcedBreakAfter[u])
            endLine(i + 1);
    }
    if (lineStart < m_count || m_lineRanges.empty())
        m_lineRanges.push_back({lineStart, m_count});
}

bool ParagraphLayout::CanSlice(const Item& item, int32_t start, int32_t end) const
{
    for (const int32_t boundary : {start, end}) {
        if (boundary <= item.start || boundary >= item.end)
            continue;
        if (!m_clusterStart[static_cast<size_t>(boundary)])
            return false;
        for (const ShapedGlyph& glyph : item.glyphs) {
            if (glyph.cluster == boundary && glyph.unsafeToBreak)
                return false;
        }
    }
    return true;
}

void ParagraphLayout::BuildLine(const LineRange& range, int32_t lineIndex)
{
    CRichTextLine line;
    line.SetLineIndex(lineIndex);
    line.SetCharRange(range.start, range.end - range.start);
    line.SetScaleAndDigits(m_scale, m_para.m_digits);
    // Rule L1 on the line: its trailing white space goes back to the paragraph's level.
    if (range.end > range.start) {
        const size_t first = m_bidiIndex[static_cast<size_t>(range.start)];
        const std::vector<uint8_t> lineLevels =
            m_bidi->LineLevels(first, m_bidiIndex[static_cast<size_t>(range.end) - 1] + 1);
        for (int32_t i = range.start; i < range.end; ++i)
            m_levels[static_cast<size_t>(i)] = lineLevels[m_bidiIndex[static_cast<size_t>(i)] - first];
    }
    for (int32_t i = range.start; i < range.end; ++i) {
        CRichTextChar& character = m_para.m_chars[static_cast<size_t>(i)];
        character.SetLine(lineIndex);
        character.SetBidiLevel(m_levels[static_cast<size_t>(i)]);
    }

    // Runs: stretches of one item at one level, without the control units.
    std::vector<CRichTextRun>& runs = line.Runs();
    int32_t i = range.start;
    while (i < range.end) {
        if (IsControlUnit(i)) {
            if (BreakGetsGlyph(i))
                runs.push_back(MakeBreakRun(i));
            ++i;
            continue;
        }
        const int32_t itemIndex = m_itemOfUnit[static_cast<size_t>(i)];
        const uint8_t level = m_levels[static_cast<size_t>(i)];
        int32_t end = i + 1;
        while (end < range.end && m_itemOfUnit[static_cast<size_t>(end)] == itemIndex
               && (m_isTrail[static_cast<size_t>(end)] || m_levels[static_cast<size_t>(end)] == level))
            ++end;
        const Item& item = m_items[static_cast<size_t>(itemIndex)];
        std::vector<ShapedGlyph> glyphs;
        if (level == item.level && CanSlice(item, i, end)) {
            for (const ShapedGlyph& glyph : item.glyphs) {
                if (glyph.cluster >= i && glyph.cluster < end)
                    glyphs.push_back(glyph);
            }
        } else {
            glyphs = Shape(i, end, level, item);
        }
        CRichTextRun run;
        run.SetCharRange(i, end - i);
        run.SetBidiLevel(level);
        run.SetScript(item.script);
        run.SetFormatIndex(item.format);
        run.SetFont(item.font);
        run.SetPixelSize(item.pixelSize);
        run.SetFlags((level & 1) ? CRichTextRun::kReversed : 0);
        double width = 0.0;
        run.Glyphs().reserve(glyphs.size());
        for (const ShapedGlyph& shaped : glyphs) {
            CRichTextGlyph glyph(shaped.glyph, shaped.cluster);
            glyph.SetMetrics(shaped.advance, shaped.offsetX, shaped.offsetY);
            run.Glyphs().push_back(glyph);
            width += shaped.advance;
        }
        run.SetWidth(width);
        runs.push_back(std::move(run));
        i = end;
    }

    // Visual order and pen positions (relative to the line's baseline start).
    std::vector<uint8_t> runLevels;
    for (const CRichTextRun& run : runs)
        runLevels.push_back(run.GetBidiLevel());
    line.SetVisualOrder(BidiParagraph::VisualOrderOfRuns(runLevels));
    double pen = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double gap = 0.0;
    for (const int32_t index : line.GetVisualOrder()) {
        CRichTextRun& run = runs[static_cast<size_t>(index)];
        const double raise = m_para.GetFormat(run.GetFormatIndex()).yOffset / double(kTwipsPerPixel) * m_scale;
        for (CRichTextGlyph& glyph : run.Glyphs()) {
            glyph.SetPosition({pen + glyph.GetShapeOffsetX(), raise + glyph.GetShapeOffsetY(), 0.0});
            pen += glyph.GetAdvance();
        }
        const double unit = run.GetPixelSize() / run.GetFont()->UnitsPerEm();
        ascent = std::max(ascent, run.GetFont()->Ascender() * unit);
        descent = std::max(descent, run.GetFont()->Descender() * unit);
        gap = std::max(gap, run.GetFont()->LineGap() * unit);
    }
    if (runs.empty()) {
        // An empty line is as high as its format's font.
        const int32_t formatChar = range.start < m_count ? range.start : m_count - 1;
        const uint16_t format = formatChar >= 0 ? m_para.m_chars[static_cast<size_t>(formatChar)].GetFormatIndex() : 0;
        if (std::shared_ptr<FontFace> font = FontOfFormat(format)) {
            const double unit = PixelSizeOf(format) / font->UnitsPerEm();
            ascent = font->Ascender() * unit;
            descent = font->Descender() * unit;
            gap = font->LineGap() * unit;
        }
    }
    double trailing = 0.0;
    for (int32_t k = range.end - 1; k >= range.start; --k) {
        const CRichTextChar& character = m_para.m_chars[static_cast<size_t>(k)];
        if (!character.IsWhiteSpace() && !IsControlUnit(k) && !m_isTrail[static_cast<size_t>(k)])
            break;
        trailing += m_advances[static_cast<size_t>(k)];
    }
    line.SetWidths(std::max(0.0, pen - trailing), pen);
    line.SetVerticalMetrics(ascent, descent, ascent + descent + gap);
    m_para.m_lines.push_back(std::move(line));
}

void ParagraphLayout::AlignLines()
{
    std::vector<CRichTextLine>& lines = m_para.m_lines;
    double boxWidth = m_maxWidth;
    if (boxWidth <= 0.0) {
        for (const CRichTextLine& line : lines)
            boxWidth = std::max(boxWidth, line.GetWidth());
    }
    // In a right-to-left paragraph left and right name the end and the start.
    uint16_t alignment = m_para.m_alignment;
    if (m_baseLevel & 1) {
        if (alignment == CRichTextPara::kAlignLeft)
            alignment = CRichTextPara::kAlignRight;
        else if (alignment == CRichTextPara::kAlignRight)
            alignment = CRichTextPara::kAlignLeft;
    }
    double top = 0.0;
    for (CRichTextLine& line : lines) {
        // The content's extent: trailing white space sits at the line's end,
        // which is the left end in a right-to-left paragraph.
        const double trailing = line.GetFullWidth() - line.GetWidth();
        const double left = (m_baseLevel & 1) ? trailing : 0.0;
        const double right = left + line.GetWidth();
        double shift = -left;
        if (alignment == CRichTextPara::kAlignRight)
            shift = boxWidth - right;
        else if (alignment == CRichTextPara::kAlignCenter)
            shift = (boxWidth - line.GetWidth()) / 2.0 - left;
        const double baseline = -(top + line.GetAscent());
        line.SetOrigin({shift, baseline, 0.0});
        for (CRichTextRun& run : line.Runs()) {
            for (CRichTextGlyph& glyph : run.Glyphs()) {
                const auto& p = glyph.GetPosition();
                glyph.SetPosition({p[0] + shift, p[1] + baseline, p[2]});
            }
        }
        top += line.GetHeight();
    }
}

// ---- links ---------------------------------------------------------------

void ParagraphLayout::IndexGlyphs()
{
    std::vector<CRichTextGlyph*>& index = m_para.m_glyphIndex;
    index.clear();
    for (CRichTextLine& line : m_para.m_lines) {
        line.SetFirstChar(m_para.GetChar(line.GetFirstCharIndex()));
        const int32_t lineFirstGlyph = static_cast<int32_t>(index.size());
        for (int32_t r = 0; r < line.GetRunCount(); ++r) {
            CRichTextRun& run = *line.GetRun(r);
            run.Link(&m_para, &line, r);
            const int32_t runStart = run.GetFirstChar();
            const int32_t runCount = run.GetCharCount();
            const int32_t firstGlyph = static_cast<int32_t>(index.size());
            std::vector<CRichTextGlyph>& glyphs = run.Glyphs();
            // Glyphs of each cluster in logical order (a reversed run holds them backwards).
            std::vector<std::vector<int32_t>> clusterGlyphs(static_cast<size_t>(runCount));
            const int32_t n = static_cast<int32_t>(glyphs.size());
            for (int32_t k = 0; k < n; ++k) {
                const int32_t g = run.IsRightToLeft() ? n - 1 - k : k;
                CRichTextGlyph& glyph = glyphs[static_cast<size_t>(g)];
                const int32_t cluster = glyph.GetCharIndex() - runStart;
                if (cluster >= 0 && cluster < runCount)
                    clusterGlyphs[static_cast<size_t>(cluster)].push_back(firstGlyph + g);
            }
            hb_face_t* face = hb_font_get_face(run.GetFont()->HbFont());
            for (int32_t g = 0; g < n; ++g) {
                CRichTextGlyph& glyph = glyphs[static_cast<size_t>(g)];
                glyph.SetSecondIndex(g);
                glyph.Link(&run, m_para.GetChar(glyph.GetCharIndex()));
                const bool mark = hb_ot_layout_get_glyph_class(face, glyph.GetGlyphId()) == HB_OT_LAYOUT_GLYPH_CLASS_MARK;
                glyph.SetVisualAttributes(false, mark);
                index.push_back(&glyph);
            }
            // Characters take their cluster's glyphs; glyphs chain within a cluster.
            int32_t first = -1;
            int32_t last = -1;
            for (int32_t c = 0; c < runCount; ++c) {
                const std::vector<int32_t>& members = clusterGlyphs[static_cast<size_t>(c)];
                if (!members.empty()) {
                    first = *std::min_element(members.begin(), members.end());
                    last = *std::max_element(members.begin(), members.end());
                    for (size_t m = 0; m < members.size(); ++m) {
                        CRichTextGlyph& glyph = *index[static_cast<size_t>(members[m])];
                        glyph.SetLeadGlyph(m == 0);
                        glyph.SetVisualAttributes(m == 0, glyph.IsDiacritic());
                        glyph.SetNextGlyph(m + 1 < members.size() ? members[m + 1] : -1);
                    }
                }
                // Units inside a cluster (ligatures, conjuncts, pairs) share its glyphs.
                m_para.m_chars[static_cast<size_t>(runStart + c)].SetGlyphs(first, last);
            }
        }
        line.SetGlyphRange(lineFirstGlyph, static_cast<int32_t>(index.size()) - lineFirstGlyph);
    }
}

} // namespace orvia
