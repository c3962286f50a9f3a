// A scene's timed events: its pauses by type and timeout, the clips, mixes
// and squeezebacks that start at a frame in scene order after the pauses of
// that frame, the frames after a pivot stretched, and a software play that
// loads them for its message.

#include "document/timed/TimedEventMap.h"
#include "document/timed/TimedEventMapFactory.h"

#include "output/FakeFrameTarget.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// (key, frame, kind, value, enabled, object) of each event, in map order.
using TimedRow = std::tuple<int32_t, int32_t, int32_t, int32_t, bool, CPrimitive*>;

std::vector<TimedRow> TimedRows(const CTimedEventMap& map)
{
    std::vector<TimedRow> rows;
    for (const auto& [key, event] : map.GetEvents())
        rows.emplace_back(key, event->frame, event->kind, event->value, event->pauseEnabled, event->object);
    return rows;
}

class TimedEvents : public orvia::test::SceneTest
{
protected:
    CNode* Pauses()
    {
        bool create = true;
        return m_scene.GetPauseNode(&create);
    }
    CNode* AddStarting(int32_t type, int32_t start, const QString& name)
    {
        CNode* node = orvia::test::MakeNode(type, name, &m_scene);
        m_scene.AddLink(node, nullptr, -1, false);
        node->SetStartFrame(start, true);
        return node;
    }

    CSceneGraph m_scene{false};
    CTimedEventMap m_map;
};

TEST_F(TimedEvents, ASceneWithoutPausesOrClipsBuildsAnEmptyMapAndNoSceneNone)
{
    EXPECT_FALSE(m_map.Build(nullptr));
    EXPECT_TRUE(m_map.Build(&m_scene));
    EXPECT_TRUE(m_map.GetEvents().empty());
    EXPECT_EQ(m_map.GetScene(), &m_scene);
}

// Each pause type at frame 120 with timeout 90: timed pauses carry their
// timeout, the other kinds -1; types 0 and 5 give none; a disabled pause
// keeps no type, so it gives none either.
TEST_F(TimedEvents, PausesByType)
{
    struct Case
    {
        int32_t enabled;
        int32_t type;
        std::vector<TimedRow> rows;
    };
    const Case cases[] = {
        {1, 2, {{120, 120, orvia::ptype::Pause, 90, true, nullptr}}},
        {1, 1, {{120, 120, orvia::ptype::Pause, -1, true, nullptr}}},
        {1, 3, {{120, 120, orvia::ptype::Pause, -1, true, nullptr}}},
        {1, 4, {{120, 120, orvia::ptype::Pause, -1, true, nullptr}}},
        {2, 2, {{120, 120, orvia::ptype::Pause, 90, false, nullptr}}},
        {1, 0, {}},
        {1, 5, {}},
        {0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " type " << c.type);
        CSceneGraph scene(false);
        bool create = true;
        CNode* pauses = scene.GetPauseNode(&create);
        ASSERT_NE(pauses, nullptr);
        pauses->SetPause(120, c.enabled, c.type, 90);
        ASSERT_TRUE(m_map.Build(&scene));
        EXPECT_EQ(TimedRows(m_map), c.rows);
    }
}

TEST_F(TimedEvents, AtOneFrameThePauseComesFirstThenTheStartsInSceneOrder)
{
    CNode* first = AddStarting(orvia::ptype::Clip, 50, QStringLiteral("first"));
    CNode* mix = AddStarting(orvia::ptype::SDMix, 10, QStringLiteral("mix"));
    AddStarting(orvia::ptype::Flipbook, 50, QStringLiteral("drawn"));
    CNode* second = AddStarting(orvia::ptype::Clip, 50, QStringLiteral("second"));
    CNode* squeeze = AddStarting(orvia::ptype::SqueezebackRegion, 70, QStringLiteral("squeeze"));
    Pauses()->SetPause(50, 1, 1, 0);

    ASSERT_TRUE(m_map.Build(&m_scene));
    const std::vector<TimedRow> expected = {
        {10, 10, orvia::ptype::SDMix, 0, false, mix->GetPrimitive()},
        {50, 50, orvia::ptype::Pause, -1, true, nullptr},
        {50, 50, orvia::ptype::Clip, 0, false, first->GetPrimitive()},
        {50, 50, orvia::ptype::Clip, 0, false, second->GetPrimitive()},
        {70, 70, orvia::ptype::SqueezebackRegion, 0, false, squeeze->GetPrimitive()},
    };
    EXPECT_EQ(TimedRows(m_map), expected);

    m_map.Clear();
    EXPECT_TRUE(m_map.GetEvents().empty());
    EXPECT_EQ(m_map.GetScene(), nullptr);
}

// Frames after the pivot move by the factor (truncated), the event keeps
// the frame it was built at; at or before the pivot nothing moves.
TEST_F(TimedEvents, ScaleTimesMovesTheKeysAfterThePivot)
{
    struct Case
    {
        int32_t frame;
        double factor;
        int32_t key;
    };
    const Case cases[] = {{300, 0.5, 200}, {100, 0.5, 100}, {40, 2.0, 40}, {105, 0.3, 101}, {150, 2.0, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " x " << c.factor);
        CTimedEventMap map;
        map.Insert(c.frame, std::make_unique<CTimedEvent>(c.frame, orvia::ptype::Pause, -1, true));
        map.ScaleTimes(100, c.factor);
        ASSERT_EQ(map.GetEvents().size(), 1u);
        EXPECT_EQ(map.GetEvents().begin()->first, c.key);
        EXPECT_EQ(map.GetEvents().begin()->second->frame, c.frame);
    }
}

TEST_F(TimedEvents, ScaledKeysKeepTheirEventsInTheNewOrder)
{
    m_map.Insert(300, std::make_unique<CTimedEvent>(300, orvia::ptype::Pause, -1, true));
    m_map.Insert(150, std::make_unique<CTimedEvent>(150, orvia::ptype::Pause, 90, true));
    m_map.ScaleTimes(100, 4.0); // 300 -> 900, 150 -> 300
    const std::vector<TimedRow> expected = {
        {300, 150, orvia::ptype::Pause, 90, true, nullptr},
        {900, 300, orvia::ptype::Pause, -1, true, nullptr},
    };
    EXPECT_EQ(TimedRows(m_map), expected);
}

// The program's maker, kept at hand so the test reads the map it made.
class KeptTimedEventMaps : public orvia::ITimedEventMapFactory
{
public:
    std::unique_ptr<orvia::ITimedEventMap> Create() override
    {
        std::unique_ptr<orvia::ITimedEventMap> map = m_maker.Create();
        made = dynamic_cast<CTimedEventMap*>(map.get());
        return map;
    }
    CTimedEventMap* made = nullptr;

private:
    CTimedEventMapFactory m_maker;
};

class OneFrameTimedOutput : public orvia::test::RecordingFrameBuffer
{
public:
    uint32_t GetPlayCaps() const override { return 0; }
    int32_t ReplacedFrame(int32_t, bool, const std::vector<orvia::CPlayItem*>*) { return kOutputFrameEnded; }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return true; }
};

TEST_F(TimedEvents, ASoftwarePlayLoadsItsMessagesTimedPause)
{
    OneFrameTimedOutput fb;
    orvia::CPlayItem* item = orvia::test::NewAnimatedPlayItem();
    CSceneGraph* scene = item->GetScene();
    bool create = true;
    scene->GetPauseNode(&create)->SetPause(120, 1, 2, 90);
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);

    KeptTimedEventMaps maker;
    orvia::ScopedService<orvia::ITimedEventMapFactory> installed(&maker);
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !fb.IsPlaying() && !fb.IsOutputPlayThreadBusy(); }));
    ASSERT_NE(maker.made, nullptr);
    EXPECT_EQ(maker.made->GetScene(), scene);
    const std::vector<TimedRow> expected = {{120, 120, orvia::ptype::Pause, 90, true, nullptr}};
    EXPECT_EQ(TimedRows(*maker.made), expected);
}

} // namespace
