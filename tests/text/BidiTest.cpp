// Bidirectional resolution: character types, levels and the visual order of
// mixed left-to-right and right-to-left text.

#include "text/richtext/BidiClassTable.h"
#include "text/richtext/BidiResolver.h"

#include "TextTestSupport.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace orvia {
namespace {

using C = BidiClass;

TEST(BidiClassTable, TypesOfRepresentativeCharacters)
{
    struct Case
    {
        char32_t codepoint;
        BidiClass expected;
    };
    const Case cases[] = {
        {U'a', C::L},      {U'Ж', C::L},      {U'न', C::L},       {U'日', C::L},     {U'א', C::R},
        {U'ب', C::AL},     {U'،', C::CS},     {U'٣', C::AN},      {U'۳', C::EN},     {U'5', C::EN},
        {U'+', C::ES},     {U'-', C::ES},     {U'%', C::ET},      {U'$', C::ET},     {U',', C::CS},
        {U'.', C::CS},     {U' ', C::WS},     {U'\t', C::S},      {U'\r', C::B},     {0x2029, C::B},
        {0x05B4, C::NSM},  {0x064E, C::NSM},  {0x0301, C::NSM},   {0x200B, C::BN},   {0x202B, C::BN},
        {0x200F, C::R},    {0x200E, C::L},    {U'!', C::ON},      {U'(', C::ON},     {0x10900, C::R},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BidiClassOf(c.codepoint), c.expected) << std::hex << static_cast<uint32_t>(c.codepoint);
}

// Visual order of a single line, resolved character by character.
QString Reorder(const QString& logical, uint8_t baseLevel)
{
    std::vector<BidiClass> classes;
    for (const QChar ch : logical)
        classes.push_back(BidiClassOf(ch.unicode()));
    std::vector<uint8_t> levels = BidiResolver::ResolveLevels(classes, baseLevel);
    BidiResolver::ResetLineEndLevels(classes, levels, 0, levels.size(), baseLevel);
    QString visual;
    for (const int32_t index : BidiResolver::VisualOrder(levels))
        visual.append(logical.at(index));
    return visual;
}

TEST(BidiResolver, VisualOrderTable)
{
    struct Case
    {
        const char16_t* logical;
        uint8_t baseLevel;
        const char16_t* visual;
    };
    const Case cases[] = {
        {u"abc אבג def", 0, u"abc גבא def"},
        {u"אבג abc", 0, u"גבא abc"},
        {u"abc אבג", 1, u"גבא abc"},
        {u"אבג דהו", 0, u"והד גבא"},
        // Numbers keep their order inside right-to-left text.
        {u"אבג 123", 0, u"123 גבא"},
        {u"א 1,2", 0, u"1,2 א"},
        {u"א 100%", 0, u"100% א"},
        {u"א 1+2", 0, u"1+2 א"},
        // After Arabic letters European digits are Arabic numbers.
        {u"عدد 12", 0, u"12 ددع"},
        // Neutrals between two directions take the paragraph's.
        {u"abc! אבג", 0, u"abc! גבא"},
        {u"abc! אבג", 1, u"גבא !abc"},
        // A mark follows its base.
        {u"אְב", 0, u"בְא"},
        // Trailing white space stays at the paragraph's end.
        {u"אבג  ", 0, u"גבא  "},
        {u"abc  ", 1, u"  abc"},
        {u"plain text", 0, u"plain text"},
        {u"", 0, u""},
    };
    for (const Case& c : cases) {
        const QString logical = QString::fromUtf16(c.logical);
        EXPECT_EQ(Reorder(logical, c.baseLevel), QString::fromUtf16(c.visual))
            << logical.toStdString() << " base " << int(c.baseLevel);
    }
}

TEST(BidiResolver, LevelsOfNumbersAndNeutrals)
{
    // a ␠ א ␠ 1: the space between L and R takes the base level; the digit
    // after a Hebrew letter is a European number at level 2.
    const std::vector<BidiClass> classes{C::L, C::WS, C::R, C::WS, C::EN};
    EXPECT_EQ(BidiResolver::ResolveLevels(classes, 0), (std::vector<uint8_t>{0, 0, 1, 1, 2}));
    EXPECT_EQ(BidiResolver::ResolveLevels(classes, 1), (std::vector<uint8_t>{2, 1, 1, 1, 2}));
}

TEST(BidiResolver, VisualOrderReversesFromTheHighestLevel)
{
    EXPECT_EQ(BidiResolver::VisualOrder({0, 1, 1, 0}), (std::vector<int32_t>{0, 2, 1, 3}));
    EXPECT_EQ(BidiResolver::VisualOrder({1, 2, 2, 1}), (std::vector<int32_t>{3, 1, 2, 0}));
    EXPECT_EQ(BidiResolver::VisualOrder({0, 0}), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(BidiResolver::VisualOrder({}).empty());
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
