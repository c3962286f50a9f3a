// A 3D template's wrap driver, size to fit and clipping, reached through
// the RTF a headline arrives in and the template's settings: lines broken
// inside the frame and joined again without losing a character, fit scales
// within [0.001, 1], a minimum that clips what does not fit, restarts while
// the scale shrinks, the row limit, clipping only while Static, and the
// text an old record's glyph nodes give back.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/NodeReleaseQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "templates3d/common/TemplateSubset.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace orvia::test {
namespace {

constexpr double kWrapHuge = std::numeric_limits<double>::max();
constexpr char kHeadline[] = "Storm warning for the coast tonight";

class TemplateWrap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetWorldPerPixel(0.002);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    void Parse(const std::string& body)
    {
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
    }
    CRichTextPara& Para() const { return *m_template->GetPara(); }
    // A frame `width` wide and `height` high below the first line's top.
    void SetFrame(double width, double height) { m_template->Editor().SetBox(0.0, width, 1.0, 1.0 - height); }
    void JustifyClipOn() { m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1); }
    QString TextWithoutSoftBreaks() const
    {
        QString text = Para().GetText();
        text.remove(QChar(CRichTextChar::kSoftLineBreak));
        return text;
    }
    CCharacterPrimitive* CharacterOf(int32_t index) const
    {
        const CRichTextChar* c = Para().GetChar(index);
        const CRichTextGlyph* glyph = c ? Para().GetGlyph(c->GetFirstGlyph()) : nullptr;
        return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive())
                                         : nullptr;
    }
    struct Extent
    {
        double minX = kWrapHuge, maxX = -kWrapHuge, minY = kWrapHuge, maxY = -kWrapHuge;
    };
    Extent LineExtent(int32_t line) const
    {
        C3DTemplateSubset glyphs(m_template);
        glyphs.AddLine(line);
        Extent e;
        glyphs.CalculateExtents(&e.minX, &e.maxX, &e.minY, &e.maxY, false, false, false);
        return e;
    }
    int32_t ClippedCount() const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < Para().GetCharCount(); ++i) {
            if (CCharacterPrimitive* c = CharacterOf(i); c && (c->IsClippedH() || c->IsClippedV()))
                ++count;
        }
        return count;
    }
    // The width of the headline on one line.
    double OneLineWidth()
    {
        Parse(kHeadline);
        const std::array<float, 6> box = m_template->GetExtents();
        return box[1] - box[0];
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TemplateWrap, AWrappedHeadlineStaysInsideItsFrameAndJoinsAgainWhole)
{
    const double oneLine = OneLineWidth();
    ASSERT_GT(oneLine, 0.0);
    const double width = oneLine / 3.0;
    // Centred: the frame lies about the origin.
    m_template->Editor().SetBox(-width / 2.0, width / 2.0, 1.0, -100.0);
    m_template->SetJustification(0x80002, true);
    m_template->SetWordWrap(true);
    EXPECT_TRUE(m_template->GetJustifyClip());
    ASSERT_GE(Para().GetLineCount(), 3);
    EXPECT_EQ(TextWithoutSoftBreaks(), QString::fromLatin1(kHeadline));
    for (int32_t line = 0; line < Para().GetLineCount(); ++line) {
        SCOPED_TRACE(line);
        const Extent e = LineExtent(line);
        // Centred, and no wider than the frame.
        EXPECT_NEAR(e.minX, -e.maxX, 1e-6);
        EXPECT_LE(e.maxX - e.minX, width + 1e-9);
        if (line > 0) {
            EXPECT_LT(e.maxY, LineExtent(line - 1).maxY);
        }
    }
    // Every space the wrap broke after shows nothing at its line's end.
    for (int32_t i = 0; i < Para().GetCharCount(); ++i) {
        if (C3DTemplate::IsWrapSpace(Para(), i)) {
            EXPECT_EQ(CharacterOf(i), nullptr);
        }
    }
    // A new text in the same frame wraps the same way every time.
    const int32_t lines = Para().GetLineCount();
    Parse(kHeadline);
    EXPECT_EQ(Para().GetLineCount(), lines);

    m_template->SetWordWrap(false);
    EXPECT_EQ(Para().GetLineCount(), 1);
    EXPECT_EQ(Para().GetText(), QString::fromLatin1(kHeadline));
    EXPECT_NE(CharacterOf(5), nullptr);   // the space after "Storm" is back
}

// The RTF offset of a character stays with it while the wrap puts soft
// breaks in before it and takes them out again.
TEST_F(TemplateWrap, AnRtfOffsetFollowsItsCharacterThroughTheWrap)
{
    const double oneLine = OneLineWidth();
    ASSERT_GT(oneLine, 0.0);
    m_template->Editor().SetBox(0.0, oneLine / 3.0, 1.0, -100.0);
    m_template->SetWordWrap(true);
    Parse(std::string(kHeadline) + "\\x3");
    ASSERT_GE(Para().GetLineCount(), 3);
    const int32_t last = static_cast<int32_t>(sizeof kHeadline) - 2;   // the final 't'
    const auto& offsets = m_template->GetCharOffsets();
    ASSERT_EQ(offsets.size(), 1u);
    const int32_t recorded = offsets.begin()->first;
    EXPECT_GT(recorded, last) << "moved up past the soft breaks";
    EXPECT_EQ(recorded, Para().GetCharCount() - 1);
    EXPECT_EQ(Para().GetChar(recorded)->GetCode(), u't');

    m_template->SetWordWrap(false);
    ASSERT_EQ(m_template->GetCharOffsets().size(), 1u);
    EXPECT_EQ(m_template->GetCharOffsets().begin()->first, last) << "back where the text has it";
}

// A headline wrapped narrower, then wider, then on one line: each pass
// takes the breaks of the one before out before it breaks again; the
// operator's paragraph end and the caret's character stay.
TEST_F(TemplateWrap, RewrappingNarrowerAndWiderKeepsTheParagraphEndAndTheCaret)
{
    Parse("AB CD\\par EF");
    const std::array<float, 6> box = m_template->GetExtents();
    const double perChar = (box[1] - box[0]) / 5.0;   // "AB CD", the widest line
    ASSERT_GT(perChar, 0.0);
    const QString typed = QStringLiteral("AB CD\rEF");
    ASSERT_EQ(Para().GetText(), typed);
    const int32_t caret = typed.indexOf(QLatin1Char('E'));
    // Narrow frames break (a word wider than the frame inside itself too);
    // the widest holds each paragraph on one line.
    const struct
    {
        double chars;
        bool breaks;
    } widths[] = {{2.0, true}, {4.0, true}, {9.0, false}};
    m_template->SetWordWrap(true);
    for (const auto& w : widths) {
        SCOPED_TRACE(w.chars);
        m_template->Editor().SetBox(0.0, perChar * w.chars, 1.0, -100.0);
        // The caret before "EF", counted in the text as it stands.
        int32_t at = caret;
        for (int32_t i = 0; i < Para().GetCharCount() && i <= at; ++i) {
            if (Para().GetChar(i)->GetCode() == CRichTextChar::kSoftLineBreak)
                ++at;
        }
        m_template->SetSelection(at, at);
        m_template->Rewrap(false);
        EXPECT_EQ(TextWithoutSoftBreaks(), typed) << "nothing lost, the paragraph end kept";
        const auto softBreaks = static_cast<int32_t>(Para().GetText().count(QChar(CRichTextChar::kSoftLineBreak)));
        EXPECT_EQ(softBreaks > 0, w.breaks);
        int32_t from = -1, to = -1;
        m_template->GetSelectionRange(&from, &to);
        ASSERT_GE(from, 0);
        ASSERT_LT(from, Para().GetCharCount());
        EXPECT_EQ(Para().GetChar(from)->GetCode(), u'E') << "the caret stays before its character";
        EXPECT_EQ(from, to);
        // The laid-out text ends a line at every break; another template
        // asking gets nothing.
        QString laidOut;
        m_template->GetTemplateText(&laidOut, nullptr);
        EXPECT_EQ(laidOut.count(QLatin1Char('\r')), 1 + softBreaks);
        C3DTemplate other;
        m_template->GetTemplateText(&laidOut, &other);
        EXPECT_TRUE(laidOut.isEmpty());
    }
    const orvia::IMultiRegionTextRole& regions = *m_template;
    EXPECT_TRUE(regions.HasMultiRegionText()) << "wrapped, the text takes several line regions";
    m_template->SetWordWrap(false);
    EXPECT_FALSE(regions.HasMultiRegionText());
}

// A break that stands right before a paragraph end (a message written so)
// goes; the paragraph end stays, and the breaks before the selection are
// counted against its start and its end.
TEST_F(TemplateWrap, RemovingTheBreaksKeepsAParagraphEndAfterOneAndCountsThemAgainstTheSelection)
{
    Parse("AB CD\\par EF");
    // "AB \x02CD\x02\rEF": one break inside the line, one before the paragraph end.
    Para().InsertSoftBreaks({3, 5});
    ASSERT_EQ(Para().GetText(), QStringLiteral("AB \x02" "CD\x02\rEF"));
    const struct
    {
        int32_t from;
        int32_t to;
        std::pair<int32_t, int32_t> counted;
        bool keepParagraph;
    } cases[] = {
        {0, 0, {0, 0}, false},
        {4, 9, {1, 2}, false},
        {9, 9, {2, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Parse("AB CD\\par EF");
        Para().InsertSoftBreaks({3, 5});
        Para().SetSelection(c.from, c.to);
        const CRichTextPara* before = m_template->GetPara();
        EXPECT_EQ(m_template->RemoveSoftBreaks(c.keepParagraph), c.counted);
        EXPECT_EQ(Para().GetText(), QStringLiteral("AB CD\rEF"));
        EXPECT_EQ(m_template->GetPara() == before, c.keepParagraph) << "a new paragraph unless kept";
        int32_t from = -1, to = -1;
        Para().GetSelection(&from, &to);
        EXPECT_EQ(from, c.from - c.counted.first);
        EXPECT_EQ(to, c.to - c.counted.second);
    }
}

// A picture the text embeds shares the soft break's code: one that follows
// a break of the wrap stays where it is, in its kind, when the break goes.
TEST_F(TemplateWrap, RemovingTheBreaksKeepsAPictureThatFollowsOne)
{
    Parse("AB CD\\par EF");
    Para().InsertSoftBreaks({3});
    Para().InsertSoftBreaks({3});
    ASSERT_EQ(Para().GetText(), QStringLiteral("AB \x02\x02" "CD\rEF"));
    Para().GetChar(4)->SetKind(CRichTextChar::kPicture);
    Para().SetSelection(5, 5);
    EXPECT_EQ(m_template->RemoveSoftBreaks(false), std::make_pair(1, 1));
    ASSERT_EQ(Para().GetText(), QStringLiteral("AB \x02" "CD\rEF"));
    EXPECT_TRUE(Para().GetChar(3)->IsEmbeddedObject()) << "the picture is kept";
    int32_t from = -1, to = -1;
    Para().GetSelection(&from, &to);
    EXPECT_EQ(from, 4);
    EXPECT_EQ(to, 4);
}

TEST_F(TemplateWrap, FitScalesStayBetweenTheFloorAndOne)
{
    const double oneLine = OneLineWidth();
    const struct
    {
        const char* name;
        double frameWidth;
        double expected;   // < 0: (frame − margin) / extent
        bool clips;        // the text does not fit even at that scale
    } cases[] = {
        {"a text smaller than its frame keeps its size", oneLine * 2.0, 1.0, false},
        {"a text twice its frame shrinks to fit", oneLine / 2.0, -1.0, false},
        {"a frame next to nothing gives the floor", 1e-7, double(0.001f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parse(kHeadline);
        SetFrame(c.frameWidth, 100.0);
        m_template->SetSizeToFitWidth(true);
        const double extent = m_template->GetExtents()[1] - m_template->GetExtents()[0];
        const double expected = c.expected >= 0.0 ? c.expected : (c.frameWidth - double(0.0001f)) / extent;
        EXPECT_NEAR(m_template->GetFitScaleW(), expected, 1e-6);
        EXPECT_GE(m_template->GetFitScaleW(), double(0.001f));
        EXPECT_LE(m_template->GetFitScaleW(), 1.0);
        EXPECT_EQ(ClippedCount() > 0, c.clips);
        m_template->SetSizeToFitWidth(false);
    }
}

TEST_F(TemplateWrap, AMinimumScaleClipsWhatStillDoesNotFit)
{
    const double oneLine = OneLineWidth();
    SetFrame(oneLine * 0.3, 100.0);
    m_template->SetSizeToFitMinimum(0.5, false);
    EXPECT_TRUE(m_template->TestFlag(C3DTemplate::kFitMinimumInForce));
    LogCapture log;
    m_template->SetSizeToFitWidth(true);
    EXPECT_DOUBLE_EQ(m_template->GetFitScaleW(), 0.5);
    EXPECT_TRUE(m_template->TestFlag(C3DTemplate::kSoftwareClipped));
    // The first characters show, the last ones are beyond the frame.
    EXPECT_EQ(CharacterOf(0)->IsClippedH(), false);
    const int32_t last = Para().GetCharCount() - 1;
    EXPECT_TRUE(CharacterOf(last)->IsClippedH());
    EXPECT_GT(ClippedCount(), 0);
    EXPECT_EQ(log.Count("TextOps", "ApplySoftwareClipping END"), 1u);

    // A minimum out of range changes nothing; 0 takes the minimum away.
    m_template->SetSizeToFitMinimum(1.5, true);
    EXPECT_DOUBLE_EQ(m_template->GetSizeToFitMinimum(), 0.5);
    m_template->SetSizeToFitMinimum(0.0, true);
    EXPECT_FALSE(m_template->TestFlag(C3DTemplate::kFitMinimumInForce));
    EXPECT_EQ(ClippedCount(), 0);
    EXPECT_LT(m_template->GetFitScaleW(), 0.5);
}

TEST_F(TemplateWrap, AWrapThatShrinksItsScaleStartsAgainFromTheFirstLine)
{
    const double oneLine = OneLineWidth();
    // A 4 × 1 frame shape: wide and low, the headline a few lines deep.
    SetFrame(oneLine / 4.0, oneLine / 16.0);
    LogCapture log;
    m_template->SetSizeToFitHeight(true);
    m_template->SetSizeToFitWidth(true);
    m_template->SetWordWrap(true);
    EXPECT_GE(log.Count("TextOps", "**RESTARTING** at line"), 1u);
    EXPECT_LT(m_template->GetSizeToFitScaleW(), 1.0);
    EXPECT_GE(m_template->GetSizeToFitScaleW(), double(0.001f));
    EXPECT_EQ(TextWithoutSoftBreaks(), QString::fromLatin1(kHeadline));
}

TEST_F(TemplateWrap, LinesBeyondTheRowLimitAreHidden)
{
    Parse("one\\par two\\par three\\par four");
    ASSERT_EQ(Para().GetLineCount(), 4);
    LogCapture log;
    m_template->SetMaxRows(2);
    EXPECT_TRUE(m_template->TestFlag(C3DTemplate::kMaxRowsInForce));
    EXPECT_EQ(log.Count("TextOps", "Line 2 above row limit of 2"), 1u);
    EXPECT_EQ(log.Count("TextOps", "Line 3 above row limit of 2"), 1u);
    EXPECT_EQ(log.Count("TextOps", "Line 1 above row limit"), 0u);
    for (int32_t i = 0; i < Para().GetCharCount(); ++i) {
        SCOPED_TRACE(i);
        CCharacterPrimitive* c = CharacterOf(i);
        if (!c)
            continue;
        EXPECT_EQ(c->IsClippedV(), Para().GetChar(i)->GetLine() >= 2);
    }
    // The limit taken away shows every line again.
    m_template->SetMaxRows(0);
    EXPECT_FALSE(m_template->TestFlag(C3DTemplate::kMaxRowsInForce));
    EXPECT_EQ(ClippedCount(), 0);
    // A negative limit is ignored.
    m_template->SetMaxRows(-1);
    EXPECT_EQ(m_template->GetMaxRows(), 0);
}

TEST_F(TemplateWrap, ALineCutByTheFrameGoesWholeAndOnlyWhileStatic)
{
    // x and z sit on the baseline, y reaches below it.
    Parse("one\\par xyz");
    JustifyClipOn();
    const int32_t x = 4;
    const double baseline = Para().GetGlyph(Para().GetChar(x)->GetFirstGlyph())->GetPosition()[1];
    m_template->Editor().SetBox(-10.0, 10.0, 10.0, baseline - 1e-3);
    for (const int32_t mode : {C3DTemplateEditor::kCrawl, C3DTemplateEditor::kRoll, C3DTemplateEditor::kTypeOn}) {
        SCOPED_TRACE(mode);
        m_template->Editor().SetMode(mode);
        EXPECT_EQ(m_template->ApplySoftwareClipping(), 0);
        EXPECT_EQ(ClippedCount(), 0);
    }
    m_template->Editor().SetMode(C3DTemplateEditor::kStatic);
    EXPECT_EQ(m_template->ApplySoftwareClipping(), 3);
    for (int32_t i = 0; i < Para().GetCharCount(); ++i) {
        SCOPED_TRACE(i);
        if (CCharacterPrimitive* c = CharacterOf(i)) {
            EXPECT_EQ(c->IsClippedV(), Para().GetChar(i)->GetLine() == 1);
        }
    }
    // Restored, every glyph shows again.
    EXPECT_EQ(m_template->ResetSoftwareClipping(true), 3);
    EXPECT_EQ(ClippedCount(), 0);
}

TEST_F(TemplateWrap, ALineWiderThanItsFrameKeepsItsStartWhateverItsJustification)
{
    const double oneLine = OneLineWidth();
    ASSERT_GT(oneLine, 0.0);
    JustifyClipOn();
    // The frame follows the justification.
    m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    const int32_t last = Para().GetCharCount() - 1;
    for (const int32_t word : {0x50001, 0x50002, 0x50003, 0x70002}) {
        SCOPED_TRACE(word);
        m_template->SetJustification(0x50001, true);
        m_template->Editor().SetBox(0.0, oneLine / 2.0, 0.0, -100.0);
        m_template->SetJustification(word, true);
        const std::array<double, 4> frame = m_template->Editor().GetBox();
        LogCapture log;
        ASSERT_GT(m_template->ApplySoftwareClipping(), 0);
        // Measured left-justified: the line's first letter shows, its last does not.
        EXPECT_FALSE(CharacterOf(0)->IsClippedH());
        EXPECT_TRUE(CharacterOf(last)->IsClippedH());
        EXPECT_EQ(log.Count("TextOps", "ApplySoftwareClipping Justifying BEGIN 1 5"), word == 0x50001 ? 0u : 1u);
        // Back in its own justification, inside the same frame.
        EXPECT_EQ(m_template->GetJustification(), word);
        EXPECT_EQ(m_template->Editor().GetBox(), frame);
        const Extent shown = LineExtent(0);
        EXPECT_GE(shown.minX, frame[0] - 1e-6);
        EXPECT_LE(shown.maxX, frame[1] + 1e-6);
        if (word == 0x50002 || word == 0x70002) {
            EXPECT_NEAR(shown.minX - frame[0], frame[1] - shown.maxX, 1e-6);
        }
        EXPECT_GT(m_template->ResetSoftwareClipping(true), 0);
    }
}

TEST_F(TemplateWrap, AFirstLineFrameStartsAtTheFirstLinesTop)
{
    Parse("Storm\\par warning");
    JustifyClipOn();
    m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    double height = 0.0;
    ASSERT_TRUE(m_template->GetLineMetricsByRuns(0, &height, nullptr, nullptr, nullptr, nullptr));
    ASSERT_GT(height, 0.0);
    // Re-anchored on the first line, the frame keeps its height.
    m_template->SetJustification(0x50001, true);
    m_template->Editor().SetBox(0.0, 4.0, 0.0, -2.0);
    m_template->SetJustification(0x80001, true);
    EXPECT_NEAR(m_template->Editor().GetBox()[2], height, 1e-9);
    EXPECT_NEAR(m_template->Editor().GetBox()[3], height - 2.0, 1e-9);
    // The first line's glyphs reach up to it, not beyond.
    EXPECT_LE(LineExtent(0).maxY, m_template->Editor().GetBox()[2] + 1e-9);
    // A fit refresh puts the top there again and leaves the bottom.
    m_template->Editor().SetBox(0.0, 4.0, 5.0, -3.0);
    m_template->RecalculateSizeToFitScale(true);
    EXPECT_NEAR(m_template->Editor().GetBox()[2], height, 1e-9);
    EXPECT_EQ(m_template->Editor().GetBox()[3], -3.0);
    // Without the refresh, or without JustifyClip, the frame stays.
    m_template->Editor().SetBox(0.0, 4.0, 5.0, -3.0);
    m_template->RecalculateSizeToFitScale(false);
    EXPECT_EQ(m_template->Editor().GetBox()[2], 5.0);
    m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 0);
    m_template->RecalculateSizeToFitScale(true);
    EXPECT_EQ(m_template->Editor().GetBox()[2], 5.0);
}

TEST_F(TemplateWrap, UnwrappingKeepsTheParagraphEndAfterABreak)
{
    // Only the wrap's own breaks go: the paragraph end that closes a
    // wrapped line is the text's and stays.
    Parse("aaaa bbbb \\par cccc");
    const QString text = Para().GetText();
    const std::array<float, 6> box = m_template->GetExtents();
    SetFrame((box[1] - box[0]) / 2.5, 100.0);
    m_template->SetWordWrap(true);
    ASSERT_GT(Para().GetLineCount(), 2);
    m_template->SetWordWrap(false);
    EXPECT_EQ(Para().GetText(), text);
    EXPECT_EQ(Para().GetLineCount(), 2);
}

TEST_F(TemplateWrap, AClippedLinesClosingBreakStaysInsideTheBox)
{
    Parse("one\\par two");
    auto closed = std::make_unique<CRichTextPara>(Para());
    closed->InsertText(closed->GetCharCount(), QStringLiteral("\r"));
    m_template->RelayoutText(std::move(closed));
    ASSERT_EQ(Para().GetText().back(), QChar(CRichTextChar::kParagraphEnd));
    JustifyClipOn();
    m_template->SetFlag(C3DTemplate::kNoBreakExtents, false);
    m_template->SetJustification(0x50001, true);
    m_template->Editor().SetBox(-10.0, 10.0, 10.0, LineExtent(0).minY - 1e-3);
    ASSERT_GT(m_template->ApplySoftwareClipping(), 0);
    LogCapture log;
    m_template->UpdateBoundingBox();
    EXPECT_GE(log.Count("TextOps", "Ignoring clipped Trailing newline"), 1u);
    EXPECT_NEAR(m_template->GetExtents()[2], LineExtent(0).minY, 1e-6);
}

TEST_F(TemplateWrap, OneLetterWordsInAFrameNarrowerThanAGlyphEnd)
{
    std::string words;
    for (int i = 0; i < 10000; ++i)
        words += "x ";
    Parse(words);
    SetFrame(0.001, 1000.0);
    m_template->SetWordWrap(true);
    // Every word on a line of its own, nothing lost.
    EXPECT_EQ(Para().GetLineCount(), 10000);
    EXPECT_EQ(TextWithoutSoftBreaks(), QString::fromStdString(words));
}

TEST_F(TemplateWrap, ASpaceBeforeAControlCharacterAtTheLineEndHangs)
{
    // A control character shows nothing: the space before it hangs past the
    // frame, as it would at the end of the text, and the wrap ends with
    // every line inside the frame.
    Parse("ro \\'01");
    JustifyClipOn();
    SetFrame(0.001, 1000.0);
    m_template->SetWordWrap(true);
    C3DTemplate::WrapBreak crossing;
    EXPECT_FALSE(m_template->LayoutLines(0, -1, &crossing)) << "crossing at " << crossing.overflowAt;
    EXPECT_EQ(TextWithoutSoftBreaks(), QStringLiteral("ro \x01"));
}

TEST_F(TemplateWrap, AnOldRecordsNodesGiveTheirTextBack)
{
    const struct
    {
        const char* name;
        bool metrics;
        double dx, dy;      // from the first to the second glyph (dy down)
        const char* text;
    } cases[] = {
        {"same line, a gap", false, 1.0, 0.0, "a b"},
        {"same line, no gap", true, 0.0, 0.0, "ab"},
        {"without metrics a drop is one break", false, 0.0, 5.0, "a\rb"},
        {"a drop of one ascent", true, 0.0, 0.8, "a\rb"},
        {"less than an ascent is the same line", true, 0.0, 0.5, "ab"},
        {"and two lines more", true, 0.0, 0.8 + 2.5, "a\r\r\rb"},
        {"a damaged record's drop ends", true, 0.0, 1e12, nullptr},
    };
    std::unique_ptr<CFontData> font = MadeFont("Legacy");
    NewTextMetricA& metrics = *font->GetTextMetricsA();
    metrics.tmHeight = 100;
    metrics.tmAscent = 80;
    metrics.tmDescent = 20;
    font->GetEnumLogFont()->elfLogFont.lfHeight = -100;
    m_template->SetWorldPerPixel(0.01);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene.Clear(CSceneGraph::kClearAll);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetWorldPerPixel(0.01);
        m_template->GetDefaultCharacter()->SetFontDataPtr(c.metrics ? font.get() : nullptr);
        const double places[2][2] = {{0.0, 0.0}, {c.dx, -c.dy}};
        for (int i = 0; i < 2; ++i) {
            auto* character = MakeCharacter(i == 0 ? 'a' : 'b', nullptr).release();
            CNode* child = new CNode(character, &m_scene, true);
            ASSERT_GE(m_scene.AddLink(child, m_node, -1, true), 0);
            const double x = places[i][0], y = places[i][1];
            m_template->SetNodePosition(child, &x, &y, nullptr);
        }
        const QString text = m_template->BuildLegacyText();
        if (c.text) {
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        } else {
            EXPECT_LE(text.size(), 2 + 256);
        }
        m_template->GetDefaultCharacter()->SetFontDataPtr(nullptr);
    }
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

TEST_F(TemplateWrap, AChangedTextIsLaidOutWhenTheSceneBuildsItsFollowers)
{
    Parse(kHeadline);
    EXPECT_FALSE(m_template->IsLayoutPending());
    // The paragraph changed behind the template's back: its layout is gone.
    Para().SetText(QStringLiteral("Flood"));
    ASSERT_TRUE(m_template->IsLayoutPending());
    m_scene.BuildAutoFollowList(nullptr, nullptr);
    EXPECT_FALSE(m_template->IsLayoutPending());
    ASSERT_EQ(Para().GetCharCount(), 5);
    for (int32_t i = 0; i < Para().GetCharCount(); ++i)
        EXPECT_NE(CharacterOf(i), nullptr) << i;
    // The headline's nodes left with it.
    m_scene.GetNodeReleaseQueue().Drain();
    EXPECT_EQ(m_node->GetChildCount(), 5);
}

} // namespace
} // namespace orvia::test
