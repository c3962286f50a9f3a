// The steps a play runs on its scene: the time-driven primitives taken to a
// frame, the live objects serviced once per output frame, the end of output
// and the rest of the output's state.

#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipRole.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::EventLog;
using orvia::test::TestPrimitive;

// A movie: notes "movie <frame>" for each frame it takes.
class PlayStepMovie : public TestPrimitive, public orvia::IMediaFrameRole
{
public:
    explicit PlayStepMovie(EventLog& log) : TestPrimitive(ptype::Media), m_log(log) {}
    bool TakeMediaFrame(int32_t frame) override
    {
        m_log.Note("movie " + std::to_string(frame));
        return true;
    }

private:
    EventLog& m_log;
};

// A clock: notes "<label> at <frame>" and "<label> serviced"; live or not.
class PlayStepClock : public TestPrimitive, public orvia::ILiveObjectSceneRole
{
public:
    PlayStepClock(EventLog& log, std::string label, bool live)
        : TestPrimitive(ptype::ClockTimer), m_log(log), m_label(std::move(label)), m_live(live)
    {
    }
    void UpdateToFrame(int32_t frame) override { m_log.Note(m_label + " at " + std::to_string(frame)); }
    bool UpdateFrameObject() override
    {
        m_log.Note(m_label + " serviced");
        return m_live;
    }

private:
    EventLog& m_log;
    std::string m_label;
    bool m_live;
};

// A clip that notes its stop at the end of the output.
class PlayStepClip : public TestPrimitive, public orvia::IClipRole, public orvia::IClipSceneRole
{
public:
    explicit PlayStepClip(EventLog& log) : TestPrimitive(ptype::Clip), m_log(log) { SetMask(64); }
    bool PlaysOnBoardClipPlayer() const override { return false; }
    int32_t GetClipChannel() const override { return 1; }
    void SetNextClip(CPrimitive*) override {}
    void PreCue() override {}
    void CueAt(int32_t frame) override { m_log.Note("clip cued at " + std::to_string(frame)); }
    void StopAtEnd() override { m_log.Note("clip stopped"); }

private:
    EventLog& m_log;
};

class ScenePlaySteps : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CSceneGraph::SetGlobalCurrentFrame(0);
        SceneTest::TearDown();
    }
    void Add(CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, nullptr, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    }

    EventLog m_log;
    CSceneGraph m_scene{false};
};

TEST_F(ScenePlaySteps, TheTimeDrivenPrimitivesTakeThePlaysFrames)
{
    Add(new PlayStepMovie(m_log));
    Add(new PlayStepClock(m_log, "clock", true));
    m_scene.UpdateClockTimers(9);
    m_scene.UpdateClockTimers(-1);
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"movie 9", "clock at 9", "movie -1", "clock at -1"}));
}

TEST_F(ScenePlaySteps, EachFrameTheLiveObjectsAreServicedAndCounted)
{
    Add(new PlayStepClock(m_log, "live", true));
    Add(new PlayStepClock(m_log, "stopped", false));
    Add(new PlayStepMovie(m_log));
    EXPECT_EQ(m_scene.UpdateFrameObjects(), 1);
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"live serviced", "stopped serviced"}))
        << "media are no live objects";
    CSceneGraph empty(false);
    EXPECT_EQ(empty.UpdateFrameObjects(), 0);
}

TEST_F(ScenePlaySteps, TheEndOfOutputStopsMediaClocksAndClipsAndTheRestDropsWhatWasLeft)
{
    Add(new PlayStepMovie(m_log));
    Add(new PlayStepClock(m_log, "clock", false));
    Add(new PlayStepClip(m_log));
    ASSERT_TRUE(m_scene.ChainClipPrimitives());
    ASSERT_NE(m_scene.GetFirstClip(), nullptr);
    m_scene.DeferTransform(QStringLiteral("Wipe"));

    m_scene.EndOutput();
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"movie -1", "clock at -1", "clip stopped"}));
    EXPECT_EQ(m_scene.GetDeferredTransforms(), QStringList{QStringLiteral("Wipe")}) << "the end leaves the queue";

    m_scene.ResetOutputState();
    EXPECT_TRUE(m_scene.GetDeferredTransforms().isEmpty()) << "no transform waits for a frame of that output";
    EXPECT_EQ(m_scene.GetFirstClip(), nullptr) << "the play's clip chain is forgotten";
}

} // namespace
