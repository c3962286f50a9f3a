// The 3D text manager as a 3D template on air drives it: enabled on its
// output the template loads its text as the first unit; each frame its
// draw hooks start, draw, move and retire the units; a text sent to the
// running template follows as a new unit; the commands embedded in the
// text fire when their characters reach their trigger.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/Messaging.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateTextCommands.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextCommand.h"
#include "templates3d/textmgr/TextManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace orvia::test {
namespace {

constexpr int32_t kStart = 0;
constexpr int32_t kEnd = 600;
constexpr uint32_t kManagerSceneRunning = 0x4u;
constexpr double kWorldPerPixel = 0.002;
constexpr double kRate = 0.05;

class TextManagerOnAir : public CurrentGLSceneTest
{
protected:
    void SetUp() override
    {
        CurrentGLSceneTest::SetUp();
        m_output.fieldPlay = true;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetStartFrame(kStart, false));
        ASSERT_TRUE(m_node->SetEndFrame(kEnd, false, false));
        m_template->SetWorldPerPixel(kWorldPerPixel);
        ASSERT_EQ(m_template->ParseRtf(Rtf("AB").c_str()), S_OK);
        m_template->Editor().SetBox(-2.0, 2.0, 1.0, -1.0);
        m_template->Editor().SetFrameRate(30.0f);
        m_template->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
        m_template->Editor().SetRate(kRate);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        CurrentGLSceneTest::TearDown();
    }
    static std::string Rtf(const std::string& body)
    {
        return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
    }
    // On air in a mode: the scene plays and the template is enabled.
    C3DTextMgr& GoOnAir(int32_t mode, bool reverse = false)
    {
        m_template->SetAnimationMode(mode);
        m_template->Editor().SetOption(C3DTemplateEditor::kReverseScroll, reverse ? 1 : 0);
        m_scene.SetPlayStateWord(kManagerSceneRunning);
        m_template->Enable(1);
        return *m_template->GetTextManager();
    }
    // One frame or field as the scene draws the template: before-frame hook,
    // the draw, after-frame hook.
    void Play(int32_t frame, int32_t field = 0)
    {
        CPrimitive* primitive = m_template;
        primitive->PreRenderEffects(m_node, frame, field);
        primitive->DrawContent(nullptr, &frame, field);
        primitive->PostRenderEffects(m_node, frame, field);
    }
    ThreeDRenderUnit* Unit(int32_t index) { return m_template->GetTextManager()->GetRenderUnit(index); }

    CSceneGraph m_scene{false};
    FakeSceneOutput m_output;
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TextManagerOnAir, TheEditorsModeAndDirectionGiveTheManagersMode)
{
    const struct
    {
        int32_t mode;
        bool reverse;
        int32_t managerMode;
    } cases[] = {
        {C3DTemplateEditor::kCrawl, true, C3DTextMgr::kCrawlRight},
        {C3DTemplateEditor::kCrawl, false, C3DTextMgr::kCrawlLeft},
        {C3DTemplateEditor::kRoll, true, C3DTextMgr::kRollDown},
        {C3DTemplateEditor::kRoll, false, C3DTextMgr::kRollUp},
        {C3DTemplateEditor::kTypeOn, true, C3DTextMgr::kTypeOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.reverse);
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        C3DTextMgr& manager = GoOnAir(c.mode, c.reverse);
        EXPECT_EQ(manager.GetMode(), c.managerMode);
        EXPECT_EQ(manager.GetState(), C3DTextMgr::kRunning);
        EXPECT_EQ(manager.GetRenderUnitCount(), 1);
        EXPECT_DOUBLE_EQ(manager.GetSpeed(), kRate);
        EXPECT_DOUBLE_EQ(manager.GetFieldSpeed(), kRate / 2);
    }
}

// Enabled again while on air, a manager that has run out of units starts
// again from the text, except in a crawl or a roll, whose units run on;
// the latch holds while the output plays and goes once it stops.
TEST_F(TextManagerOnAir, AnEnableOnAirReloadsAnEmptyManagerExceptInACrawlOrRoll)
{
    const struct
    {
        int32_t mode;
        int32_t unitsAfter;
    } cases[] = {
        {C3DTemplateEditor::kTypeOn, 1},
        {C3DTemplateEditor::kCrawl, 0},
        {C3DTemplateEditor::kRoll, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        C3DTextMgr& manager = GoOnAir(c.mode);
        ASSERT_TRUE(m_template->IsOutputEnabled());
        ASSERT_EQ(manager.GetRenderUnitCount(), 1);
        manager.FlushUnits(true);
        ASSERT_EQ(manager.GetRenderUnitCount(), 0);
        m_template->Enable(1);
        EXPECT_EQ(manager.GetRenderUnitCount(), c.unitsAfter);
        EXPECT_TRUE(m_template->IsOutputEnabled());
    }
    // A disable while the scene plays keeps the latch, and says so.
    EXPECT_TRUE(m_template->DisableForOutput());
    EXPECT_TRUE(m_template->IsOutputEnabled());
    // The frame buffer still playing holds it too.
    m_scene.SetPlayStateWord(0);
    m_output.playing = true;
    EXPECT_TRUE(m_template->DisableForOutput());
    EXPECT_TRUE(m_template->IsOutputEnabled());
    m_output.playing = false;
    EXPECT_FALSE(m_template->DisableForOutput());
    EXPECT_FALSE(m_template->IsOutputEnabled());
}

// Enabled again on air, the template takes its rate for the transformation
// its node plays, from the node's length (a template that draws its glyph
// nodes) or leaves it to the manager (one that draws through it); the rate
// then stands while the node plays that transformation, and another one
// gives it afresh. A template that draws its glyph nodes keeps no units in
// its manager.
TEST_F(TextManagerOnAir, AnEnableOnAirTakesTheRateAfreshOnlyForAnotherTransformation)
{
    const struct
    {
        bool throughManager;
        int32_t unitsAfter;
    } cases[] = {
        {true, 1},
        {false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throughManager);
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        m_template->Editor().SetRate(kRate);
        m_output.fieldPlay = c.throughManager;
        C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
        ASSERT_TRUE(m_template->IsOutputEnabled());
        const CTransformation* first = m_node->GetTransformation();
        ASSERT_NE(first, nullptr);
        m_template->Editor().SetRateTransformation(nullptr);
        m_template->Editor().SetRateComputed(false);
        ASSERT_EQ(manager.Load(), S_OK);
        m_template->Enable(1);
        EXPECT_EQ(m_template->Editor().GetRateTransformation(), first);
        EXPECT_TRUE(m_template->Editor().IsRateComputed());
        const double own = m_template->GetCurrentRate();
        EXPECT_NE(own, kRate);
        EXPECT_DOUBLE_EQ(m_template->Editor().GetRate(), c.throughManager ? kRate : own);
        EXPECT_EQ(manager.GetRenderUnitCount(), c.unitsAfter);

        // The same transformation: the rate stands.
        m_template->Editor().SetRate(kRate);
        ASSERT_EQ(manager.Load(), S_OK);
        m_template->Enable(1);
        EXPECT_DOUBLE_EQ(m_template->Editor().GetRate(), kRate);
        EXPECT_EQ(manager.GetRenderUnitCount(), c.unitsAfter);

        // Another one: the rate is taken afresh.
        const QString other = QStringLiteral("Effect Other %1").arg(c.throughManager);
        ASSERT_TRUE(m_node->AddTransformation(other, false, nullptr, kStart));
        const CTransformation* second = m_node->GetTransformation();
        ASSERT_NE(second, first);
        ASSERT_EQ(manager.Load(), S_OK);
        m_template->Enable(1);
        EXPECT_EQ(m_template->Editor().GetRateTransformation(), second);
        EXPECT_DOUBLE_EQ(m_template->Editor().GetRate(), c.throughManager ? kRate : m_template->GetCurrentRate());
        EXPECT_EQ(manager.GetRenderUnitCount(), c.unitsAfter);
    }
    m_output.fieldPlay = true;
}

// The first enable on air measures the template's box over its laid-out
// lines again, and a template that draws its glyph nodes leaves its
// manager empty, while one that draws through it starts it from its text.
TEST_F(TextManagerOnAir, AFirstEnableMeasuresTheBoxAndOnlyAManagerThatDrawsKeepsItsUnits)
{
    for (const bool throughManager : {false, true}) {
        SCOPED_TRACE(throughManager);
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        ASSERT_FALSE(m_template->IsOutputEnabled());
        m_output.fieldPlay = throughManager;
        const float stale[6] = {7.0f, 9.0f, 7.0f, 9.0f, 0.0f, 0.0f};
        m_template->SetExtents(stale);
        m_template->SetAnimationMode(C3DTemplateEditor::kTypeOn);
        ASSERT_EQ(m_template->GetTextManager()->Load(), S_OK);
        m_scene.SetPlayStateWord(kManagerSceneRunning);
        m_template->Enable(1);
        ASSERT_TRUE(m_template->IsOutputEnabled());
        const std::array<float, 6> box = m_template->GetExtents();
        EXPECT_LT(box[0], box[1]) << "the box of the text \"AB\"";
        EXPECT_LT(box[1], 7.0f) << "measured again, not the stale box";
        EXPECT_LT(box[2], box[3]);
        EXPECT_EQ(m_template->GetTextManager()->GetRenderUnitCount(), throughManager ? 1 : 0);
    }
    m_output.fieldPlay = true;
}

TEST_F(TextManagerOnAir, ACrawlTheSceneDrawsFieldByFieldMovesItsSpeedEveryFrame)
{
    // Ten seconds at 29.97 frames, two fields each, drawn by the scene's
    // render pass as playout draws it.
    constexpr int32_t kFrames = 300;
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    m_template->Editor().SetRate(1e-3);
    manager.SetSpeed(1e-3 / kWorldPerPixel);
    ThreeDRenderUnit* unit = Unit(0);
    ASSERT_NE(unit, nullptr);
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        for (int32_t field : {1, 2})
            m_scene.Render(-1, frame, field, 0, false);
    }
    EXPECT_EQ(manager.GetRenderUnitCount(), 1);
    EXPECT_NEAR(unit->m_ptPos[0], -kFrames * 1e-3, 1e-9);
    EXPECT_EQ(manager.GetBusyCount(), 0) << "the lock is given back after every field";
    // The position of the designated field (field 1 first) is kept for it.
    EXPECT_NEAR(unit->m_ptFirstFieldPos[0], -(kFrames - 0.5) * 1e-3, 1e-9);
}

TEST_F(TextManagerOnAir, AnUpdateBeforeTheLoadOrAnInPlaceUpdateWithNothingToReplaceFails)
{
    C3DTextMgr& manager = *m_template->GetTextManager();
    EXPECT_EQ(manager.Update(C3DTextMgr::kAppendUpdate, nullptr), E_FAIL);
    EXPECT_EQ(manager.GetRenderUnitCount(), 0);
    GoOnAir(C3DTemplateEditor::kCrawl);
    ASSERT_EQ(manager.Clear(0), S_OK);
    EXPECT_EQ(manager.Update(C3DTextMgr::kInPlaceUpdate, nullptr), E_FAIL);
    EXPECT_EQ(manager.GetRenderUnitCount(), 0);
    EXPECT_EQ(manager.Display(nullptr), E_INVALIDARG);
    EXPECT_EQ(manager.Defer(nullptr), E_INVALIDARG);
    EXPECT_EQ(manager.GetRenderUnit(5), nullptr);
}

TEST_F(TextManagerOnAir, ACrawlMovesItsSpeedAFrameAndHalfOfItAField)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ASSERT_TRUE(m_template->UseTextManager());
    ThreeDRenderUnit* unit = Unit(0);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->m_bStatic);
    for (int32_t frame = 0; frame < 10; ++frame)
        Play(frame);
    EXPECT_NEAR(unit->m_ptPos[0], -10 * kRate, 1e-12);
    EXPECT_EQ(manager.GetFrame(), 10u);
    // Fields 1 and 2 of one frame: half a step each.
    Play(10, 1);
    Play(10, 2);
    EXPECT_NEAR(unit->m_ptPos[0], -11 * kRate, 1e-12);
    // The frame counter moves on fields 0 and 1 only.
    EXPECT_EQ(manager.GetFrame(), 11u);
}

TEST_F(TextManagerOnAir, ARollMovesAlongY)
{
    const struct
    {
        bool reverse;
        double y;
    } cases[] = {{false, 3 * kRate}, {true, -3 * kRate}};
    for (const auto& c : cases) {
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        GoOnAir(C3DTemplateEditor::kRoll, c.reverse);
        for (int32_t frame = 0; frame < 3; ++frame)
            Play(frame);
        ASSERT_NE(Unit(0), nullptr);
        EXPECT_NEAR(Unit(0)->m_ptPos[1], c.y, 1e-12) << c.reverse;
        EXPECT_EQ(Unit(0)->m_ptPos[0], 0.0);
    }
}

TEST_F(TextManagerOnAir, ANewTextFollowsTheTextOnAirAndEntersFromTheEntryEdge)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    ASSERT_EQ(manager.GetRenderUnitCount(), 2);
    ThreeDRenderUnit* second = Unit(1);
    EXPECT_FALSE(second->m_bStatic);
    // Behind the first at the gap, but never inside the window.
    const RectD first = Unit(0)->GetExtent(true);
    const RectD next = second->GetExtent(true);
    EXPECT_GE(next.left, first.right);
    EXPECT_GE(second->m_ptPos[0], manager.GetWindow().right);
    // It shows from the frame its leading edge reaches the window.
    Play(1);
    EXPECT_EQ(Unit(0)->m_nStartFrame, 0u);
    EXPECT_EQ(second->m_nStartFrame, 1u);
}

TEST_F(TextManagerOnAir, AUnitBeyondTheEntryEdgeIsNotShownYet)
{
    // A window narrower than the text: the next unit waits outside it.
    m_template->Editor().SetBox(-0.05, 0.05, 1.0, -1.0);
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    ASSERT_EQ(manager.GetRenderUnitCount(), 2);
    Play(0);
    EXPECT_TRUE(Unit(0)->m_bVisible);
    EXPECT_FALSE(Unit(1)->m_bVisible);
    EXPECT_EQ(Unit(1)->m_nStartFrame, ThreeDRenderUnit::kUnsetFrame);
    // "flush": the unit not yet in the window goes.
    manager.Flush(false);
    EXPECT_EQ(manager.GetRenderUnitCount(), 1);
    // "clear": all.
    manager.Flush(true);
    EXPECT_EQ(manager.GetRenderUnitCount(), 0);
    EXPECT_FALSE(manager.IsLooping());
}

TEST_F(TextManagerOnAir, HeldUpdatesWaitAndShowTogetherWhenReleased)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    manager.HoldUpdates();
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    ASSERT_EQ(m_template->ParseRtf(Rtf("EF").c_str()), S_OK);
    EXPECT_EQ(manager.GetRenderUnitCount(), 1);
    EXPECT_EQ(manager.GetPendingCount(), 2);
    EXPECT_TRUE(manager.ReleaseUpdates());
    EXPECT_EQ(manager.GetRenderUnitCount(), 3);
    EXPECT_EQ(manager.GetPendingCount(), 0);
    EXPECT_FALSE(manager.IsHoldingUpdates());
    EXPECT_FALSE(manager.ReleaseUpdates());
}

TEST_F(TextManagerOnAir, AUnitThatLeftTheWindowIsRetired)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    m_template->Editor().SetRate(1.0);
    manager.SetSpeed(1.0 / kWorldPerPixel);
    // One world unit a frame from 0 in a window -2 .. 2: the text's right
    // edge is past the left one after three frames, not before.
    Play(0);
    Play(1);
    EXPECT_EQ(manager.GetRenderUnitCount(), 1);
    Play(2);
    EXPECT_EQ(manager.GetRenderUnitCount(), 0);
}

TEST_F(TextManagerOnAir, StaticAndTypeOnUnitsNeverLeave)
{
    for (int32_t mode : {C3DTemplateEditor::kTypeOn}) {
        C3DTextMgr& manager = GoOnAir(mode);
        manager.SetSpeed(100.0);
        for (int32_t frame = 0; frame < 40; ++frame)
            Play(frame);
        EXPECT_EQ(manager.GetRenderUnitCount(), 1);
        EXPECT_EQ(Unit(0)->m_ptPos, (std::array<double, 2>{0.0, 0.0}));
    }
}

TEST_F(TextManagerOnAir, TypeOnUnitsTypeOneAfterAnother)
{
    // Two steps a second at 30 frames: a step every 15 frames.
    m_template->Editor().SetRate(2.0);
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kTypeOn);
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    ASSERT_EQ(manager.GetRenderUnitCount(), 2);
    ThreeDRenderUnit* first = Unit(0);
    ThreeDRenderUnit* second = Unit(1);
    ASSERT_NE(first->m_pTypeOn, nullptr);
    ASSERT_NE(second->m_pTypeOn, nullptr);
    EXPECT_EQ(first->m_pTypeOn->typeOnCount, 2);
    auto shown = [](const ThreeDRenderUnit& unit) {
        std::string marks;
        for (const CCharacterPrimitive* c : unit.Characters())
            marks += c->GetVisibility() == 1.0 ? '#' : '.';
        return marks;
    };
    // Stacked below the first, not moving.
    EXPECT_EQ(second->m_ptPos[0], 0.0);
    EXPECT_LT(second->m_ptPos[1], 0.0);
    int32_t frame = 0;
    for (; frame <= 16; ++frame)
        Play(frame);
    EXPECT_EQ(shown(*first), "#.");
    EXPECT_FALSE(second->m_bVisible) << "waits for the first to finish";
    while (!first->m_pTypeOn->finished && frame < 100)
        Play(frame++);
    ASSERT_TRUE(first->m_pTypeOn->finished);
    EXPECT_EQ(shown(*first), "##");
    // The frame the first finishes, the second starts.
    EXPECT_TRUE(second->m_bVisible);
    EXPECT_EQ(second->m_pTypeOn->startFrame, frame - 1);
    EXPECT_EQ(shown(*second), "..");
    for (int32_t i = 0; i < 16; ++i)
        Play(frame++);
    EXPECT_EQ(shown(*second), "#.");
}

TEST_F(TextManagerOnAir, PauseHoldsResumeMovesAgainAndEndStopsAtOnce)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    const double before = Unit(0)->m_ptPos[0];
    // An embedded pause without a number holds indefinitely.
    ASSERT_EQ(m_template->FireTextCommand(CTextCommand{-1, 0, kRtfEventPause, C3DTextMgr::kHoldForever}), S_OK);
    EXPECT_EQ(manager.GetHold(), C3DTextMgr::kHoldForever);
    Play(1);
    Play(2);
    EXPECT_EQ(Unit(0)->m_ptPos[0], before);
    manager.SetHold(0);
    Play(3);
    EXPECT_NEAR(Unit(0)->m_ptPos[0], before - kRate, 1e-12);
    // "end": no more motion, and the manager stops two frames later.
    manager.SetHold(C3DTextMgr::kHoldEnd);
    EXPECT_EQ(manager.GetState(), C3DTextMgr::kEnding);
    const double ended = Unit(0)->m_ptPos[0];
    Play(4);
    EXPECT_EQ(manager.GetState(), C3DTextMgr::kEnding);
    Play(5);
    EXPECT_EQ(manager.GetState(), C3DTextMgr::kStopped);
    Play(6);
    EXPECT_EQ(Unit(0)->m_ptPos[0], ended);
    EXPECT_EQ(manager.Update(C3DTextMgr::kAppendUpdate, nullptr), E_FAIL);
}

TEST_F(TextManagerOnAir, AnEmbeddedCommandFiresWhenItsCharacterReachesItsTrigger)
{
    // "pause 5" at the leading edge of B reaching the window's middle.
    ASSERT_EQ(m_template->ParseRtf(Rtf("AB\\lmid\\pause5 C").c_str()), S_OK);
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ASSERT_EQ(manager.GetRenderUnitCount(), 1);
    ThreeDRenderUnit* unit = Unit(0);
    ASSERT_EQ(unit->Commands().size(), 1u);
    const RectD filed = unit->Commands().begin()->first;
    double b[4];
    ASSERT_TRUE(m_template->GetCharExtents(1, b));
    EXPECT_EQ(filed.left, b[0]) << "filed under its own character, not the unit";
    // Crawling left from its place, B's left edge reaches the middle (0).
    int32_t frame = 0;
    manager.SetSpeed(0.01 / kWorldPerPixel);
    while (!unit->Commands().empty() && frame < 1000)
        Play(frame++);
    ASSERT_TRUE(unit->Commands().empty());
    EXPECT_LE(filed.left + unit->m_ptPos[0], 0.0);
    EXPECT_GT(filed.left + unit->m_ptPos[0], -0.02);
    EXPECT_EQ(manager.GetHold(), 4) << "counted down once after the frame it fired";
}

// Commands that throw when an embedded command fires on air.
class ThrowingTextCommands : public ITemplateTextCommands
{
public:
    void SetHold(int32_t) override { throw std::runtime_error("hold"); }
    void SetSpeed(double) override {}
    void Flush(bool) override {}
    void SetLoop(const RtfEvent&) override {}
    void MarkLoopStart() override {}
    void SetBackgroundMargin(int32_t, double) override {}
};

// A command that throws as it fires is caught inside the frame's step:
// logged, the lock given back, the crawl going on with the next frame.
TEST_F(TextManagerOnAir, AnExceptionInAFrameStepIsLoggedAndTheLockGivenBack)
{
    ASSERT_EQ(m_template->ParseRtf(Rtf("AB\\lmid\\pause5 C").c_str()), S_OK);
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ThreeDRenderUnit* unit = Unit(0);
    ASSERT_NE(unit, nullptr);
    ThrowingTextCommands throwing;
    m_template->SetTextCommands(&throwing);
    manager.SetSpeed(0.01 / kWorldPerPixel);
    LogCapture log;
    int32_t frame = 0;
    while (!unit->Commands().empty() && frame < 1000)
        Play(frame++);
    ASSERT_LT(frame, 1000) << "the command fired";
    EXPECT_GE(log.Count("Main", "Caught exception in C3DTextMgr::PostRender"), 1u);
    EXPECT_EQ(manager.GetBusyCount(), 0);
    bool locked = false;
    std::thread other([&] {
        locked = manager.TryLock();
        if (locked)
            manager.Unlock();
    });
    other.join();
    EXPECT_TRUE(locked) << "another thread takes the lock";
    const double before = unit->m_ptPos[0];
    Play(frame);
    EXPECT_LT(unit->m_ptPos[0], before) << "the crawl goes on";
    m_template->SetTextCommands(&manager);
}

TEST_F(TextManagerOnAir, TheTriggersCompareTheEdgesWithTheWindowInTheDirectionOfMotion)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    // Window -2 .. 2; crawling left (-x): the leading edge is the left, the
    // entry edge the right; an offset of 100 pixels is 0.2.
    const struct
    {
        int32_t trigger;
        int32_t offset;
        RectD x;
        bool holds;
    } cases[] = {
        {0, 0, {2.0, 3.0, 0.5, 0.0}, true},    // lon: the left edge at the right edge
        {0, 0, {2.1, 3.0, 0.5, 0.0}, false},
        {0, 100, {1.9, 3.0, 0.5, 0.0}, false}, // 0.2 past it, not yet
        {0, 100, {1.8, 3.0, 0.5, 0.0}, true},
        {1, 0, {-2.0, 0.0, 0.5, 0.0}, true},   // loff: at the left edge
        {2, 0, {0.1, 1.0, 0.5, 0.0}, false},   // lmid
        {2, 0, {0.0, 1.0, 0.5, 0.0}, true},
        {3, 100, {-1.8, 1.0, 0.5, 0.0}, true}, // lat: 0.2 inside from the left
        {3, 100, {-1.7, 1.0, 0.5, 0.0}, false},
        {5, 0, {-3.0, -2.0, 0.5, 0.0}, true},  // toff: the right edge at the left edge
        {10, 0, {-1.0, 1.0, 0.5, 0.0}, true},  // mmid
        {-1, 0, {-1.0, 1.0, 0.5, 0.0}, false}, // never through a trigger
        {12, 0, {-1.0, 1.0, 0.5, 0.0}, false},
    };
    for (const auto& c : cases) {
        CTextCommand command;
        command.nTrigger = c.trigger;
        command.nOffset = c.offset;
        EXPECT_EQ(manager.TriggerHolds(command, c.x), c.holds) << c.trigger << " " << c.x.left;
    }
}

TEST_F(TextManagerOnAir, ALoopingUnitComesRoundAWindowLengthBehind)
{
    m_node->GetActiveTransformation()->SetLoop(true);
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ASSERT_TRUE(manager.IsLooping());
    manager.SetSpeed(0.25 / kWorldPerPixel);
    // The marker covers the whole unit: the cycle starts as it enters.
    Play(0);
    EXPECT_DOUBLE_EQ(manager.GetLoopGap(), 4.0) << "one unit: the window's length";
    ThreeDRenderUnit* unit = Unit(0);
    int32_t frame = 1;
    double lastX = unit->m_ptPos[0];
    bool cameRound = false;
    while (frame < 200 && !cameRound) {
        Play(frame++);
        cameRound = unit->m_ptPos[0] > lastX;
        lastX = unit->m_ptPos[0];
    }
    ASSERT_TRUE(cameRound);
    ASSERT_EQ(manager.GetRenderUnitCount(), 1);
    EXPECT_EQ(Unit(0), unit);
    // It starts again a window's length behind where it left.
    EXPECT_GE(unit->GetExtent(true).left, manager.GetWindow().right - 0.25);
}

TEST_F(TextManagerOnAir, ARefitOverOneFrameOrLessGivesNoSpeed)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ThreeDRenderUnit* unit = Unit(0);
    // The frames are the node's length less one: a node of one frame or
    // less has none.
    EXPECT_EQ(manager.FittedSpeed(*unit, 0), 0.0);
    EXPECT_EQ(manager.FittedSpeed(*unit, -1), 0.0);
    EXPECT_DOUBLE_EQ(manager.FittedSpeed(*unit, 100), m_template->GetTravelDistance() / 100);
}

TEST_F(TextManagerOnAir, BackgroundBoxesGoBehindRunsOfOneMaterialAndNotBehindClearOnes)
{
    constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    constexpr float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    constexpr float kClear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    const struct
    {
        const char* name;
        std::vector<const float*> colours;
        size_t boxes;
    } cases[] = {
        {"one material: one box", {kRed, kRed, kRed}, 1},
        {"another between: three", {kRed, kBlue, kRed}, 3},
        {"alpha 0: none", {kClear, kClear, kClear}, 0},
        {"a clear one splits the run", {kRed, kClear, kRed}, 2},
    };
    ASSERT_EQ(m_template->ParseRtf(Rtf("ABC").c_str()), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CCharacterPrimitive*> letters = m_template->GetTextCharacters();
        ASSERT_EQ(letters.size(), 3u);
        for (size_t i = 0; i < letters.size(); ++i)
            std::copy(c.colours[i], c.colours[i] + 4, letters[i]->Surfaces().Surface(3)->diffuse.begin());
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        GoOnAir(C3DTemplateEditor::kCrawl);
        ThreeDRenderUnit* unit = Unit(0);
        ASSERT_NE(unit, nullptr);
        UnitBackgrounds& backgrounds = unit->Backgrounds();
        ASSERT_EQ(backgrounds.Boxes().size(), c.boxes);
        EXPECT_EQ(backgrounds.GetFloatCount(), static_cast<int32_t>(c.boxes) * 48);
        std::vector<float> floats(static_cast<size_t>(backgrounds.GetFloatCount()));
        float* cursor = floats.data();
        const std::vector<UnitBackgrounds::Batch> batches = backgrounds.BuildBatches(cursor);
        ASSERT_EQ(batches.size(), c.boxes);
        EXPECT_EQ(cursor, floats.data() + floats.size());
        for (size_t b = 0; b < batches.size(); ++b) {
            EXPECT_EQ(batches[b].vertexCount, 6);
            EXPECT_EQ(batches[b].firstVertex, static_cast<int32_t>(6 * b));
        }
    }
    // One box takes in the whole run, grown by the margins (5 of a 200th).
    const std::vector<CCharacterPrimitive*> letters = m_template->GetTextCharacters();
    for (CCharacterPrimitive* letter : letters)
        std::copy(kRed, kRed + 4, letter->Surfaces().Surface(3)->diffuse.begin());
    m_scene.SetPlayStateWord(0);
    m_template->Disable();
    GoOnAir(C3DTemplateEditor::kCrawl);
    const UnitBackgrounds::Box& box = Unit(0)->Backgrounds().Boxes().at(0);
    float first[6], last[6];
    letters.front()->GetLocalBounds(first, letters.front()->GetOwnerNode()->GetAnimationState(0, 0));
    letters.back()->GetLocalBounds(last, letters.back()->GetOwnerNode()->GetAnimationState(0, 0));
    EXPECT_FLOAT_EQ(box.bounds[0], first[0] - 0.025f);
    EXPECT_FLOAT_EQ(box.bounds[1], last[1] + 0.025f);
}

TEST_F(TextManagerOnAir, AUnitDrawsItsBackgroundsAndCharactersAtItsPosition)
{
    for (CCharacterPrimitive* letter : m_template->GetTextCharacters())
        letter->Surfaces().Surface(3)->diffuse = {0.0f, 0.0f, 1.0f, 1.0f};
    GoOnAir(C3DTemplateEditor::kCrawl);
    for (int32_t frame = 0; frame < 4; ++frame)
        Play(frame);
    m_gl.ClearCalls();
    Play(4);
    std::string drawn;
    for (const std::string& call : m_gl.Calls())
        drawn += call + "\n";
    // The template's transformation moves what the unit draws by its position.
    const std::string moved = "Translatef(-0.2, 0, 0)";
    EXPECT_NE(drawn.find(moved), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("Begin"), std::string::npos) << "the background's two triangles";
}

TEST_F(TextManagerOnAir, AnEventCueFiredOnThePlayoutThreadIsNotedOnTheInterfaceThread)
{
    GoOnAir(C3DTemplateEditor::kCrawl);
    m_output.cueFrame = 42;
    CTextCommand cue{-1, 0, kRtfEventEvent, 7};
    int32_t fired = E_FAIL;
    std::thread playout([&] { fired = m_template->FireTextCommand(cue); });
    playout.join();
    EXPECT_EQ(fired, S_OK);
    // Nothing written from the playout thread: the cue waits for this thread.
    EXPECT_TRUE(m_template->GetEvents().empty());
    EXPECT_TRUE(WaitPumping([&] { return !m_template->GetEvents().empty(); }, 5000));
    EXPECT_EQ(m_template->GetEvents().at(42), 7);
    // On this thread it is noted at once.
    m_output.cueFrame = 43;
    ASSERT_EQ(m_template->FireTextCommand(cue), S_OK);
    EXPECT_EQ(m_template->GetEvents().at(43), 7);
}

TEST_F(TextManagerOnAir, AUnitRetiredOnThePlayoutThreadLetsGoOfItsNodesOnTheInterfaceThread)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    ASSERT_EQ(manager.GetRenderUnitCount(), 2);
    std::vector<std::shared_ptr<LivenessToken>> held;
    for (CCharacterPrimitive* character : Unit(1)->Characters())
        held.push_back(character->GetOwnerNode()->GetLivenessToken());
    ASSERT_FALSE(held.empty());
    // A new text: the template lets go of the nodes of "CD", which the
    // update's unit still shows.
    ASSERT_EQ(m_template->ParseRtf(Rtf("EF").c_str()), S_OK);
    MessageQueue::ForCurrentThread()->DispatchAvailable();
    for (const auto& token : held)
        EXPECT_TRUE(token->IsAlive()) << "kept by the unit that shows it";
    std::thread playout([&] { manager.Clear(0); });
    playout.join();
    EXPECT_EQ(manager.GetRenderUnitCount(), 0);
    for (const auto& token : held)
        EXPECT_TRUE(token->IsAlive()) << "not deleted on the playout thread";
    MessageQueue::ForCurrentThread()->DispatchAvailable();
    for (const auto& token : held)
        EXPECT_FALSE(token->IsAlive()) << "gone on this thread";
}

TEST_F(TextManagerOnAir, OverlappingCharactersTakeTheStencilPassesOnlyWithStencilEdges)
{
    // B moved back onto A.
    ASSERT_EQ(m_template->ParseRtf(Rtf("ABC").c_str()), S_OK);
    CNode* b = m_template->GetTextCharacters().at(1)->GetOwnerNode();
    ASSERT_TRUE(m_template->MoveNodeBy(b, -0.03, 0.0, 0.0));
    const struct
    {
        bool stencilEdges;
        bool passes;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        m_template->SetFlag(C3DTemplate::kEdgeRendering, c.stencilEdges);
        m_scene.SetPlayStateWord(0);
        m_template->Disable();
        GoOnAir(C3DTemplateEditor::kCrawl);
        m_gl.ClearCalls();
        Play(0);
        std::string calls;
        for (const std::string& call : m_gl.Calls())
            calls += call + "\n";
        EXPECT_EQ(calls.find("ColorMask(0, 0, 0, 0)") != std::string::npos, c.passes) << c.stencilEdges;
        EXPECT_EQ(calls.find("ColorMask(1, 1, 1, 1)") != std::string::npos, c.passes) << c.stencilEdges;
    }
}

} // namespace
} // namespace orvia::test
