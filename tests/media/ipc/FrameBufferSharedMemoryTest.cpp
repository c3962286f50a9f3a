// The shared frames copied whole or in part: Read and Write go from the start
// of the block, a size of 0 is the whole block, and a size beyond it, a null
// pointer or a closed block is refused without a byte copied.

#include "media/ipc/FrameBufferSharedMemory.h"
#include "platform/ipc/SharedMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace {

using orvia::CFrameBufferSharedMemory;
using orvia::E_INVALIDARG;
using orvia::E_POINTER;
using orvia::S_OK;

constexpr int32_t kCopyFrames = 2;
constexpr int32_t kCopyWidth = 16;
constexpr int32_t kCopyHeight = 4;
constexpr int32_t kCopyStride = kCopyWidth * 4;

TEST(SharedFramesCopy, WholeAndPartCopiesAndRefusals)
{
    const auto number = static_cast<int32_t>(getpid() % 1000000) + 31;
    CFrameBufferSharedMemory frames;
    ASSERT_TRUE(frames.Create(number, kCopyFrames, 0x80E1, kCopyWidth, kCopyHeight, kCopyStride))
        << frames.LastError().toStdString();
    const size_t whole = frames.GetFrameSize() * kCopyFrames;
    std::vector<uint8_t> source(whole + 1);
    std::iota(source.begin(), source.end(), uint8_t{1});

    EXPECT_EQ(frames.Write(source.data(), whole + 1), E_INVALIDARG) << "one byte more than the block";
    EXPECT_EQ(frames.GetBase()[0], 0) << "a refused write copies nothing";
    EXPECT_EQ(frames.Write(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(frames.Write(source.data(), 0), S_OK) << "0: the whole block";
    std::vector<uint8_t> back(whole + 1, 0xEE);
    EXPECT_EQ(frames.Read(back.data(), whole + 1), E_INVALIDARG);
    EXPECT_EQ(frames.Read(back.data(), 0), S_OK);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(whole), source.begin()));
    EXPECT_EQ(back[whole], 0xEE) << "not a byte past the block";

    // A part: the first frame only, from the start of the block.
    std::vector<uint8_t> first(frames.GetFrameSize(), 0);
    EXPECT_EQ(frames.Write(first.data(), first.size()), S_OK);
    EXPECT_EQ(frames.GetFrame(0)[0], 0);
    EXPECT_EQ(frames.GetFrame(1)[0], source[frames.GetFrameSize()]) << "the second frame is untouched";

    frames.Close();
    EXPECT_EQ(frames.Read(back.data(), 0), E_POINTER) << "closed";
    EXPECT_EQ(frames.Write(source.data(), 0), E_POINTER);
}

// Frames made anew hold zero bytes and say so; frames an ended writer left
// (reused under the same name and size) keep its bytes and do not. Every
// write begun in them is counted, so a writer learns that another wrote.
TEST(SharedFramesMade, NewFramesAreEmptyAndReusedOnesKeepTheirBytes)
{
    const auto number = static_cast<int32_t>(getpid() % 1000000) + 37;
    {
        CFrameBufferSharedMemory frames;
        ASSERT_TRUE(frames.Create(number, kCopyFrames, 0x80E1, kCopyWidth, kCopyHeight, kCopyStride))
            << frames.LastError().toStdString();
        EXPECT_TRUE(frames.MadeEmpty());
        EXPECT_EQ(frames.GetBase()[0], 0);
        const uint64_t made = frames.WriteCount();
        EXPECT_GE(made, 1u) << "making the frames counts";
        frames.BeginWrite(1);
        frames.EndWrite(1, 0);
        EXPECT_EQ(frames.WriteCount(), made + 1);
        const std::vector<uint8_t> bytes(frames.GetFrameSize(), 0x5A);
        EXPECT_EQ(frames.Write(bytes.data(), bytes.size()), S_OK);
        EXPECT_EQ(frames.WriteCount(), made + 2);
        frames.BeginWrite(kCopyFrames); // no such frame: nothing begun
        EXPECT_EQ(frames.WriteCount(), made + 2);
        ASSERT_TRUE(frames.Create(number, kCopyFrames, 0x80E1, kCopyWidth, kCopyHeight, kCopyStride));
        EXPECT_EQ(frames.WriteCount(), made + 3) << "made again";
    }
    // Frames left under the name, as a writer that ended leaves them.
    const size_t size = static_cast<size_t>(kCopyStride) * kCopyHeight * kCopyFrames;
    orvia::SharedMemory left;
    orvia::SharedMemory::CreateOptions keep;
    keep.unlinkOnClose = false;
    ASSERT_TRUE(left.Create(CFrameBufferSharedMemory::DataName(number).toStdString(), size, keep)) << left.LastError();
    std::memset(left.Data(), 0x33, size);
    left.Close();
    CFrameBufferSharedMemory reused;
    ASSERT_TRUE(reused.Create(number, kCopyFrames, 0x80E1, kCopyWidth, kCopyHeight, kCopyStride))
        << reused.LastError().toStdString();
    ASSERT_EQ(reused.GetSuffix(), 0);
    EXPECT_FALSE(reused.MadeEmpty());
    EXPECT_EQ(reused.GetBase()[0], 0x33) << "the frames keep what their last writer wrote";
    reused.Close();
    EXPECT_FALSE(reused.MadeEmpty()) << "closed";
    orvia::SharedMemory::Unlink(CFrameBufferSharedMemory::DataName(number).toStdString());
}

} // namespace
