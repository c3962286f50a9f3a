// Entries of the legacy character translation library (AddVaranox): the
// format block, caret moves, new rows, layout values and the character, in
// one undo record; values out of range are brought into range.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/elements/MyCharObj.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;
using orvia::test::RowTexts;

class Engine2DVaranox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window->SetFontEffectData(FontOf("DejaVu Sans", 20), EFFPAR());
        window->DLObject().SetWideText(QStringLiteral("abc"));
        window->DLObject().CtrlEndCursor();
    }
    CPelmar2dCGDLObject& dl() { return window->DLObject(); }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DVaranox, FormatBlockBecomesTheTypingFormat)
{
    //                      font  em  w  wt  it ul colour      tr edge sz col tr ang kern soft
    const int32_t format[] = {259, 32, 0, 700, 1, 0, 0x0000FF, 25, 0, 3, 0, 0, 90, 2, 0};
    CVaranoxRecord record;
    record.format = format;
    ASSERT_TRUE(dl().AddVaranox(U'X', &record));
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"abcX"});
    auto* x = static_cast<CMyCharObj*>(dl().CurrentElement());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->FontVariant(), 259);
    LOGFONTA font;
    EFFPAR effects;
    ASSERT_TRUE(window->DisplayData().GetFontEffect(x, &font, &effects));
    EXPECT_EQ(font.lfHeight, -32);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(effects.faceColor, 0x0000FFu);
    EXPECT_EQ(effects.transparency, 25);
    EXPECT_EQ(effects.edgeCount, 1);
    EXPECT_EQ(effects.edgeSize[0], 3);
    EXPECT_EQ(effects.edgeAngle[0], 90);
    EXPECT_EQ(effects.kerning, 2);
    // One undo record for the entry.
    ASSERT_TRUE(dl().Undo());
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"abc"});
}

TEST_F(Engine2DVaranox, CaretMovesNewRowsAndLayoutValues)
{
    struct Case
    {
        const char* name;
        CVaranoxRecord record;
        uint32_t argument;
        std::vector<QString> rows;
    };
    CVaranoxRecord toStart;
    toStart.takeX = 1;
    toStart.positionX = 0;
    CVaranoxRecord newRow;
    newRow.newLine = 1;
    newRow.positionY = 15;
    newRow.lineWords[0] = 5;
    newRow.lineWords[1] = orvia::engine2d::kJustifyRight;
    CVaranoxRecord layout;
    layout.layout = 0;
    layout.justification = orvia::engine2d::kJustifyCentre;
    layout.lineSpacing = 6;
    layout.layoutWords[1] = 12;
    const Case cases[] = {
        {"caret to the row start", toStart, U'Z', {"Zabc"}},
        {"a new row", newRow, U'Z', {"abc", "Z"}},
        {"layout values only", layout, 0, {"abc"}},
        {"a surrogate code is refused", CVaranoxRecord(), 0xD800, {"abc"}},
    };
    for (const Case& c : cases) {
        SetUp();
        dl().AddVaranox(c.argument, &c.record);
        EXPECT_EQ(RowTexts(*window), c.rows) << c.name;
    }
    SetUp();
    ASSERT_TRUE(dl().AddVaranox(U'Z', &newRow));
    const CMyElementRow* row = window->DisplayData().RowAt(1);
    EXPECT_EQ(row->IndentStart(), 15);
    EXPECT_EQ(row->IndentEnd(), 5);
    EXPECT_EQ(row->Justification(), orvia::engine2d::kJustifyRight);
    EXPECT_EQ(dl().LastVaranox().marker, 1);
    EXPECT_EQ(dl().LastVaranox().format, nullptr);
    SetUp();
    ASSERT_TRUE(dl().AddVaranox(0, &layout));
    EXPECT_EQ(window->DisplayData().RowAt(0)->Justification(), orvia::engine2d::kJustifyCentre);
    EXPECT_EQ(window->DisplayData().RowAt(0)->IndentStart(), 12);
    EXPECT_EQ(dl().CurrentEffects().leading, 6);
}

TEST_F(Engine2DVaranox, DamagedFormatValuesAreBroughtIntoRange)
{
    const int32_t format[] = {-1, 1 << 30, -5, 5000, 9, 9, -1, 400, 77, 1 << 30, -1, -50, -725, 1 << 30, -3};
    CVaranoxRecord record;
    record.format = format;
    record.layout = 0;
    record.size = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(dl().AddVaranox(U'Q', &record));
    const LOGFONTA& font = dl().CurrentFont();
    const EFFPAR& effects = dl().CurrentEffects();
    EXPECT_EQ(font.lfHeight, -4096);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, 900);
    EXPECT_EQ(effects.transparency, 100);
    EXPECT_EQ(effects.edgeType[0], 3);
    EXPECT_LE(effects.edgeSize[0], 1000);
    EXPECT_GE(effects.edgeAngle[0], 0);
    EXPECT_LT(effects.edgeAngle[0], 360);
    EXPECT_EQ(effects.kerning, 4096);
    EXPECT_EQ(effects.softness, 0);
    EXPECT_FALSE(dl().AddVaranox(0, nullptr));
}

} // namespace

namespace {

TEST(Engine2DUnicodeOnly, LegacyCodesAreTakenAsWindows1252UnlessUnicodeOnly)
{
    struct Case
    {
        int32_t unicodeOnly;
        uint32_t typed;
        char16_t stored;
    };
    const Case cases[] = {{0, 0x80, u'\u20AC'}, {0, 0xE9, u'\u00E9'}, {1, 0x80, u'\u0080'}, {1, 0x20AC, u'\u20AC'}};
    for (const Case& c : cases) {
        CMyCharObj::M_bUnicodeOnly = c.unicodeOnly;
        auto window = orvia::test::MakeWindow();
        ASSERT_TRUE(window->OnChar2DCG(c.typed));
        EXPECT_EQ(orvia::test::RowTexts(*window), std::vector<QString>{QString(QChar(c.stored))}) << c.typed;
    }
    CMyCharObj::M_bUnicodeOnly = 0;
    // A repeat count beyond its 16-bit field is cut to it, and goes in as one text.
    auto window = orvia::test::MakeWindow();
    ASSERT_TRUE(window->OnChar2DCG(U'a', 0xFFFFFFFFu));
    EXPECT_EQ(window->DisplayData().ElementList().GetCount(), 0xFFFF);
    ASSERT_TRUE(window->DLObject().Undo());
    EXPECT_EQ(window->DisplayData().ElementList().GetCount(), 0);
}

} // namespace
