// The global GPI worker over test inputs: a raised input reads its
// assignment's message through the GPI manager's host (a number for a file
// of digits, else the text), only enabled assignments are armed, turning
// global GPIs off ends a worker that waits, a GPI apply that fails stops
// it, and switching on after that starts a new one.

#include "devices/zarn/GlobalGpiControl.h"
#include "events/ports/GpiManagerHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

using devices::CGlobalGpiControl;
using devices::GlobalGpiInputs;
using namespace std::chrono_literals;

struct Read
{
    int32_t number;
    QString text;
    bool operator==(const Read&) const = default;
};

// The host's reads, as the main frame would be asked for them.
class ReadRecorder : public events::IGpiManagerHost
{
public:
    void ReadGlobalMessage(int32_t number, const QString& text) override
    {
        std::lock_guard lock(m_lock);
        m_reads.push_back({number, text});
        m_changed.notify_all();
    }
    void PlaylistTake() override {}
    void PlaylistLine(int32_t) override {}
    void Squeezeback(int32_t, uintptr_t, intptr_t) override {}
    void RunClockTimerAction(int32_t, void*, bool) override {}
    bool ActivateTransition(int32_t, int32_t, const QString&) override { return false; }
    bool OfferToWaitDialog(int32_t) override { return false; }

    // The reads once there are `count`, or what came within 5 s.
    std::vector<Read> WaitFor(size_t count)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, 5s, [&] { return m_reads.size() >= count; });
        return m_reads;
    }
    size_t Count()
    {
        std::lock_guard lock(m_lock);
        return m_reads.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Read> m_reads;
};

// The boards' inputs: GPIs 1 to 8 (board 0) and 17 (board 2, index 0) are
// connected inputs; arming one answers its event, the same one each time.
class TestBoards
{
public:
    GlobalGpiInputs Inputs()
    {
        GlobalGpiInputs inputs;
        inputs.isOpen = [] { return true; };
        inputs.isConnectedInput = [](int32_t gpi) { return (gpi >= 1 && gpi <= 8) || gpi == 17; };
        inputs.listText = [](int32_t gpi) { return QString::asprintf("* GPI %2d : INPUT (test)", gpi); };
        inputs.waitForInput = [this](int32_t board, int32_t index) { return Arm(board * 8 + index + 1); };
        return inputs;
    }
    void Raise(int32_t gpi) { Event(gpi)->Set(); }
    std::set<int32_t> Armed()
    {
        std::lock_guard lock(m_lock);
        return m_armed;
    }
    // Waits until `gpi` has been armed `times` times in all.
    bool WaitArmed(int32_t gpi, int32_t times)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 5s, [&] { return m_armCounts[gpi] >= times; });
    }

private:
    std::shared_ptr<ThreadEvent> Event(int32_t gpi)
    {
        std::lock_guard lock(m_lock);
        std::shared_ptr<ThreadEvent>& event = m_events[gpi];
        if (!event) {
            event = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Automatic);
        }
        return event;
    }
    std::shared_ptr<ThreadEvent> Arm(int32_t gpi)
    {
        std::shared_ptr<ThreadEvent> event = Event(gpi);
        std::lock_guard lock(m_lock);
        m_armed.insert(gpi);
        ++m_armCounts[gpi];
        m_changed.notify_all();
        return event;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<int32_t, std::shared_ptr<ThreadEvent>> m_events;
    std::map<int32_t, int32_t> m_armCounts;
    std::set<int32_t> m_armed;
};

class GlobalGpiWorker : public ::testing::Test
{
protected:
    GlobalGpiWorker() { gpis.SetInputs(boards.Inputs()); }

    ReadRecorder host;
    TestBoards boards;
    CGlobalGpiControl gpis{&host};
};

TEST_F(GlobalGpiWorker, ARaisedInputReadsItsMessageByNumberOrByText)
{
    gpis.Map().Set(3, 1, QStringLiteral("15"));
    gpis.Map().Set(17, 1, QStringLiteral("15a"));
    gpis.Map().Set(5, 0, QStringLiteral("/messages/off.orv"));
    gpis.EnableGlobalGPIs(true);
    ASSERT_TRUE(boards.WaitArmed(3, 1));
    ASSERT_TRUE(boards.WaitArmed(17, 1));
    EXPECT_EQ(boards.Armed(), (std::set<int32_t>{3, 17})) << "an assignment that is not enabled is not armed";

    boards.Raise(3);
    EXPECT_EQ(host.WaitFor(1), (std::vector<Read>{{15, QString()}}));
    boards.Raise(17);
    EXPECT_EQ(host.WaitFor(2), (std::vector<Read>{{15, QString()}, {0, QStringLiteral("15a")}}));
    boards.Raise(3);
    EXPECT_EQ(host.WaitFor(3).size(), 3u) << "the input stays armed after it fired";
}

TEST_F(GlobalGpiWorker, AnInputWithNoFileOrGlobalGpisOffReadsNothing)
{
    gpis.Map().Set(2, 1, QString());
    gpis.TriggerGlobalGPI(2);
    gpis.TriggerGlobalGPI(9);
    EXPECT_EQ(host.Count(), 0u);
    EXPECT_EQ(gpis.GetGlobalGPIEvent(2), nullptr) << "off: nothing is armed";
}

TEST_F(GlobalGpiWorker, TurningOffEndsAWaitingWorkerWithinTenSeconds)
{
    gpis.Map().Set(3, 1, QStringLiteral("15"));
    gpis.EnableGlobalGPIs(true);
    ASSERT_TRUE(boards.WaitArmed(3, 1));
    const auto start = std::chrono::steady_clock::now();
    gpis.EnableGlobalGPIs(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(gpis.HasRunningWorker());
    EXPECT_FALSE(gpis.AreOn());
    boards.Raise(3);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(host.Count(), 0u);
}

TEST_F(GlobalGpiWorker, ASwitchOnAfterAFailedApplyStartsANewWorker)
{
    gpis.Map().Set(4, 1, QStringLiteral("7"));
    gpis.EnableGlobalGPIs(true);
    ASSERT_TRUE(boards.WaitArmed(4, 1));

    gpis.BeginGpiApply();
    gpis.EndGpiApply(false);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (gpis.HasRunningWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(gpis.HasRunningWorker()) << "the failed apply stops the worker";

    gpis.EnableGlobalGPIs(true);
    ASSERT_TRUE(boards.WaitArmed(4, 2)) << "a new worker arms the input";
    EXPECT_TRUE(gpis.HasRunningWorker());
    boards.Raise(4);
    EXPECT_EQ(host.WaitFor(1), (std::vector<Read>{{7, QString()}}));
}

TEST_F(GlobalGpiWorker, ASucceededApplyReArmsTheInputs)
{
    gpis.Map().Set(6, 1, QStringLiteral("3"));
    gpis.EnableGlobalGPIs(true);
    ASSERT_TRUE(boards.WaitArmed(6, 1));
    gpis.Map().Set(7, 1, QStringLiteral("8"));
    gpis.BeginGpiApply();
    gpis.EndGpiApply(true);
    ASSERT_TRUE(boards.WaitArmed(7, 1)) << "the rebuilt list takes the new assignment";
    boards.Raise(7);
    EXPECT_EQ(host.WaitFor(1), (std::vector<Read>{{8, QString()}}));
}

} // namespace
} // namespace orvia::test
