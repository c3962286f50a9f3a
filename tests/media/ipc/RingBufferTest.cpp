// The frame rings: slots come out of both queues in the order they went in,
// a single-full ring holds its producer back, slots put back by someone who
// does not hold them are refused, and a flush brings every slot home.

#include "media/decoders/AvRingBuffer.h"
#include "media/ipc/PixelRingBuffer.h"
#include "media/ipc/RingBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using orvia::CAvRingBuffer;
using orvia::CPixelRingBuffer;
using orvia::CRingBuffer;

constexpr uint32_t kNoWait = 0;
constexpr uint32_t kLongMs = 10000;

TEST(RingBufferQueues, SlotsLeaveBothQueuesInTheOrderTheyEntered)
{
    CRingBuffer ring;
    EXPECT_EQ(ring.Create(0, 0), orvia::E_INVALIDARG);
    ASSERT_EQ(ring.Create(3, 0), orvia::S_OK);
    EXPECT_EQ(ring.GetName(), "Ring Buffer");
    EXPECT_EQ(ring.PeekEmpty(kNoWait), 0);
    EXPECT_EQ(ring.PeekEmpty(kNoWait), orvia::E_ABORT) << "no producer took a slot since the last look";
    EXPECT_EQ(ring.GetEmpty(kNoWait), 0);
    EXPECT_EQ(ring.PeekEmpty(kNoWait), 1) << "a slot was taken: the next one is looked at";
    EXPECT_EQ(ring.GetEmpty(kNoWait), 1);
    EXPECT_EQ(ring.GetEmpty(kNoWait), 2);
    EXPECT_EQ(ring.GetEmpty(kNoWait), -1);

    for (int32_t index : {2, 0, 1})
        ASSERT_EQ(ring.PutFull(index, kNoWait), orvia::S_OK);
    EXPECT_TRUE(ring.IsFull());
    EXPECT_FALSE(ring.IsFull()) << "a look consumes the ring-full signal";
    EXPECT_EQ(ring.PeekFull(kNoWait), 2);
    EXPECT_EQ(ring.GetFull(kNoWait), 2);
    EXPECT_EQ(ring.GetFull(kNoWait), 0);
    EXPECT_EQ(ring.GetFull(kNoWait), 1);
    EXPECT_EQ(ring.GetFull(kNoWait), -1);
}

// A producer that looks at its next slot before it queues a frame: a look
// that finds every slot held must keep the taken signal, else the next look
// waits for a take that only the queued frame would bring.
TEST(RingBufferQueues, ALookThatFindsNoEmptySlotKeepsTheTakenSignal)
{
    CRingBuffer ring;
    ASSERT_EQ(ring.Create(2, 0), orvia::S_OK);
    EXPECT_EQ(ring.GetEmpty(kNoWait), 0);
    EXPECT_EQ(ring.GetEmpty(kNoWait), 1);
    EXPECT_EQ(ring.PeekEmpty(kNoWait), -1) << "every slot is held";
    ASSERT_EQ(ring.PutEmpty(0), orvia::S_OK);
    EXPECT_EQ(ring.PeekEmpty(kNoWait), 0) << "the take before is still signalled";
    EXPECT_EQ(ring.PeekEmpty(kNoWait), orvia::E_ABORT) << "used up by the look that found a slot";
}

TEST(RingBufferQueues, ARingNeverCreatedAnswersAtOnce)
{
    CRingBuffer ring;
    EXPECT_EQ(ring.GetEmpty(kLongMs), -1);
    EXPECT_EQ(ring.GetFull(kLongMs), -1);
    EXPECT_EQ(ring.PutEmpty(0), orvia::E_HANDLE);
    EXPECT_EQ(ring.PutFull(0, kLongMs), orvia::E_HANDLE);
    EXPECT_FALSE(ring.WaitFull(kLongMs));
}

// Putting back a slot the caller does not hold must change nothing: queued
// twice, one slot would go to two producers at once.
TEST(RingBufferQueues, SlotsNotHeldAreRefused)
{
    CRingBuffer ring;
    ASSERT_EQ(ring.Create(2, 0), orvia::S_OK);
    const int32_t slot = ring.GetEmpty(kNoWait);
    EXPECT_EQ(ring.PutEmpty(slot), orvia::S_OK);
    EXPECT_EQ(ring.PutEmpty(slot), orvia::S_FALSE);
    EXPECT_EQ(ring.PutFull(slot, kNoWait), orvia::S_FALSE);
    EXPECT_EQ(ring.GetFullCount(), 0);
    EXPECT_EQ(ring.GetEmptyCount(), 2);
    EXPECT_EQ(ring.PutEmpty(7), orvia::E_INVALIDARG);
    EXPECT_EQ(ring.PutFull(-1, kNoWait), orvia::E_INVALIDARG);

    // A full slot taken by the consumer goes back once.
    const int32_t filled = ring.GetEmpty(kNoWait);
    ASSERT_EQ(ring.PutFull(filled, kNoWait), orvia::S_OK);
    EXPECT_EQ(ring.PutFull(filled, kNoWait), orvia::S_FALSE) << "already queued full";
    const int32_t taken = ring.GetFull(kNoWait);
    EXPECT_EQ(ring.GetSlotState(taken), CRingBuffer::kHeldFull);
    EXPECT_EQ(ring.PutEmpty(taken), orvia::S_OK);
    EXPECT_EQ(ring.PutEmpty(taken), orvia::S_FALSE);
}

TEST(RingBufferQueues, ASingleFullRingHoldsTheProducerUntilTheConsumerTakes)
{
    CRingBuffer ring;
    ASSERT_EQ(ring.Create(4, CRingBuffer::kSingleFull), orvia::S_OK);
    const int32_t first = ring.GetEmpty(kNoWait);
    const int32_t second = ring.GetEmpty(kNoWait);
    ASSERT_EQ(ring.PutFull(first, kNoWait), orvia::S_OK);
    EXPECT_TRUE(ring.WaitFull(kNoWait)) << "one full slot fills a single-full ring";
    EXPECT_EQ(ring.PutFull(second, 20), orvia::E_ABORT);
    EXPECT_EQ(ring.GetSlotState(second), CRingBuffer::kHeldEmpty) << "a time-out leaves the slot with its producer";

    std::atomic<bool> queued{false};
    std::thread producer([&] {
        queued = ring.PutFull(second, kLongMs) == orvia::S_OK;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(queued.load());
    EXPECT_EQ(ring.GetFull(kNoWait), first);
    producer.join();
    EXPECT_TRUE(queued.load());
    EXPECT_EQ(ring.GetFull(kNoWait), second);
}

TEST(RingBufferQueues, FlushBringsEveryHeldAndFullSlotBackFirstDrainedFirst)
{
    CRingBuffer ring;
    ASSERT_EQ(ring.Create(4, 0), orvia::S_OK);
    const int32_t a = ring.GetEmpty(kNoWait);
    const int32_t b = ring.GetEmpty(kNoWait);
    const int32_t held = ring.GetEmpty(kNoWait);
    ASSERT_EQ(ring.PutFull(b, kNoWait), orvia::S_OK);
    ASSERT_EQ(ring.PutFull(a, kNoWait), orvia::S_OK);
    EXPECT_EQ(ring.Flush(), 2);
    EXPECT_EQ(ring.GetFullCount(), 0);
    EXPECT_EQ(ring.GetEmptyCount(), 4);
    EXPECT_EQ(ring.GetSlotState(held), CRingBuffer::kQueuedEmpty);
    EXPECT_EQ(ring.PutEmpty(held), orvia::S_FALSE) << "the flush took it back";
    EXPECT_EQ(ring.GetEmpty(kNoWait), b) << "the first drained slot is refilled first";
}

TEST(RingBufferQueues, ParticularEmptySlotsAreTakenOrDeferred)
{
    CRingBuffer ring;
    ASSERT_EQ(ring.Create(3, 0), orvia::S_OK);
    EXPECT_TRUE(ring.DeferEmpty(0));
    EXPECT_EQ(ring.PeekEmpty(kNoWait), 1);
    EXPECT_TRUE(ring.TakeEmptySlot(2));
    EXPECT_FALSE(ring.TakeEmptySlot(2)) << "no longer queued";
    EXPECT_FALSE(ring.RotateEmptyTo(2));
    EXPECT_EQ(ring.GetEmpty(kNoWait), 0);
    EXPECT_EQ(ring.GetEmpty(kNoWait), 1);
}

TEST(RingBufferQueues, AbortWakesWaitersAndResetRefillsInSlotOrder)
{
    CRingBuffer ring;
    ASSERT_EQ(ring.Create(2, 0), orvia::S_OK);
    std::atomic<int32_t> got{0};
    std::thread consumer([&] { got = ring.GetFull(CRingBuffer::kWaitForever); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ring.Abort();
    consumer.join();
    EXPECT_EQ(got.load(), -1);
    EXPECT_EQ(ring.GetEmpty(kNoWait), -1);
    ring.Reset();
    EXPECT_EQ(ring.GetEmpty(kNoWait), 0);
}

TEST(PixelRingBuffer, SlotsAreFramesAndAFittingRequestReusesTheRing)
{
    CPixelRingBuffer ring;
    EXPECT_EQ(ring.Create(0, 0, 2), orvia::E_INVALIDARG);
    EXPECT_EQ(ring.Create(64, 0, 0), orvia::E_INVALIDARG);
    ASSERT_EQ(ring.Create(64, 0, 3), orvia::S_OK);
    const int32_t slot = ring.GetEmpty(kNoWait);
    uint8_t* memory = ring.GetBuffer(slot)->GetMemory();
    const std::vector<uint8_t> pixels(64, 0xAB);
    EXPECT_TRUE(ring.Write(slot, pixels.data(), 0));
    EXPECT_EQ(std::vector<uint8_t>(memory, memory + 64), pixels);
    EXPECT_FALSE(ring.Write(slot, pixels.data(), 65)) << "larger than the slot";
    EXPECT_FALSE(ring.Write(slot, nullptr, 0));
    EXPECT_FALSE(ring.Write(3, pixels.data(), 0));

    // The same size and flags with fewer slots: the ring stays, flushed.
    ASSERT_EQ(ring.Create(64, 0, 2), orvia::S_OK);
    EXPECT_EQ(ring.GetSlotCount(), 3);
    EXPECT_EQ(ring.GetBuffer(0)->GetMemory(), memory - 64 * slot);
    EXPECT_EQ(ring.GetEmptyCount(), 3);
    // Another size builds it anew.
    ASSERT_EQ(ring.Create(128, 0, 2), orvia::S_OK);
    EXPECT_EQ(ring.GetSlotCount(), 2);
    EXPECT_EQ(ring.GetSlotSize(), 128u);
    EXPECT_EQ(ring.GetBuffer(2), nullptr);
}

TEST(PixelRingBuffer, SlotsOverMemoryOfAnotherOwner)
{
    std::vector<uint8_t> block(3 * 32);
    CPixelRingBuffer ring;
    EXPECT_EQ(ring.CreateOnMemory(nullptr, 32, 0, 3), orvia::E_INVALIDARG);
    ASSERT_EQ(ring.CreateOnMemory(block.data(), 32, 0, 3), orvia::S_OK);
    EXPECT_EQ(ring.GetBuffer(2)->GetMemory(), block.data() + 64);
    ring.GetBuffer(1)->SetFrameTag(9);
    ring.Reset();
    EXPECT_EQ(ring.GetBuffer(1)->GetFrameTag(), -1);
}

// The decoders' frame ring: the fetcher's current slot stays held until it
// asks for another frame; a frame asked for goes through the full slots in
// order, every other frame it passes going back empty, and a frame no slot
// holds leaves nothing held at all.
TEST(AvRingBuffer, AFetchedFrameStaysHeldAndAMissingOneGivesEverythingBack)
{
    CAvRingBuffer ring;
    ASSERT_EQ(ring.Create(16, 0, 4), orvia::S_OK);
    const auto queueFrame = [&ring](int32_t frame) {
        const int32_t slot = ring.GetEmpty(kNoWait);
        ASSERT_GE(slot, 0);
        ring.GetBuffer(slot)->SetFrameTag(frame);
        ASSERT_EQ(ring.PutFull(slot, kNoWait), orvia::S_OK);
    };
    for (const int32_t frame : {10, 11, 12})
        queueFrame(frame);

    const int32_t eleven = ring.GetFrame(11);
    ASSERT_GE(eleven, 0);
    EXPECT_EQ(ring.GetBuffer(eleven)->GetFrameTag(), 11);
    EXPECT_EQ(ring.GetCurrent(), eleven);
    EXPECT_EQ(ring.GetFullCount(), 1) << "frame 12 still waits";
    EXPECT_EQ(ring.GetEmptyCount(), 2) << "frame 10, passed over, went back";
    EXPECT_EQ(ring.GetFrame(11), eleven) << "asked again: the current slot";
    EXPECT_EQ(ring.GetFullCount(), 1);

    queueFrame(13);
    EXPECT_EQ(ring.GetFrame(5), -1) << "no slot holds it";
    EXPECT_EQ(ring.GetCurrent(), -1);
    EXPECT_EQ(ring.GetFullCount(), 0);
    EXPECT_EQ(ring.GetEmptyCount(), 4) << "the current slot and both full ones it looked at";
    EXPECT_EQ(ring.SetCurrent(-1), orvia::S_FALSE) << "nothing held to give back";
}

} // namespace
