// The auto-follow settings record: the stored default, the sizes of its
// block, the earlier unsized form and refused versions.

#include "StreamTestSupport.h"

#include "scene/node/AutoFollowSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace orvia::test::stream;

void AppendDoubleBytes(Bytes& bytes, double value)
{
    uint8_t raw[8];
    std::memcpy(raw, &value, sizeof raw);
    bytes.insert(bytes.end(), raw, raw + 8);
}

// Version 1, empty reference and external reference, the defaults up to the
// paddings; the block follows.
Bytes Head(uint32_t version = 1)
{
    Bytes bytes;
    Append32(bytes, version);
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x00}); // empty wide string
    Append32(bytes, 2);
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x00});
    Append32(bytes, 0xFFFFFFFFu);
    for (int axis = 0; axis < 3; ++axis) {
        Append32(bytes, 0xFFFFFFFFu);
        AppendDoubleBytes(bytes, 0.0);
    }
    for (int axis = 0; axis < 3; ++axis) {
        Append32(bytes, 0xFFFFFFFFu);
    }
    bytes.insert(bytes.end(), {0, 0, 0});
    for (int axis = 0; axis < 3; ++axis) {
        AppendDoubleBytes(bytes, 0.0);
    }
    return bytes;
}

// A block of `size` bytes holding the timing mode 1, the value 2.5, flags 9
// and then the bytes 0xEE, cut at the size; a marker DWORD follows.
Bytes WithBlock(uint32_t size)
{
    Bytes bytes = Head();
    Append32(bytes, size);
    Bytes block;
    Append32(block, 1);
    AppendDoubleBytes(block, 2.5);
    Append32(block, 9);
    block.resize(std::max<std::size_t>(size, block.size()), 0xEE);
    block.resize(size);
    bytes.insert(bytes.end(), block.begin(), block.end());
    Append32(bytes, 0x12345678);
    return bytes;
}

struct Loaded
{
    int cause = -1;
    CAutoFollowSettings settings;
    uint32_t after = 0;
};

Loaded LoadWithMarker(const Bytes& bytes)
{
    Loaded loaded;
    loaded.cause = Load(bytes, [&loaded](CArchive& ar) {
        loaded.settings.Serialize(ar);
        ar >> loaded.after;
    });
    return loaded;
}

TEST(AutoFollowRecord, DefaultRecordIsStoredByteForByte)
{
    CAutoFollowSettings settings;
    const Bytes stored = Store([&settings](CArchive& ar) { settings.Serialize(ar); });
    Bytes expected = Head();
    Append32(expected, 16);
    Append32(expected, 0);
    AppendDoubleBytes(expected, 0.0);
    Append32(expected, 8);
    EXPECT_EQ(stored, expected);
    EXPECT_FALSE(settings.IsAnyAxisConnected());
    EXPECT_FALSE(settings.IsAnyAxisScaled());
}

TEST(AutoFollowRecord, BlockSizesReadOnlyWhatIsStored)
{
    struct Case
    {
        uint32_t size;
        int32_t mode;
        double value;
        uint32_t flags;
    };
    for (const Case& c : {Case{16, 1, 2.5, 9}, Case{12, 1, 2.5, 0}, Case{24, 1, 2.5, 9}, Case{5, 0, 0.0, 0},
                          Case{11, 0, 0.0, 0}, Case{14, 1, 2.5, 0}, Case{2, 0, 0.0, 0}}) {
        SCOPED_TRACE(c.size);
        const Loaded loaded = LoadWithMarker(WithBlock(c.size));
        ASSERT_EQ(loaded.cause, -1);
        EXPECT_EQ(loaded.settings.updateTimingMode, c.mode);
        EXPECT_EQ(loaded.settings.updateTiming, c.value);
        EXPECT_EQ(loaded.settings.flags, c.flags);
        // The next field starts right after the block.
        EXPECT_EQ(loaded.after, 0x12345678u);
    }
}

TEST(AutoFollowRecord, EarlierUnsizedRecordsStillLoad)
{
    for (const int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Bytes bytes = Head();
        Append32(bytes, static_cast<uint32_t>(mode));
        AppendDoubleBytes(bytes, 3.5);
        Append32(bytes, 10);
        Append32(bytes, 0x12345678);
        const Loaded loaded = LoadWithMarker(bytes);
        ASSERT_EQ(loaded.cause, -1);
        EXPECT_EQ(loaded.settings.updateTimingMode, mode);
        EXPECT_EQ(loaded.settings.updateTiming, 3.5);
        EXPECT_EQ(loaded.settings.flags, 10u);
        EXPECT_EQ(loaded.after, 0x12345678u);
    }
}

TEST(AutoFollowRecord, OtherVersionsAndShortBlocksAreRefused)
{
    CAutoFollowSettings settings;
    settings.referenceName = QStringLiteral("kept");
    Bytes versionTwo = Head(2);
    Append32(versionTwo, 16);
    EXPECT_EQ(Load(versionTwo, [&settings](CArchive& ar) { settings.Serialize(ar); }), CArchiveException::badSchema);
    // A block larger than the bytes left ends in endOfFile and changes nothing.
    Bytes cut = Head();
    Append32(cut, 400);
    Append32(cut, 1);
    EXPECT_EQ(Load(cut, [&settings](CArchive& ar) { settings.Serialize(ar); }), CArchiveException::endOfFile);
    EXPECT_EQ(settings.referenceName, QStringLiteral("kept"));
}

TEST(AutoFollowRecord, UpdateRuleFollowsTheFlags)
{
    CAutoFollowSettings settings;
    struct Case
    {
        uint32_t flags;
        bool kindZero;
        bool kindOne;
    };
    for (const Case& c : {Case{8, false, false}, Case{2, true, true}, Case{6, true, false}, Case{4, false, false}}) {
        SCOPED_TRACE(c.flags);
        settings.flags = c.flags;
        EXPECT_EQ(settings.UpdatesOn(0), c.kindZero);
        EXPECT_EQ(settings.UpdatesOn(1), c.kindOne);
    }
    settings.anchor[2] = 0;
    settings.scale[1] = true;
    EXPECT_TRUE(settings.IsAnyAxisConnected());
    EXPECT_TRUE(settings.IsAnyAxisScaled());
}

} // namespace
