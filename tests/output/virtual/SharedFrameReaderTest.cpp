// The reader of a frame buffer's shared frames given index blocks and frame
// data as another process could leave them: damaged indexes are refused with
// a reason before any frame is touched; a whole one gives its frames in
// publication order, tells a reader that was lapped how many it missed, and
// passes over a slot that is being written or a publication that names a
// slot outside the frames.

#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/virtual/SharedFrameReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <vector>

namespace {

using orvia::CSharedFrameReader;
using orvia::FrameIndexLayout;

// An index block of `frames` frames of width x 1 pixels in aligned memory,
// and the frame data: frame slot s filled with the byte s + 1.
struct SharedFrames
{
    explicit SharedFrames(uint32_t frames, uint32_t width = 2)
        : words(FrameIndexLayout::SizeFor(frames) / 8 + 1, 0), data(static_cast<size_t>(frames) * width * 4),
          size(FrameIndexLayout::SizeFor(frames))
    {
        index = new (words.data()) FrameIndexLayout{};
        index->magic = FrameIndexLayout::kMagic;
        index->frameCount = frames;
        index->width = width;
        index->height = 1;
        index->stride = width * 4;
        index->pixelFormat = 0x80E1;
        for (uint32_t s = 0; s < frames; ++s)
            for (uint32_t b = 0; b < width * 4; ++b)
                data[s * width * 4 + b] = static_cast<uint8_t>(s + 1);
    }
    // Publishes `frame` in `slot`, as the writer does.
    void Publish(int32_t slot, int32_t frame)
    {
        index->slots[slot].sequence.fetch_add(2);
        index->slots[slot].frame.store(frame);
        const uint64_t number = index->published.load() + 1;
        FrameIndexLayout::Publication& entry = index->log[number % FrameIndexLayout::kLogLength];
        entry.slot.store(slot);
        entry.frame.store(frame);
        entry.number.store(number);
        index->published.store(number);
    }
    bool Attach(CSharedFrameReader& reader, size_t indexSize = 0)
    {
        return reader.Attach(index, indexSize ? indexSize : size, data.data(), data.size());
    }

    std::vector<uint64_t> words;
    std::vector<uint8_t> data;
    size_t size; // of the index block as made
    FrameIndexLayout* index = nullptr;
};

TEST(SharedFrameReader, ADamagedIndexIsRefusedWithAReason)
{
    struct Case
    {
        const char* what;
        std::function<void(SharedFrames&)> damage;
        size_t indexSize; // 0: the block's own size
        const char* reason;
    };
    const Case cases[] = {
        {"no signature", [](SharedFrames& f) { f.index->magic = 0; }, 0, "signature"},
        {"no frames", [](SharedFrames& f) { f.index->frameCount = 0; }, 0, "names 0 frames"},
        {"more frames than the block holds", [](SharedFrames& f) { f.index->frameCount = 40; }, 0, "too small for 40"},
        {"a huge frame count", [](SharedFrames& f) { f.index->frameCount = 0xFFFFFFFFu; }, 0, "frames (1 to"},
        {"no width", [](SharedFrames& f) { f.index->width = 0; }, 0, "0 x 1 picture"},
        {"a huge height", [](SharedFrames& f) { f.index->height = 0x80000000u; }, 0, "picture"},
        {"a row shorter than the width", [](SharedFrames& f) { f.index->stride = 4; }, 0, "row of 4 bytes"},
        {"a width whose row overflows", [](SharedFrames& f) { f.index->width = 0x40000001u; }, 0, "picture"},
        {"a block cut short", [](SharedFrames&) {}, 64, "too small for its header"},
        {"frame data too small", [](SharedFrames& f) { f.data.resize(f.data.size() - 1); }, 0, "bytes, 16 are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedFrames frames(2);
        c.damage(frames);
        CSharedFrameReader reader;
        EXPECT_FALSE(frames.Attach(reader, c.indexSize));
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_TRUE(reader.LastError().contains(QLatin1String(c.reason))) << reader.LastError().toStdString();
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Broken);
    }
}

TEST(SharedFrameReader, FramesComeInPublicationOrderAndALappedReaderIsToldWhatItMissed)
{
    SharedFrames frames(3);
    CSharedFrameReader reader;
    ASSERT_TRUE(frames.Attach(reader)) << reader.LastError().toStdString();
    EXPECT_EQ(reader.GetFrameSize(), 8u);
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    uint64_t missed = 0;
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);

    frames.Publish(0, 10);
    frames.Publish(1, 11);
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_EQ(frame, 10);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8, 1));
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_EQ(frame, 11);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8, 2));

    // Five more frames into three slots: the first two were overwritten.
    for (int32_t f = 12; f < 17; ++f)
        frames.Publish((f - 10) % 3, f);
    EXPECT_EQ(reader.ReadNext(&pixels, &frame, &missed), CSharedFrameReader::Result::Missed);
    EXPECT_EQ(missed, 2u);
    for (int32_t expected : {14, 15, 16}) {
        ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
        EXPECT_EQ(frame, expected);
    }
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);
}

// A reader that comes while a message is on air asks for what the output
// shows: the frame published last, then each one after it; before anything
// was published it waits for the first.
TEST(SharedFrameReader, AReaderThatComesLateStartsAtTheFrameOnAir)
{
    SharedFrames frames(3);
    CSharedFrameReader reader;
    ASSERT_TRUE(frames.Attach(reader));
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    reader.SkipToNewest();
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);
    for (int32_t f = 10; f < 13; ++f)
        frames.Publish(f - 10, f);
    reader.SkipToNewest();
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_EQ(frame, 12);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8, 3));
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);
    frames.Publish(0, 13);
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_EQ(frame, 13);
}

// Frames the writer withdrew (its output was resized or closed) are refused
// from the next read on, with a reason, even with frames still unread.
TEST(SharedFrameReader, WithdrawnFramesAreRefusedFromTheNextReadOn)
{
    SharedFrames frames(3);
    CSharedFrameReader reader;
    ASSERT_TRUE(frames.Attach(reader));
    frames.Publish(0, 1);
    frames.Publish(1, 2);
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    frames.index->magic = FrameIndexLayout::kWithdrawn;
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Broken);
    EXPECT_TRUE(reader.LastError().contains(QStringLiteral("withdrawn"))) << reader.LastError().toStdString();
    CSharedFrameReader latecomer;
    EXPECT_FALSE(frames.Attach(latecomer));
}

TEST(SharedFrameReader, ASlotBeingWrittenOrOutsideTheFramesIsNeverCopiedAsAFrame)
{
    struct Case
    {
        const char* what;
        int32_t slot;
        bool writing;
        CSharedFrameReader::Result result;
    };
    const Case cases[] = {
        {"a slot being written", 1, true, CSharedFrameReader::Result::Missed},
        {"a slot past the last frame", 2, false, CSharedFrameReader::Result::Broken},
        {"a negative slot", -1, false, CSharedFrameReader::Result::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedFrames frames(2);
        CSharedFrameReader reader;
        ASSERT_TRUE(frames.Attach(reader));
        // The publication names the slot as the index says, whatever it is.
        FrameIndexLayout::Publication& entry = frames.index->log[1];
        entry.slot.store(c.slot);
        entry.frame.store(5);
        entry.number.store(1);
        frames.index->published.store(1);
        if (c.writing) {
            frames.index->slots[1].frame.store(5);
            frames.index->slots[1].sequence.store(3);
        }
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        EXPECT_EQ(reader.ReadNext(&pixels, &frame), c.result);
        EXPECT_EQ(frame, -1);
    }
}

// A reader that uses the pixels where they lie (no copy) gets the same
// frames in the same order; a frame the writer overwrites while it is being
// used is reported as missed, so that what was made of it is dropped.
TEST(SharedFrameReader, PixelsUsedInPlaceAreAFrameOnlyWhenTheWriterLeftThemAlone)
{
    struct Case
    {
        const char* what;
        bool overwriteDuringUse;
        CSharedFrameReader::Result result;
        uint64_t missed;
    };
    const Case cases[] = {
        {"left alone", false, CSharedFrameReader::Result::Frame, 0},
        {"overwritten while used", true, CSharedFrameReader::Result::Missed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedFrames frames(2);
        CSharedFrameReader reader;
        ASSERT_TRUE(frames.Attach(reader));
        frames.Publish(1, 20);
        std::vector<uint8_t> seen;
        int32_t frame = -1;
        uint64_t missed = 99;
        const auto use = [&](const uint8_t* pixels) {
            seen.assign(pixels, pixels + reader.GetFrameSize());
            if (c.overwriteDuringUse)
                frames.Publish(1, 21);
        };
        EXPECT_EQ(reader.VisitNext(use, &frame, &missed), c.result);
        EXPECT_EQ(missed, c.missed);
        EXPECT_EQ(seen, std::vector<uint8_t>(8, 2)) << "the pixels of slot 1, where they lie";
        if (c.result == CSharedFrameReader::Result::Frame) {
            EXPECT_EQ(frame, 20);
        } else {
            EXPECT_EQ(frame, -1);
        }
    }
    // A slot being written is not handed out at all.
    SharedFrames frames(2);
    CSharedFrameReader reader;
    ASSERT_TRUE(frames.Attach(reader));
    frames.Publish(0, 30);
    frames.index->slots[0].sequence.fetch_add(1);
    bool used = false;
    int32_t frame = -1;
    EXPECT_EQ(reader.VisitNext([&](const uint8_t*) { used = true; }, &frame), CSharedFrameReader::Result::Missed);
    EXPECT_FALSE(used);
}

} // namespace
