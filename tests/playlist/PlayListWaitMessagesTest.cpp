// A board-panel playlist's GPI line asks the main frame to wait: the wait
// message carries the pin the GPI manager knows for the line's number in
// lParam (wParam 0), or no pin at all, which makes the main frame wait for a
// key; the answer 2 stops the run before the read line is taken, any other
// goes on.

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/playlist/PlayListRunHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace playlist_wait_messages_test {

using orvia::test::PlayListRunHarness;
using Log = std::vector<std::string>;

orvia::playlist::PlayListStartBlock BoardPanelBlock(PlayListRunHarness& run)
{
    orvia::playlist::PlayListStartBlock block = run.Block(0, true);
    block.boardPanel = true;
    return block;
}

TEST(PlayListWaitMessages, AGpiLineSendsItsPinInLParamAndNotItsNumber)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
    orvia::events::SimulatedGpiBoard board;
    board.AddGenericDevice({8, 4, {4, 4}});
    auto gpis = std::make_unique<CDialogLEGpioMgr>(&board, nullptr);
    const CGPIPin* pin = gpis->FindPin(3);
    ASSERT_NE(pin, nullptr);
    orvia::ScopedService<CDialogLEGpioMgr> gpiService(gpis.get());

    PlayListRunHarness run;
    run.SetLine(0, "GPI", "3 - Input", "1");
    run.SetLine(1, "End", "", "");
    ASSERT_TRUE(run.Run(BoardPanelBlock(run)));
    ASSERT_EQ(run.waitPins.size(), 1u);
    EXPECT_EQ(run.waitPins[0], reinterpret_cast<intptr_t>(pin));
    const Log log = run.MainFrameLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "wait 0") << "after the line's read; wParam is not read: 0";
    EXPECT_EQ(log[2].rfind("play", 0), 0u) << "the line is taken after the wait";
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
}

TEST(PlayListWaitMessages, WithoutAPinTheWaitIsForAKeyAndTwoStopsTheRun)
{
    struct Case
    {
        intptr_t answer;
        bool taken;
    };
    for (const Case c : {Case{1, true}, Case{0, true}, Case{2, false}}) {
        PlayListRunHarness run;
        run.waitAnswer = c.answer;
        run.SetLine(0, "GPI", "5 - Input", "1");
        run.SetLine(1, "End", "", "");
        ASSERT_TRUE(run.Run(BoardPanelBlock(run)));
        EXPECT_EQ(run.waitPins, std::vector<intptr_t>{0}) << c.answer;
        const Log log = run.MainFrameLog();
        const bool taken = std::any_of(log.begin(), log.end(), [](const std::string& e) { return e.rfind("play", 0) == 0; });
        EXPECT_EQ(taken, c.taken) << c.answer;
    }
}

} // namespace playlist_wait_messages_test
