// Paragraph layout: shaping against HarfBuzz, line breaking, the links
// between characters, glyphs, runs and lines, and bad text.

#include "text/fonts/FontFace.h"
#include "text/richtext/RichTextPara.h"

#include "TextTestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace orvia {
namespace {

using test::FormatOf;
using test::LayoutCache;

struct HbFontDeleter
{
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};

// A HarfBuzz font of its own for a file, as any HarfBuzz user would make it.
std::unique_ptr<hb_font_t, HbFontDeleter> OpenHbFont(const FontFace& face)
{
    hb_blob_t* blob = hb_blob_create_from_file(face.Path().c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.Index()));
    hb_font_t* font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return std::unique_ptr<hb_font_t, HbFontDeleter>(font);
}

// Checks a run's glyphs against HarfBuzz's own shaping of the run's
// characters (with the paragraph as context, as any shaper would give it).
void ExpectRunMatchesHarfBuzz(const CRichTextPara& para, const CRichTextRun& run)
{
    const QString text = para.GetText();
    auto font = OpenHbFont(*run.GetFont());
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()),
                        static_cast<unsigned>(run.GetFirstChar()), run.GetCharCount());
    hb_buffer_set_direction(buffer, run.IsRightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(run.GetScript()));
    hb_shape(font.get(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const double unit = run.GetPixelSize() / hb_face_get_upem(hb_font_get_face(font.get()));
    ASSERT_EQ(static_cast<unsigned>(run.GetGlyphCount()), count)
        << text.mid(run.GetFirstChar(), run.GetCharCount()).toStdString();
    for (unsigned g = 0; g < count; ++g) {
        const CRichTextGlyph& glyph = *run.GetGlyph(static_cast<int32_t>(g));
        EXPECT_EQ(glyph.GetGlyphId(), infos[g].codepoint) << "glyph " << g;
        EXPECT_EQ(glyph.GetCharIndex(), static_cast<int32_t>(infos[g].cluster)) << "glyph " << g;
        EXPECT_NEAR(glyph.GetAdvance(), positions[g].x_advance * unit, 1e-9) << "glyph " << g;
        EXPECT_NEAR(glyph.GetShapeOffsetY(), positions[g].y_offset * unit, 1e-9) << "glyph " << g;
    }
    hb_buffer_destroy(buffer);
}

class MixedScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::HaveFontFor(U'न'))
            GTEST_SKIP() << "no Devanagari font installed (Debian package fonts-lohit-deva)";
    }
};

TEST_F(MixedScripts, LatinArabicDevanagariShapeAsHarfBuzzShapesEachRun)
{
    const QString text = QString::fromUtf16(u"Hello مرحبا بالعالم नमस्ते दुनिया end");
    CRichTextPara para(text, FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    ASSERT_EQ(para.GetLineCount(), 1);
    const CRichTextLine& line = *para.GetLine(0);

    bool sawArabic = false;
    bool sawDevanagari = false;
    for (const CRichTextRun& run : line.Runs()) {
        SCOPED_TRACE(text.mid(run.GetFirstChar(), run.GetCharCount()).toStdString());
        ExpectRunMatchesHarfBuzz(para, run);
        if (run.GetScript() == HB_SCRIPT_ARABIC && run.GetCharCount() > 1) {
            sawArabic = true;
            EXPECT_TRUE(run.IsRightToLeft());
            // Joined letters: the glyphs are not the letters' nominal ones.
            EXPECT_NE(run.GetGlyph(run.GetGlyphCount() - 1)->GetGlyphId(),
                      run.GetFont()->GlyphForCodepoint(text.at(run.GetFirstChar()).unicode()));
        }
        if (run.GetScript() == HB_SCRIPT_DEVANAGARI && run.GetCharCount() > 1) {
            sawDevanagari = true;
            EXPECT_FALSE(run.IsRightToLeft());
            EXPECT_NE(run.GetFont()->FamilyName(), "DejaVu Sans");   // a fallback font that has it
        }
    }
    EXPECT_TRUE(sawArabic);
    EXPECT_TRUE(sawDevanagari);
    // Spaces join the text around them rather than making runs of their own.
    std::vector<QString> runTexts;
    for (const CRichTextRun& run : line.Runs())
        runTexts.push_back(text.mid(run.GetFirstChar(), run.GetCharCount()));
    const std::vector<QString> expectedRuns{QStringLiteral("Hello "), QString::fromUtf16(u"مرحبا بالعالم"),
                                            QString::fromUtf16(u" नमस्ते दुनिया "), QStringLiteral("end")};
    EXPECT_EQ(runTexts, expectedRuns);
    // The two Arabic words read right to left: the second word shows first.
    QString arabic = QString::fromUtf16(u"مرحبا بالعالم");
    std::reverse(arabic.begin(), arabic.end());
    EXPECT_EQ(test::VisualText(para, 0),
              QStringLiteral("Hello ") + arabic + QString::fromUtf16(u" नमस्ते दुनिया end"));
}

TEST_F(MixedScripts, ConjunctsShareTheirGlyphsWithAllTheirCharacters)
{
    // स्ते: sa + virama + ta + e sign shape into fewer glyphs than characters.
    CRichTextPara para(QString::fromUtf16(u"नमस्ते"), FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    EXPECT_LT(para.GetGlyphCount(), para.GetCharCount());
    for (int32_t i = 0; i < para.GetCharCount(); ++i) {
        const CRichTextChar* c = para.GetChar(i);
        ASSERT_GE(c->GetFirstGlyph(), 0) << i;
        EXPECT_LE(c->GetFirstGlyph(), c->GetLastGlyph());
        // Every glyph of the character's range belongs to the character's cluster.
        const CRichTextGlyph* lead = para.GetGlyph(c->GetFirstGlyph());
        EXPECT_LE(lead->GetCharIndex(), i);
    }
}

TEST(RichTextLayout, LinksBetweenCharactersGlyphsRunsAndLines)
{
    CRichTextPara para(QStringLiteral("ab cd\rxy"), FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    ASSERT_EQ(para.GetLineCount(), 2);
    EXPECT_EQ(para.GetLineOfChar(0), 0);
    EXPECT_EQ(para.GetLineOfChar(5), 0);   // the paragraph end belongs to its line
    EXPECT_EQ(para.GetLineOfChar(6), 1);
    EXPECT_EQ(para.GetChar(5)->GetFirstGlyph(), -1);   // no glyph for the break
    EXPECT_TRUE(para.GetChar(5)->IsLineBreak());
    EXPECT_EQ(para.GetFirstGlyphOfLine(1), para.GetChar(6)->GetFirstGlyph());

    for (int32_t g = 0; g < para.GetGlyphCount(); ++g) {
        const CRichTextGlyph* glyph = para.GetGlyph(g);
        ASSERT_NE(glyph->GetRun(), nullptr);
        ASSERT_NE(glyph->GetChar(), nullptr);
        EXPECT_EQ(glyph->GetChar()->GetFirstGlyph(), g);
        EXPECT_TRUE(glyph->IsLeadGlyph());
        const int32_t line = para.GetLineOfGlyph(g);
        EXPECT_EQ(line, glyph->GetChar()->GetLine());
        const uint32_t packed = glyph->PackedRef();
        EXPECT_EQ(packed & 3u, 3u);
        EXPECT_EQ((packed >> 2) & 0x3FF, static_cast<uint32_t>(glyph->GetSecondIndex()));
        EXPECT_EQ((packed >> 12) & 0x3FF, static_cast<uint32_t>(glyph->GetRun()->GetIndex()));
        EXPECT_EQ(packed >> 22, static_cast<uint32_t>(line));
    }
    EXPECT_EQ(para.GetGlyph(para.GetGlyphCount()), nullptr);
    EXPECT_EQ(para.GetChar(para.GetCharCount()), nullptr);
    // Lines stack downwards (y up), the first baseline one ascent below the top.
    EXPECT_NEAR(para.GetLine(0)->GetOrigin()[1], -para.GetLine(0)->GetAscent(), 1e-9);
    EXPECT_LT(para.GetLine(1)->GetOrigin()[1], para.GetLine(0)->GetOrigin()[1]);
}

// With break glyphs on (the 3D text), every line break gets one glyph of no
// advance in a run of its own, so every character of the text has a glyph;
// the other glyphs are laid out as without.
TEST(RichTextLayout, BreakGlyphsGiveEveryLineBreakAGlyphOfNoWidth)
{
    const QString text = QStringLiteral("ab\rcd") + QChar(2) + QStringLiteral("ef");
    CRichTextPara plain(text, FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(plain.Layout(0.0, &LayoutCache()));
    CRichTextPara para(text, FormatOf("DejaVu Sans", 24));
    para.SetBreakGlyphs(true);
    CRichTextPara copy;
    para.CopySettingsTo(&copy);
    EXPECT_TRUE(copy.GetBreakGlyphs());
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    ASSERT_EQ(para.GetLineCount(), 3);
    EXPECT_EQ(para.GetGlyphCount(), plain.GetGlyphCount() + 2);
    for (int32_t i = 0; i < para.GetCharCount(); ++i) {
        const CRichTextChar* c = para.GetChar(i);
        ASSERT_GE(c->GetFirstGlyph(), 0) << i;
        const CRichTextGlyph* glyph = para.GetGlyph(c->GetFirstGlyph());
        EXPECT_EQ(glyph->GetChar(), c);
        if (c->IsLineBreak()) {
            EXPECT_EQ(glyph->GetAdvance(), 0.0) << i;
            EXPECT_EQ(glyph->GetRun()->GetGlyphCount(), 1) << i;
        }
    }
    EXPECT_EQ(para.GetLine(0)->GetWidth(), plain.GetLine(0)->GetWidth());
    // Switching them off lays the text out as before.
    para.SetBreakGlyphs(false);
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    EXPECT_EQ(para.GetGlyphCount(), plain.GetGlyphCount());
}

// Line breaking in a monospaced font: widths are whole numbers of columns.
TEST(RichTextLayout, BreaksLinesAtWidth)
{
    struct Case
    {
        const char16_t* text;
        double columns;   // 0: no width
        std::vector<const char16_t*> lines;
    };
    const Case cases[] = {
        {u"aaa bbb ccc", 8, {u"aaa bbb ", u"ccc"}},
        {u"aaa bbb ccc", 7, {u"aaa bbb ", u"ccc"}},   // trailing spaces hang past the edge
        {u"aaa bbb ccc", 3, {u"aaa ", u"bbb ", u"ccc"}},
        {u"aaa bbb ccc", 0, {u"aaa bbb ccc"}},
        {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},   // a word wider than the line breaks anywhere
        {u"ab\rcd", 0, {u"ab\r", u"cd"}},
        {u"ab\u0002cd", 0, {u"ab\u0002", u"cd"}},      // soft line break
        {u"a\u00A0b c", 3, {u"a\u00A0b ", u"c"}},      // no break at a no-break space
        {u"", 5, {u""}},
    };
    const auto format = FormatOf("DejaVu Sans Mono", 24);
    CRichTextPara probe(QStringLiteral("m"), format);
    ASSERT_TRUE(probe.Layout(0.0, &LayoutCache()));
    const double column = probe.GetGlyph(0)->GetAdvance();
    for (const Case& c : cases) {
        CRichTextPara para(QString::fromUtf16(c.text), format);
        ASSERT_TRUE(para.Layout(c.columns > 0 ? c.columns * column + 0.01 : 0.0, &LayoutCache()));
        std::vector<QString> expected;
        for (const char16_t* line : c.lines)
            expected.push_back(QString::fromUtf16(line));
        EXPECT_EQ(test::LineTexts(para), expected) << QString::fromUtf16(c.text).toStdString() << " at " << c.columns;
    }
}

TEST(RichTextLayout, BreaksBetweenCjkCharactersButNotBeforeClosingMarks)
{
    if (!test::HaveFontFor(U'日'))
        GTEST_SKIP() << "no CJK font installed (Debian package fonts-droid-fallback)";
    const QString text = QString::fromUtf16(u"日本語。文章");
    CRichTextPara para(text, FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    const double em = para.GetGlyph(0)->GetAdvance();
    ASSERT_TRUE(para.Layout(3 * em + 0.01, &LayoutCache()));
    const std::vector<QString> expected{QString::fromUtf16(u"日本"), QString::fromUtf16(u"語。文"),
                                        QString::fromUtf16(u"章")};
    EXPECT_EQ(test::LineTexts(para), expected);
    EXPECT_TRUE(para.GetChar(1)->IsSoftBreak());
    EXPECT_FALSE(para.GetChar(3)->IsSoftBreak());
}

TEST(RichTextLayout, AlignmentPlacesLinesInTheWidth)
{
    struct Case
    {
        uint16_t alignment;
        double expectedLeft;   // as a share of the free space
    };
    for (const Case c : {Case{CRichTextPara::kAlignLeft, 0.0}, Case{CRichTextPara::kAlignCenter, 0.5},
                         Case{CRichTextPara::kAlignRight, 1.0}}) {
        CRichTextPara para(QStringLiteral("word"), FormatOf("DejaVu Sans", 24));
        para.SetAlignment(c.alignment);
        ASSERT_TRUE(para.Layout(500.0, &LayoutCache()));
        const CRichTextLine* line = para.GetLine(0);
        EXPECT_NEAR(line->GetOrigin()[0], (500.0 - line->GetWidth()) * c.expectedLeft, 1e-9);
        EXPECT_NEAR(para.GetGlyph(0)->GetPosition()[0], line->GetOrigin()[0], 1e-9);
    }
}

TEST(RichTextLayout, FontScaleScalesEveryAdvance)
{
    CRichTextPara para(QStringLiteral("Scale"), FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, 1.0, DigitSubstitution::None, &LayoutCache()));
    const double width = para.GetLine(0)->GetWidth();
    ASSERT_TRUE(para.Layout(0.0, 2.5, DigitSubstitution::None, &LayoutCache()));
    EXPECT_NEAR(para.GetLine(0)->GetWidth(), width * 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(para.GetLine(0)->GetFontScale(), 2.5);
}

TEST(RichTextLayout, NationalDigitsReplaceTheGlyphsNotTheText)
{
    CRichTextPara para(QStringLiteral("123"), FormatOf("DejaVu Sans", 24));
    para.SetKeyboardLayout(0x0401);   // Arabic input locale
    ASSERT_TRUE(para.Layout(0.0, 1.0, DigitSubstitution::National, &LayoutCache()));
    const auto font = para.GetGlyph(0)->GetRun()->GetFont();   // a copy: the run goes with the next layout
    EXPECT_EQ(para.GetGlyph(0)->GetGlyphId(), font->GlyphForCodepoint(0x0661));
    EXPECT_EQ(para.GetText(), QStringLiteral("123"));
    ASSERT_TRUE(para.Layout(0.0, 1.0, DigitSubstitution::None, &LayoutCache()));
    EXPECT_EQ(para.GetGlyph(0)->GetGlyphId(), font->GlyphForCodepoint(U'1'));

    // In context, digits take the script of the letters before them.
    CRichTextPara arabic(QString::fromUtf16(u"ب 1 x 1"), FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(arabic.Layout(0.0, 1.0, DigitSubstitution::Context, &LayoutCache()));
    auto glyphOf = [&arabic](int32_t charIndex) {
        return arabic.GetGlyph(arabic.GetChar(charIndex)->GetFirstGlyph())->GetGlyphId();
    };
    EXPECT_EQ(glyphOf(2), font->GlyphForCodepoint(0x0661));
    EXPECT_EQ(glyphOf(6), font->GlyphForCodepoint(U'1'));
}

TEST(RichTextText, LoneSurrogatesAreReplaced)
{
    struct Case
    {
        std::u16string in;
        std::u16string out;
    };
    const Case cases[] = {
        {u"a\xD800" u"b", u"a\xFFFD" u"b"},
        {u"a\xDC00", u"a\xFFFD"},
        {u"\xD800", u"\xFFFD"},
        {u"\xDC00\xD800", u"\xFFFD\xFFFD"},
        {u"x\xD835\xDC00y", u"x\xD835\xDC00y"},   // a valid pair stays
    };
    for (const Case& c : cases) {
        CRichTextPara para(QString::fromStdU16String(c.in), FormatOf("DejaVu Sans", 24));
        EXPECT_EQ(para.GetText().toStdU16String(), c.out);
        EXPECT_TRUE(para.Layout(100.0, &LayoutCache()));
    }
    // The two units of a pair show the same glyphs.
    CRichTextPara pair(QString::fromStdU16String(u"x\xD835\xDC00y"), FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(pair.Layout(0.0, &LayoutCache()));
    EXPECT_EQ(pair.GetChar(1)->GetFirstGlyph(), pair.GetChar(2)->GetFirstGlyph());
    EXPECT_GE(pair.GetChar(1)->GetFirstGlyph(), 0);
    // A surrogate put in directly is shown as U+FFFD, never read past the text.
    pair.GetChar(3)->SetCode(0xD800);
    EXPECT_TRUE(pair.Layout(0.0, &LayoutCache()));
}

// Text made of awkward pieces (lone and paired surrogates, marks without
// bases, controls, both directions, CJK, embedded objects) at awkward widths:
// layout must finish and keep its links consistent.
TEST(RichTextLayout, AwkwardTextKeepsTheModelConsistent)
{
    const char16_t pool[] = {u'a', u' ', u'\t', u'\r', 2, u'\n', 0xD800, 0xDC00, 0xD83D, 0xDE00, 0x0301, 0x064E,
                             u'ب', u'א', u'1', u'%', u',', u'日', u'。', u'(', 0x200F, 0x202E, 0xFEFF, 0x00A0,
                             u'न', 0x094D, u'त', 0x0000, 0xFFFF};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 150; ++round) {
        std::u16string text;
        const uint32_t length = next() % 40;
        for (uint32_t i = 0; i < length; ++i)
            text.push_back(pool[next() % std::size(pool)]);
        CRichTextPara para(QString::fromStdU16String(text), FormatOf("DejaVu Sans", 24));
        para.SetRightToLeft(round % 2 == 1);
        if (length > 3)
            para.InsertObject(static_cast<int32_t>(next() % length), CRichTextChar::kMovie);
        const double width = (round % 3) * 25.0;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(para.Layout(width, &LayoutCache()));
        ASSERT_GE(para.GetLineCount(), 1);
        int32_t expectedFirst = 0;
        for (int32_t l = 0; l < para.GetLineCount(); ++l) {
            const CRichTextLine* line = para.GetLine(l);
            EXPECT_EQ(line->GetFirstCharIndex(), expectedFirst);
            expectedFirst += line->GetCharCount();
            EXPECT_EQ(static_cast<size_t>(line->GetRunCount()), line->GetVisualOrder().size());
        }
        EXPECT_EQ(expectedFirst, para.GetCharCount());
        for (int32_t i = 0; i < para.GetCharCount(); ++i) {
            const CRichTextChar* c = para.GetChar(i);
            // No lone surrogate is left.
            if (QChar::isHighSurrogate(c->GetCode())) {
                EXPECT_TRUE(para.GetChar(i + 1) && QChar::isLowSurrogate(para.GetChar(i + 1)->GetCode()));
            }
            if (QChar::isLowSurrogate(c->GetCode())) {
                EXPECT_TRUE(para.GetChar(i - 1) && QChar::isHighSurrogate(para.GetChar(i - 1)->GetCode()));
            }
            EXPECT_EQ(c->GetLine(), para.GetLineOfChar(i));
            EXPECT_LT(c->GetLastGlyph(), para.GetGlyphCount());
            EXPECT_LE(c->GetFirstGlyph(), c->GetLastGlyph());
        }
        for (int32_t g = 0; g < para.GetGlyphCount(); ++g) {
            const CRichTextGlyph* glyph = para.GetGlyph(g);
            ASSERT_NE(glyph->GetChar(), nullptr);
            EXPECT_EQ(glyph->GetChar()->GetLine(), para.GetLineOfGlyph(g));
        }
    }
}

TEST(RichTextText, EditsNeverSplitASurrogatePair)
{
    const std::u16string pair = u"\xD835\xDC00";
    struct Case
    {
        const char* what;
        std::function<void(CRichTextPara&)> edit;
        std::u16string expected;
    };
    const Case cases[] = {
        {"insert inside", [](CRichTextPara& p) { p.InsertText(2, QStringLiteral("-")); }, u"a" + pair + u"-b"},
        {"object inside", [](CRichTextPara& p) { p.InsertObject(2, CRichTextChar::kPicture); }, u"a" + pair + u"\u0002" u"b"},
        {"delete the first half", [](CRichTextPara& p) { p.DeleteChars(1, 1); }, u"ab"},
        {"delete the second half", [](CRichTextPara& p) { p.DeleteChars(2, 1); }, u"ab"},
        {"delete across", [](CRichTextPara& p) { p.DeleteChars(2, 2); }, u"a"},
    };
    for (const Case& c : cases) {
        CRichTextPara para(QString::fromStdU16String(u"a" + pair + u"b"), FormatOf("DejaVu Sans", 24));
        c.edit(para);
        EXPECT_EQ(para.GetText().toStdU16String(), c.expected) << c.what;
    }
}

TEST(RichTextText, EditsKeepIndexesAndFormats)
{
    const auto bold = [] {
        auto format = FormatOf("DejaVu Sans", 24);
        format.dwEffects |= kCfeBold;
        return format;
    }();
    CRichTextPara para(QStringLiteral("hello world"), FormatOf("DejaVu Sans", 24));
    const int32_t formats = para.GetFormatCount();
    para.SetCharFormat(0, 5, bold);
    EXPECT_EQ(para.GetFormatCount(), formats + 1);
    EXPECT_TRUE(para.GetCharFormat(0).IsBold());
    EXPECT_FALSE(para.GetCharFormat(6).IsBold());

    para.InsertText(5, QStringLiteral(","));
    para.DeleteChars(0, 1);
    para.MakeUpper();
    EXPECT_EQ(para.GetText(), QStringLiteral("ELLO, WORLD"));
    for (int32_t i = 0; i < para.GetCharCount(); ++i)
        EXPECT_EQ(para.GetChar(i)->GetIndex(), i);

    CRichTextPara other(QStringLiteral("!"), bold);
    para.Merge(other);
    EXPECT_EQ(para.GetText(), QStringLiteral("ELLO, WORLD!"));
    EXPECT_TRUE(para.GetCharFormat(para.GetCharCount() - 1).IsBold());
    EXPECT_EQ(para.GetFormatCount(), formats + 1);   // equal formats are stored once

    para.InsertObject(0, CRichTextChar::kPicture);
    EXPECT_EQ(para.GetChar(0)->GetCode(), CRichTextChar::kSoftLineBreak);
    EXPECT_TRUE(para.GetChar(0)->IsEmbeddedObject());
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    EXPECT_EQ(para.GetLineCount(), 1);   // an embedded object does not break the line

    // Out-of-range edits are ignored or clamped.
    para.DeleteChars(-1, 3);
    para.DeleteChars(100, 3);
    para.InsertText(1000, QStringLiteral("?"));
    EXPECT_TRUE(para.GetText().endsWith(QLatin1Char('?')));
}

// A wrap's soft breaks put in at once give the text, indexes and formats of
// putting them in one at a time from the last one back (each in the format
// of the character before it), at the start, inside a surrogate pair, after
// a bold run and past the end.
TEST(RichTextText, SoftBreaksGoInAtOnceAsOneAtATime)
{
    auto bold = FormatOf("DejaVu Sans", 24);
    bold.dwEffects |= kCfeBold;
    const QString text = QString::fromStdU16String(u"ab\xD835\xDC00" u"cd efg");
    const auto make = [&] {
        auto para = std::make_unique<CRichTextPara>(text, FormatOf("DejaVu Sans", 24));
        para->SetCharFormat(4, 6, bold);
        return para;
    };
    const std::vector<int32_t> positions = {0, 3, 6, 7, 100};
    const auto once = make();
    once->InsertSoftBreaks(positions);
    const auto each = make();
    for (auto position = positions.rbegin(); position != positions.rend(); ++position)
        each->InsertText(*position, QString(QChar(CRichTextChar::kSoftLineBreak)),
                         each->GetCharFormat(std::max(0, *position - 1)));

    EXPECT_EQ(once->GetText().toStdU16String(),
              u"\u0002ab\xD835\xDC00\u0002cd\u0002 \u0002efg\u0002");
    EXPECT_EQ(once->GetText(), each->GetText());
    ASSERT_EQ(once->GetCharCount(), each->GetCharCount());
    for (int32_t i = 0; i < once->GetCharCount(); ++i) {
        EXPECT_EQ(once->GetChar(i)->GetIndex(), i);
        EXPECT_EQ(once->GetChar(i)->IsEmbeddedObject(), each->GetChar(i)->IsEmbeddedObject()) << i;
        EXPECT_TRUE(once->GetCharFormat(i) == each->GetCharFormat(i)) << "character " << i;
    }
    EXPECT_TRUE(once->GetCharFormat(8).IsBold()) << "the break after the bold run is bold";
    once->InsertSoftBreaks({});
    EXPECT_EQ(once->GetText(), each->GetText());
}

TEST(RichTextText, CopiesAreIndependentAndLaidOutAlike)
{
    CRichTextPara para(QStringLiteral("copy me please"), FormatOf("DejaVu Sans", 24));
    para.SetAlignment(CRichTextPara::kAlignCenter);
    para.SetSelection(2, 4);
    ASSERT_TRUE(para.Layout(120.0, &LayoutCache()));
    CRichTextPara copy(para);
    ASSERT_TRUE(copy.IsLaidOut());
    EXPECT_EQ(copy.GetLineCount(), para.GetLineCount());
    EXPECT_EQ(copy.GetGlyphCount(), para.GetGlyphCount());
    EXPECT_EQ(copy.GetGlyph(0)->GetRun()->GetPara(), &copy);
    int32_t start = 0;
    int32_t end = 0;
    copy.GetSelection(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    copy.SetText(QStringLiteral("changed"));
    EXPECT_EQ(para.GetText(), QStringLiteral("copy me please"));
    EXPECT_TRUE(para.IsLaidOut());
    EXPECT_FALSE(copy.IsLaidOut());
}

TEST(RichTextText, ACopyWithoutLayoutHasTheTextAndSettingsToLayOut)
{
    CRichTextPara para(QStringLiteral("copy me please"), FormatOf("DejaVu Sans", 24));
    para.SetAlignment(CRichTextPara::kAlignCenter);
    para.SetBreakGlyphs(true);
    para.SetSelection(2, 4);
    ASSERT_TRUE(para.Layout(120.0, &LayoutCache()));
    CRichTextPara bare(para, CRichTextPara::CopyLayout::None);
    EXPECT_FALSE(bare.IsLaidOut());
    EXPECT_EQ(bare.GetLineCount(), 0);
    EXPECT_EQ(bare.GetText(), para.GetText());
    EXPECT_EQ(bare.GetAlignment(), CRichTextPara::kAlignCenter);
    EXPECT_TRUE(bare.GetBreakGlyphs());
    int32_t start = 0;
    int32_t end = 0;
    bare.GetSelection(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    for (int32_t i = 0; i < bare.GetCharCount(); ++i) {
        EXPECT_EQ(bare.GetChar(i)->GetLine(), -1) << i;
        EXPECT_EQ(bare.GetChar(i)->GetFirstGlyph(), -1) << i;
    }
    // Laid out, it is laid out as the original.
    ASSERT_TRUE(bare.Layout(120.0, &LayoutCache()));
    ASSERT_EQ(bare.GetGlyphCount(), para.GetGlyphCount());
    EXPECT_EQ(bare.GetLineCount(), para.GetLineCount());
    for (int32_t g = 0; g < bare.GetGlyphCount(); ++g) {
        EXPECT_EQ(bare.GetGlyph(g)->GetGlyphId(), para.GetGlyph(g)->GetGlyphId()) << g;
        EXPECT_EQ(bare.GetGlyph(g)->GetPosition(), para.GetGlyph(g)->GetPosition()) << g;
    }
}

TEST(RichTextText, ParagraphWordsAndFormats)
{
    CRichTextPara para;
    para.SetVertical(true);
    EXPECT_EQ(para.GetOptions(), CRichTextPara::kOptionVertical);
    EXPECT_TRUE(para.IsVertical());
    para.SetRightToLeft(true);
    EXPECT_EQ(para.GetEffects() & 1u, 1u);
    para.SetAlignment(7);
    EXPECT_EQ(para.GetAlignment(), CRichTextPara::kAlignLeft);

    // A vertical face name as an edit control hands it over, with its '@'.
    auto format = FormatOf("", 12);
    std::memcpy(format.szFaceName, "@Droid Sans Fallback", 21);
    para.SetDefaultCharFormat(format);
    EXPECT_EQ(para.GetDefaultCharFormat().FaceName(), "Droid Sans Fallback");
}

TEST(RichTextLine, ClippedCharactersLeaveOutLineBreaks)
{
    CRichTextPara para(QStringLiteral("ab\r"), FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, &LayoutCache()));
    CRichTextLine* line = para.GetLine(0);
    line->SetClipped(*para.GetGlyph(1), true);
    EXPECT_TRUE(line->IsClipped(1));
    line->SetClipped(*para.GetGlyph(1), false);
    EXPECT_FALSE(line->IsClipped(1));

    CRichTextGlyph breakGlyph;
    CRichTextChar breakChar(13, 2, 0);
    breakGlyph.Link(nullptr, &breakChar);
    line->SetClipped(breakGlyph, true);
    EXPECT_TRUE(line->GetClippedChars().empty());
}

TEST(RichTextChar, MadeWithItsSpacingDefaults)
{
    CRichTextChar c(u'a', 4, 0);
    EXPECT_EQ(c.GetSpacing(0), 0.0);
    EXPECT_EQ(c.GetSpacing(3), -1.0);
    EXPECT_EQ(c.GetSpacingValue(), -1.0);
    EXPECT_EQ(c.GetFirstGlyph(), -1);
    EXPECT_FALSE(c.IsLineBreak());
    EXPECT_TRUE(CRichTextChar(2, 0, 0).IsLineBreak());
    EXPECT_TRUE(CRichTextChar(9, 0, 0).IsBreakOrControl());
}

} // namespace
} // namespace orvia
