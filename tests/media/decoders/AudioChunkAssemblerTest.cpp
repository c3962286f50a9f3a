// Sound blocks put together from the service's chunks: the header's size is
// believed only within bounds, and a bad chunk frees what was gathered.

#include "media/decoders/AudioChunkAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::CAudioBlock;
using orvia::CAudioChunkAssembler;
using Step = CAudioChunkAssembler::Step;

std::vector<uint8_t> SoundBytes(uint32_t frames, uint32_t channels)
{
    CAudioBlock block(frames, channels, 48000);
    for (uint32_t i = 0; i < frames * channels; ++i)
        block.GetSamples()[i] = static_cast<int16_t>(i * 7);
    return block.GetBytes();
}

TEST(AudioChunks, ABlockArrivesInOneOrSeveralChunks)
{
    const std::vector<uint8_t> bytes = SoundBytes(100, 2); // 432 bytes
    for (size_t chunk : {bytes.size(), size_t{100}, size_t{33}}) {
        SCOPED_TRACE(chunk);
        CAudioChunkAssembler assembler(chunk);
        Step step = Step::NeedMore;
        size_t sent = 0;
        while (step == Step::NeedMore) {
            // The last chunk may be padded: only what the block needs counts.
            std::vector<uint8_t> memory(chunk, 0xEE);
            std::copy(bytes.begin() + static_cast<long>(sent),
                      bytes.begin() + static_cast<long>(std::min(bytes.size(), sent + chunk)), memory.begin());
            step = assembler.Add(memory.data(), chunk, memory.size());
            sent += chunk;
        }
        ASSERT_EQ(step, Step::Complete);
        CAudioBlock block;
        ASSERT_TRUE(assembler.TakeBlock(block));
        EXPECT_EQ(block.GetBytes(), bytes);
        EXPECT_EQ(block.GetFrames(), 100u);
    }
}

TEST(AudioChunks, BadChunksAreRefusedAndFreeWhatWasGathered)
{
    const std::vector<uint8_t> good = SoundBytes(100, 2);
    std::vector<uint8_t> badHeader = good;
    badHeader[0] = 31; // header size word
    std::vector<uint8_t> tooLong = good;
    tooLong[4] = 0xFF; // frames 0x7FFFFFFF: beyond four hours
    tooLong[5] = 0xFF;
    tooLong[6] = 0xFF;
    tooLong[7] = 0x7F;
    std::vector<uint8_t> channels = good;
    channels[8] = 0; // no channels
    for (const std::vector<uint8_t>* first : {&badHeader, &tooLong, &channels}) {
        CAudioChunkAssembler assembler(1024);
        EXPECT_EQ(assembler.Add(first->data(), first->size(), first->size()), Step::Refused);
    }
    CAudioChunkAssembler assembler(100);
    ASSERT_EQ(assembler.Add(good.data(), 100, good.size()), Step::NeedMore);
    EXPECT_EQ(assembler.GetReceived(), 100u);
    EXPECT_EQ(assembler.Add(good.data() + 100, 0, 100), Step::Refused) << "an empty chunk";
    EXPECT_EQ(assembler.GetReceived(), 0u);
    CAudioBlock block;
    EXPECT_FALSE(assembler.TakeBlock(block));

    CAudioChunkAssembler small(100);
    EXPECT_EQ(small.Add(good.data(), 101, good.size()), Step::Refused) << "larger than the memory";
    EXPECT_EQ(small.Add(good.data(), 32, 16), Step::Refused) << "larger than what can be read";
}

} // namespace
