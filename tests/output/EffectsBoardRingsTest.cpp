// The effects-board rings: pixel rings reused on an identical create, sized
// by standard, format and stream split, with their streams reached from each
// buffer; the framestore ring's places and its on-air slot; the event ring.

#include "media/ipc/PixelBuffer.h"
#include "output/effectsboard/rings/EventRingBuffer.h"
#include "output/effectsboard/rings/GfxRingBuffer.h"
#include "output/effectsboard/rings/LtvPixelRingBuffer.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::CEventRingBuffer;
using orvia::CGfxBuffer;
using orvia::CGfxRingBuffer;
using orvia::CLtvPixelRingBuffer;
using orvia::CPixelBuffer;
using orvia::CRingBuffer;

constexpr uint32_t kMemory = CPixelBuffer::kOwnMemory;

TEST(EffectsBoardPixelRing, IdenticalCreateKeepsTheBuffersAndEmptiesEverySlot)
{
    CLtvPixelRingBuffer ring;
    ASSERT_TRUE(ring.Create(525, kMemory, 4, {0, 260}));
    const uint8_t* memory = ring.GetBuffer(2, 1)->GetMemory();
    const int32_t held = ring.GetEmpty(0);
    ASSERT_GE(held, 0);
    ASSERT_EQ(ring.PutFull(held, 0), orvia::S_OK);
    ring.GetEmpty(0);

    ASSERT_TRUE(ring.Create(525, kMemory, 4, {0, 260}));
    EXPECT_EQ(ring.GetBuffer(2, 1)->GetMemory(), memory);
    EXPECT_EQ(ring.GetEmptyCount(), 4);
    EXPECT_EQ(ring.GetFullCount(), 0);

    ASSERT_TRUE(ring.Create(525, kMemory, 4, {0, 0})) << "another format is a new ring";
    EXPECT_EQ(ring.GetFormat(1), 0);
}

TEST(EffectsBoardPixelRing, BufferSizesFollowStandardFormatAndSplit)
{
    CLtvPixelRingBuffer ring;
    ASSERT_TRUE(ring.Create(159, kMemory, 2, {0, 260}));
    EXPECT_EQ(ring.GetBuffer(0, 0)->GetSize(), 1920u * 1080u * 4u);
    EXPECT_EQ(ring.GetBuffer(0, 1)->GetSize(), 1920u * 1080u * 1u);
    ASSERT_TRUE(ring.Create(625, kMemory | CLtvPixelRingBuffer::kSplitStreams, 2, {0, 0}));
    EXPECT_EQ(ring.GetBuffer(1, 1)->GetSize(), 720u * 576u * 4u / 2u);
    EXPECT_EQ(ring.GetBuffer(1, 1)->Standard(), 625);
}

TEST(EffectsBoardPixelRing, RefusesWhatCannotBeMade)
{
    CLtvPixelRingBuffer ring;
    EXPECT_FALSE(ring.Create(525, kMemory, 2, {}));
    EXPECT_FALSE(ring.Create(999, kMemory, 2, {0}));
    EXPECT_FALSE(ring.Create(525, kMemory, 0, {0}));
    EXPECT_FALSE(ring.IsCreated());
}

TEST(EffectsBoardPixelRing, StreamsAreReachedFromEachBuffer)
{
    CLtvPixelRingBuffer ring;
    ASSERT_TRUE(ring.Create(525, kMemory, 3, {0, 260}));
    orvia::CLtvPixelBuffer* fill = ring.GetBuffer(1, 0);
    orvia::CLtvPixelBuffer* key = ring.GetBuffer(1, 1);
    EXPECT_EQ(fill->StreamCount(), 2);
    EXPECT_EQ(fill->NextStream(), key);
    EXPECT_EQ(key->PreviousStream(), fill);
    EXPECT_EQ(key->NextStream(), nullptr);
    EXPECT_EQ(fill->PreviousStream(), nullptr);
    EXPECT_EQ(fill->StreamBuffer(0), fill);
    EXPECT_EQ(fill->StreamBuffer(1), key);
    EXPECT_EQ(fill->StreamBuffer(2), nullptr) << "n equal to the stream count";
    EXPECT_EQ(ring.GetFormat(1), 260);
    EXPECT_EQ(ring.GetFormat(2), CLtvPixelRingBuffer::kNoStreamFormat);
    EXPECT_EQ(ring.GetFormat(2), 19);
    EXPECT_FALSE(ring.IsValid(3, 0));
    EXPECT_EQ(ring.GetBuffer(0, 2), nullptr);
    orvia::CLtvPixelBuffer loose;
    EXPECT_EQ(loose.StreamCount(), 1);
}

TEST(EffectsBoardPixelRing, StreamArrayIsReplacedOnlyWhole)
{
    CLtvPixelRingBuffer ring;
    ASSERT_TRUE(ring.Create(525, kMemory, 2, {0}));
    CLtvPixelRingBuffer::StreamArray shortArray;
    shortArray.push_back(std::make_unique<orvia::CLtvPixelBuffer>());
    EXPECT_EQ(ring.SetStreamArray(0, std::move(shortArray)), orvia::E_POINTER);
    CLtvPixelRingBuffer::StreamArray array;
    for (int i = 0; i < 2; ++i)
        array.push_back(std::make_unique<orvia::CLtvPixelBuffer>());
    orvia::CLtvPixelBuffer* first = array[0].get();
    EXPECT_EQ(ring.SetStreamArray(0, std::move(array)), orvia::S_OK);
    EXPECT_EQ(ring.GetBuffer(0, 0), first);
    EXPECT_EQ(first->Standard(), 525);
    EXPECT_EQ(ring.SetStreamArray(1, {}), orvia::E_POINTER);
}

TEST(EffectsBoardPixelRing, PreloadRingTakesItsSizeFromTheTemplateAndHasNoStorage)
{
    CLtvPixelRingBuffer ring;
    orvia::LtvPreloadTemplate model{5, 720, 486, 720u * 486u * 4u};
    ASSERT_TRUE(ring.CreateForPreload(525, kMemory, model, {0}));
    EXPECT_EQ(ring.GetSlotCount(), 5);
    EXPECT_EQ(ring.GetBuffer(0, 0)->GetMemory(), nullptr);
    EXPECT_TRUE(ring.GetBuffer(0, 0)->GetFlags() & CPixelBuffer::kExternalMemory);
    model.height = 576;
    EXPECT_FALSE(ring.CreateForPreload(525, kMemory, model, {0}));
}

TEST(EffectsBoardPixelRing, ReallocateAllGivesEverySlotBack)
{
    CLtvPixelRingBuffer ring;
    EXPECT_FALSE(ring.ReallocateAll());
    ASSERT_TRUE(ring.Create(525, kMemory, 3, {0}));
    EXPECT_TRUE(ring.ReallocateAll());
    EXPECT_EQ(ring.GetEmptyCount(), 3);
    EXPECT_EQ(ring.GetBuffer(2, 0)->GetSize(), 720u * 486u * 4u);
}

TEST(EffectsBoardGfxRing, ThreeFramestoresMakeSixPlacesTwoPicturesEach)
{
    CGfxRingBuffer ring;
    ASSERT_TRUE(ring.Create(525, 0, 3));
    EXPECT_EQ(ring.GetSlotCount(), 6);
    for (int32_t slot = 0; slot < 6; ++slot) {
        const CGfxBuffer* record = ring.GetBuffer(slot);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->address.framestore, slot % 3);
        EXPECT_EQ(record->address.firstLine, slot < 3 ? 0 : 486 + 2) << slot;
        EXPECT_EQ(record->frame, -1);
    }
    EXPECT_EQ(ring.GetBuffer(6), nullptr);
    EXPECT_TRUE(ring.GetFlags() & CRingBuffer::kSingleFull);
    EXPECT_FALSE(ring.Create(999, 0, 3));
}

TEST(EffectsBoardGfxRing, OnAirPlaceIsKeptFromTheWritersAndFromClearing)
{
    std::vector<int32_t> cleared;
    CGfxRingBuffer ring([&cleared](const CGfxBuffer& record) {
        cleared.push_back(record.slot);
        return orvia::S_OK;
    });
    ASSERT_TRUE(ring.Create(625, 0, 2));
    EXPECT_TRUE(ring.SelectOnAir({1, 1, static_cast<uint16_t>(576 + 2)}));
    ASSERT_NE(ring.GetOnAir(), nullptr);
    EXPECT_EQ(ring.GetOnAir()->slot, 3);
    EXPECT_EQ(ring.GetBuffer(0)->address.channel, 1);
    EXPECT_EQ(ring.GetEmptyCount(), 3);
    EXPECT_EQ(ring.ClearHidden(), orvia::S_OK);
    EXPECT_EQ(cleared, (std::vector<int32_t>{0, 1, 2}));

    ASSERT_TRUE(ring.Create(625, 0, 2)) << "same size: emptied and reused";
    EXPECT_EQ(ring.GetOnAir(), nullptr);
    EXPECT_EQ(ring.GetEmptyCount(), 4);
}

TEST(EffectsBoardEventRing, RecordsKnowTheirSlots)
{
    CEventRingBuffer ring;
    EXPECT_FALSE(ring.Create(0, 0));
    ASSERT_TRUE(ring.Create(4, 0));
    EXPECT_TRUE(ring.GetFlags() & CRingBuffer::kSingleFull);
    ASSERT_NE(ring.GetBuffer(3), nullptr);
    EXPECT_EQ(ring.GetBuffer(3)->slot, 3);
    EXPECT_EQ(ring.GetBuffer(3)->frame, -1);
    EXPECT_EQ(ring.GetBuffer(4), nullptr);
    ring.GetBuffer(1)->frame = 7;
    ASSERT_TRUE(ring.Create(4, 0));
    EXPECT_EQ(ring.GetBuffer(1)->frame, 7) << "reused as it was";
    ring.Reset();
    EXPECT_FALSE(ring.IsCreated());
}

} // namespace
