// The HD boards' GPIs over their driver: the GPIO configuration text, GPO
// writes, a line's input event and its inputs, each on the simulated board
// an opened HD output owns; the other entries go to the wrapped hardware.

#include "output/hdboard/HdBoardGpiHardware.h"

#include "events/gpi/SimulatedGpiBoard.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "output/hdboard/HdBoardClock.h"
#include "support/SimHdBoards.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using orvia::CHdBoardGpiHardware;
using orvia::test::SimHdBoards;

class HdGpiInstantClock : public orvia::IHdBoardClock
{
public:
    void Sleep(int32_t milliseconds) override { m_now += milliseconds; }
    int64_t NowMs() const override { return m_now; }

private:
    int64_t m_now = 0;
};

TEST(HdBoardGpi, TheDriverCarriesTheHdEntries)
{
    SimHdBoards sim(1);
    orvia::CFrameBufferSolvaneHD buffer(nullptr, 2);
    buffer.SetClock(std::make_shared<HdGpiInstantClock>());
    buffer.SetNumber(3);
    EXPECT_FALSE(CHdBoardGpiHardware::HasBoards());
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    ASSERT_TRUE(CHdBoardGpiHardware::HasBoards());
    orvia::events::SimulatedGpiBoard other;
    CHdBoardGpiHardware hardware(other);
    EXPECT_EQ(hardware.GetHdFrameBuffers(), std::vector<int32_t>{3});
    EXPECT_EQ(hardware.GetGenericDeviceCount(), other.GetGenericDeviceCount());

    // "%d -p1 %d -p2 %d": the state is bank 2's direction x 16 + bank 1's.
    EXPECT_TRUE(hardware.ConfigureHdGpio(3, "0 -p1 1 -p2 0 "));
    EXPECT_EQ(SimHdBoards::GpioState(0), 1u);
    EXPECT_TRUE(hardware.ConfigureHdGpio(3, "0 -p1 0 -p2 1 -x"));
    EXPECT_EQ(SimHdBoards::GpioState(0), 16u);
    EXPECT_FALSE(hardware.ConfigureHdGpio(3, "0 -p2 1"));
    EXPECT_FALSE(hardware.ConfigureHdGpio(4, "0 -p1 1 -p2 1"));
    EXPECT_EQ(SimHdBoards::GpioState(0), 16u);

    EXPECT_TRUE(hardware.WriteHdGpo(3, 5, 1));
    EXPECT_EQ(SimHdBoards::GpoLevels(0), 1u << 5);
    EXPECT_TRUE(hardware.WriteHdGpo(3, 5, 0));
    EXPECT_EQ(SimHdBoards::GpoLevels(0), 0u);
    EXPECT_FALSE(hardware.WriteHdGpo(9, 5, 1));

    // Line 0 is board 0: its event comes when the inputs change.
    EXPECT_FALSE(hardware.OpenHdLine(1));
    ASSERT_TRUE(hardware.OpenHdLine(0));
    EXPECT_FALSE(hardware.WaitHdLine(0, 10));
    SimHdBoards::SetInputs(0, 0xFFFE);
    EXPECT_TRUE(hardware.WaitHdLine(0, 1000));
    uint16_t word = 0;
    ASSERT_TRUE(hardware.ReadHdInputs(0, word));
    EXPECT_EQ(word, 0xFFFE);
    EXPECT_FALSE(hardware.WaitHdLine(0, 10)) << "the event was cleared";
    // A waiter is woken at shutdown without an input.
    std::thread waker([&hardware] { hardware.WakeHdLine(0); });
    EXPECT_FALSE(hardware.WaitHdLine(0, 5000));
    waker.join();
    EXPECT_FALSE(hardware.ReadHdInputs(2, word));
}

} // namespace
