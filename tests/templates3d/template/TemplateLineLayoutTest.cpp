// A 3D template's line layout: glyphs placed by a pen in scene units, the
// break search of the word wrap against the frame's width (the first
// character of a line always stays, an edge exactly at the limit fits, the
// width scale widens the limit, the break goes at the last space, or at the
// crossing character without one), and the justification of what was laid out.

#include "templates3d/Templates3dTestSupport.h"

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

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

constexpr double kLayoutHuge = std::numeric_limits<double>::max();
constexpr double kJustUnder = 1e-9;

class TemplateLineLayout : public ::testing::Test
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
    CCharacterPrimitive* CharacterOf(int32_t index) const
    {
        const CRichTextGlyph* glyph = Para().GetGlyph(Para().GetChar(index)->GetFirstGlyph());
        return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive())
                                         : nullptr;
    }
    // The pen before the character, along the first line.
    double PenBefore(int32_t index) const
    {
        double pen = 0.0;
        for (int32_t i = 0; i < index; ++i) {
            double x = 0.0;
            CharacterOf(i)->GetAdvance(&x, nullptr);
            pen += x;
        }
        return pen;
    }
    // Where the character's outline ends on the first line, before justification.
    double FarEdge(int32_t index) const
    {
        CCharacterPrimitive* character = CharacterOf(index);
        float box[6];
        character->GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        return PenBefore(index) + box[1] * character->CharacterObject().GetScaleValue(true);
    }
    void SetFrameWidth(double width) { m_template->Editor().SetBox(0.0, width, 1.0, -1.0); }
    double NodeX(int32_t index) const
    {
        CNode* node = CharacterOf(index)->GetOwnerNode();
        return node->GetAnimationState(node->GetStartFrame(), 0, true)->GetAttribute(attr::XPosition, false);
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TemplateLineLayout, GlyphsFollowThePenAndTheirNodesTakeThePlace)
{
    Parse("ab\\par cd");
    ASSERT_EQ(Para().GetLineCount(), 2);
    const CRichTextGlyph* a = Para().GetGlyph(Para().GetChar(0)->GetFirstGlyph());
    const CRichTextGlyph* b = Para().GetGlyph(Para().GetChar(1)->GetFirstGlyph());
    const CRichTextGlyph* c = Para().GetGlyph(Para().GetChar(3)->GetFirstGlyph());
    double advanceA = 0.0;
    CharacterOf(0)->GetAdvance(&advanceA, nullptr);
    EXPECT_NEAR(b->GetPosition()[0] - a->GetPosition()[0], advanceA, 1e-9);
    // The second line lies below the first, at the template's depth.
    EXPECT_LT(c->GetPosition()[1], a->GetPosition()[1]);
    EXPECT_EQ(a->GetPosition()[2], -2.0);
    // Left and first-line justification: the first line starts at 0 and its
    // lowest glyph point sits on the origin.
    float box[6];
    CharacterOf(0)->GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
    EXPECT_NEAR(a->GetPosition()[0] + box[0] * CharacterOf(0)->CharacterObject().GetScaleValue(true), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(NodeX(1), b->GetPosition()[0]);
    CNode* node = CharacterOf(3)->GetOwnerNode();
    CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::YPosition, false), c->GetPosition()[1]);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::ZPosition, false), -2.0);
}

TEST_F(TemplateLineLayout, TheBreakSearchFindsWhereALineMustBreak)
{
    // "ab cd": a 0, b 1, space 2, c 3, d 4.
    const struct
    {
        const char* name;
        const char* text;
        int32_t crossing;       // the character whose far edge sets the width (-1: a tiny frame)
        double under;           // how far the width stays below that edge
        double widthScale;      // the fit scale the wrap measures with
        bool breaks;
        int32_t breakAt, lastSpace, overflowAt;
    } cases[] = {
        {"a character wider than the frame stays on its line", "a", -1, 0.0, 1.0, false, -1, -1, -1},
        {"the character after it may cross", "ab", -1, 0.0, 1.0, true, -1, -1, 1},
        {"an edge exactly at the limit fits", "ab cd", 4, 0.0, 1.0, false, -1, -1, -1},
        {"just past the limit breaks at the space", "ab cd", 4, kJustUnder, 1.0, true, 2, 2, 4},
        {"a scale of 0.5 doubles the width", "ab cd", 4, 0.0, 0.5, false, -1, -1, -1},
        {"and breaks just past it", "ab cd", 4, kJustUnder, 0.5, true, 2, 2, 4},
        {"without an opportunity the crossing character", "abcd", 2, kJustUnder, 1.0, true, -1, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parse(c.text);
        if (c.widthScale != 1.0) {
            m_template->SetSizeToFitWidth(true);
            m_template->SetFitScales(c.widthScale, 1.0);
        }
        const double width = c.crossing < 0 ? 0.01 : FarEdge(c.crossing) * c.widthScale - c.under;
        SetFrameWidth(width);
        C3DTemplate::WrapBreak found;
        LogCapture log;
        EXPECT_EQ(m_template->LayoutLines(0, -1, &found), c.breaks);
        if (c.breaks) {
            EXPECT_EQ(found.breakAt, c.breakAt);
            EXPECT_EQ(found.lastSpace, c.lastSpace);
            EXPECT_EQ(found.overflowAt, c.overflowAt);
            EXPECT_EQ(found.runStart, -1);
            EXPECT_EQ(log.Count("TextOps", "Break line 0 at idx"), 1u);
        }
        if (c.widthScale != 1.0)
            m_template->SetSizeToFitWidth(false);
    }
}

TEST_F(TemplateLineLayout, ACrossingSpaceIsItsOwnBreak)
{
    Parse("ab cd");
    // The space ends past b's outline (b's advance goes beyond its ink).
    ASSERT_GT(FarEdge(2) - kJustUnder, FarEdge(1));
    SetFrameWidth(FarEdge(2) - kJustUnder);
    C3DTemplate::WrapBreak found;
    ASSERT_TRUE(m_template->LayoutLines(0, -1, &found));
    EXPECT_EQ(found.overflowAt, 2);
    EXPECT_EQ(found.breakAt, 2);
    EXPECT_EQ(found.lastSpace, 2);
    // c, right after the space, never takes the space's place.
    SetFrameWidth(FarEdge(3) - kJustUnder);
    ASSERT_TRUE(m_template->LayoutLines(0, -1, &found));
    EXPECT_EQ(found.overflowAt, 3);
    EXPECT_EQ(found.breakAt, 2);
}

TEST_F(TemplateLineLayout, ACentredLineFromTwoToSixMovesByMinusFour)
{
    Parse("ab");
    m_template->SetJustification(0x50002, true);
    // The glyphs placed so that the line spans X from 2 to 6.
    CRichTextGlyph* a = Para().GetGlyph(Para().GetChar(0)->GetFirstGlyph());
    CRichTextGlyph* b = Para().GetGlyph(Para().GetChar(1)->GetFirstGlyph());
    float boxA[6], boxB[6];
    CharacterOf(0)->GetBufferBox(&boxA[0], &boxA[1], &boxA[2], &boxA[3], &boxA[4], &boxA[5], false);
    CharacterOf(1)->GetBufferBox(&boxB[0], &boxB[1], &boxB[2], &boxB[3], &boxB[4], &boxB[5], false);
    double advanceB = 0.0;
    CharacterOf(1)->GetAdvance(&advanceB, nullptr);
    const double sA = CharacterOf(0)->CharacterObject().GetScaleValue(true);
    const double sB = CharacterOf(1)->CharacterObject().GetScaleValue(true);
    a->SetPosition({2.0 - boxA[0] * sA, 0.0, -2.0});
    b->SetPosition({6.0 - advanceB - boxB[0] * sB, 0.0, -2.0});
    EXPECT_NEAR(m_template->RejustifyX(0, 0, true), -4.0, 1e-9);
    EXPECT_NEAR(a->GetPosition()[0], 2.0 - boxA[0] * sA - 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(NodeX(0), a->GetPosition()[0]);
}

TEST_F(TemplateLineLayout, FirstLineJustificationPutsTheFirstLineOnTheOrigin)
{
    Parse("ab\\par cd");
    m_template->SetJustification(0x80001, true);
    m_template->LayoutLines(0, -1, nullptr);
    C3DTemplateSubset first(m_template);
    first.AddLine(0);
    double minX = kLayoutHuge, maxX = -kLayoutHuge, minY = kLayoutHuge, maxY = -kLayoutHuge;
    ASSERT_TRUE(first.CalculateExtents(&minX, &maxX, &minY, &maxY, true, true, true));
    EXPECT_NEAR(minY, 0.0, 1e-9);
    EXPECT_NEAR(m_template->Editor().GetOrigin()[1], m_template->RejustifyY(0, -1, true), 1e-9);

    // An empty text has nothing to move.
    Parse("");
    EXPECT_EQ(m_template->RejustifyY(0, -1, true), 0.0);
}

TEST_F(TemplateLineLayout, ANewJustificationMovesTheLaidOutTextAtOnce)
{
    const struct
    {
        int32_t word;
        bool top;   // the block's top (else its bottom) lands on 0
    } cases[] = {{0x50001, true}, {0x70001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Parse("ab\\par cd");
        m_template->SetJustification(c.word, true);
        C3DTemplateSubset block(m_template);
        block.AddAllLines();
        double minX = kLayoutHuge, maxX = -kLayoutHuge, minY = kLayoutHuge, maxY = -kLayoutHuge;
        // Measured where the nodes are: they moved too.
        ASSERT_TRUE(block.CalculateExtents(&minX, &maxX, &minY, &maxY, false, true, true));
        EXPECT_NEAR(c.top ? maxY : minY, 0.0, 1e-6);
        m_template->SetJustification(0x80001, true);
    }
}

TEST_F(TemplateLineLayout, ALaterLineStartsWhereItsPredecessorEnded)
{
    Parse("ab\\par cd\\par ef");
    const double before = Para().GetGlyph(Para().GetChar(6)->GetFirstGlyph())->GetPosition()[1];
    // Laying out from line 1 gives the same places as a whole pass.
    EXPECT_FALSE(m_template->LayoutLines(1, -1, nullptr));
    EXPECT_NEAR(Para().GetGlyph(Para().GetChar(6)->GetFirstGlyph())->GetPosition()[1], before, 1e-9);
    // Lines 1 to 1 again, unchanged in height: the line after keeps its place.
    EXPECT_FALSE(m_template->LayoutLines(1, 1, nullptr));
    EXPECT_NEAR(Para().GetGlyph(Para().GetChar(6)->GetFirstGlyph())->GetPosition()[1], before, 1e-9);
}

TEST_F(TemplateLineLayout, AnEditInsideOneLineLaysOutThatLineAlone)
{
    // Lines "ab", "cd" and "ef": characters a0 b1 2 c3 d4 5 e6 f7. A key
    // that stays inside one line lays that line out alone: the nodes of the
    // other lines keep what they had (here a mark), and the places are those
    // of a whole layout. A key that takes or makes a line break, or spans
    // lines, lays every line out again.
    constexpr double kMark = 42.0;
    constexpr int32_t kOverwriteStartKey = 2;
    const struct
    {
        const char* name;
        int32_t from, to;
        char16_t key;
        bool alone;
    } cases[] = {
        {"a letter in the middle line", 4, 4, u'x', true},
        {"a letter replacing one", 3, 4, u'x', true},
        {"Backspace inside the line", 4, 4, C3DTemplate::kKeyBackspace, true},
        {"Backspace joining two lines", 3, 3, C3DTemplate::kKeyBackspace, false},
        {"Enter", 4, 4, C3DTemplate::kKeyEnter, false},
        {"a selection over two lines", 1, 4, u'x', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parse("ab\\par cd\\par ef");
        ASSERT_EQ(Para().GetLineCount(), 3);
        for (int32_t index : {0, 6})
            CharacterOf(index)->GetOwnerNode()->SetAttributeAllTransforms(attr::XPosition, kMark, kOverwriteStartKey);
        m_template->SetSelection(c.from, c.to);
        ASSERT_TRUE(m_template->TypeKey(c.key));

        const int32_t last = Para().GetCharCount() - 1;   // "f"
        const int32_t firstOfLast = last - 1;             // "e"
        EXPECT_EQ(NodeX(0) == kMark, c.alone) << "the first line's nodes";
        EXPECT_EQ(NodeX(firstOfLast) == kMark, c.alone) << "the last line's nodes";
        // The edited line's nodes are where its glyphs are.
        const int32_t edited = std::min(c.from, last);
        const CRichTextGlyph* glyph = Para().GetGlyph(Para().GetChar(edited)->GetFirstGlyph());
        EXPECT_DOUBLE_EQ(NodeX(edited), glyph->GetPosition()[0]);
        // The places are those of a whole layout.
        std::vector<std::array<double, 3>> places;
        for (int32_t g = 0; g < Para().GetGlyphCount(); ++g)
            places.push_back(Para().GetGlyph(g)->GetPosition());
        EXPECT_FALSE(m_template->LayoutLines(0, -1, nullptr));
        for (int32_t g = 0; g < Para().GetGlyphCount(); ++g) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(Para().GetGlyph(g)->GetPosition()[axis], places[static_cast<size_t>(g)][axis], 1e-9)
                    << "glyph " << g << " axis " << axis;
        }
    }
}

TEST_F(TemplateLineLayout, AKeyInOneLineHandsTheKeptNodesOnAndMeasuresTheWholeBox)
{
    // Lines "ab", "cd" and "ef" (a0 b1 2 c3 d4 5 e6 f7); the letter typed
    // into the middle line is wider than any, so that the box grows.
    Parse("ab\\par cd\\par ef");
    ASSERT_EQ(Para().GetLineCount(), 3);
    std::vector<CNode*> before;
    for (int32_t i = 0; i < Para().GetCharCount(); ++i)
        before.push_back(CharacterOf(i)->GetOwnerNode());
    m_template->SetSelection(5, 5);
    ASSERT_TRUE(m_template->TypeKey(u'W'));
    ASSERT_EQ(Para().GetCharCount(), 9);
    ASSERT_EQ(Para().GetLineCount(), 3);

    // The untouched characters keep their nodes, and each node's character
    // draws the glyph of the new text now (the old one has none).
    for (int32_t i = 0; i < Para().GetCharCount(); ++i) {
        if (i == 5)
            continue;
        const size_t old = static_cast<size_t>(i < 5 ? i : i - 1);
        CCharacterPrimitive* character = CharacterOf(i);
        ASSERT_NE(character, nullptr) << i;
        EXPECT_EQ(character->GetOwnerNode(), before[old]) << i;
        EXPECT_EQ(character->GetGlyph(), Para().GetGlyph(Para().GetChar(i)->GetFirstGlyph())) << i;
    }
    // The box is the one a whole measure of the nodes gives.
    const std::array<float, 6> box = m_template->GetExtents();
    ASSERT_TRUE(m_template->UpdateBoundingBox());
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_FLOAT_EQ(box[static_cast<size_t>(axis)], m_template->GetExtents()[static_cast<size_t>(axis)]) << axis;
}

TEST_F(TemplateLineLayout, ALinesSmallestLeadingMovesItAndTheLinesAfterIt)
{
    // Line 1 is "cd" and its paragraph end; its leading is the smallest of
    // its characters' leadings (in scene units), a paragraph end's never counts.
    constexpr int kWorldLeading = 2;
    const struct
    {
        double c, d, paragraphEnd;
        double moved;
    } cases[] = {
        {0.0, 0.0, -5.0, 0.0},
        {-0.25, -0.1, 0.0, -0.25},
        {0.3, 0.5, -1.0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        Parse("ab\\par cd\\par ef");
        const auto y = [&](int32_t index) { return Para().GetGlyph(Para().GetChar(index)->GetFirstGlyph())->GetPosition()[1]; };
        const double line0 = y(0), line1 = y(3), line2 = y(6);
        Para().GetChar(3)->SetSpacing(kWorldLeading, c.c);
        Para().GetChar(4)->SetSpacing(kWorldLeading, c.d);
        Para().GetChar(5)->SetSpacing(kWorldLeading, c.paragraphEnd);
        EXPECT_FALSE(m_template->LayoutLines(0, -1, nullptr));
        const double shift = y(0) - line0;   // the block's justification
        EXPECT_NEAR(y(3) - line1 - shift, c.moved, 1e-9);
        EXPECT_NEAR(y(6) - line2 - shift, c.moved, 1e-9);
    }
}

} // namespace
} // namespace orvia::test
