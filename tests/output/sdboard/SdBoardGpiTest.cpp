// The older SD boards' GPIs: the GPI manager numbers their pins first, the
// board library reports a changed pin to the manager as that GPI's input,
// and a pin's output is a board command on the board's channel.

#include "output/sdboard/SdBoardGpiHardware.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIKor.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/ports/GpiManagerHost.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "platform/messaging/Messaging.h"
#include "support/SimSdBoards.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sd_board_gpi_test {

using orvia::CFrameBufferKor;
using orvia::test::SimSdBoards;

struct TakeHost : orvia::events::IGpiManagerHost
{
    void ReadGlobalMessage(int32_t, const QString&) override {}
    void PlaylistTake() override { ++takes; }
    void PlaylistLine(int32_t) override {}
    void Squeezeback(int32_t, uintptr_t, intptr_t) override {}
    void RunClockTimerAction(int32_t, void*, bool) override {}
    bool ActivateTransition(int32_t, int32_t, const QString&) override { return false; }
    bool OfferToWaitDialog(int32_t) override { return false; }
    int takes = 0;
};

TEST(SdBoardGpi, ABoardsChangedPinIsItsGpisInputAndItsOutputsAreBoardCommands)
{
    SimSdBoards sim(2, QStringLiteral("2048,2304"));
    CFrameBufferKor first(nullptr, 1, QStringList{"orvia"});
    CFrameBufferKor second(nullptr, 1, QStringList{"orvia"});
    ASSERT_TRUE(first.Open(1, 0, 0));
    ASSERT_TRUE(second.Open(1, 1, 0));
    orvia::events::SimulatedGpiBoard other;
    orvia::CSdBoardGpiHardware hardware(other, [&] { return std::vector<CFrameBufferKor*>{&first, &second}; });
    EXPECT_EQ(hardware.GetSdBoardNumbers(), (std::vector<int32_t>{0, 1}));
    TakeHost host;
    CDialogLEGpioMgr manager(&hardware, &host);
    ASSERT_EQ(manager.GetGPICount(), 2);
    EXPECT_EQ(manager.GetTotalPinCount(), 2 * CGPIKor::kPinCount);
    const std::vector<std::string> registered = SimSdBoards::LinesStartingWith("DRegisterGPIOCallBack(");
    EXPECT_EQ(registered, (std::vector<std::string>{"DRegisterGPIOCallBack(0, on)", "DRegisterGPIOCallBack(1, on)"}));

    // Pin 2 of the second board is GPI 16 + 3.
    ASSERT_TRUE(manager.AssignPin(kGpiPlaylistTake, 19, nullptr, true));
    ASSERT_TRUE(SimSdBoards::ChangeGpis(1, 1u << 2));
    ASSERT_TRUE(orvia::WaitPumping([&] { return host.takes > 0; }, 5000));
    EXPECT_EQ(host.takes, 1);
    ASSERT_TRUE(SimSdBoards::ChangeGpis(0, 1u << 2)) << "the first board's pin 2 is GPI 3, not assigned";
    orvia::PumpMessages();
    EXPECT_EQ(host.takes, 1);

    // A pin's output goes to its own board.
    SimSdBoards::ClearRecord();
    EXPECT_TRUE(hardware.SendBoardCommand(1, "\\GO\\3\\0\\\\"));
    EXPECT_EQ(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT("),
              std::vector<std::string>{"DWriteMemPCBLIXRT(1, 9, \\GO\\3\\0\\\\)"});

    // A closed board reports nothing more.
    second.Close();
    EXPECT_FALSE(SimSdBoards::ChangeGpis(1, 1u << 2));

    // The outputs' manager gone: no SD output is asked for any more.
    hardware.SetBoards({});
    EXPECT_TRUE(hardware.GetSdBoardNumbers().empty());
    SimSdBoards::ClearRecord();
    hardware.SendBoardCommand(0, "\\GO\\3\\1\\\\");
    EXPECT_TRUE(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(").empty());
}

} // namespace sd_board_gpi_test
