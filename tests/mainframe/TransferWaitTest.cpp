// A take's wait for its first frame on air: a remote read that takes its
// message to an output whose play runs but makes no frame (held inside a
// frame) gives up after the transfer's time limit ("Transfer Wait Limit"),
// logs why and answers, instead of holding the operator's window and the
// remote client for good; the output takes the message in when it goes on.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/ReadRequest.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/ThreadEvent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orvia::test {
namespace {

using TransferWaitTest = MainFrameTest;

constexpr int kTransferWaitTestLimitMs = 300;

TEST_F(TransferWaitTest, ATakeToAnOutputThatMakesNoFrameGivesUpAtItsLimit)
{
    ASSERT_TRUE(store->WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Transfer Wait Limit"),
                                       kTransferWaitTestLimitMs));
    SaveNumberedMessage(42);
    SaveNumberedMessage(43);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    auto& output = static_cast<PlayingOutput&>(Fb(1));
    CSceneManager& onAir = *Fb(1).GetOutputSceneManager();
    const auto read = [this](const char* number) {
        auto request = std::make_unique<CReadRequest>(number, 1);
        auto done = std::make_shared<ThreadEvent>();
        request->completion = done;
        EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::move(request)), 1);
        EXPECT_TRUE(done->IsSet());
    };
    // Message 42 goes to air, and its output stops inside the first frame.
    output.stalled = true;
    read("42");
    ASSERT_TRUE(WaitPumping([&] { return Fb(1).IsRunning(); }, 30000));
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    read("43");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kTransferWaitTestLimitMs));
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_EQ(log.Count("Automation", "FB1 Transfer: the output showed no frame within 300 ms"), 1u);
    EXPECT_EQ(log.Count("Automation", "FB1 Transfer Completed"), 0u);

    // The output goes on: the message it was given plays.
    const int64_t frames = onAir.GetPlayedFrames();
    output.stalled = false;
    EXPECT_TRUE(WaitPumping([&] { return onAir.GetPlayedFrames() > frames; }, 30000));
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000043.orv"));
}

} // namespace
} // namespace orvia::test
