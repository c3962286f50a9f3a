// The scene as a clip for an editing system: the capture converter's layout
// of pauses, loops and transforms as output frames, and the scene's capture
// options, capture position and adjusted length around it.

#include "support/LogCapture.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/dispatch/Variant.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/DelayCalc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// An events primitive with loops and the activations of its playback events.
class TimelineEvents : public orvia::test::TestPrimitive, public orvia::IEventTimelineRole
{
public:
    TimelineEvents() : TestPrimitive(ptype::Events) {}
    std::unique_ptr<LoopSpan> GetLoopAt(int32_t frame) override
    {
        for (const LoopSpan& loop : loops) {
            if (loop.start <= frame && frame <= loop.end) {
                return std::make_unique<LoopSpan>(loop);
            }
        }
        return nullptr;
    }
    QStringList GetActivationNames(const CTransformation&, int32_t keyFrame) const override
    {
        const auto it = activations.find(keyFrame);
        return it == activations.end() ? QStringList() : it->second;
    }
    int32_t ResetFiredEvents(const CTransformation&, int32_t, int32_t) override { return 0; }
    std::vector<LoopSpan> loops;
    std::map<int32_t, QStringList> activations;
};

// One output frame of the layout: its source frame and flag.
struct LayoutEntry
{
    int32_t position;
    int32_t frame;
    uint8_t flag;
};

class SceneCapture : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        m_scene.reset();
        CSceneGraph::SetEditingSystemMode(false);
        CSceneGraph::SetPluginClientAttached(false);
        SceneTest::TearDown();
    }
    // An events node whose transformation of the name runs from 0 to `last`.
    CNode* AddEvents(int32_t last, const QString& transform = QStringLiteral("Default"))
    {
        auto* primitive = new TimelineEvents;
        auto* node = new CNode(primitive, m_scene.get(), true);
        node->SetName(QStringLiteral("Events"));
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        if (transform != QStringLiteral("Default")) {
            EXPECT_TRUE(node->AddTransformation(transform, true, nullptr, 0));
            // Its own "Default" ends before any other node's.
            node->FindTransformation(QStringLiteral("Default"))->Resize(9.0f, false, true);
        }
        CTransformation* transformation = node->FindTransformation(transform);
        EXPECT_NE(transformation, nullptr);
        if (transformation) {
            transformation->Resize(static_cast<float>(last), false, true);
        }
        m_events->AddNode(transform, node);
        return node;
    }
    static TimelineEvents& Timeline(CNode* node) { return *dynamic_cast<TimelineEvents*>(node->GetPrimitive()); }
    CDelayCalc Build(bool workflow = false)
    {
        CDelayCalc converter;
        converter.SetTransitionWorkflow(workflow);
        converter.Build(*m_scene);
        return converter;
    }
    static void ExpectEntries(const CDelayCalc& converter, const std::vector<LayoutEntry>& entries)
    {
        for (const LayoutEntry& e : entries) {
            EXPECT_EQ(converter.MapFrame(e.position, nullptr), e.frame) << "position " << e.position;
            EXPECT_EQ(converter.GetFlag(e.position), e.flag) << "position " << e.position;
        }
    }

    orvia::test::ListTransformEventsScope m_scope;
    std::unique_ptr<CSceneGraph> m_scene = std::make_unique<CSceneGraph>(false);
    orvia::test::ListTransformEvents* m_events = m_scope.Last();
};

TEST_F(SceneCapture, AScenePlaysFrameForFrameWithoutPausesOrLoops)
{
    AddEvents(99);
    const CDelayCalc converter = Build();
    EXPECT_EQ(converter.GetLength(), 100);
    for (int32_t position = 0; position < 100; ++position) {
        ASSERT_EQ(converter.MapFrame(position, nullptr), position);
        ASSERT_EQ(converter.GetFlag(position), CDelayCalc::kPlainFrame);
    }
    EXPECT_EQ(converter.GetTransitionStarts(), (std::map<int32_t, QString>{{0, QStringLiteral("Default")}}));
}

TEST_F(SceneCapture, DelayPausesBecomeHoldFrames)
{
    struct Case
    {
        int32_t enabled; // 1 holds the frame before the pause
        int32_t held;
    };
    for (const Case c : {Case{1, 49}, Case{2, 50}}) {
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
        CNode* events = AddEvents(99);
        ASSERT_TRUE(events->SetPause(50, c.enabled, 2, 30));
        ASSERT_TRUE(events->SetPause(70, 1, 1, 99)) << "a key-press pause holds nothing";
        const CDelayCalc converter = Build();
        EXPECT_EQ(converter.GetLength(), 130);
        ExpectEntries(converter, {{c.held - 1, c.held - 1, 1},
                                  {c.held, c.held, 3},
                                  {c.held + 29, c.held, 3},
                                  {c.held + 30, c.held, 1},
                                  {c.held + 31, c.held + 1, 1},
                                  {129, 99, 1}});
        EXPECT_TRUE(converter.IsHoldFrame(c.held + 10));
        EXPECT_FALSE(converter.IsHoldFrame(c.held + 30));
    }
}

TEST_F(SceneCapture, DelaysOfTwoNodesAtOneFrameAreHeldOneAfterTheOther)
{
    ASSERT_TRUE(AddEvents(99)->SetPause(50, 2, 2, 10));
    ASSERT_TRUE(AddEvents(99)->SetPause(50, 2, 2, 5));
    const CDelayCalc converter = Build();
    EXPECT_EQ(converter.GetLength(), 115);
    ExpectEntries(converter, {{50, 50, 3}, {64, 50, 3}, {65, 50, 1}, {66, 51, 1}});
}

TEST_F(SceneCapture, CountedLoopsRepeatTheirFrames)
{
    CNode* events = AddEvents(99);
    Timeline(events).loops.push_back({true, 20, 29, 2.0});
    const CDelayCalc converter = Build();
    EXPECT_EQ(converter.GetLength(), 120);
    ExpectEntries(converter, {{19, 19, 1}, {20, 20, 4}, {29, 29, 4}, {30, 20, 4}, {49, 29, 4}, {50, 30, 1}, {119, 99, 1}});
    EXPECT_EQ(converter.GetTransitionStarts(),
              (std::map<int32_t, QString>{{0, QStringLiteral("Default")}, {20, QString()}}));
}

TEST_F(SceneCapture, LoopKinds)
{
    struct Case
    {
        double iterations;
        bool enabled;
        int32_t length;
    };
    const Case cases[] = {
        {HUGE_VAL, true, 100}, // endless: plays once
        {1.0, false, 100},     // disabled
        {1.0, true, 110},
        {1000.0, true, 100 + 10 * (CDelayCalc::kMaxRepeat - 1)},
    };
    for (const Case& c : cases) {
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
        Timeline(AddEvents(99)).loops.push_back({c.enabled, 20, 29, c.iterations});
        EXPECT_EQ(Build().GetLength(), c.length) << c.iterations;
    }
}

TEST_F(SceneCapture, ADelayInsideALoopIsHeldOnEveryPass)
{
    CNode* events = AddEvents(99);
    Timeline(events).loops.push_back({true, 20, 29, 1.0});
    ASSERT_TRUE(events->SetPause(25, 2, 2, 4));
    const CDelayCalc converter = Build();
    EXPECT_EQ(converter.GetLength(), 118);
    ExpectEntries(converter, {{25, 25, 6}, {28, 25, 6}, {29, 25, 4}, {34, 20, 4}, {39, 25, 6}, {43, 25, 4}});
}

TEST_F(SceneCapture, TheWorkflowFollowsActivationsFromTransformToTransform)
{
    CNode* effectIn = AddEvents(59, QStringLiteral("Effect In"));
    AddEvents(79);
    m_events->lists[QStringLiteral("Default")];
    // The playback event at frame 40 of "Effect In" activates "Default".
    ASSERT_TRUE(effectIn->SetActiveTransformation(QStringLiteral("Effect In")));
    ASSERT_TRUE(effectIn->FindTransformation(QStringLiteral("Effect In"))
                    ->SetKey(orvia::attr::PlaybackEvent, 40, 1.0));
    effectIn->SetActiveTransformation(QStringLiteral("Default"));
    Timeline(effectIn).activations[40] = {QString(), QStringLiteral("Missing"), QStringLiteral("Default")};

    orvia::test::LogCapture log;
    const CDelayCalc converter = Build(true);
    EXPECT_EQ(log.Count("ZazuCGPlugin", "Parsing SceneGraph, transition workflow enabled"), 1u);
    EXPECT_EQ(log.Count("ZazuCGPlugin", "Found PlaybackEvent at f40 for \"Events\", transition \"Effect In\""), 1u);
    EXPECT_EQ(log.Count("ZazuCGPlugin", "Added playback segment for Default"), 1u);
    EXPECT_EQ(converter.GetLength(), 40 + 80);
    EXPECT_EQ(converter.GetTransitionStarts(),
              (std::map<int32_t, QString>{{0, QStringLiteral("Effect In")}, {40, QStringLiteral("Default")}}));
    EXPECT_EQ(converter.GetTransitionLength(*m_scene, QStringLiteral("Effect In")), 40);
    EXPECT_EQ(converter.GetTransitionLength(*m_scene, QStringLiteral("Default")), 80);
    EXPECT_EQ(converter.GetTransitionLength(*m_scene, QStringLiteral("Effect Out")), -1);
    QString name;
    EXPECT_EQ(converter.MapFrame(45, &name), 5);
    EXPECT_EQ(name, QStringLiteral("Default"));
    EXPECT_EQ(converter.MapFrame(39, &name), 39);
    EXPECT_EQ(name, QStringLiteral("Effect In"));
    EXPECT_EQ(effectIn->GetTransformationName(), QStringLiteral("Default")) << "the node's own transform is back";
}

TEST_F(SceneCapture, TheWorkflowWithoutItsTransformsLaysOutNothing)
{
    m_events->setName = QStringLiteral("Base");
    CNode* node = AddEvents(99, QStringLiteral("Base"));
    ASSERT_TRUE(node->SetActiveTransformation(QStringLiteral("Base")));
    ASSERT_TRUE(node->DeleteTransformation(QStringLiteral("Default")));
    m_events->lists.erase(QStringLiteral("Default"));
    EXPECT_EQ(Build(true).GetLength(), 0);
}

TEST_F(SceneCapture, FramesOutsideTheTable)
{
    AddEvents(9);
    const CDelayCalc converter = Build();
    QString name = QStringLiteral("untouched");
    EXPECT_EQ(converter.MapFrame(-1, &name), 0);
    EXPECT_EQ(name, QStringLiteral("untouched"));
    EXPECT_EQ(converter.MapFrame(500, &name), 9) << "the last entry";
    EXPECT_EQ(name, QStringLiteral("Default"));
    EXPECT_FALSE(converter.IsHoldFrame(-1));
    const CDelayCalc empty;
    EXPECT_EQ(empty.MapFrame(17, nullptr), 17);
    EXPECT_FALSE(empty.IsHoldFrame(3));
    EXPECT_EQ(empty.GetTransitionLength(*m_scene, QStringLiteral("Default")), -1);
}

// The scene's capture options, position and length in the plug-in mode.
TEST_F(SceneCapture, TheCapturePositionActivatesTheTransformPlayingThere)
{
    CNode* effectIn = AddEvents(59, QStringLiteral("Effect In"));
    AddEvents(79);
    m_events->lists[QStringLiteral("Default")];
    ASSERT_TRUE(effectIn->FindTransformation(QStringLiteral("Effect In"))
                    ->SetKey(orvia::attr::PlaybackEvent, 40, 1.0));
    Timeline(effectIn).activations[40] = {QStringLiteral("Default")};
    EXPECT_FALSE(m_scene->GetCaptureOptions());
    m_scene->SetCaptureOptions(true);
    EXPECT_TRUE(m_scene->GetCaptureOptions());
    EXPECT_EQ(m_scene->GetCaptureLength(), 120) << "a change of the options rebuilds";

    struct Case
    {
        int32_t position;
        int32_t frame;
        const char* active;
    };
    for (const Case& c : {Case{10, 10, "Effect In"}, Case{50, 10, "Default"}, Case{39, 39, "Effect In"}}) {
        EXPECT_EQ(m_scene->StartCapture(c.position), c.frame);
        EXPECT_EQ(m_scene->GetCapturePosition(), c.position);
        EXPECT_EQ(m_scene->GetActiveTransformName(), QString::fromLatin1(c.active)) << c.position;
    }
    EXPECT_EQ(m_scene->GetCaptureTransitionLength(QStringLiteral("Effect In")), 40);
}

TEST_F(SceneCapture, WithoutCaptureOptionsTheStoredTransitionPlays)
{
    orvia::test::FakePropertyManager manager;
    m_scene->SetPropertyManager(&manager);
    ASSERT_GE(m_scene->AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1, true), 0);
    m_events->lists[QStringLiteral("Effect In")];
    m_events->lists[QStringLiteral("Default")];
    ASSERT_TRUE(m_scene->SetSceneSettingText(QStringLiteral("_Active Transition"), QStringLiteral("Effect In")));

    EXPECT_EQ(m_scene->StartCapture(25), 25);
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default")) << "only in the editing-system mode";
    CSceneGraph::SetEditingSystemMode(true);
    EXPECT_EQ(m_scene->StartCapture(25), 25);
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Effect In"));
    m_scene->Clear(CSceneGraph::kClearAll);
}

TEST_F(SceneCapture, TheAdjustedLengthIsTheClipsInThePluginMode)
{
    ASSERT_TRUE(AddEvents(99)->SetPause(50, 2, 2, 30));
    EXPECT_EQ(m_scene->GetAdjustedAnimationLength(), 99) << "not in the plug-in mode";
    CSceneGraph::SetEditingSystemMode(true);
    EXPECT_EQ(m_scene->GetAdjustedAnimationLength(), 99) << "no client attached";
    CSceneGraph::SetPluginClientAttached(true);
    EXPECT_EQ(m_scene->GetAdjustedAnimationLength(), 130);
}

TEST_F(SceneCapture, AClipTooLongToLayOutIsLoggedAndLeavesNoTable)
{
    // One long pause, and pauses whose hold frames together pass 32 bits.
    const std::vector<std::vector<int32_t>> pauseSets = {{1 << 30}, {INT32_MAX, INT32_MAX}};
    for (const std::vector<int32_t>& timeouts : pauseSets) {
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
        CNode* events = AddEvents(99);
        for (std::size_t i = 0; i < timeouts.size(); ++i) {
            ASSERT_TRUE(events->SetPause(50 + static_cast<int32_t>(i), 2, 2, timeouts[i]));
        }
        orvia::test::LogCapture log;
        m_scene->CalculateAnimLength();
        const auto lines = log.LevelLines("OSG");
        ASSERT_FALSE(lines.empty()) << timeouts.size() << " pauses";
        EXPECT_EQ(lines[0].first, 15);
        EXPECT_NE(lines[0].second.find("CSceneGraph::CalculateAnimLength caught exception"), std::string::npos);
        EXPECT_EQ(m_scene->GetCaptureLength(), 0);
        EXPECT_EQ(m_scene->MapCaptureFrame(7, nullptr), 7);
    }
}

} // namespace
