// Bidirectional resolution: levels and the visual order of mixed
// left-to-right and right-to-left text, through the paragraph analysis both
// layouts use, and through the rich text layout itself: embeddings,
// overrides, isolates and bracket pairs included, brackets mirrored in
// right-to-left runs.

#include "text/richtext/BidiParagraph.h"

#include "BidiOrderCases.h"
#include "TextTestSupport.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia {
namespace {

using Direction = BidiParagraph::Direction;
using test::kOrderCases;
using test::OrderCase;
using test::WithoutControls;

// Visual order of a single line, character by character.
QString Reorder(const QString& logical, Direction direction)
{
    const std::u32string text = logical.toStdU32String();
    const BidiParagraph paragraph(text.data(), text.size(), direction);
    QString visual;
    for (const int32_t index : paragraph.VisualOrder(0, text.size()))
        visual.append(QString::fromUcs4(&text[static_cast<size_t>(index)], 1));
    return WithoutControls(visual);
}

TEST(BidiParagraph, VisualOrderTable)
{
    for (const OrderCase& c : kOrderCases) {
        const QString logical = QString::fromUtf16(c.logical);
        EXPECT_EQ(Reorder(logical, c.direction), QString::fromUtf16(c.visual))
            << logical.toStdString() << " direction " << int(c.direction);
    }
}

TEST(BidiParagraph, LevelsOfNumbersAndNeutrals)
{
    // a ␠ א ␠ 1: the space between L and R takes the base level; the digit
    // after a Hebrew letter is a European number at level 2.
    const std::u32string text = U"a \u05D0 1";
    const BidiParagraph ltr(text.data(), text.size(), Direction::LeftToRight);
    EXPECT_EQ(ltr.Levels(), (std::vector<uint8_t>{0, 0, 1, 1, 2}));
    const BidiParagraph rtl(text.data(), text.size(), Direction::RightToLeft);
    EXPECT_EQ(rtl.Levels(), (std::vector<uint8_t>{2, 1, 1, 1, 2}));
}

TEST(BidiParagraph, CharacterPropertiesComeFromTheLibrary)
{
    // Letters of several scripts, old and new, are strong.
    const std::u32string text = U"a\u05D0\u0628\U00010900\u0905\U0001E900 \t\u202B\u00AD\u2067!5";
    const BidiParagraph p(text.data(), text.size(), Direction::LeftToRight);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(p.IsStrongLetter(i)) << i;
    EXPECT_TRUE(p.IsSpaceOrTab(6));
    EXPECT_TRUE(p.IsSpaceOrTab(7));
    EXPECT_TRUE(p.IsRemovedByX9(8));    // RLE
    EXPECT_TRUE(p.IsRemovedByX9(9));    // soft hyphen
    EXPECT_FALSE(p.IsRemovedByX9(10));  // an isolate control keeps its place
    EXPECT_FALSE(p.IsStrongLetter(11));
    EXPECT_FALSE(p.IsStrongLetter(12));
}

TEST(BidiParagraph, CodesOutsideUnicodeReadAsLeftToRightLetters)
{
    // A window's character codes are 32 bits wide; what lies past Unicode or
    // is a lone surrogate must not upset the ordering.
    const std::u32string text = {0x110000, 0xFFFFFFFF, 0xD800, 0x05D0, U'('};
    const BidiParagraph p(text.data(), text.size(), Direction::FirstStrong, 1);
    EXPECT_EQ(p.BaseLevel(), 0);
    EXPECT_EQ(p.LineLevels(0, text.size()), (std::vector<uint8_t>{0, 0, 0, 1, 0}));
    EXPECT_EQ(BidiParagraph::Mirrored(0xFFFFFFFF), char32_t(0xFFFFFFFF));
}

TEST(BidiParagraph, VisualOrderOfRunsReversesFromTheHighestLevel)
{
    EXPECT_EQ(BidiParagraph::VisualOrderOfRuns({0, 1, 1, 0}), (std::vector<int32_t>{0, 2, 1, 3}));
    EXPECT_EQ(BidiParagraph::VisualOrderOfRuns({1, 2, 2, 1}), (std::vector<int32_t>{3, 1, 2, 0}));
    EXPECT_EQ(BidiParagraph::VisualOrderOfRuns({0, 0}), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(BidiParagraph::VisualOrderOfRuns({0, 1, 2, 1, 0}), (std::vector<int32_t>{0, 3, 2, 1, 4}));
    EXPECT_TRUE(BidiParagraph::VisualOrderOfRuns({}).empty());
}

TEST(BidiParagraph, MirroredCharacters)
{
    const struct
    {
        char32_t c;
        char32_t mirrored;
    } cases[] = {{U'(', U')'}, {U')', U'('}, {U'[', U']'}, {U'<', U'>'}, {0x00AB, 0x00BB}, {0x2264, 0x2265},
                 {U'a', U'a'}, {U'1', U'1'}};
    for (const auto& c : cases)
        EXPECT_EQ(BidiParagraph::Mirrored(c.c), c.mirrored) << std::hex << uint32_t(c.c);
}

TEST(BidiLayout, ParagraphsOrderAsTheAlgorithmSays)
{
    for (const OrderCase& c : kOrderCases) {
        if (c.direction == Direction::FirstStrong || !*c.logical)
            continue;   // rich text paragraphs carry their direction
        const QString logical = QString::fromUtf16(c.logical);
        CRichTextPara para(logical, test::FormatOf("DejaVu Sans", 24));
        para.SetRightToLeft(c.direction == Direction::RightToLeft);
        ASSERT_TRUE(para.Layout(0.0, &test::LayoutCache()));
        ASSERT_EQ(para.GetLineCount(), 1);
        EXPECT_EQ(WithoutControls(test::VisualText(para, 0)), QString::fromUtf16(c.visual)) << logical.toStdString();
    }
}

TEST(BidiLayout, BracketsInRightToLeftRunsAreMirrored)
{
    // The glyph of "(" in a right-to-left run is that of ")" in a left-to-right one.
    auto glyphOf = [](const QString& text, bool rightToLeft, char16_t code) -> uint32_t {
        CRichTextPara para(text, test::FormatOf("DejaVu Sans", 24));
        para.SetRightToLeft(rightToLeft);
        EXPECT_TRUE(para.Layout(0.0, &test::LayoutCache()));
        for (int32_t r = 0; r < para.GetLine(0)->GetRunCount(); ++r) {
            for (const CRichTextGlyph& glyph : para.GetLine(0)->GetRun(r)->Glyphs()) {
                if (para.GetChar(glyph.GetCharIndex())->GetCode() == code)
                    return glyph.GetGlyphId();
            }
        }
        return 0;
    };
    const uint32_t open = glyphOf(QStringLiteral("a(b"), false, u'(');
    const uint32_t close = glyphOf(QStringLiteral("a)b"), false, u')');
    ASSERT_NE(open, close);
    EXPECT_EQ(glyphOf(QString::fromUtf16(u"\u05D0(\u05D1)"), false, u'('), close);
    EXPECT_EQ(glyphOf(QString::fromUtf16(u"\u05D0(\u05D1)"), false, u')'), open);
    // In a right-to-left paragraph, Latin in brackets keeps its brackets unmirrored.
    EXPECT_EQ(glyphOf(QString::fromUtf16(u"\u05D0 abc (def)"), true, u'('), open);
}

TEST(BidiLayout, ParagraphRunsShowInVisualOrder)
{
    CRichTextPara para(QString::fromUtf16(u"abc אבג def"), test::FormatOf("DejaVu Sans", 24));
    ASSERT_TRUE(para.Layout(0.0, &test::LayoutCache()));
    ASSERT_EQ(para.GetLineCount(), 1);
    EXPECT_EQ(test::VisualText(para, 0), QString::fromUtf16(u"abc גבא def"));
    const CRichTextLine* line = para.GetLine(0);
    ASSERT_EQ(line->GetRunCount(), 3);
    EXPECT_FALSE(line->GetRun(0)->IsRightToLeft());
    EXPECT_TRUE(line->GetRun(1)->IsRightToLeft());
    EXPECT_EQ(line->GetRun(1)->GetFlags() & CRichTextRun::kReversed, CRichTextRun::kReversed);
    // Glyph positions grow from left to right in display order.
    double previous = -1.0;
    for (const int32_t r : line->GetVisualOrder()) {
        for (const CRichTextGlyph& glyph : line->GetRun(r)->Glyphs()) {
            EXPECT_GT(glyph.GetPosition()[0], previous);
            previous = glyph.GetPosition()[0];
        }
    }
}

TEST(BidiLayout, RightToLeftParagraphReadsFromTheRight)
{
    CRichTextPara para(QString::fromUtf16(u"abc אבג"), test::FormatOf("DejaVu Sans", 24));
    para.SetRightToLeft(true);
    ASSERT_TRUE(para.Layout(400.0, &test::LayoutCache()));
    EXPECT_EQ(test::VisualText(para, 0), QString::fromUtf16(u"גבא abc"));
    // "Left" in a right-to-left paragraph is its start: the right edge.
    const CRichTextLine* line = para.GetLine(0);
    EXPECT_NEAR(line->GetOrigin()[0] + line->GetWidth(), 400.0, 1e-6);
}

} // namespace
} // namespace orvia
