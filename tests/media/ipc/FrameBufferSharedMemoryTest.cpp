// The shared frames copied whole or in part: Read and Write go from the start
// of the block, a size of 0 is the whole block, and a size beyond it, a null
// pointer or a closed block is refused without a byte copied.

#include "media/ipc/FrameBufferSharedMemory.h"

#include <gtest/gtest.h>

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

} // namespace
