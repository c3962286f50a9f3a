// Fuzz target: the reader of a frame buffer's shared frames
// (orvia::CSharedFrameReader, src/output/virtual/): the index block and the
// frame data that another process of the same user publishes, read the way
// a client reads them after mapping both objects.
//
// Input: a 16-bit little-endian length, that many bytes of index block, then
// the frame data. Both are copied into aligned memory (the index holds
// atomics), attached, and the frames read until the reader has nothing new
// or a bounded number of reads has been made.
//
// Checked besides crashes:
// - an index the reader accepts describes at least one frame of at least one
//   pixel, and the data holds every frame it describes;
// - a refused index comes with a reason;
// - a frame read is exactly one frame of pixels.

#include "FuzzSupport.h"

#include "output/virtual/SharedFrameReader.h"

#include <cstdint>
#include <cstring>
#include <vector>

using orvia::CSharedFrameReader;
using orvia::fuzz::Fail;

namespace {

// Bytes copied into 8-byte-aligned memory.
std::vector<uint64_t> Aligned(std::span<const uint8_t> bytes)
{
    std::vector<uint64_t> words((bytes.size() + 7) / 8 + 1, 0);
    if (!bytes.empty())
        std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader input({data, size});
    const size_t indexLength = input.Byte() | (static_cast<size_t>(input.Byte()) << 8);
    const std::span<const uint8_t> indexBytes = input.Take(indexLength);
    const std::span<const uint8_t> frameBytes = input.Rest();
    const std::vector<uint64_t> index = Aligned(indexBytes);
    const std::vector<uint64_t> frames = Aligned(frameBytes);

    CSharedFrameReader reader;
    if (!reader.Attach(index.data(), indexBytes.size(), frames.data(), frameBytes.size())) {
        if (reader.LastError().isEmpty())
            Fail("a refused index gave no reason");
        orvia::fuzz::Note("refused: %s", reader.LastError().toUtf8().constData());
        return 0;
    }
    if (reader.GetFrameCount() < 1 || reader.GetWidth() < 1 || reader.GetHeight() < 1)
        Fail("accepted an index of %d frames of %d x %d", reader.GetFrameCount(), reader.GetWidth(),
             reader.GetHeight());
    if (reader.GetFrameSize() * static_cast<size_t>(reader.GetFrameCount()) > frameBytes.size())
        Fail("accepted %zu bytes of data for %d frames of %zu bytes", frameBytes.size(), reader.GetFrameCount(),
             reader.GetFrameSize());
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 2 * reader.GetFrameCount() + 8; ++i) {
        int32_t frame = -1;
        uint64_t missed = 0;
        const CSharedFrameReader::Result result = reader.ReadNext(&pixels, &frame, &missed);
        if (result == CSharedFrameReader::Result::Frame && pixels.size() != reader.GetFrameSize())
            Fail("a frame of %zu bytes, %zu expected", pixels.size(), reader.GetFrameSize());
        if (result == CSharedFrameReader::Result::Nothing || result == CSharedFrameReader::Result::Broken)
            break;
    }
    return 0;
}
