// Shifts by hand that survive relayouts: a line nudged by a step (ten steps
// for the far directions) with the shift kept in the line's offset, the
// directions that move nothing, and the character offsets of RTF text moved
// in the text's plane when the document ends; the nudge keys, and the
// selection the canvas view picks glyph by glyph, which they move.

#include "templates3d/Templates3dTestSupport.h"

#include "gl/TGLMatrix.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <array>

namespace orvia::test {
namespace {

constexpr int kNudgeRasterWidth = 1920;
constexpr int kNudgeRasterHeight = 1080;

class NudgeCamera : public TestPrimitive, public ICameraRole
{
public:
    NudgeCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Perspective(45.0, double(kNudgeRasterWidth) / kNudgeRasterHeight, 0.1, 100.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class TemplateNudging : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_output.canvasStandard = CS::ForSize(kNudgeRasterWidth, kNudgeRasterHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new NudgeCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    void Parse(const std::string& body)
    {
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
    }
    // Where character `index`'s node stands.
    std::array<double, 3> NodeAt(int32_t index) const
    {
        CRichTextPara* para = m_template->GetPara();
        CNode* node = para->GetGlyph(para->GetChar(index)->GetFirstGlyph())->GetNode();
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        return {state->GetAttribute(static_cast<int32_t>(attr::XPosition), false),
                state->GetAttribute(static_cast<int32_t>(attr::YPosition), false),
                state->GetAttribute(static_cast<int32_t>(attr::ZPosition), false)};
    }
    double Pixel() const { return m_template->GetScreenScale(false, true) / 10.0; }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
};

TEST_F(TemplateNudging, ALineMovesAStepOrTenAndKeepsTheShiftInItsOffset)
{
    Parse("first\\par second");
    ASSERT_GT(Pixel(), 0.0);
    m_template->SetSelectionRange(0, 0);
    const std::array<double, 3> before = NodeAt(0);
    const std::array<double, 3> secondLine = NodeAt(6);
    const std::array<double, 3> caret = m_template->GetCenter();
    ASSERT_TRUE(m_template->NudgeLine(C3DTemplate::kNudgeRight, false));
    EXPECT_NEAR(NodeAt(0)[0] - before[0], 0.2 * Pixel(), 1e-9);
    EXPECT_NEAR(m_template->GetCenter()[0] - caret[0], 0.2 * Pixel(), 1e-9) << "the caret moves with its line";
    ASSERT_TRUE(m_template->NudgeLine(11, false)) << "11: right, ten steps";
    EXPECT_NEAR(NodeAt(0)[0] - before[0], 2.2 * Pixel(), 1e-6);
    EXPECT_EQ(NodeAt(6), secondLine) << "only the caret's line";
    EXPECT_NEAR(m_template->GetPara()->GetLine(0)->GetOffset()[0], 2.2 * Pixel(), 1e-6);

    // Across the lines with the following lines: both move.
    ASSERT_TRUE(m_template->NudgeLine(C3DTemplate::kNudgeDown, true));
    EXPECT_LT(NodeAt(6)[1], secondLine[1]);
}

TEST_F(TemplateNudging, DirectionsThatMoveNothingAnswerFalse)
{
    Parse("line");
    const std::array<double, 3> before = NodeAt(0);
    for (int32_t direction : {5, 6, 14, 15, 0, 9}) {
        EXPECT_FALSE(m_template->NudgeLine(direction, true)) << direction;
        EXPECT_EQ(NodeAt(0), before) << direction;
    }
    C3DTemplate empty;
    EXPECT_FALSE(empty.NudgeLine(C3DTemplate::kNudgeLeft, false)) << "no text";
}

// The nudge keys: a selection moves with its glyph offsets keeping the
// shift (code 11: right, ten steps); without one the caret's character
// moves along the line and codes 3 and 4 move the caret's line; the codes
// that move nothing answer false.
TEST_F(TemplateNudging, NudgeKeysMoveTheSelectionOrAtTheCaret)
{
    Parse("north\\par second");
    ASSERT_GT(Pixel(), 0.0);
    const std::array<double, 3> f = NodeAt(0);
    const std::array<double, 3> s = NodeAt(6);
    const std::array<double, 3> e = NodeAt(8);

    // "ec" of "second" selected: they move, the rest of the line does not.
    m_template->SetSelectionRange(7, 9);
    const std::array<double, 3> c = NodeAt(7);
    ASSERT_TRUE(m_template->NudgeByKey(11, 0.2));
    EXPECT_NEAR(NodeAt(7)[0] - c[0], 2.0 * Pixel(), 1e-6) << "ten steps of 0.2 pixels";
    EXPECT_EQ(NodeAt(6), s);
    EXPECT_NEAR(m_template->GetPara()->GetGlyph(m_template->GetPara()->GetChar(7)->GetFirstGlyph())->GetOffset()[0],
                2.0 * Pixel(), 1e-6)
        << "the glyph's offset keeps the shift";
    EXPECT_EQ(m_template->GetCaretIndex(), 8) << "the caret after the selection";
    ASSERT_TRUE(m_template->NudgeByKeyDefault(C3DTemplate::kNudgeUp));
    EXPECT_GT(NodeAt(8)[1], e[1]);

    // A caret: the character before it moves along the line; 3 and 4 the line.
    m_template->SetSelectionRange(1, 1);
    const std::array<double, 3> i = NodeAt(1);
    ASSERT_TRUE(m_template->NudgeByKeyDefault(C3DTemplate::kNudgeLeft));
    EXPECT_NEAR(NodeAt(0)[0] - f[0], -0.2 * Pixel(), 1e-9) << "the caret's character";
    EXPECT_EQ(NodeAt(1), i);
    ASSERT_TRUE(m_template->NudgeByKeyDefault(C3DTemplate::kNudgeDown));
    EXPECT_LT(NodeAt(1)[1], i[1]) << "the caret's line";
    EXPECT_NEAR(m_template->GetPara()->GetLine(0)->GetOffset()[1], -0.2 * m_template->GetScreenScale(false, true) / 10.0,
                1e-9);
    EXPECT_EQ(NodeAt(6)[1], s[1]) << "the next line stays";

    for (int32_t code : {5, 6, 14, 15, 0, 9})
        EXPECT_FALSE(m_template->NudgeByKeyDefault(code)) << code;
    m_template->SetSelectionRange(0, 0);
    EXPECT_FALSE(m_template->NudgeSelection(C3DTemplate::kNudgeLeft, 1.0)) << "no selection";
    C3DTemplate empty;
    EXPECT_FALSE(empty.NudgeByKeyDefault(C3DTemplate::kNudgeLeft)) << "no text";
}

// Glyph nodes picked into the set become the character range they span,
// the space inside it left out of the set; the caret goes after the range.
// A kept selection takes no pick; an empty set syncs nothing.
TEST_F(TemplateNudging, PickedGlyphNodesBecomeTheRangeTheySpan)
{
    Parse("ab cd");
    CRichTextPara* para = m_template->GetPara();
    auto nodeOf = [&](int32_t index) { return para->GetGlyph(para->GetChar(index)->GetFirstGlyph())->GetNode(); };
    m_template->SetSelectionRange(0, 0);
    m_template->SyncSelectionFromNodes();
    int32_t first = -1;
    int32_t end = -1;
    m_template->GetSelectionRange(&first, &end);
    EXPECT_EQ(std::pair(first, end), std::pair(0, 0)) << "nothing picked";

    ASSERT_TRUE(m_template->AddSelectedNode(nodeOf(1)));
    ASSERT_TRUE(m_template->AddSelectedNode(nodeOf(3)));
    m_template->SyncSelectionFromNodes();
    m_template->GetSelectionRange(&first, &end);
    EXPECT_EQ(std::pair(first, end), std::pair(1, 4));
    EXPECT_TRUE(m_template->IsNodeSelected(nodeOf(1)));
    EXPECT_FALSE(m_template->IsNodeSelected(nodeOf(2))) << "the space";
    EXPECT_EQ(m_template->GetCaretIndex(), 3);
    EXPECT_EQ(m_template->GetCaretSide(), 1);

    // Dropping the range's last glyph shrinks it.
    ASSERT_TRUE(m_template->RemoveSelectedNode(nodeOf(3)));
    m_template->SyncSelectionFromNodes();
    m_template->GetSelectionRange(&first, &end);
    EXPECT_EQ(std::pair(first, end), std::pair(1, 2));

    m_template->SetKeepSelection(true);
    EXPECT_TRUE(m_template->IsKeepingSelection());
    EXPECT_FALSE(m_template->AddSelectedNode(nodeOf(4)));
    EXPECT_FALSE(m_template->RemoveSelectedNode(nodeOf(1)));
    m_template->SetKeepSelection(false);
    EXPECT_FALSE(m_template->AddSelectedNode(m_template->GetOwnerNode())) << "not a glyph node of the template";
}

TEST_F(TemplateNudging, RtfOffsetsMoveTheirCharactersInTheTextsPlane)
{
    Parse("ab");
    const std::array<double, 3> plainB = NodeAt(1);
    // An X offset after a Y offset for the same character keeps the Y.
    Parse("ab\\y2\\x3");
    EXPECT_EQ(m_template->GetCharOffsets().at(1), (std::pair<int32_t, int32_t>{3, 2}));
    const std::array<double, 3> moved = NodeAt(1);
    EXPECT_NEAR(moved[0] - plainB[0], 3 * Pixel(), 1e-6);
    EXPECT_NEAR(moved[1] - plainB[1], -2 * m_template->GetScreenScale(true, true) / 10.0, 1e-6) << "Y counts down";
    EXPECT_EQ(moved[2], plainB[2]) << "no move in depth";
    Parse("ab");
    EXPECT_TRUE(m_template->GetCharOffsets().empty()) << "a new document has offsets of its own";
    EXPECT_EQ(NodeAt(1), plainB);
}

TEST_F(TemplateNudging, RecordedOffsetsFollowTextInsertedBeforeThem)
{
    Parse("abc\\x4");
    m_template->ShiftCharOffsets(3, 2);
    EXPECT_EQ(m_template->GetCharOffsets().count(2), 1u) << "after the record: kept";
    m_template->ShiftCharOffsets(0, 2);
    EXPECT_EQ(m_template->GetCharOffsets().count(4), 1u) << "before it: two up";
}

} // namespace
} // namespace orvia::test
