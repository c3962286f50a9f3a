// The pause and loop tables a frame buffer builds from the canvas message
// before a play (through its preload), and the blocking form of the pause
// check that a back-end's own play thread waits in.

#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/PauseCheck.h"
#include "output/playout/PreloadPlan.h"
#include "output/ports/GpiPauses.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using orvia::LoopEntry;
using orvia::PauseEntry;

// GPI pins for pauses: the listed GPIs drive actions; `fired` GPIs have fired.
class GpiPins : public orvia::IGpiPauses
{
public:
    bool IsActionPin(int32_t gpi) const override { return actionPins.count(gpi) != 0; }
    void ReadPin(int32_t gpi) override { reads.push_back(gpi); }
    bool ArmPause(int32_t gpi) override
    {
        armed.push_back(gpi);
        return true;
    }
    bool IsPauseSignalled(int32_t gpi) const override { return fired.load() == gpi; }

    std::set<int32_t> actionPins;
    std::vector<int32_t> reads;
    std::vector<int32_t> armed;
    std::atomic<int32_t> fired{0};
};

// A back-end that holds up to 200 preloaded frames and notes them.
class PreloadingOutput : public orvia::test::RecordingFrameBuffer
{
public:
    int32_t GetMaxPreloadFrames() const override { return 200; }
    bool PreloadFrame(int32_t frame, bool) override
    {
        frames.push_back(frame);
        return true;
    }
    bool OnPauseWaitCancelled() override
    {
        ++cancelHooks;
        return true;
    }
    std::vector<int32_t> frames;
    std::atomic<int32_t> cancelHooks{0};
};

// The main frame's preload default: 200 frames.
class LongPreload : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return false; }
    int32_t GetDefaultPreloadFrames() const override { return 200; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return false; }
};

class PlayTables : public orvia::test::SceneTest
{
protected:
    LongPreload m_preferences;
    orvia::ScopedService<orvia::IOutputPreferences> m_service{&m_preferences};
    // The canvas message: `length` frames long.
    CSceneGraph* Message(orvia::CFrameBuffer& fb, int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CSceneGraph* scene = item->GetScene();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), scene);
        node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
        scene->AddLink(node, nullptr, -1, false);
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return scene;
    }
    static CNode* Pauses(CSceneGraph* scene)
    {
        bool create = true;
        return scene->GetPauseNode(&create);
    }
    // A text window of the message with a pause of the kind at each frame.
    static void WindowPauses(CSceneGraph* scene, int32_t kind, int32_t timeout, const std::vector<int32_t>& frames)
    {
        auto* node = new CNode(new CWindow2D, scene, true);
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->FindTransformation(QStringLiteral("Default"))->Resize(99.0f, false, true);
        // The window's pause kind and argument are those it holds at frame 0.
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::PauseType, 0, kind, 2, 1, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::PauseTimeout, 0, timeout, 2, 1, nullptr, false));
        for (int32_t frame : frames) {
            ASSERT_TRUE(node->SetPause(frame, 1, kind, timeout));
        }
    }
    static std::vector<int32_t> Frames(const std::list<PauseEntry>& table)
    {
        std::vector<int32_t> out;
        for (const PauseEntry& entry : table) {
            out.push_back(entry.frame);
        }
        return out;
    }
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(PlayTables, PausesOfTheMessageAndItsWindowsAreInFrameOrder)
{
    PreloadingOutput fb;
    CSceneGraph* scene = Message(fb, 100);
    ASSERT_TRUE(Pauses(scene)->SetPause(20, 1, 2, 12));
    ASSERT_TRUE(Pauses(scene)->SetPause(45, 0, 1, 0)); // a key that ends no pause
    WindowPauses(scene, 2, 7, {30, 10});
    std::list<PauseEntry> table{PauseEntry{4, 0, 99, false}}; // emptied first
    fb.BuildPause(table);
    ASSERT_EQ(Frames(table), (std::vector<int32_t>{10, 20, 30}));
    const std::vector<std::pair<int32_t, int32_t>> kinds = {{2, 7}, {2, 12}, {2, 7}};
    size_t i = 0;
    for (const PauseEntry& entry : table) {
        EXPECT_EQ(std::make_pair(entry.kind, entry.argument), kinds[i++]);
        EXPECT_FALSE(entry.softTypeOn);
    }
}

TEST_F(PlayTables, KindsAndArgumentsOfThePausesNode)
{
    GpiPins pins;
    pins.actionPins = {7};
    orvia::ScopedService<orvia::IGpiPauses> service(&pins);
    const struct
    {
        int32_t type, timeout;
        int32_t kind, argument;
    } cases[] = {
        {1, 33, 1, 0},  // a key press keeps no argument
        {2, 12, 2, 12}, // a delay of 12 frames
        {3, 4, 3, 4},   // GPI 4 holds the play
        {3, 7, 5, 7},   // GPI 7 drives an action: the play reads it and goes on
        {4, 9, 4, 0},   // held
    };
    for (const auto& c : cases) {
        PreloadingOutput fb;
        CSceneGraph* scene = Message(fb, 100);
        ASSERT_TRUE(Pauses(scene)->SetPause(15, 1, c.type, c.timeout));
        std::list<PauseEntry> table;
        fb.BuildPause(table);
        ASSERT_EQ(table.size(), 1u) << c.type;
        EXPECT_EQ(table.front().frame, 15);
        EXPECT_EQ(table.front().kind, c.kind) << c.type << "/" << c.timeout;
        EXPECT_EQ(table.front().argument, c.argument) << c.type << "/" << c.timeout;
    }
}

TEST_F(PlayTables, APlayFromTheCueSkipsThePausesBeforeIt)
{
    PreloadingOutput fb;
    CSceneGraph* scene = Message(fb, 100);
    ASSERT_TRUE(Pauses(scene)->SetPause(40, 1, 1, 0));
    ASSERT_TRUE(Pauses(scene)->SetPause(60, 1, 1, 0));
    fb.SetCueFrame(50);
    std::list<PauseEntry> table;
    fb.BuildPause(table);
    EXPECT_EQ(Frames(table), (std::vector<int32_t>{40, 60}));
    fb.SetStartFromCue(true);
    fb.BuildPause(table);
    EXPECT_EQ(Frames(table), (std::vector<int32_t>{60}));
}

TEST_F(PlayTables, LoopsOfTheLoopsNode)
{
    PreloadingOutput fb;
    CSceneGraph* scene = Message(fb, 100);
    bool create = true;
    CNode* loops = scene->GetLoopsNode(&create);
    ASSERT_NE(loops, nullptr);
    const struct
    {
        int32_t start;
        double frames, iterations, enabled;
    } keys[] = {{10, 20, 2, 1}, {40, 5, 1, 0}, {50, 10, std::numeric_limits<double>::max(), 1}};
    for (const auto& k : keys) {
        ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopEnabled, k.start, k.enabled, 2, 1, nullptr, false));
        ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopFrames, k.start, k.frames, 2, 1, nullptr, false));
        ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopIterations, k.start, k.iterations, 2, 1, nullptr, false));
    }
    std::vector<LoopEntry> table{LoopEntry{1, 1, 2}};
    fb.BuildLoops(table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{table[0].iterations, table[0].firstFrame, table[0].lastFrame}),
              (std::vector<int32_t>{2, 10, 30}));
    // The endless loop is -1.
    EXPECT_EQ((std::vector<int32_t>{table[1].iterations, table[1].firstFrame, table[1].lastFrame}),
              (std::vector<int32_t>{-1, 50, 60}));
}

TEST_F(PlayTables, AMessageWithoutControlNodesGetsEmptyTablesAndStaysUnchanged)
{
    PreloadingOutput fb;
    CSceneGraph* scene = Message(fb, 100);
    std::list<PauseEntry> pauses{PauseEntry{}};
    std::vector<LoopEntry> loops{LoopEntry{}};
    fb.BuildPause(pauses);
    fb.BuildLoops(loops);
    EXPECT_TRUE(pauses.empty());
    EXPECT_TRUE(loops.empty());
    // Building the tables adds no node to the message.
    EXPECT_EQ(scene->GetPauseNode(), nullptr);
    EXPECT_EQ(scene->GetLoopNode(), nullptr);
    // Nor does a buffer without a canvas message keep an old table.
    PreloadingOutput empty;
    loops.push_back(LoopEntry{});
    empty.BuildLoops(loops);
    EXPECT_TRUE(loops.empty());
}

TEST_F(PlayTables, ThePreloadStopsAtTheMessagesFirstPauseOrLoop)
{
    const struct
    {
        int32_t pauseAt, loopAt;
        int32_t preloaded;
    } cases[] = {{10, -1, 10}, {-1, 25, 25}, {30, 12, 12}, {-1, -1, 99}};
    for (const auto& c : cases) {
        PreloadingOutput fb;
        CSceneGraph* scene = Message(fb, 100);
        if (c.pauseAt >= 0) {
            ASSERT_TRUE(Pauses(scene)->SetPause(c.pauseAt, 1, 1, 0));
        }
        if (c.loopAt >= 0) {
            bool create = true;
            CNode* loops = scene->GetLoopsNode(&create);
            ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopEnabled, c.loopAt, 1.0, 2, 1, nullptr, false));
            ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopFrames, c.loopAt, 5.0, 2, 1, nullptr, false));
            ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopIterations, c.loopAt, 1.0, 2, 1, nullptr, false));
        }
        EXPECT_EQ(fb.Preload(false), c.preloaded) << c.pauseAt << "/" << c.loopAt;
        EXPECT_EQ(fb.frames.size(), static_cast<size_t>(c.preloaded));
    }
}

// ---- the blocking form ----

class BlockingPause : public ::testing::Test
{
protected:
    // Waits for the pause on a thread of its own, as a back-end's play thread does.
    std::future<bool> WaitOn(const PauseEntry& entry)
    {
        m_entry = entry;
        return std::async(std::launch::async, [this] { return orvia::CFrameBuffer::WaitPause(&m_entry, &m_fb); });
    }
    static bool Ended(std::future<bool>& wait, std::chrono::milliseconds within = 5s)
    {
        return wait.wait_for(within) == std::future_status::ready;
    }

    PreloadingOutput m_fb;
    PauseEntry m_entry;
};

TEST_F(BlockingPause, AKeyPauseWaitsUntilReleasedOrCancelled)
{
    for (const bool byCancel : {false, true}) {
        m_fb.SetCancelRequested(false);
        std::future<bool> wait = WaitOn(PauseEntry{1, 0, 10, false});
        ASSERT_TRUE(orvia::test::WaitUntil(
            [this] { return m_fb.GetStatusText() == QStringLiteral("Paused for Keypress"); }));
        EXPECT_FALSE(Ended(wait, 50ms));
        if (byCancel) {
            m_fb.SetCancelRequested(true);
        } else {
            m_fb.GetPauseCheck().Release();
        }
        ASSERT_TRUE(Ended(wait));
        EXPECT_TRUE(wait.get());
        EXPECT_TRUE(m_fb.GetStatusText().isEmpty());
        // Only a cancelled wait asks the back-end's cancel hook.
        EXPECT_EQ(m_fb.cancelHooks.load(), byCancel ? 1 : 0);
    }
}

TEST_F(BlockingPause, AGpiPauseEndsWhenItsGpiFires)
{
    GpiPins pins;
    orvia::ScopedService<orvia::IGpiPauses> service(&pins);
    std::future<bool> wait = WaitOn(PauseEntry{3, 6, 10, false});
    ASSERT_TRUE(orvia::test::WaitUntil([this] { return m_fb.GetStatusText() == QStringLiteral("Paused for GPI 6"); }));
    pins.fired = 5; // another GPI
    EXPECT_FALSE(Ended(wait, 50ms));
    pins.fired = 6;
    ASSERT_TRUE(Ended(wait, 1s));
    EXPECT_TRUE(wait.get());
    EXPECT_EQ(pins.armed, (std::vector<int32_t>{6}));
}

TEST_F(BlockingPause, DelaysCountCallsAndHeldPausesNeverEnd)
{
    const PauseEntry delay{2, 12, 40, false};
    EXPECT_FALSE(orvia::CFrameBuffer::WaitPause(&delay, &m_fb));
    EXPECT_EQ(m_fb.GetStatusText(), QStringLiteral("Paused for Delay"));
    int calls = 1;
    while (!orvia::CFrameBuffer::WaitPause(&delay, &m_fb)) {
        ASSERT_LT(++calls, 100);
    }
    EXPECT_EQ(calls, 12);
    EXPECT_TRUE(m_fb.GetStatusText().isEmpty());

    const PauseEntry held{4, 0, 40, false};
    EXPECT_FALSE(orvia::CFrameBuffer::WaitPause(&held, &m_fb));
    // A GPI action reads its pin and goes on.
    GpiPins pins;
    orvia::ScopedService<orvia::IGpiPauses> service(&pins);
    const PauseEntry action{5, 7, 40, false};
    EXPECT_TRUE(orvia::CFrameBuffer::WaitPause(&action, &m_fb));
    EXPECT_EQ(pins.reads, (std::vector<int32_t>{7}));
    // Without a buffer there is nothing to wait for.
    EXPECT_TRUE(orvia::CFrameBuffer::WaitPause(&held, nullptr));
}

} // namespace
