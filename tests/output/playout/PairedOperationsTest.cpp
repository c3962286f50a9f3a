// Play operations between paired outputs: first in, first out, never
// overwritten, waits that time out logged, and only the play thread sends.

#include "output/playout/PairedOperations.h"
#include "output/playout/PlayoutTestSupport.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::CPairedOperations;

TEST(PairedOperationsTest, OperationsSentWithoutWaitingAreAllCarriedOutInOrder)
{
    CPairedOperations queue;
    // A time-out of 0: the sender does not wait, and the next operation
    // must not overwrite the one before.
    for (int32_t op : {2, 3, 6, 7}) {
        EXPECT_EQ(queue.WaitDone(queue.Post(op, static_cast<uintptr_t>(op * 10)), 0, nullptr),
                  CPairedOperations::WaitResult::NotWaited);
    }
    std::vector<std::pair<int32_t, uintptr_t>> seen;
    EXPECT_EQ(queue.Serve([&](const CPairedOperations::Operation& op) { seen.emplace_back(op.number, op.argument); }), 4);
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, uintptr_t>>{{2, 20}, {3, 30}, {6, 60}, {7, 70}}));
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST(PairedOperationsTest, TheSenderWaitsForThePeer)
{
    CPairedOperations queue;
    const uint64_t serial = queue.Post(7, 0);
    std::thread peer([&] { queue.Serve(nullptr); });
    EXPECT_EQ(queue.WaitDone(serial, 0xFFFFFFFFu, nullptr), CPairedOperations::WaitResult::Done);
    peer.join();
    // Nobody serves: the wait times out, or ends on a cancel.
    const uint64_t next = queue.Post(8, 0);
    EXPECT_EQ(queue.WaitDone(next, 20, nullptr), CPairedOperations::WaitResult::TimedOut);
    EXPECT_EQ(queue.WaitDone(next, 0xFFFFFFFFu, [] { return true; }), CPairedOperations::WaitResult::Cancelled);
}

TEST(PairedOperationsTest, NamesOfTheOperations)
{
    EXPECT_STREQ(CPairedOperations::GetName(0), "Begin Play");
    EXPECT_STREQ(CPairedOperations::GetName(6), "Render Node");
    EXPECT_STREQ(CPairedOperations::GetName(11), "Undefined");
    EXPECT_STREQ(CPairedOperations::GetName(13), "Finish HW");
    EXPECT_STREQ(CPairedOperations::GetName(14), "Undefined");
    EXPECT_STREQ(CPairedOperations::GetName(-1), "Undefined");
}

// A peer that notes the operations it carries out.
class Peer : public orvia::test::TimedOutput
{
public:
    Peer() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 5) {}
    bool ReceiveOperation(int32_t operation, uintptr_t) override
    {
        received.push_back(operation);
        return true;
    }
    std::vector<int32_t> received;
};

TEST(PairedOperationsTest, APlaySendsBeginPlayToItsPairedOutput)
{
    orvia::test::LogCapture log;
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 5);
    Peer peer;
    fb.SetAlternateBuffer(&peer);
    // Off the play thread nothing is sent.
    EXPECT_FALSE(fb.TriggerOperation(0, 0, 0));
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop.load()) {
            peer.ServeOperations();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    orvia::CPlayItem* item = orvia::test::NewAnimatedPlayItem();
    fb.GetOutputSceneManager()->AddScene(item, 0x6000, false);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    stop = true;
    serving.join();
    // "Begin Play" goes to the peer first. The peer's own output is started
    // with the pair and plays five frames beside this one. The end of this
    // play sends "Finish HW", "Release Thread Data" and "End Play" in that
    // order, each only while the peer still plays: how many of them reach it
    // depends on when its five frames end, so what follows "Begin Play" is a
    // leading part of those three, and no frame operation comes between.
    ASSERT_FALSE(peer.received.empty());
    EXPECT_EQ(peer.received.front(), 0);
    const std::vector<int32_t> rest(peer.received.begin() + 1, peer.received.end());
    const std::vector<int32_t> endOfPlay{CPairedOperations::kFinishHardware, CPairedOperations::kReleaseThreadData,
                                         CPairedOperations::kEndPlay};
    EXPECT_TRUE(rest.size() <= endOfPlay.size() && std::equal(rest.begin(), rest.end(), endOfPlay.begin()))
        << ::testing::PrintToString(peer.received);
    EXPECT_EQ(log.Count("Stereo", "timed out"), 0u);
}

} // namespace

namespace {

TEST(PairedOperationsTest, APeerThatNeverAnswersDoesNotHoldThePlayUp)
{
    orvia::test::LogCapture log;
    // The peer plays (so operations go to it) but never carries one out.
    orvia::test::TimedOutput peer(orvia::test::kStandard720p, {50, 1}, 1 << 30);
    peer.GetOutputSceneManager()->AddScene(orvia::test::NewAnimatedPlayItem(), 0x6000, false);
    ASSERT_TRUE(peer.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return peer.GetRecord().frames > 0; }));
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 3);
    fb.SetAlternateBuffer(&peer);
    fb.GetOutputSceneManager()->AddScene(orvia::test::NewAnimatedPlayItem(), 0x6000, false);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    // FinishPlay would wait for the peer's endless play as well (a pair's
    // play is over when both are): the buffer's own play is waited for.
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !fb.GetOutputSceneManager()->IsPlaying(); }));
    EXPECT_EQ(fb.GetRecord().frames, 3);
    // "Begin Play", "Finish HW", "Release TLS Data" and "End Play", in order,
    // each given up after a second.
    EXPECT_EQ(log.Count("Stereo", "timed out after 1000 ms"), 4u);
    std::vector<int32_t> queued;
    peer.GetOperationQueue().Serve([&](const CPairedOperations::Operation& op) { queued.push_back(op.number); });
    EXPECT_EQ(queued, (std::vector<int32_t>{0, 13, 12, 8}));
    peer.SetCancelRequested(true);
    EXPECT_TRUE(peer.GetOutputSceneManager()->FinishPlay(60000));
}

} // namespace
