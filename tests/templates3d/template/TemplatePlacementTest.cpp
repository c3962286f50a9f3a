// Where a 3D template's glyphs are measured and placed: the template a node
// belongs to, position keys and moves, font measures in scene units, the
// extents of glyph subsets (clipped glyphs, the closing paragraph break,
// first-line justification) and the template's box after a layout pass.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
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
#include <vector>

namespace orvia::test {
namespace {

constexpr double kHuge = std::numeric_limits<double>::max();
// World units per output pixel of a 1080-line raster at the default camera.
constexpr double kWorldPerPixel = 0.002;

class TemplatePlacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetWorldPerPixel(kWorldPerPixel);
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
    CRichTextGlyph* GlyphOf(int32_t charIndex) const
    {
        return Para().GetGlyph(Para().GetChar(charIndex)->GetFirstGlyph());
    }
    // Every glyph of the text, in glyph order.
    C3DTemplateSubset AllGlyphs() const
    {
        C3DTemplateSubset subset(m_template);
        for (int32_t g = 0; g < Para().GetGlyphCount(); ++g)
            subset.Add(Para().GetGlyph(g));
        return subset;
    }
    struct Extent
    {
        double minX = kHuge, maxX = -kHuge, minY = kHuge, maxY = -kHuge;
        bool measured = false;
    };
    Extent Measure(const C3DTemplateSubset& subset, bool firstLineRule, bool trailingRule) const
    {
        Extent e;
        e.measured = subset.CalculateExtents(&e.minX, &e.maxX, &e.minY, &e.maxY, true, firstLineRule, trailingRule);
        return e;
    }
    // The text becomes `text` (a paragraph break as \r) through a relayout.
    void Retype(const QString& text)
    {
        auto edited = std::make_unique<CRichTextPara>(Para());
        edited->DeleteChars(0, edited->GetCharCount());
        edited->InsertText(0, text);
        m_template->RelayoutText(std::move(edited));
    }
    // Vertical justification top, horizontal left: no first-line rule.
    void JustifyTop() { m_template->SetJustification(0x50001, true); }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TemplatePlacement, FromNodeFindsTheTemplateOfItsGlyphNodesOnly)
{
    Parse("ab");
    CNode* glyphNode = GlyphOf(0)->GetNode();
    ASSERT_NE(glyphNode, nullptr);
    EXPECT_EQ(C3DTemplate::FromNode(m_node), m_template);
    EXPECT_EQ(C3DTemplate::FromNode(glyphNode), m_template);
    EXPECT_EQ(C3DTemplate::FromNode(nullptr), nullptr);

    // A character whose parent is no template belongs to none.
    auto* loose = MakeCharacter('x', nullptr).release();
    CNode* looseNode = new CNode(loose, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(looseNode, nullptr, -1, true), 0);
    EXPECT_EQ(C3DTemplate::FromNode(looseNode), nullptr);
}

TEST_F(TemplatePlacement, NodesArePlacedAndMovedByTheirPositionKeys)
{
    Parse("ab");
    CNode* glyphNode = GlyphOf(1)->GetNode();
    const double x = 0.5, y = -0.25;
    ASSERT_TRUE(m_template->SetNodePosition(glyphNode, &x, &y, nullptr));
    ASSERT_TRUE(m_template->MoveNodeBy(glyphNode, 0.0, 0.0, 0.0));   // all 0: the same place again
    ASSERT_TRUE(m_template->MoveNodeBy(glyphNode, 0.25, 0.0, 0.0));
    CAnimationState* state = glyphNode->GetAnimationState(glyphNode->GetStartFrame(), 0, true);
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XPosition, false), 0.75);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::YPosition, false), -0.25);

    // The template's own node takes keys at its start frame.
    const double z = -1.0;
    ASSERT_TRUE(m_template->SetNodePosition(m_node, nullptr, nullptr, &z));
    double key = 0.0;
    ASSERT_TRUE(m_node->GetKey(attr::ZPosition, m_node->GetStartFrame(), &key, nullptr, nullptr));
    EXPECT_EQ(key, -1.0);
    ASSERT_TRUE(m_template->SetNodeCenter(m_node, 0.1, 0.2, -2.0));
    ASSERT_TRUE(m_node->GetKey(attr::YCenter, m_node->GetStartFrame(), &key, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(key, 0.2);
    EXPECT_FALSE(m_template->SetNodePosition(nullptr, &x, &y, &z));
    EXPECT_FALSE(m_template->MoveNodeBy(nullptr, 1.0, 0.0, 0.0));
}

TEST_F(TemplatePlacement, FontMetricsComeInSceneUnitsWhateverTheHeightsSign)
{
    std::unique_ptr<CFontData> font = MadeFont("Measured");
    NewTextMetricA& metrics = *font->GetTextMetricsA();
    metrics.tmHeight = 2400;
    metrics.tmAscent = 1900;
    metrics.tmDescent = 500;
    metrics.tmInternalLeading = 352;
    metrics.tmExternalLeading = 0;
    double height = 0, ascent = 0, descent = 0, internal = 0, external = -1;
    for (int32_t logicalHeight : {-48, 48}) {
        font->GetEnumLogFont()->elfLogFont.lfHeight = logicalHeight;
        ASSERT_TRUE(m_template->GetFontMetrics(font.get(), &height, &ascent, &descent));
        EXPECT_DOUBLE_EQ(height, 48 * kWorldPerPixel);
        EXPECT_DOUBLE_EQ(ascent, 38 * kWorldPerPixel);
        EXPECT_DOUBLE_EQ(descent, 10 * kWorldPerPixel);
        ASSERT_TRUE(m_template->GetFontLeading(font.get(), &internal, &external));
        EXPECT_NEAR(internal, 7.04 * kWorldPerPixel, 1e-12);
        EXPECT_EQ(external, 0.0);
    }
    // Metrics without a height measure as 0, never as a division by it.
    metrics.tmHeight = 0;
    ASSERT_TRUE(m_template->GetFontMetrics(font.get(), &height, &ascent, &descent));
    EXPECT_EQ(ascent, 0.0);
    EXPECT_FALSE(m_template->GetFontMetrics(nullptr, &height, &ascent, &descent));
    EXPECT_FALSE(m_template->GetFontLeading(nullptr, &internal, &external));
}

TEST_F(TemplatePlacement, MovingASubsetMovesLayoutNodesAndOffsets)
{
    C3DTemplateSubset none(m_template);
    EXPECT_FALSE(none.OffsetPositions(0.0, 0.0, 0.0));
    EXPECT_TRUE(none.MoveBy(1.0, 1.0, 0.0, true));
    Extent untouched;
    EXPECT_FALSE(none.CalculateExtents(&untouched.minX, &untouched.maxX, &untouched.minY, &untouched.maxY, true,
                                       false, false));
    EXPECT_EQ(untouched.minX, kHuge);

    Parse("ab");
    C3DTemplateSubset line = AllGlyphs();
    const CRichTextGlyph::Vec3 before = GlyphOf(1)->GetPosition();
    EXPECT_FALSE(line.OffsetPositions(0.0, 0.0, 0.0));
    EXPECT_EQ(GlyphOf(1)->GetPosition(), before);
    // The layout placed the node where its glyph is.
    CNode* node = GlyphOf(1)->GetNode();
    CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    ASSERT_NE(state, nullptr);
    const double nodeBefore = state->GetAttribute(attr::XPosition, false);
    EXPECT_DOUBLE_EQ(nodeBefore, before[0]);
    ASSERT_TRUE(line.MoveBy(0.5, 0.25, 0.0, true));
    EXPECT_DOUBLE_EQ(GlyphOf(1)->GetPosition()[0], before[0] + 0.5);
    // The first glyph's offset moves both ways, the next one's across the line only.
    EXPECT_DOUBLE_EQ(GlyphOf(0)->GetOffset()[0], 0.5);
    EXPECT_DOUBLE_EQ(GlyphOf(1)->GetOffset()[0], 0.0);
    EXPECT_DOUBLE_EQ(GlyphOf(1)->GetOffset()[1], 0.25);
    state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XPosition, false), nodeBefore + 0.5);

    // The layout's X becomes the node's in every transformation.
    const double elsewhere = 9.0;
    ASSERT_TRUE(m_template->SetNodePosition(node, &elsewhere, &elsewhere, nullptr));
    line.CommitX();
    state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XPosition, false), before[0] + 0.5);
    line.CommitY();
    state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::YPosition, false), before[1] + 0.25);
}

TEST_F(TemplatePlacement, ClippedGlyphsAreLeftOutOfTheExtent)
{
    Parse("ab");
    JustifyTop();
    const Extent whole = Measure(AllGlyphs(), false, false);
    ASSERT_TRUE(whole.measured);
    EXPECT_LT(whole.minX, whole.maxX);
    EXPECT_LT(whole.minY, whole.maxY);

    Para().GetChar(1)->SetClipped(CRichTextChar::kClippedHorizontally);
    const Extent first = Measure(AllGlyphs(), false, false);
    EXPECT_TRUE(first.measured);
    EXPECT_LT(first.maxX, whole.maxX);

    LogCapture log;
    Para().GetChar(0)->SetClipped(CRichTextChar::kClippedVertically);
    const Extent nothing = Measure(AllGlyphs(), false, false);
    EXPECT_FALSE(nothing.measured);
    EXPECT_EQ(nothing.minX, kHuge);
    EXPECT_EQ(log.Count("TextOps", "clipped in Subset::CalculateExtents"), 2u);
}

TEST_F(TemplatePlacement, TheClosingParagraphBreakReachesBelowItsLineUnlessClipped)
{
    Parse("ab");
    Retype(QStringLiteral("ab\r"));
    ASSERT_EQ(Para().GetText().back(), QChar(13));
    m_template->SetFlag(C3DTemplate::kNoBreakExtents, false);
    // Font measures in layout pixels, as the model positions are.
    m_template->SetWorldPerPixel(1.0);
    JustifyTop();
    const Extent plain = Measure(AllGlyphs(), false, false);
    double height = 0, ascent = 0, descent = 0;
    auto* breakCharacter = dynamic_cast<CCharacterPrimitive*>(GlyphOf(2)->GetNode()->GetPrimitive());
    ASSERT_TRUE(m_template->GetFontMetrics(breakCharacter->GetFontData(), &height, &ascent, &descent));
    ASSERT_GT(ascent + descent, 0.0);
    {
        LogCapture log;
        const Extent trailing = Measure(AllGlyphs(), false, true);
        EXPECT_LT(trailing.minY, plain.minY);
        // The break's own baseline less its font's depth (its glyph box is flat).
        EXPECT_NEAR(trailing.minY, GlyphOf(2)->GetPosition()[1] - (ascent + descent), 1.0);
        EXPECT_EQ(log.Count("TextOps", "Trailing newline 2 (H=0,V=0) on line"), 1u);
    }
    // Under first-line justification the break gets no such treatment.
    m_template->SetJustification(0x80001, true);
    EXPECT_EQ(Measure(AllGlyphs(), true, true).minY, Measure(AllGlyphs(), true, false).minY);

    // A clipped line keeps its break inside.
    JustifyTop();
    const CRichTextGlyph* a = GlyphOf(0);
    Para().GetLine(Para().GetChar(2)->GetLine())->SetClipped(*a, true);
    LogCapture log;
    const Extent clipped = Measure(AllGlyphs(), false, true);
    EXPECT_EQ(log.Count("TextOps", "Ignoring clipped Trailing newline 2"), 1u);
    EXPECT_EQ(clipped.minY, Measure(AllGlyphs(), false, false).minY);
}

TEST_F(TemplatePlacement, ALoneParagraphBreakIsNoClosingBreak)
{
    Parse("a");
    Retype(QStringLiteral("\r"));
    ASSERT_EQ(Para().GetCharCount(), 1);
    m_template->SetFlag(C3DTemplate::kNoBreakExtents, false);
    JustifyTop();
    LogCapture log;
    Measure(AllGlyphs(), false, true);
    EXPECT_EQ(log.Count("TextOps", "Trailing newline"), 0u);
}

TEST_F(TemplatePlacement, ALayoutPassBoxesTheTextAndAnAllClippedTextBoxesNothing)
{
    Parse("ab");
    JustifyTop();
    C3DTemplateSubset line = AllGlyphs();
    line.CommitX();
    line.CommitY();
    m_template->UpdateLayout();
    const std::array<float, 6> box = m_template->GetExtents();
    EXPECT_LT(box[0], box[1]);
    EXPECT_LT(box[2], box[3]);
    EXPECT_EQ(box[4], -2.0f);

    for (int32_t i = 0; i < Para().GetCharCount(); ++i)
        Para().GetChar(i)->SetClipped(CRichTextChar::kClippedVertically);
    m_template->UpdateLayout();
    const std::array<float, 6> empty = m_template->GetExtents();
    const std::array<float, 6> expected{0.0f, 0.0f, 0.0f, 0.0f, -2.0f, -2.0f};
    EXPECT_EQ(empty, expected);
}

TEST_F(TemplatePlacement, EachLineMovesToItsHorizontalJustification)
{
    const struct
    {
        int32_t horizontal;
        double Extent::*edge;   // the bound that lands on 0 (null: the middle)
    } cases[] = {{1, &Extent::minX}, {2, nullptr}, {3, &Extent::maxX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal);
        Parse("ab");
        m_template->SetJustification(0x50000 | c.horizontal, true);
        // Away from every justified place.
        C3DTemplateSubset line = AllGlyphs();
        line.OffsetPositions(7.0, 0.0, 0.0);
        const Extent before = Measure(AllGlyphs(), true, true);
        const double expected = c.edge ? -(before.*c.edge) : -(before.minX + before.maxX) / 2.0;

        const std::array<double, 3> origin = m_template->Editor().GetOrigin();
        const double offset = m_template->RejustifyX(0, -1, true);
        EXPECT_NEAR(offset, expected, 1e-9);
        const Extent after = Measure(AllGlyphs(), true, true);
        EXPECT_NEAR(after.minX, before.minX + expected, 1e-9);
        // The frame's origin follows the first line.
        EXPECT_NEAR(m_template->Editor().GetOrigin()[0], origin[0] + expected, 1e-9);
        // A deferred pass commits each line's X to its nodes.
        CNode* node = GlyphOf(1)->GetNode();
        ASSERT_NE(node, nullptr);
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        ASSERT_NE(state, nullptr);
        EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XPosition, false), GlyphOf(1)->GetPosition()[0]);
    }
}

TEST_F(TemplatePlacement, ALineWithNothingToMeasureStaysWhereItIs)
{
    Parse("ab");
    m_template->SetJustification(0x50002, true);
    const CRichTextGlyph::Vec3 before = GlyphOf(1)->GetPosition();
    LogCapture log;
    for (int32_t i = 0; i < Para().GetCharCount(); ++i)
        Para().GetChar(i)->SetClipped(CRichTextChar::kClippedHorizontally);
    EXPECT_EQ(m_template->RejustifyX(0, -1, false), 0.0);
    EXPECT_EQ(m_template->RejustifyX(0, -1, true), 0.0);
    EXPECT_EQ(GlyphOf(1)->GetPosition(), before);
    EXPECT_EQ(log.Count("TextOps", "RejustifyX nooping deferred=0"), 1u);
    EXPECT_EQ(log.Count("TextOps", "RejustifyX nooping deferred=1"), 1u);
}

TEST_F(TemplatePlacement, ANewHorizontalJustificationKeepsTheGlyphsAndTheirNodes)
{
    Parse("abc");
    std::vector<CNode*> before;
    for (int32_t i = 0; i < 3; ++i)
        before.push_back(GlyphOf(i)->GetNode());
    m_template->SetJustification(0x80003, true);
    ASSERT_TRUE(Para().IsLaidOut());
    ASSERT_EQ(Para().GetGlyphCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(GlyphOf(i)->GetNode(), before[i]);
    EXPECT_TRUE(m_template->RemovedNodes().Nodes().empty());
}

TEST_F(TemplatePlacement, TheBlockMovesToItsVerticalJustification)
{
    const struct
    {
        int32_t vertical;
        double Extent::*edge;
    } cases[] = {{5, &Extent::maxY}, {6, nullptr}, {7, &Extent::minY}, {8, &Extent::minY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertical);
        Parse("ab");
        m_template->SetJustification((c.vertical << 16) | 1, true);
        C3DTemplateSubset block = AllGlyphs();
        block.OffsetPositions(0.0, 3.0, 0.0);
        const Extent before = Measure(AllGlyphs(), true, true);
        const double expected = c.edge ? -(before.*c.edge) : -(before.minY + before.maxY) / 2.0;
        EXPECT_NEAR(m_template->RejustifyY(0, -1, true), expected, 1e-9);
        EXPECT_NEAR(m_template->Editor().GetOrigin()[1], expected, 1e-9);
        CNode* node = GlyphOf(0)->GetNode();
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        ASSERT_NE(state, nullptr);
        EXPECT_DOUBLE_EQ(state->GetAttribute(attr::YPosition, false), GlyphOf(0)->GetPosition()[1]);
    }
}

} // namespace
} // namespace orvia::test
