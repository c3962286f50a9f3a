// Playlist waits: the dialog's key rules and timers, the waits on the
// stored parameters (released, stopped, none), the time-code wait.

#include "platform/threads/ThreadEvent.h"
#include "playlist/timing/PlayListWaitDialog.h"
#include "playlist/timing/PlayListWaitParams.h"
#include "playlist/timing/PlayListWaits.h"
#include "support/WidgetApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace playlist_wait_test {

using orvia::ThreadEvent;
using orvia::playlist::AnswerWaitKey;
using orvia::playlist::CPlayListTimeCode;
using orvia::playlist::CPlayListWaitDialog;
using orvia::playlist::CPlayListWaitParams;
using orvia::playlist::CPlayListWaits;
using orvia::playlist::WaitKeyAnswer;
using orvia::playlist::WaitKind;

std::shared_ptr<ThreadEvent> NewEvent()
{
    return std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
}

TEST(PlayListWaitKeys, EscapeStopsSpaceReleasesModifyLockIgnores)
{
    struct Case
    {
        WaitKind kind;
        int32_t key;
        bool locked;
        WaitKeyAnswer answer;
    };
    const Case cases[] = {
        {WaitKind::Key, 27, false, WaitKeyAnswer::Cancel},   {WaitKind::Key, 32, false, WaitKeyAnswer::Release},
        {WaitKind::Key, 'A', false, WaitKeyAnswer::Release}, {WaitKind::Key, 32, true, WaitKeyAnswer::Ignore},
        {WaitKind::Key, 27, true, WaitKeyAnswer::Ignore},    {WaitKind::Delay, 32, false, WaitKeyAnswer::Ignore},
        {WaitKind::TimeCode, 27, false, WaitKeyAnswer::Cancel}, {WaitKind::Gpi, 27, true, WaitKeyAnswer::Cancel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnswerWaitKey(c.kind, c.key, c.locked), c.answer) << static_cast<int>(c.kind) << " " << c.key;
}

TEST(PlayListWaitTimers, PeriodsByKind)
{
    CPlayListWaitParams params;
    params.kind = WaitKind::Key;
    EXPECT_EQ(orvia::playlist::WaitTimerPeriodMs(params), 0);
    params.kind = WaitKind::Gpi;
    EXPECT_EQ(orvia::playlist::WaitTimerPeriodMs(params), 1000);
    params.kind = WaitKind::Delay;
    EXPECT_EQ(orvia::playlist::WaitTimerPeriodMs(params), 10);
    params.timeCode = CPlayListTimeCode("00:00:00:00", 30.0F);
    EXPECT_EQ(orvia::playlist::WaitTimerPeriodMs(params), 10);
    params.timeCode = CPlayListTimeCode("00:00:02:15", 30.0F);
    EXPECT_EQ(orvia::playlist::WaitTimerPeriodMs(params), 2500);
    params.kind = WaitKind::TimeCode;
    EXPECT_EQ(orvia::playlist::WaitTimerPeriodMs(params), 33);
    EXPECT_EQ(params.DisplayText(), QStringLiteral("Waiting for Timecode"));
}

TEST(PlayListWaits, NoParametersOrNoEventReturnAtOnce)
{
    auto stop = NewEvent();
    CPlayListWaits waits(stop, {});
    EXPECT_FALSE(waits.WaitOnParams(CPlayListWaits::kInSteps));
    auto params = std::make_shared<CPlayListWaitParams>();
    waits.SetParams(params);
    EXPECT_FALSE(waits.WaitOnParams(CPlayListWaits::kInSteps));
    EXPECT_TRUE(waits.WaitForTimecode(0xFFFFFFFFU, 30.0F));
}

TEST(PlayListWaits, ReleasedByItsEventStoppedByTheStop)
{
    auto stop = NewEvent();
    int shown = 0;
    CPlayListWaits waits(stop, [&] { ++shown; });
    auto params = std::make_shared<CPlayListWaitParams>();
    params->event = NewEvent();
    waits.SetParams(params);
    std::thread release([event = params->event] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event->Set();
    });
    EXPECT_TRUE(waits.WaitOnParams(CPlayListWaits::kShowDialog | CPlayListWaits::kInSteps));
    release.join();
    EXPECT_EQ(shown, 1);

    params->event = NewEvent();
    std::thread stopper([stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop->Set();
    });
    EXPECT_FALSE(waits.WaitOnParams(CPlayListWaits::kInSteps));
    stopper.join();
    // The end is told to whoever else waits on the wait's event.
    EXPECT_TRUE(params->event->IsSet());
}

class PlayListWaitDialogs : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }

    // Runs the dialog, `act` after it opened; the dialog's result.
    int Run(const std::shared_ptr<CPlayListWaitParams>& params, const std::function<void(CPlayListWaitDialog&)>& act)
    {
        CPlayListWaitDialog::Links links;
        links.now = [this] { return m_now; };
        links.modifyLocked = [this] { return m_locked; };
        links.cancelled = [this] { ++m_cancelled; };
        CPlayListWaitDialog dialog(nullptr, params, links);
        QTimer::singleShot(30, &dialog, [&] { act(dialog); });
        QTimer::singleShot(3000, &dialog, [&] { dialog.done(99); });
        return dialog.exec();
    }

    CPlayListTimeCode m_now{"12:00:00:00", 30.0F};
    bool m_locked = false;
    int m_cancelled = 0;
};

TEST_F(PlayListWaitDialogs, KeyWaitReleasedBySpaceIgnoredUnderTheModifyLock)
{
    auto params = std::make_shared<CPlayListWaitParams>();
    params->event = NewEvent();
    m_locked = true;
    EXPECT_EQ(Run(params,
                  [&](CPlayListWaitDialog& dialog) {
                      dialog.TakeKey(32);
                      EXPECT_FALSE(params->event->IsSet());
                      m_locked = false;
                      dialog.TakeKey(32);
                  }),
              QDialog::Accepted);
    EXPECT_TRUE(params->event->IsSet());
    EXPECT_EQ(m_cancelled, 0);
}

TEST_F(PlayListWaitDialogs, EscapeCancelsAndStopsThePlaylist)
{
    auto params = std::make_shared<CPlayListWaitParams>();
    params->event = NewEvent();
    EXPECT_EQ(Run(params, [](CPlayListWaitDialog& dialog) { dialog.TakeKey(27); }), QDialog::Rejected);
    EXPECT_FALSE(params->event->IsSet());
    EXPECT_EQ(m_cancelled, 1);
}

TEST_F(PlayListWaitDialogs, DelayOfZeroAndPastTimeCodeEndAtTheFirstTick)
{
    auto delay = std::make_shared<CPlayListWaitParams>();
    delay->kind = WaitKind::Delay;
    delay->event = NewEvent();
    delay->timeCode = CPlayListTimeCode("00:00:00:00", 30.0F);
    EXPECT_EQ(Run(delay, [](CPlayListWaitDialog&) {}), QDialog::Accepted);
    auto past = std::make_shared<CPlayListWaitParams>();
    past->kind = WaitKind::TimeCode;
    past->event = NewEvent();
    past->timeCode = CPlayListTimeCode("11:59:59:00", 30.0F);
    EXPECT_EQ(Run(past, [](CPlayListWaitDialog&) {}), QDialog::Accepted);
    EXPECT_TRUE(past->event->IsSet());
}

} // namespace playlist_wait_test
