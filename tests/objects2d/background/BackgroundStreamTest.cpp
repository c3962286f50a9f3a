// The stream form of a background through the table the 2D CG library is
// handed: copies, the exchange in the direction of the stream-read flag,
// the bytes of the form, and streams that end early, hand out a few bytes
// at a time or fail.

#include "objects2d/background/Background.h"
#include "objects2d/background/BackgroundCallbacks.h"
#include "pel/stream/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using orvia::BackgroundCallbacks;
using orvia::pel::CMemoryStream;
using orvia::pel::HRESULT;

struct StreamRelease
{
    void operator()(CMemoryStream* s) const { s->Release(); }
};
using MemoryStreamPtr = std::unique_ptr<CMemoryStream, StreamRelease>;

MemoryStreamPtr NewStream(const std::vector<unsigned char>& bytes = {})
{
    MemoryStreamPtr stream(CMemoryStream::Create());
    if (!bytes.empty()) {
        int32_t written = 0;
        stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()), &written);
        stream->Seek(0, orvia::pel::STREAM_SEEK_SET, nullptr);
    }
    return stream;
}

// A ramp with every field and every anchor byte set apart.
std::unique_ptr<CBackground> StreamRamp()
{
    auto background = std::make_unique<CBackground>(CBackground::kRamp, 0x00123456u, 0.75f);
    AnchorRamp ramp{};
    for (int i = 0; i < kAnchorCount; ++i) {
        AnchorInformation& a = ramp[i];
        a.red = static_cast<uint8_t>(10 + i);
        a.green = static_cast<uint8_t>(40 + i);
        a.blue = static_cast<uint8_t>(70 + i);
        a.colorFlags = static_cast<uint8_t>(i);
        a.alpha = 200 + i;
        a.position = 0.05f * static_cast<float>(i);
        a.tie = static_cast<uint8_t>(i & 1);
        a.inUse = 1;
        a.reserved[0] = 0xA0;
        a.reserved[1] = static_cast<uint8_t>(0xB0 + i);
    }
    background->SetRamp(ramp, 8);
    return background;
}

TEST(BackgroundStream, ExchangedThroughTheLibrarysTableRoundTrips)
{
    const std::unique_ptr<CBackground> source = StreamRamp();
    const orvia::BackgroundCallbackTable& table = BackgroundCallbacks();

    MemoryStreamPtr stream = NewStream();
    ASSERT_FALSE(source->IsStreamRead()); // a new background writes
    ASSERT_EQ(table.exchange(*source, stream.get()), orvia::pel::PEL_OK);
    const std::vector<unsigned char> bytes = stream->Bytes();
    ASSERT_EQ(bytes.size(), 212u);

    // Alpha, drawing case, type, render target, colour, then the anchors
    // as they are held, little-endian.
    float alpha = 0.0f;
    std::memcpy(&alpha, bytes.data(), 4);
    EXPECT_EQ(alpha, 0.75f);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 4, bytes.begin() + 20),
              (std::vector<unsigned char>{8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x56, 0x34, 0x12, 0}));
    EXPECT_EQ(bytes[20 + 16 * 3 + 0], 13);   // anchor 3's red
    EXPECT_EQ(bytes[20 + 16 * 3 + 4], 203);  // its alpha
    EXPECT_EQ(bytes[20 + 16 * 3 + 15], 0xB3); // its last reserved byte

    // A copy made by the table without a target is read back into.
    std::unique_ptr<CBackground> copy(table.copy(nullptr, CBackground(CBackground::kSolid, 0u, 1.0f)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), CBackground::kSolid);
    EXPECT_EQ(copy->GetAlpha(), 1.0f);
    copy->SetStreamRead(true);
    stream->Seek(0, orvia::pel::STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(table.exchange(*copy, stream.get()), orvia::pel::PEL_OK);
    EXPECT_FALSE(table.differs(*copy, *source));
    EXPECT_EQ(copy->GetLastTarget(), source->GetLastTarget());
    EXPECT_EQ(std::memcmp(copy->GetAnchors().data(), source->GetAnchors().data(), sizeof(AnchorRamp)), 0);

    // Written again, the copy gives the same bytes.
    copy->SetStreamRead(false);
    MemoryStreamPtr again = NewStream();
    ASSERT_EQ(table.exchange(*copy, again.get()), orvia::pel::PEL_OK);
    EXPECT_EQ(again->Bytes(), bytes);
}

TEST(BackgroundStream, CopyIntoATargetKeepsItsFlagsAndTheComparisonSeesChanges)
{
    const orvia::BackgroundCallbackTable& table = BackgroundCallbacks();
    const std::unique_ptr<CBackground> source = StreamRamp();
    CBackground target(CBackground::kSolid, 0u, 1.0f);
    target.SetStreamRead(true);
    target.SetVisibleFlag(false);
    EXPECT_TRUE(table.differs(target, *source));
    EXPECT_EQ(table.copy(&target, *source), &target);
    EXPECT_FALSE(table.differs(target, *source));
    EXPECT_TRUE(target.IsStreamRead());
    EXPECT_FALSE(target.GetVisibleFlag());
    target.SetColour(0x00FFFFFFu);
    EXPECT_TRUE(table.differs(target, *source));
}

TEST(BackgroundStream, AStreamThatEndsEarlyLeavesTheBackgroundAsItWas)
{
    MemoryStreamPtr full = NewStream();
    ASSERT_EQ(StreamRamp()->SerializeToStream(full.get(), false), orvia::pel::PEL_OK);
    const std::vector<unsigned char> bytes = full->Bytes();
    for (std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{20}, std::size_t{211}}) {
        SCOPED_TRACE(size);
        CBackground background(CBackground::kSolid, 0x00ABCDEFu, 0.5f);
        MemoryStreamPtr stream = NewStream(std::vector<unsigned char>(bytes.begin(), bytes.begin() + size));
        EXPECT_EQ(background.SerializeToStream(stream.get(), true), orvia::pel::PEL_E_READFAULT);
        EXPECT_EQ(background.GetType(), CBackground::kSolid);
        EXPECT_EQ(background.GetColour(), 0x00ABCDEFu);
        EXPECT_EQ(background.GetAlpha(), 0.5f);
        EXPECT_EQ(background.GetDrawingCase(), 0);
    }
    CBackground background;
    EXPECT_EQ(background.SerializeToStream(nullptr, true), orvia::pel::PEL_E_INVALIDARG);
    EXPECT_EQ(background.SerializeToStream(nullptr, false), orvia::pel::PEL_E_INVALIDARG);
}

// A stream over fixed bytes that hands out at most `chunk` bytes a read
// and refuses writes, or takes fewer bytes than it is given.
class ChunkStream final : public orvia::pel::IStream
{
public:
    ChunkStream(std::vector<unsigned char> bytes, int32_t chunk) : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    virtual ~ChunkStream() = default;

    HRESULT QueryInterface(const orvia::pel::Guid&, void**) override { return orvia::pel::PEL_E_NOINTERFACE; }
    long AddRef() override { return 1; }
    long Release() override { return 1; }
    HRESULT Read(void* buffer, int32_t count, int32_t* read) override
    {
        const auto n = static_cast<int32_t>(std::min<std::size_t>({static_cast<std::size_t>(count),
                                                                    static_cast<std::size_t>(m_chunk),
                                                                    m_bytes.size() - m_at}));
        std::memcpy(buffer, m_bytes.data() + m_at, static_cast<std::size_t>(n));
        m_at += static_cast<std::size_t>(n);
        *read = n;
        return orvia::pel::PEL_OK;
    }
    HRESULT Write(const void*, int32_t count, int32_t* written) override
    {
        if (m_chunk == 0)
            return orvia::pel::PEL_E_WRITEFAULT;
        *written = std::min(count, m_chunk);
        return orvia::pel::PEL_OK;
    }
    HRESULT Seek(int64_t, uint32_t, uint64_t*) override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT SetSize(uint64_t) override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT CopyTo(IStream*, int64_t, uint64_t*, uint64_t*) override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT Commit(uint32_t) override { return orvia::pel::PEL_OK; }
    HRESULT Revert() override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT Stat(orvia::pel::StreamStat*, uint32_t) override { return orvia::pel::PEL_E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return orvia::pel::PEL_E_NOTIMPL; }

private:
    std::vector<unsigned char> m_bytes;
    int32_t m_chunk;
    std::size_t m_at = 0;
};

TEST(BackgroundStream, ReadsInPiecesAndReportsFailedOrShortWrites)
{
    const std::unique_ptr<CBackground> source = StreamRamp();
    MemoryStreamPtr full = NewStream();
    ASSERT_EQ(source->SerializeToStream(full.get(), false), orvia::pel::PEL_OK);

    ChunkStream pieces(full->Bytes(), 7);
    CBackground background;
    ASSERT_EQ(background.SerializeToStream(&pieces, true), orvia::pel::PEL_OK);
    EXPECT_FALSE(background.Differs(*source));

    ChunkStream refusing({}, 0);
    EXPECT_EQ(source->SerializeToStream(&refusing, false), orvia::pel::PEL_E_WRITEFAULT);
    ChunkStream short_({}, 100);
    EXPECT_EQ(source->SerializeToStream(&short_, false), orvia::pel::PEL_E_WRITEFAULT);
}

} // namespace
