// The pauses of a play as the back-ends' loops service them frame by frame.

#include "output/playout/PauseCheck.h"
#include "output/ports/GpiPauses.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <vector>

namespace {

using orvia::CPauseCheck;
using orvia::PauseEntry;

struct Recorder
{
    std::vector<QString> statuses;
    std::vector<bool> states;
    bool cancel = false;
    CPauseCheck::Hooks Hooks()
    {
        return {[this](const QString& text) { statuses.push_back(text); }, [this](bool on) { states.push_back(on); },
                [this] { return cancel; }};
    }
};

TEST(PauseCheckTest, ADelayOfTwelveFramesCountsDown)
{
    Recorder recorder;
    CPauseCheck check(recorder.Hooks());
    const PauseEntry delay{2, 12, 40, false};
    EXPECT_FALSE(check.Poll(&delay));
    EXPECT_EQ(recorder.statuses.front(), QStringLiteral("Paused for Delay"));
    int calls = 0;
    while (!check.Poll(nullptr)) {
        ++calls;
        ASSERT_LT(calls, 100);
    }
    // Over on the 12th call after the one that set it.
    EXPECT_EQ(calls + 1, 12);
    EXPECT_EQ(recorder.statuses, (std::vector<QString>{QStringLiteral("Paused for Delay"),
                                                       QStringLiteral("Paused for Delay. 10 Frames Remain"),
                                                       QStringLiteral("Paused for Delay. 5 Frames Remain"), QString()}));
    EXPECT_FALSE(check.IsActive());
    EXPECT_EQ(check.GetCountdown(), 0);
}

TEST(PauseCheckTest, ADelayOfZeroEndsAtOnce)
{
    Recorder recorder;
    CPauseCheck check(recorder.Hooks());
    const PauseEntry delay{2, 0, 0, false};
    EXPECT_TRUE(check.Poll(&delay));
}

TEST(PauseCheckTest, AKeyPauseHoldsUntilReleasedOrCancelled)
{
    for (const bool byCancel : {false, true}) {
        Recorder recorder;
        CPauseCheck check(recorder.Hooks());
        const PauseEntry key{1, 0, 10, false};
        EXPECT_FALSE(check.Poll(&key));
        EXPECT_EQ(recorder.statuses.back(), QStringLiteral("Paused for Keypress"));
        for (int i = 0; i < 50; ++i) {
            EXPECT_FALSE(check.Poll(nullptr));
        }
        if (byCancel) {
            recorder.cancel = true;
        } else {
            check.Release();
        }
        // Released within one frame.
        EXPECT_TRUE(check.Poll(nullptr));
        EXPECT_EQ(recorder.states, (std::vector<bool>{true, false}));
        EXPECT_TRUE(recorder.statuses.back().isEmpty());
        EXPECT_FALSE(check.IsReleased());
    }
}

TEST(PauseCheckTest, AHeldPauseNeverEndsByItself)
{
    Recorder recorder;
    CPauseCheck check(recorder.Hooks());
    const PauseEntry held{4, 0, 10, false};
    check.Release();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(check.Poll(i == 0 ? &held : nullptr));
    }
    EXPECT_TRUE(recorder.statuses.empty());
}

class FakeGpi : public orvia::IGpiPauses
{
public:
    bool IsActionPin(int32_t) const override { return false; }
    void ReadPin(int32_t gpi) override { read.push_back(gpi); }
    bool ArmPause(int32_t gpi) override
    {
        armed.push_back(gpi);
        fired = false;
        return true;
    }
    bool IsPauseSignalled(int32_t) const override { return fired.load(); }
    std::vector<int32_t> read;
    std::vector<int32_t> armed;
    std::atomic<bool> fired{false};
};

TEST(PauseCheckTest, AGpiPauseEndsWithinAFrameOfItsInput)
{
    FakeGpi gpi;
    orvia::ScopedService<orvia::IGpiPauses> service(&gpi);
    Recorder recorder;
    CPauseCheck check(recorder.Hooks());
    const PauseEntry pause{3, 2, 10, false};
    EXPECT_FALSE(check.Poll(&pause));
    EXPECT_EQ(recorder.statuses.back(), QStringLiteral("Paused for GPI 2"));
    EXPECT_EQ(gpi.armed, (std::vector<int32_t>{2}));
    EXPECT_FALSE(check.Poll(nullptr));
    gpi.fired = true;
    EXPECT_TRUE(check.Poll(nullptr));
    // A GPI action reads its pin and goes on.
    const PauseEntry action{5, 4, 20, false};
    EXPECT_TRUE(check.Poll(&action));
    EXPECT_EQ(gpi.read, (std::vector<int32_t>{4}));
}

TEST(PauseCheckTest, WithoutGpiInputsAGpiPauseWaitsForARelease)
{
    Recorder recorder;
    CPauseCheck check(recorder.Hooks());
    const PauseEntry pause{3, 1, 10, false};
    EXPECT_FALSE(check.Poll(&pause));
    EXPECT_FALSE(check.Poll(nullptr));
    check.Release();
    EXPECT_TRUE(check.Poll(nullptr));
}

TEST(PauseCheckTest, TheTableStaysInFrameOrder)
{
    std::list<PauseEntry> table;
    for (const PauseEntry& entry : {PauseEntry{1, 0, 30, false}, PauseEntry{2, 5, 10, false},
                                    PauseEntry{3, 1, 20, false}, PauseEntry{2, 9, 10, true}}) {
        CPauseCheck::InsertOrdered(table, entry);
    }
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const PauseEntry& entry : table) {
        order.emplace_back(entry.frame, entry.argument);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{10, 5}, {10, 9}, {20, 1}, {30, 0}}));
}

} // namespace
