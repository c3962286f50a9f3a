// Pauses as a playout thread meets them: the key-press pause that Escape
// does not end, the delay measured on the monotonic clock at the output's
// frame rate, GPI inputs and outputs on the simulated board, the status
// texts on the output, and every wait ended by a stop, a shutdown or the
// pause's own destruction.

#include "support/scene/FakePauseGpi.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CS.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/PausePrimitive.h"
#include "scene/control/PauseWait.h"
#include "scene/control/PlaybackKeys.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using orvia::PauseWait;

class PauseStatusOutput : public orvia::test::FakeSceneOutput, public orvia::IOutputStatus
{
public:
    void ShowStatus(const QString& text) override
    {
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(text);
    }
    std::vector<QString> Texts()
    {
        std::lock_guard<std::mutex> guard(lock);
        return texts;
    }
    std::mutex lock; // guards texts
    std::vector<QString> texts;
};

bool PauseWaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class PausePlay : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<PauseWait>().Reopen();
        m_output.canvasStandard = CS(720, 486, 9, 10, 0, 0, 29.97f);
        m_scene.SetDefaultFrameBuffer(&m_output);
        bool create = true;
        m_node = m_scene.GetPauseNode(&create);
        ASSERT_NE(m_node, nullptr);
        m_pause = dynamic_cast<CPausePrimitive*>(m_node->GetPrimitive());
        ASSERT_NE(m_pause, nullptr);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PauseWait>().Cancel();
        m_scene.SetDefaultFrameBuffer(nullptr);
        SceneTest::TearDown();
    }

    // Runs the pause at the frame on a playout thread of its own.
    std::future<void> PauseAt(int32_t frame)
    {
        return std::async(std::launch::async, [this, frame] {
            int32_t at = frame;
            m_pause->OnFrame(nullptr, &at);
        });
    }
    static bool Ended(std::future<void>& pause, std::chrono::milliseconds within = 5s)
    {
        return pause.wait_for(within) == std::future_status::ready;
    }

    PauseStatusOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    CPausePrimitive* m_pause = nullptr;
};

TEST_F(PausePlay, AKeyPauseEndsOnAnyKeyButEscape)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kKeyPress, 0));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(PauseWaitUntil([] { return orvia::ServiceOrDefault<PauseWait>().CountWaiting(PauseWait::Kind::KeyPress) == 1; }));
    EXPECT_FALSE(orvia::HandlePlaybackKey(27, false));
    EXPECT_FALSE(Ended(pause, 50ms));
    EXPECT_TRUE(orvia::HandlePlaybackKey(32, false));
    ASSERT_TRUE(Ended(pause));
    EXPECT_EQ(m_output.Texts(), (std::vector<QString>{QStringLiteral("Paused for Keypress"), QString()}));
    // With no pause waiting, keys pass on.
    EXPECT_FALSE(orvia::HandlePlaybackKey(32, false));
}

TEST_F(PausePlay, NoPauseWhereItIsDisabledOrOffTheTimeline)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kKeyPress, 0));
    ASSERT_TRUE(m_node->SetPause(8, 0, CPausePrimitive::kKeyPress, 0));
    for (int32_t frame : {9, 500}) {
        std::future<void> pause = PauseAt(frame);
        EXPECT_TRUE(Ended(pause)) << frame;
    }
    EXPECT_TRUE(m_output.Texts().empty());
}

TEST(PauseDelay, ThirtyFramesLastByTheFrameRate)
{
    EXPECT_EQ(CPausePrimitive::DelayMilliseconds(30, 29.97f), 1001);
    EXPECT_EQ(CPausePrimitive::DelayMilliseconds(30, 25.0f), 1200);
    EXPECT_EQ(CPausePrimitive::DelayMilliseconds(1, 50.0f), 20);
    EXPECT_EQ(CPausePrimitive::DelayMilliseconds(0, 25.0f), 0);
    EXPECT_EQ(CPausePrimitive::DelayMilliseconds(-3, 25.0f), 0);
    EXPECT_EQ(CPausePrimitive::DelayMilliseconds(30, 0.0f), 0);
}

TEST_F(PausePlay, ADelayWaitsOnTheMonotonicClockAtTheOutputRate)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kDelay, 30));
    for (const auto& [rate, expected] : {std::pair{29.97f, 1001}, std::pair{25.0f, 1200}}) {
        m_output.canvasStandard->frameRate = rate;
        const auto begin = std::chrono::steady_clock::now();
        std::future<void> pause = PauseAt(5);
        ASSERT_TRUE(Ended(pause));
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        EXPECT_GE(waited.count(), expected) << rate;
        // A loaded machine wakes late; it never wakes early.
        EXPECT_LT(waited.count(), expected + 250) << rate;
    }
    EXPECT_EQ(m_output.Texts().front(), QStringLiteral("Paused for Delay"));
}

TEST_F(PausePlay, EveryWaitEndsWhenThePlayoutStops)
{
    const std::vector<std::pair<int32_t, int32_t>> pauses = {{CPausePrimitive::kKeyPress, 0},
                                                            {CPausePrimitive::kDelay, 100000}};
    for (const auto& [type, timeout] : pauses) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(m_node->SetPause(5, 1, type, timeout));
        std::future<void> pause = PauseAt(5);
        ASSERT_TRUE(PauseWaitUntil([] { return orvia::ServiceOrDefault<PauseWait>().CountWaiting() == 1; }));
        orvia::ServiceOrDefault<PauseWait>().Cancel();
        EXPECT_TRUE(Ended(pause));
    }
}

TEST_F(PausePlay, ShutdownEndsTheWaitAndEveryLaterOne)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kKeyPress, 0));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(PauseWaitUntil([] { return orvia::ServiceOrDefault<PauseWait>().CountWaiting() == 1; }));
    orvia::ServiceOrDefault<PauseWait>().Shutdown();
    EXPECT_TRUE(Ended(pause));
    std::future<void> later = PauseAt(5);
    EXPECT_TRUE(Ended(later));
    orvia::ServiceOrDefault<PauseWait>().Reopen();
}

TEST_F(PausePlay, DestroyingThePauseEndsItsWait)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kKeyPress, 0));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(PauseWaitUntil([] { return orvia::ServiceOrDefault<PauseWait>().CountWaiting() == 1; }));
    // The node gives up its primitive, which the test then deletes.
    std::unique_ptr<CPrimitive> owned(m_node->SetPrimitive(nullptr));
    owned.reset();
    EXPECT_TRUE(Ended(pause));
}

class GpiPause : public PausePlay
{
protected:
    orvia::test::FakePauseGpi m_gpi;
    orvia::ScopedService<orvia::IPauseGpi> m_gpiService{&m_gpi};
};

TEST_F(GpiPause, GpiNineIsPortOneLineZeroAndItsInputEndsThePause)
{
    m_gpi.modes[{1, 0}] = orvia::IPauseGpi::kModeInput;
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 9));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(PauseWaitUntil([this] { return m_gpi.IsArmed(1, 0) && orvia::ServiceOrDefault<PauseWait>().CountWaiting() == 1; }));
    EXPECT_FALSE(orvia::HandlePlaybackKey(32, false));
    EXPECT_FALSE(Ended(pause, 30ms));
    EXPECT_TRUE(m_gpi.RaiseInput(1, 0));
    ASSERT_TRUE(Ended(pause));
    EXPECT_FALSE(m_gpi.IsArmed(1, 0));
    EXPECT_EQ(m_output.Texts(), (std::vector<QString>{QStringLiteral("Paused for GPI"), QString()}));
}

TEST_F(GpiPause, AnInputThatArrivesBeforeTheWaitStillEndsIt)
{
    m_gpi.modes[{0, 2}] = orvia::IPauseGpi::kModeInput;
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 3));
    // The board answers at once, while the pause is arming.
    struct Immediate : orvia::test::FakePauseGpi
    {
        bool ArmGpiInput(int32_t port, int32_t line, std::function<void()> onInput) override
        {
            onInput();
            return FakePauseGpi::ArmGpiInput(port, line, std::move(onInput));
        }
    } board;
    board.modes = m_gpi.modes;
    orvia::ScopedService<orvia::IPauseGpi> service(&board);
    std::future<void> pause = PauseAt(5);
    EXPECT_TRUE(Ended(pause));
}

TEST_F(GpiPause, OutputsAreTriggeredAndOtherNumbersDoNothing)
{
    m_gpi.modes[{3, 7}] = orvia::IPauseGpi::kModeOutput;
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 32));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(Ended(pause));
    ASSERT_EQ(m_gpi.outputs.size(), 1u);
    EXPECT_EQ(m_gpi.outputs[0].port, 3);
    EXPECT_EQ(m_gpi.outputs[0].line, 7);
    EXPECT_EQ(m_gpi.outputs[0].value, 2);
    EXPECT_EQ(m_gpi.outputs[0].on, -1);
    EXPECT_EQ(m_gpi.outputs[0].off, -1);
    EXPECT_EQ(m_output.Texts(), (std::vector<QString>{QStringLiteral("Triggering GPI"), QString()}));

    for (int32_t number : {0, 33}) {
        ASSERT_TRUE(m_node->SetPause(7, 1, CPausePrimitive::kGpi, number));
        std::future<void> none = PauseAt(7);
        EXPECT_TRUE(Ended(none)) << number;
    }
    EXPECT_TRUE(m_gpi.armed.empty());
    EXPECT_EQ(m_gpi.outputs.size(), 1u);
}

TEST_F(GpiPause, ALineThatCannotBeArmedSkipsThePause)
{
    m_gpi.modes[{1, 0}] = orvia::IPauseGpi::kModeInput;
    m_gpi.armable = false;
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 9));
    std::future<void> pause = PauseAt(5);
    EXPECT_TRUE(Ended(pause));
    EXPECT_EQ(m_output.Texts(), (std::vector<QString>{QString()}));
}

} // namespace
