// A 3D Type On template reveals its characters one step after another at
// the rate, waiting one frame at each paragraph end when its node pauses
// there (PauseEnabled 2): the pause frames, the moves that count, the pause
// started on the node's transformation and ended with it, the reveal with
// its fade-in and finish, the record filled from the text, and the rates
// the mode gives for a number of frames.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/graph/SceneGraph.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/TypeOnPause.h"
#include "templates3d/textmgr/TypeOnState.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

constexpr int32_t kTypeStart = 100;
constexpr int32_t kTypeEnd = 400;
constexpr int32_t kPauseKind = CTransformationPlayState::kPauseTake;
constexpr int32_t kPauseTimeout = 25;

// An editor in Type On with the node of a template that pauses at
// paragraph ends, at 30 frames per second and 10 steps per second.
class TypeOnPause : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_node = new CNode(new C3DTemplate, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetStartFrame(kTypeStart, false));
        ASSERT_TRUE(m_node->SetEndFrame(kTypeEnd, false, false));
        ASSERT_TRUE(m_node->SetPause(kTypeStart, C3DTemplateEditor::kPauseAtParagraphEnds, kPauseKind, kPauseTimeout));
        m_editor.SetMode(C3DTemplateEditor::kTypeOn);
        m_editor.SetFrameRate(30.0f);
        m_state.typeOnCount = 12;
        m_state.paragraphEnds = {4, 9};
    }
    void TearDown() override { m_scene.Clear(CSceneGraph::kClearAll); }
    // Each frame tested as a fresh move (the rate not yet computed).
    bool PauseAt(int32_t frame, int32_t field = 0, double rate = 10.0)
    {
        m_editor.SetRateComputed(false);
        return m_editor.IsTypeOnPauseFrame(m_node, frame, field, &m_state, rate, false);
    }

    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C3DTemplateEditor m_editor;
    TypeOnState m_state;
};

TEST_F(TypeOnPause, TypingWaitsAFrameAtEachParagraphEnd)
{
    const struct
    {
        int32_t sinceStart;
        bool pause;
    } cases[] = {
        // 5 steps of 3 frames and the first pause's frame; 10 steps and two.
        {16, true}, {32, true}, {15, false}, {17, false}, {40, false}, {1, false},
        // Up to and at the node's start typing waits.
        {0, true}, {-5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sinceStart);
        EXPECT_EQ(PauseAt(kTypeStart + c.sinceStart), c.pause);
    }
    // At 29.97 frames per second the first pause truncates 15.985.
    m_editor.SetFrameRate(29.97f);
    EXPECT_TRUE(PauseAt(kTypeStart + 15));
    EXPECT_FALSE(PauseAt(kTypeStart + 16));
}

TEST_F(TypeOnPause, NoPauseWithoutTheConditions)
{
    EXPECT_FALSE(PauseAt(kTypeStart + 16, 1)) << "the second field";
    EXPECT_FALSE(PauseAt(kTypeStart + 16, 0, 0.0)) << "rate 0";
    EXPECT_FALSE(PauseAt(kTypeStart + 16, 0, -1.0)) << "a negative rate";
    EXPECT_FALSE(PauseAt(kTypeStart + 16, 0, std::numeric_limits<double>::quiet_NaN())) << "no rate";
    m_state.paragraphEnds.clear();
    EXPECT_FALSE(PauseAt(kTypeStart + 16)) << "one paragraph";
    m_state.paragraphEnds = {4, 9};
    m_editor.SetMode(C3DTemplateEditor::kCrawl);
    EXPECT_FALSE(PauseAt(kTypeStart + 16)) << "a crawl";
    m_editor.SetMode(C3DTemplateEditor::kTypeOn);
    ASSERT_TRUE(m_node->SetPause(kTypeStart, 1, kPauseKind, kPauseTimeout));
    EXPECT_FALSE(PauseAt(kTypeStart + 16)) << "PauseEnabled 1";
    EXPECT_FALSE(m_editor.IsTypeOnPauseFrame(nullptr, kTypeStart + 16, 0, &m_state, 10.0, false)) << "no node";
}

TEST_F(TypeOnPause, OnlyAFrameThatMovesOnIsTested)
{
    m_editor.SetRateComputed(true);
    const int32_t pause = kTypeStart + 16;
    EXPECT_TRUE(m_editor.IsTypeOnPauseFrame(m_node, pause, 0, &m_state, 10.0, false));
    EXPECT_FALSE(m_editor.IsTypeOnPauseFrame(m_node, pause, 0, &m_state, 10.0, false)) << "drawn again";
    EXPECT_FALSE(m_editor.IsTypeOnPauseFrame(m_node, kTypeStart + 40, 0, &m_state, 10.0, false));
    EXPECT_FALSE(m_editor.IsTypeOnPauseFrame(m_node, pause, 0, &m_state, 10.0, false)) << "a jump back";
    EXPECT_EQ(m_editor.GetLastTestedFrame(), pause);
    EXPECT_TRUE(m_editor.IsTypeOnPauseFrame(m_node, kTypeStart, 0, &m_state, 10.0, false)) << "back to the start";
    // A finished unit's absolute frames leave the last tested frame alone.
    m_state.finished = true;
    m_editor.IsTypeOnPauseFrame(m_node, kTypeEnd, 0, &m_state, 10.0, true);
    EXPECT_EQ(m_editor.GetLastTestedFrame(), kTypeStart);
}

TEST_F(TypeOnPause, APauseFrameStartsTheNodesPauseAndItsEndReleasesTheScene)
{
    CTransformation* transformation = m_node->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    m_editor.SetRateComputed(true);
    EXPECT_FALSE(m_editor.CheckTypeOnPause(m_node, kTypeStart + 10, 0, &m_state, 10.0, false));
    EXPECT_FALSE(transformation->IsPaused());
    EXPECT_EQ(m_scene.GetPausedNode(), nullptr);

    EXPECT_TRUE(m_editor.CheckTypeOnPause(m_node, kTypeStart + 16, 0, &m_state, 10.0, false));
    EXPECT_EQ(transformation->GetPlayState().GetPauseKind(), kPauseKind);
    EXPECT_EQ(m_scene.GetPausedNode(), m_node);

    // While it waits, the scene keeps the node; once it may go on, not.
    m_editor.CheckTypeOnPause(m_node, kTypeStart + 17, 0, &m_state, 10.0, false);
    EXPECT_EQ(m_scene.GetPausedNode(), m_node);
    transformation->GetPlayState().RequestContinue();
    m_editor.CheckTypeOnPause(m_node, kTypeStart + 17, 0, &m_state, 10.0, false);
    EXPECT_EQ(m_scene.GetPausedNode(), nullptr);
}

// The reveal of 12 steps, one character per step.
class TypeOnReveal : public TypeOnPause
{
protected:
    void SetUp() override
    {
        TypeOnPause::SetUp();
        for (int i = 0; i < m_state.typeOnCount; ++i) {
            m_characters.push_back(std::make_unique<CCharacterPrimitive>(u'a' + i, 0));
            m_state.characters[m_characters.back().get()] = i;
        }
    }
    // '#' for a visible character, '.' for a hidden one, '~' between.
    std::string Shown() const
    {
        std::string shown;
        for (const auto& character : m_characters) {
            const double v = character->GetVisibility();
            shown += v == 1.0 ? '#' : v == 0.0 ? '.' : '~';
        }
        return shown;
    }
    std::string RevealAt(int32_t sinceStart, int32_t field = 0, double rate = 10.0)
    {
        m_editor.RevealTypeOn(m_node, kTypeStart + sinceStart, field, &m_state, rate, false);
        return Shown();
    }
    std::vector<std::unique_ptr<CCharacterPrimitive>> m_characters;
};

TEST_F(TypeOnReveal, StepsShowAtTheRateAndHoldAtParagraphEnds)
{
    const struct
    {
        const char* name;
        int32_t sinceStart;
        int32_t field;
        const char* shown;
    } cases[] = {
        {"before the start", -10, 0, "............"},
        {"one step of three frames", 3, 0, "#..........."},
        {"just short of two", 5, 0, "#..........."},
        {"at the first pause: the first paragraph", 16, 0, "#####......."},
        {"after it, the pause's frame counted", 17, 0, "#####......."},
        {"a step more", 19, 0, "######......"},
        {"the second field of frame 2 (2.5 frames)", 2, 1, "............"},
        {"the second field of frame 8 (8.5 frames)", 8, 1, "##.........."},
        {"all typed", 60, 0, "############"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RevealAt(c.sinceStart, c.field), c.shown);
    }
}

TEST_F(TypeOnReveal, FadeInFinishAndEdgeRates)
{
    m_editor.SetOption(C3DTemplateEditor::kFadeIn, 1);
    EXPECT_EQ(RevealAt(4), "#~..........");
    EXPECT_NEAR(m_characters[1]->GetVisibility(), 1.0 / 3.0, 1e-9);
    EXPECT_FALSE(m_state.finished);
    EXPECT_EQ(RevealAt(kTypeEnd - kTypeStart), "############");
    EXPECT_TRUE(m_state.finished);
    // A rate the text cannot type at shows nothing, never beyond the steps.
    for (const double rate : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(RevealAt(30, 0, rate), "............");
    }
    EXPECT_EQ(RevealAt(30, 0, 1e300), "############");
    // Frame -1 (an idle scene) shows every character.
    m_editor.RevealTypeOn(m_node, -1, -1, &m_state, 10.0, false);
    EXPECT_EQ(Shown(), "############");
    // A record without steps is finished at once.
    TypeOnState empty;
    m_editor.RevealTypeOn(m_node, kTypeStart, 0, &empty, 10.0, false);
    EXPECT_TRUE(empty.finished);
}

TEST_F(TypeOnPause, TheTypeOnRateLeavesTheParagraphPausesTheirFrames)
{
    m_editor.GetTypeOnState() = m_state;
    const struct
    {
        int32_t frames;
        double rate;
    } cases[] = {
        {38, 12 * 30.0 / 36}, // 36 frames to type in, 2 for the pauses
        {3, 12 * 30.0},       // one frame left
        {2, 0.0},             // the pauses take every frame
        {1, 0.0},
        {0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        EXPECT_DOUBLE_EQ(m_editor.GetRateForFrames(c.frames, 30.0f, 0.0), c.rate);
    }
    EXPECT_EQ(m_editor.GetFramesForRate(10.0, 30.0f, 0.0), 38);
    EXPECT_EQ(m_editor.GetFramesForRate(0.0, 30.0f, 0.0), 1);
    m_editor.SetMode(C3DTemplateEditor::kCrawl);
    EXPECT_DOUBLE_EQ(m_editor.GetRateForFrames(50, 30.0f, 10.0), 0.2);
    EXPECT_EQ(m_editor.GetFramesForRate(0.3, 30.0f, 10.0), 33);
    EXPECT_EQ(m_editor.GetFramesForRate(1e-300, 30.0f, 10.0), std::numeric_limits<int32_t>::max());
}

// A Type On template with a two-paragraph text, drawn frame by frame.
class TypeOnTemplate : public CurrentGLSceneTest
{
protected:
    void SetUp() override
    {
        CurrentGLSceneTest::SetUp();
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetStartFrame(kTypeStart, false));
        ASSERT_TRUE(m_node->SetEndFrame(kTypeEnd, false, false));
        ASSERT_TRUE(m_node->SetPause(kTypeStart, C3DTemplateEditor::kPauseAtParagraphEnds, kPauseKind, kPauseTimeout));
        m_template->SetWorldPerPixel(0.002);
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 AB\\par CD}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
        m_template->SetAnimationMode(C3DTemplateEditor::kTypeOn);
        m_template->Editor().SetFrameRate(30.0f);
        m_template->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
        m_template->Editor().SetRate(10.0);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
        CurrentGLSceneTest::TearDown();
    }
    // The characters of the text's letters, in order.
    std::vector<CCharacterPrimitive*> Letters() const
    {
        std::vector<CCharacterPrimitive*> letters;
        const CRichTextPara& para = *m_template->GetPara();
        for (int32_t i = 0; i < para.GetCharCount(); ++i) {
            const CRichTextChar* c = para.GetChar(i);
            if (c->GetCode() == CRichTextChar::kParagraphEnd)
                continue;
            const CRichTextGlyph* glyph = para.GetGlyph(c->GetFirstGlyph());
            if (glyph && glyph->GetNode())
                letters.push_back(dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive()));
        }
        return letters;
    }
    std::string ShownAt(int32_t sinceStart)
    {
        const int32_t frame = kTypeStart + sinceStart;
        static_cast<CPrimitive*>(m_template)->DrawContent(nullptr, &frame, 0);
        std::string shown;
        for (const CCharacterPrimitive* letter : Letters())
            shown += letter && letter->GetVisibility() == 1.0 ? '#' : '.';
        return shown;
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TypeOnTemplate, TheDrawTypesTheTextAndPausesAfterItsFirstParagraph)
{
    // The reveal record is filled from the text as the rate is computed.
    m_template->UpdateRate(true, false);
    m_template->Editor().SetRate(10.0);
    const TypeOnState& state = m_template->Editor().GetTypeOnState();
    ASSERT_EQ(Letters().size(), 4u);
    EXPECT_EQ(state.typeOnCount, 4) << "the paragraph end is passed over";
    EXPECT_EQ(state.paragraphEnds, (std::vector<int32_t>{1}));
    EXPECT_EQ(state.characters.size(), 4u);

    EXPECT_EQ(ShownAt(1), "....");
    EXPECT_EQ(ShownAt(4), "#...");
    // Two steps of three frames, then the pause's frame.
    EXPECT_EQ(ShownAt(7), "##..");
    EXPECT_EQ(m_scene.GetPausedNode(), m_node);
    EXPECT_TRUE(m_node->GetActiveTransformation()->IsPaused());
    EXPECT_EQ(ShownAt(40), "####");
}

TEST_F(TypeOnTemplate, WithoutOptionEightTheParagraphEndIsAStep)
{
    m_template->Editor().SetOption(C3DTemplateEditor::kSkipBreaks, 0);
    EXPECT_EQ(m_template->FillTypeOnState(false, nullptr), 5);
    TypeOnState state;
    EXPECT_EQ(m_template->FillTypeOnState(true, &state), 5);
    EXPECT_EQ(state.paragraphEnds, (std::vector<int32_t>{1}));
    EXPECT_EQ(state.visibility, (std::vector<double>(5, 1.0)));
    EXPECT_EQ(state.characters.size(), 5u);
}

TEST_F(TypeOnTemplate, AnEnabledTypeOnTakesTheRateOfItsNode)
{
    // 301 frames, the last and the pause's not typing: 4 steps in 299.
    m_template->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 0);
    m_template->Enable(1);
    EXPECT_TRUE(m_template->Editor().IsRateComputed());
    EXPECT_DOUBLE_EQ(m_template->Editor().GetRate(), 4 * 30.0 / 299);
    // A node as short as its pauses has no rate, not an endless one.
    ASSERT_TRUE(m_node->SetEndFrame(kTypeStart + 1, false, false));
    m_template->UpdateRate(true, true);
    EXPECT_EQ(m_template->Editor().GetRate(), 0.0);
}

TEST(TypeOnPauseWalk, TellsHowFarTypingWent)
{
    TypeOnState state;
    state.paragraphEnds = {4, 9};
    const struct
    {
        int32_t frame;
        bool pause;
        int32_t passed;
        int32_t reached;
    } cases[] = {
        {10, false, 0, -1}, {16, true, 1, 5}, {20, false, 1, 5}, {32, true, 2, 10}, {1000, false, 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        TypeOnPausePosition position;
        EXPECT_EQ(FindTypeOnPauseFrame(c.frame, 3.0, &state, &position), c.pause);
        EXPECT_EQ(position.passed, c.passed);
        EXPECT_EQ(position.reached, c.reached);
    }
    EXPECT_FALSE(FindTypeOnPauseFrame(16, 3.0, nullptr));
    EXPECT_FALSE(FindTypeOnPauseFrame(16, -3.0, &state));
    // Steps at a huge number of frames each: no pause, no overflow.
    EXPECT_FALSE(FindTypeOnPauseFrame(std::numeric_limits<int32_t>::max(), 1e300, &state));
}

} // namespace
} // namespace orvia::test
