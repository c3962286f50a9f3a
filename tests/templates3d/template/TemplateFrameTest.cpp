// The text frame of a 3D template: its edge limits, the symmetry of a
// centred axis, its re-anchoring for a new justification; the template's
// justification word, its reading direction and its animation mode.

#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <array>

namespace orvia::test {
namespace {

using Box = std::array<double, 4>;

TEST(TemplateFrame, EdgesKeepTheirLimitsAndACentredAxisStaysSymmetric)
{
    C3DTemplateEditor editor;
    editor.SetBox(-1.0, 1.0, 1.0, -1.0);
    const int32_t centred = 0x80002;
    const double left = -3.0;
    editor.SetFrameEdges(&left, nullptr, nullptr, nullptr, true, true, centred);
    EXPECT_EQ(editor.GetBox(), (Box{-3.0, 3.0, 1.0, -1.0}));
    EXPECT_EQ(editor.GetClipPlanes()[1], (std::array<double, 4>{-1.0, 0.0, 0.0, 3.0}));

    const struct
    {
        const char* what;
        double right;
        double top;
        Box expected;
    } cases[] = {
        {"an edge at the opposite one keeps 0.01", -1.0, -1.0, {-1.0, -0.99, -0.99, -1.0}},
        {"an edge far away stays within 100", 500.0, 500.0, {-1.0, 99.0, 99.0, -1.0}},
        {"an edge within the limits is taken", 2.0, 3.0, {-1.0, 2.0, 3.0, -1.0}},
    };
    for (const auto& c : cases) {
        editor.SetBox(-1.0, 1.0, 1.0, -1.0);
        editor.SetFrameEdges(nullptr, &c.right, &c.top, nullptr, true, false, 0x80001);
        const Box box = editor.GetBox();
        for (size_t i = 0; i < box.size(); ++i)
            EXPECT_NEAR(box[i], c.expected[i], 1e-12) << c.what << " edge " << i;
    }
    // Without the limit an edge goes where it is put.
    const double far = 500.0;
    editor.SetFrameEdges(nullptr, &far, nullptr, nullptr, false, false, 0x80001);
    EXPECT_EQ(editor.GetBox()[1], 500.0);
}

TEST(TemplateFrame, ANewJustificationReanchorsTheFrameOnlyWithJustifyClip)
{
    C3DTemplateEditor editor;
    editor.SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    editor.SetJustificationCopy(0x80001);
    editor.SetBox(-1.0, 3.0, 1.0, -1.0);   // 4 wide, 2 high
    editor.SetJustification(0x50002, false);
    EXPECT_EQ(editor.GetBox(), (Box{-1.0, 3.0, 1.0, -1.0}));   // JustifyClip is off

    editor.SetOption(C3DTemplateEditor::kJustifyClip, 1);
    editor.SetJustificationCopy(0x80001);
    editor.SetJustification(0x50002, false);
    EXPECT_EQ(editor.GetBox(), (Box{-2.0, 2.0, 0.0, -2.0}));
    EXPECT_EQ(editor.GetJustificationCopy(), 0x50002);
    editor.SetBox(-1.0, 3.0, 1.0, -1.0);
    editor.SetJustification(0x50002, false);   // the same word again: no move
    EXPECT_EQ(editor.GetBox(), (Box{-1.0, 3.0, 1.0, -1.0}));
    editor.SetJustification(0x70003, false);
    EXPECT_EQ(editor.GetBox(), (Box{-4.0, 0.0, 2.0, 0.0}));
    EXPECT_EQ(editor.GetOptionWord() & (1u << C3DTemplateEditor::kJustifyClip), 1u << C3DTemplateEditor::kJustifyClip);
}

TEST(TemplateJustification, HalvesKeepTheOtherHalfAndBadWordsAreIgnored)
{
    const struct
    {
        int32_t start;
        int32_t word;
        int32_t expected;
    } cases[] = {
        {0x80003, 5, 0x50003},
        {0x80003, 2, 0x80002},
        {0x80003, 0x70001, 0x70001},
        {0x80003, 0x90001, 0x80003},
        {0x80003, 4, 0x80003},
        {0x80003, 0, 0x80003},
        {0x60002, 1, 0x60001},
        {0x60002, 8, 0x80002},
    };
    for (const auto& c : cases) {
        C3DTemplate made;
        made.SetJustification(c.start, true);
        ASSERT_EQ(made.GetJustification(), c.start);
        made.SetJustification(c.word, true);
        EXPECT_EQ(made.GetJustification(), c.expected) << std::hex << c.start << " + " << c.word;
    }
    C3DTemplate made;
    made.SetJustification(3, true);
    EXPECT_EQ(made.GetJustification(), 0x80003);
    EXPECT_EQ(made.GetPara()->GetAlignment(), CRichTextPara::kAlignRight);
    made.SetJustification(2, true);
    EXPECT_EQ(made.GetPara()->GetAlignment(), CRichTextPara::kAlignCenter);
}

TEST(TemplateJustification, RightToLeftMirrorsLeftAndRight)
{
    C3DTemplate made;
    ASSERT_EQ(made.GetJustification() & 0xFFFF, 1);
    made.SetRTLMode(true);
    EXPECT_TRUE(made.GetRTLMode());
    EXPECT_TRUE(made.GetPara()->IsRightToLeft());
    EXPECT_EQ(made.GetJustification(), 0x80003);
    EXPECT_EQ(made.GetPara()->GetAlignment(), CRichTextPara::kAlignRight);
    made.SetRTLMode(false);
    EXPECT_EQ(made.GetJustification(), 0x80001);
    made.SetJustification(2, true);
    made.SetRTLMode(true);
    EXPECT_EQ(made.GetJustification(), 0x80002);
}

TEST(TemplateAnimationMode, ModesBeyondTypeOnAreIgnored)
{
    C3DTemplate made;
    made.SetAnimationMode(4);
    EXPECT_EQ(made.GetAnimationMode(), C3DTemplateEditor::kStatic);
    EXPECT_FALSE(made.DrawsThroughTextManager());
    made.SetAnimationMode(C3DTemplateEditor::kCrawl);
    EXPECT_EQ(made.GetAnimationMode(), C3DTemplateEditor::kCrawl);
    EXPECT_TRUE(made.DrawsThroughTextManager());
    made.SetAnimationMode(C3DTemplateEditor::kStatic);
    EXPECT_EQ(made.GetAnimationMode(), C3DTemplateEditor::kStatic);
    // Going back to Static keeps the text manager's way of drawing.
    EXPECT_TRUE(made.DrawsThroughTextManager());
}

} // namespace
} // namespace orvia::test
