// Shaped layout: kerning pairs and joining forms reach the element positions
// of free rows and template rows, right-to-left runs are put in display
// order, and template rows re-measure (RowAdjust) and re-justify
// (CaretJustify) on their own.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/BidiOrderCases.h"
#include "text/TextTestSupport.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/RowShaper.h"
#include "text/engine2d/records/EngineRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;

class Engine2DShaping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window->SetFontEffectData(FontOf("DejaVu Sans", 40), EFFPAR());
    }
    void TearDown() override { CPelmar2dCGWnd::M_bRightToLeft = false; }

    CMyCharObj* Char(int32_t index)
    {
        return static_cast<CMyCharObj*>(window->DisplayData().ElementList().At(index));
    }
    // The nominal advance of a character in the window's font, unshaped.
    float Nominal(char32_t code)
    {
        return window->DisplayData().Measurer().Measure(code, window->DefaultFont(), window->DefaultEffects()).advance;
    }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DShaping, KerningPairsTightenTheAdvance)
{
    struct Case
    {
        const char16_t* text;
        bool tighter;   // the pair has a kerning pair in the font
    };
    const Case cases[] = {{u"AV", true}, {u"To", true}, {u"HH", false}};
    for (const Case& c : cases) {
        window->DLObject().SetWideText(QString::fromUtf16(c.text));
        const int32_t gap = Char(1)->GetX() - Char(0)->GetX();
        const float nominal = Nominal(Char(0)->Code());
        if (c.tighter) {
            EXPECT_LT(gap, std::lround(nominal) - 1) << QString::fromUtf16(c.text).toStdString();
        } else {
            EXPECT_EQ(gap, std::lround(nominal)) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

TEST_F(Engine2DShaping, EffectsKerningAndSpaceWidthAddToShapedAdvances)
{
    EFFPAR effects;
    effects.kerning = 7;
    effects.spaceWidth = 30;
    window->SetFontEffectData(FontOf("DejaVu Sans", 40), effects);
    window->DLObject().SetWideText(QStringLiteral("H H"));
    EXPECT_NEAR(Char(0)->Advance(), Nominal(U'H'), 0.01f);   // Nominal takes the effects too
    EXPECT_FLOAT_EQ(Char(1)->Advance(), 37.0f);
    EXPECT_EQ(Char(2)->GetX() - Char(0)->GetX(), std::lround(Char(0)->Advance() + 37.0f));
}

TEST_F(Engine2DShaping, RightToLeftRunsAreShownInDisplayOrder)
{
    struct Case
    {
        const char16_t* text;
        bool rightToLeftEntry;
        std::vector<int32_t> leftToRight;   // element indices from left to right
    };
    const Case cases[] = {
        {u"\u05D0\u05D1\u05D2", false, {2, 1, 0}},                 // Hebrew: a right-to-left row
        {u"ab \u05D0\u05D1", false, {0, 1, 2, 4, 3}},              // Latin first: a left-to-right row
        {u"\u05D0\u05D1 ab", false, {3, 4, 2, 1, 0}},              // Hebrew first: a right-to-left row
        {u"12", true, {0, 1}},                                     // numbers keep their order
        {u"ab", true, {0, 1}},                                     // strong Latin wins over the switch
    };
    for (const Case& c : cases) {
        CPelmar2dCGWnd::M_bRightToLeft = c.rightToLeftEntry;
        window->DLObject().SetWideText(QString::fromUtf16(c.text));
        for (size_t i = 1; i < c.leftToRight.size(); ++i) {
            EXPECT_LT(Char(c.leftToRight[i - 1])->GetX(), Char(c.leftToRight[i])->GetX())
                << QString::fromUtf16(c.text).toStdString() << " at " << i;
        }
    }
}

// The rows order as the bidirectional algorithm says: bracket pairs,
// embeddings, overrides and isolates included.
TEST_F(Engine2DShaping, RowsOrderAsTheAlgorithmSays)
{
    for (const orvia::test::OrderCase& c : orvia::test::kOrderCases) {
        if (!c.row)
            continue;
        CPelmar2dCGWnd::M_bRightToLeft = c.direction == orvia::test::kRtl;
        const QString logical = QString::fromUtf16(c.logical);
        window->DLObject().SetWideText(logical);
        // The characters that take room, by their left edge.
        std::vector<std::pair<int32_t, int32_t>> byX;
        for (int32_t i = 0; i < logical.size(); ++i) {
            if (!orvia::test::IsFormatControl(Char(i)->Code()))
                byX.emplace_back(Char(i)->GetX(), i);
        }
        std::sort(byX.begin(), byX.end());
        QString visual;
        for (const auto& [x, i] : byX)
            visual.append(logical.at(i));
        EXPECT_EQ(visual, QString::fromUtf16(c.visual)) << logical.toStdString();
    }
}

// A bracket in a right-to-left run shows the glyph of its mirror.
TEST_F(Engine2DShaping, BracketsInRightToLeftRowsAreMirrored)
{
    auto glyphAt = [this](const char16_t* text, int32_t index) {
        window->DLObject().SetWideText(QString::fromUtf16(text));
        return Char(index)->GetMetrics().glyph;
    };
    const uint32_t open = glyphAt(u"a(b", 1);
    const uint32_t close = glyphAt(u"a)b", 1);
    ASSERT_NE(open, close);
    EXPECT_EQ(glyphAt(u"\u05D0(\u05D1)", 1), close);
    EXPECT_EQ(glyphAt(u"\u05D0(\u05D1)", 3), open);
    // Latin in brackets inside a Hebrew row keeps its brackets as they are.
    EXPECT_EQ(glyphAt(u"\u05D0 abc (def)", 6), open);
}

TEST_F(Engine2DShaping, ArabicTakesItsJoiningForms)
{
    window->DLObject().SetWideText(QString::fromUtf16(u"\u0628\u0628\u0628"));
    const uint32_t isolated =
        window->DisplayData().Measurer().Measure(U'\u0628', window->DefaultFont(), window->DefaultEffects()).glyph;
    ASSERT_NE(isolated, 0u);
    EXPECT_NE(Char(0)->GetMetrics().glyph, isolated);   // initial form
    EXPECT_NE(Char(1)->GetMetrics().glyph, isolated);   // medial form
    EXPECT_TRUE(Char(0)->IsRightToLeft());
    EXPECT_GT(Char(0)->GetX(), Char(2)->GetX());
    // Caching a character again keeps its joining form.
    const uint32_t initial = Char(0)->GetMetrics().glyph;
    EXPECT_TRUE(window->DisplayData().RecacheChar(Char(0)));
    EXPECT_EQ(Char(0)->GetMetrics().glyph, initial);
    // The caret before a right-to-left character stands at its right edge.
    window->DLObject().HomeCursor();
    EXPECT_EQ(window->DLObject()._GetCaret().x, Char(0)->GetX() + std::lround(Char(0)->Advance()));
}

TEST_F(Engine2DShaping, CombiningMarksSitOnTheirBase)
{
    // e + acute has a composed glyph that the base draws; x + acute draws the mark on its own.
    struct Case
    {
        const char16_t* text;
        bool composed;
    };
    for (const Case& c : {Case{u"e\u0301x", true}, Case{u"x\u0301x", false}}) {
        window->DLObject().SetWideText(QString::fromUtf16(c.text));
        const uint32_t nominal =
            window->DisplayData().Measurer().Measure(Char(0)->Code(), window->DefaultFont(), window->DefaultEffects()).glyph;
        EXPECT_FLOAT_EQ(Char(1)->Advance(), 0.0f);
        EXPECT_EQ(Char(2)->GetX(), Char(0)->GetX() + std::lround(Char(0)->Advance()));
        EXPECT_EQ(Char(0)->GetMetrics().glyph != nominal, c.composed);
        EXPECT_EQ(Char(1)->GetMetrics().faceId >= 0, !c.composed);
    }
}

TEST_F(Engine2DShaping, TemplateRowsAreShapedAndReJustifiedOnTheirOwn)
{
    tagTemplate0 settings;
    settings.font = FontOf("DejaVu Sans", 40);
    settings.placement = {10, 10, 410, 110};
    settings.text = QStringLiteral("AV");
    CLegacyRowBased* rb = window->DLObject().AddLegacy2D(&settings)->RowBased();
    CLegacyRow* row = rb->GetRow(0);
    ASSERT_NE(row, nullptr);
    CMyCharObj* a = row->GetEntry(0).GetCharacter();
    CMyCharObj* v = row->GetEntry(1).GetCharacter();
    EXPECT_EQ(a->GetX(), 10);
    EXPECT_LT(v->GetX() - a->GetX(), std::lround(Nominal(U'A')) - 1);
    const float width = row->TextWidth();
    EXPECT_NEAR(row->RowAdjust(), width, 0.01f);

    struct Case
    {
        int32_t justification;
        int32_t width;
        int32_t expectedRight;   // the text's right end, or -1 for the left edge case
    };
    for (const Case& c : {Case{orvia::engine2d::kJustifyRight, 0, 410}, Case{orvia::engine2d::kJustifyRight, 200, 210},
                          Case{orvia::engine2d::kJustifyLeft, 0, -1}}) {
        row->CaretJustify(c.justification, c.width, 0);
        const int32_t right = v->GetX() + std::lround(v->Advance());
        if (c.expectedRight < 0) {
            EXPECT_EQ(a->GetX(), 10);
        } else {
            EXPECT_NEAR(right, c.expectedRight, 1);
        }
    }
    // Entries put back by hand are placed again by CaretJustify with the metrics renewed.
    row->InsertEntry(0, CLegacyRowEntry(std::make_unique<CMyCharObj>(U'W', a->CALFontID())));
    row->CaretJustify(0, 0, 1);
    EXPECT_EQ(row->GetEntry(0).GetCharacter()->GetX(), 10);
    EXPECT_GT(a->GetX(), 10);
    EXPECT_GT(row->TextWidth(), width);
}

TEST_F(Engine2DShaping, LongRunsAreShapedInPiecesAndTheRunCacheIsBounded)
{
    orvia::engine2d::TextMeasurer& m = window->DisplayData().Measurer();
    const auto face = m.FaceFor(U'a', window->DefaultFont(), window->DefaultEffects());
    const std::u32string longRun(orvia::engine2d::TextMeasurer::kMaxRunLength + 10, U'a');
    const auto shaped = m.ShapeRun(longRun, face, window->DefaultFont(), window->DefaultEffects(), false);
    ASSERT_EQ(shaped.size(), longRun.size());
    EXPECT_FLOAT_EQ(shaped.back().advance, shaped.front().advance);
    // Each run twice: a run enters the cache the second time it is shaped.
    for (int i = 0; i < 9000; ++i) {
        for (int time = 0; time < 2; ++time)
            m.ShapeRun(std::u32string(1, static_cast<char32_t>(U'A' + i)), face, window->DefaultFont(),
                       window->DefaultEffects(), false);
    }
    EXPECT_GT(m.ShapedRunCount(), 0u);
    EXPECT_LE(m.ShapedRunCount(), orvia::engine2d::TextMeasurer::kMaxShapedRuns);
}

// A timer's texts are each new: shaped once, a run makes no cache entry; the
// second time it is cached, and all three results are the same.
TEST_F(Engine2DShaping, ARunEntersTheCacheTheSecondTimeItIsShaped)
{
    orvia::engine2d::TextMeasurer& m = window->DisplayData().Measurer();
    const auto face = m.FaceFor(U'0', window->DefaultFont(), window->DefaultEffects());
    const std::u32string text = U"12:34.56 AVAV";
    const size_t before = m.ShapedRunCount();
    const auto first = m.ShapeRun(text, face, window->DefaultFont(), window->DefaultEffects(), false);
    EXPECT_EQ(m.ShapedRunCount(), before);
    std::vector<orvia::engine2d::TextMeasurer::CharMetrics> second(3);   // filled in place, its content replaced
    m.ShapeRun(text, face, window->DefaultFont(), window->DefaultEffects(), false, second);
    EXPECT_EQ(m.ShapedRunCount(), before + 1);
    const auto third = m.ShapeRun(text, face, window->DefaultFont(), window->DefaultEffects(), false);
    ASSERT_EQ(first.size(), text.size());
    ASSERT_EQ(second.size(), text.size());
    ASSERT_EQ(third.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        for (const orvia::engine2d::TextMeasurer::CharMetrics* other : {&std::as_const(second)[i], &third[i]}) {
            EXPECT_FLOAT_EQ(other->advance, first[i].advance) << i;
            EXPECT_EQ(other->glyph, first[i].glyph) << i;
            EXPECT_EQ(other->faceId, first[i].faceId) << i;
            EXPECT_EQ(other->width, first[i].width) << i;
            EXPECT_FLOAT_EQ(other->offsetX, first[i].offsetX) << i;
        }
    }
}

TEST_F(Engine2DShaping, HugeStoredFontHeightsAreMeasuredAtTheLargestEm)
{
    orvia::engine2d::TextMeasurer& m = window->DisplayData().Measurer();
    for (int32_t height : {INT32_MIN + 1, -2000000000, 2000000000, INT32_MAX}) {
        SCOPED_TRACE(height);
        LOGFONTA font = FontOf("DejaVu Sans", 40);
        font.lfHeight = height;
        const auto& metrics = m.Metrics(font, EFFPAR());
        EXPECT_LE(metrics.emPixels, orvia::engine2d::TextMeasurer::kMaxEmPixels);
        EXPECT_GT(metrics.ascent, 0);
        // A row adds ascent, descent and more: the sum must stay far from overflow.
        EXPECT_LT(int64_t{metrics.ascent} + metrics.descent, int64_t{INT32_MAX} / 4);
    }
}

// A text replaced again and again (as a clock's is on air, the characters
// taken out reused for the new ones) ends exactly as the same text given to
// a new window: the same stored content, the same places. Surrogate pairs
// make one character, a lone surrogate the replacement character, and a
// CR LF pair one row break.
TEST_F(Engine2DShaping, AReplacedTextIsLaidOutAsANewOne)
{
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    const QString texts[] = {
        QStringLiteral("12:34"), QStringLiteral("AV To"), QString::fromUtf16(u"\U0001F600 ok"), lone,
        QStringLiteral("one\r\ntwo"), QStringLiteral("56:78.9"),
    };
    for (const QString& text : texts) {
        window->DLObject().SetWideText(text);
        std::unique_ptr<CPelmar2dCGWnd> fresh = MakeWindow();
        fresh->SetFontEffectData(FontOf("DejaVu Sans", 40), EFFPAR());
        fresh->DLObject().SetWideText(text);
        EXPECT_EQ(orvia::engine2d::EngineRecord::ContentBytes(window->DisplayData(), window->DLObject().Caret()),
                  orvia::engine2d::EngineRecord::ContentBytes(fresh->DisplayData(), fresh->DLObject().Caret()))
            << text.toStdString();
        const CMyElementOL& mine = window->DisplayData().ElementList();
        const CMyElementOL& theirs = fresh->DisplayData().ElementList();
        ASSERT_EQ(mine.GetCount(), theirs.GetCount()) << text.toStdString();
        for (int32_t i = 0; i < mine.GetCount(); ++i) {
            EXPECT_EQ(mine.At(i)->GetX(), theirs.At(i)->GetX()) << text.toStdString() << " " << i;
            EXPECT_EQ(mine.At(i)->GetY(), theirs.At(i)->GetY()) << text.toStdString() << " " << i;
            EXPECT_EQ(mine.At(i)->Line(), theirs.At(i)->Line()) << text.toStdString() << " " << i;
        }
    }
    // What the codes became.
    window->DLObject().SetWideText(QString::fromUtf16(u"\U0001F600") + lone);
    ASSERT_EQ(window->DisplayData().ElementList().GetCount(), 3);
    EXPECT_EQ(Char(0)->Code(), U'\U0001F600');
    EXPECT_EQ(Char(1)->Code(), U'\uFFFD');
    EXPECT_EQ(Char(2)->Code(), U'x');
    window->DLObject().SetWideText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(window->DisplayData().RowOrder().size(), 2u);
    EXPECT_EQ(window->DisplayData().ElementList().GetCount(), 6);
}

} // namespace
