// Fuzz target: the stream form of a background as the 2D CG library hands
// it back (alpha, drawing case, type, render target, colour, twelve
// anchors), read through the library's exchange.
//
// Input: the stream's bytes.
//
// Checked besides crashes and hangs:
// - fewer than 212 bytes are refused and leave the background as it was;
// - a read background writes back to the bytes it was read from;
// - its ramp cells (whatever the case and positions) are built without
//   overrunning, and a copy made by the table compares equal.

#include "FuzzSupport.h"

#include "objects2d/background/Background.h"
#include "objects2d/background/BackgroundCallbacks.h"
#include "objects2d/background/RampCells.h"
#include "pel/stream/MemoryStream.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr std::size_t kBackgroundStreamBytes = 212;

struct Release
{
    void operator()(orvia::pel::CMemoryStream* s) const { s->Release(); }
};
using StreamPtr = std::unique_ptr<orvia::pel::CMemoryStream, Release>;

StreamPtr StreamOf(const uint8_t* data, std::size_t size)
{
    StreamPtr stream(orvia::pel::CMemoryStream::Create());
    if (!stream)
        Fail("no memory stream");
    int32_t written = 0;
    if (size > 0)
        stream->Write(data, static_cast<int32_t>(size), &written);
    stream->Seek(0, orvia::pel::STREAM_SEEK_SET, nullptr);
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const orvia::BackgroundCallbackTable& table = orvia::BackgroundCallbacks();
    CBackground background(CBackground::kSolid, 0x00112233u, 0.5f);
    background.SetStreamRead(true);
    StreamPtr in = StreamOf(data, size);
    const orvia::pel::HRESULT hr = table.exchange(background, in.get());
    if (size < kBackgroundStreamBytes) {
        if (orvia::pel::Succeeded(hr))
            Fail("%zu bytes were read as a background", size);
        if (background.GetColour() != 0x00112233u || background.GetType() != CBackground::kSolid)
            Fail("a refused stream changed the background");
        return 0;
    }
    if (orvia::pel::Failed(hr))
        Fail("a full stream was refused: 0x%X", static_cast<unsigned>(hr));

    background.SetStreamRead(false);
    StreamPtr out = StreamOf(nullptr, 0);
    if (orvia::pel::Failed(table.exchange(background, out.get())))
        Fail("a read background does not write");
    if (out->Bytes().size() != kBackgroundStreamBytes
        || std::memcmp(out->Bytes().data(), data, kBackgroundStreamBytes) != 0)
        Fail("a read background writes other bytes");

    const std::vector<orvia::RampCell> cells = orvia::BuildRampCells(
        background.GetAnchors(), background.GetDrawingCase(), 0.0f, 0.0f, 64.0f, 32.0f);
    if (cells.size() > 9)
        Fail("%zu ramp cells", cells.size());
    std::unique_ptr<CBackground> copy(table.copy(nullptr, background));
    // NaN alphas or positions never compare equal; the rest must.
    bool unordered = std::isnan(background.GetAlpha());
    for (const AnchorInformation& a : background.GetAnchors())
        unordered = unordered || (a.inUse && std::isnan(a.position));
    if (!unordered && table.differs(*copy, background))
        Fail("a copy differs from its source");
    return 0;
}
