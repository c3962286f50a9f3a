// The stored transformation record: byte layout, round trips, ranges, and
// damaged input.

#include "AnimationTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

namespace attr = orvia::attr;
using orvia::test::Bytes;
using orvia::test::LoadRecord;
using orvia::test::StoreRecord;

// "A": start 5, length 3, holds its last frame; XPosition 1.0 at frame 0,
// linear, no handles.
const Bytes kFixture = {
    0x02, 0x00, 0x00, 0x00,                                      //   0 version 2
    0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00,                          //   4 name "A"
    0x05, 0x00, 0x00, 0x00,                                      //  10 start 5
    0x03, 0x00, 0x00, 0x00,                                      //  14 length 3
    0x00, 0x01, 0x00, 0x00, 0x00, 0x00,                          //  18 hold first, hold last, disabled,
                                                                 //     loop, smooth loop, interlaced
    0xFF, 0xFE, 0xFF, 0x00,                                      //  24 next transformation ""
    0x00, 0x00, 0x00, 0x00,                                      //  28 inherit flags
    0xFF, 0xFE, 0xFF, 0x00,                                      //  32 inherit node ""
    0x00, 0x00, 0x00, 0x00,                                      //  36 inherit node kind
    0xFF, 0xFE, 0xFF, 0x00,                                      //  40 inherit scene ""
    0x00, 0x00, 0x00, 0x00,                                      //  44 inherit scene kind
    0x00, 0x00,                                                  //  48 attribute id count 0
    0xFF, 0xFF, 0xFF, 0xFF,                                      //  50 auto-follow frame -1
    0x00,                                                        //  54 auto-follow keys pending
    0x01, 0x00,                                                  //  55 track count 1
    0x00, 0x00, 0x00, 0x00,                                      //  57 attribute 0
    0xFF, 0xFE, 0xFF, 0x09, 'X', 0, 'P', 0, 'o', 0, 's', 0, 'i', 0,
    't', 0, 'i', 0, 'o', 0, 'n', 0,                              //  61 track name "XPosition"
    0x01, 0x00,                                                  //  83 key count 1
    0x00, 0x00, 0x00, 0x00,                                      //  85 frame 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,              //  89 value 1.0
    0x00, 0x00, 0x00, 0x00,                                      //  97 interpolation 0
    0xFF, 0xFF, 0xFF, 0xFF,                                      // 101 previous interpolation -1
    0x00, 0x00, 0x00, 0x00,                                      // 105 ease time 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0xC0,              // 109 out-handle frame -1000
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // 117 out-handle value
    0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0xC0,              // 125 in-handle frame -1000
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // 133 in-handle value
    0x00,                                                        // 141 tangent lock
    0x00, 0x00,                                                  // 142 link count 0
    0x01, 0x00, 0x00, 0x00,                                      // 144 hot-spot section version 1
    0x00, 0x00, 0x00, 0x00,                                      // 148 no hot spots
    0x00,                                                        // 152 another follows
};

// Where the hot-spot section stands and how long an empty one is.
constexpr std::size_t kHotSpotsAt = 144;
constexpr std::size_t kEmptyHotSpotsSize = 8;

// The fixture as version 1 wrote it: no hot-spot section.
Bytes VersionOneFixture()
{
    Bytes bytes = kFixture;
    bytes[0] = 0x01;
    bytes.erase(bytes.begin() + kHotSpotsAt, bytes.begin() + kHotSpotsAt + kEmptyHotSpotsSize);
    return bytes;
}

// Offsets into the fixture.
constexpr std::size_t kLengthAt = 14;
constexpr std::size_t kHoldLastAt = 19;
constexpr std::size_t kNodeKindAt = 36;
constexpr std::size_t kTrackCountAt = 55;
constexpr std::size_t kKeyCountAt = 83;
constexpr std::size_t kKeyFrameAt = 85;
constexpr std::size_t kKeyValueAt = 89;
constexpr std::size_t kInterpolationAt = 97;
constexpr std::size_t kEaseTimeAt = 105;
constexpr std::size_t kOutHandleAt = 109;

CTransformation FixtureTransformation()
{
    CTransformation t("A", nullptr);
    t.SetStart(5);
    t.Resize(2.0f, false, true);
    t.SetHoldLast(true);
    t.SetKey(attr::XPosition, 0, 1.0, orvia::interp::Linear);
    return t;
}

template <class T>
Bytes Patched(Bytes bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// Replaces the 16-bit count at `offset` by the 32-bit form of `count`.
Bytes WithCount(Bytes bytes, std::size_t offset, uint32_t count)
{
    const uint8_t wide[6] = {0xFF, 0xFF, uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                             uint8_t(count >> 24)};
    bytes.erase(bytes.begin() + offset, bytes.begin() + offset + 2);
    bytes.insert(bytes.begin() + offset, wide, wide + 6);
    return bytes;
}

// The cause of the archive exception that loading `bytes` into `t` throws,
// -1 when it loads.
int LoadCause(CTransformation& t, const Bytes& bytes)
{
    try {
        LoadRecord(t, bytes);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

TEST(TransformationRecord, FixtureBytes)
{
    CTransformation t = FixtureTransformation();
    ASSERT_EQ(kFixture.size(), 153u);
    EXPECT_EQ(StoreRecord(t), kFixture);

    CTransformation loaded("old", nullptr);
    EXPECT_FALSE(LoadRecord(loaded, kFixture));
    EXPECT_EQ(loaded.GetName(), "A");
    EXPECT_EQ(loaded.GetStart(), 5);
    EXPECT_EQ(loaded.GetLength(), 3);
    EXPECT_TRUE(loaded.GetHoldLast());
    EXPECT_FALSE(loaded.GetHoldFirst());
    KeyFrame key;
    ASSERT_TRUE(loaded.GetKeyData(attr::XPosition, 0, key));
    EXPECT_EQ(key.value, 1.0);
    EXPECT_EQ(key.interpolation, 0);
    EXPECT_FALSE(key.HasOutHandle());
}

TEST(TransformationRecord, VersionOneReadsWithoutHotSpots)
{
    const Bytes old = VersionOneFixture();
    ASSERT_EQ(old.size(), 145u);
    CTransformation loaded("old", nullptr);
    EXPECT_FALSE(LoadRecord(loaded, old));
    EXPECT_EQ(loaded.GetName(), "A");
    EXPECT_EQ(loaded.FindHotSpotSet(), nullptr);
    // Stored again, it takes the current version.
    EXPECT_EQ(StoreRecord(loaded), kFixture);
}

TEST(TransformationRecord, RoundTripKeepsEveryStoredField)
{
    CTransformation t("Update In", nullptr);
    t.SetStart(42);
    ASSERT_TRUE(t.Resize(120.0f, false, true));
    t.SetHoldFirst(true);
    t.SetHoldLast(true);
    t.SetDisabled(true);
    t.SetLoop(true);
    t.SetAllowSmoothLoop(true);
    t.SetInterlaced(true);
    t.SetNextTransformationName(QString::fromUtf8("Effect Out"));
    t.SetInheritFlags(CTransformation::kInheritState | CTransformation::kInheritFrameBits);
    t.SetInheritNode(QString::fromUtf8("Logo \u00e9"), CTransformation::kByTag);
    t.SetInheritScene(QString::fromUtf8("Lower third"), CTransformation::kByDescription);
    t.SetAttributeIds({0, 1, 16, 2017});
    t.SetAutoFollowFrame(7);
    t.SetAutoFollowKeysPending(true);
    ASSERT_TRUE(t.SetKey(attr::XPosition, 0, -1.5, orvia::interp::Spline));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 60, 2.25, orvia::interp::EaseInOut));
    ASSERT_TRUE(t.SetKeyParams(60, attr::XPosition, 12, orvia::interp::EaseInOut, true));
    KeyFrame shaped;
    ASSERT_TRUE(t.GetKeyData(attr::XPosition, 0, shaped));
    shaped.outHandle = {20.0, 5.0};
    shaped.inHandle = {-3.0, -1.0};
    shaped.tangentLock = 1;
    ASSERT_TRUE(t.SetKeyData(attr::XPosition, 0, shaped));
    ASSERT_TRUE(t.SetKey(2017, 120, 0.5, orvia::interp::Jump));
    KeyDBLink* link = t.GetKeyDBLink(attr::XPosition, 60, true);
    link->text1 = "Scores";
    link->text2 = "Home";
    link->text3 = QString::fromUtf8("\u20ac");
    link->number1 = 3;
    link->number2 = -4;
    t.SetFieldMode(true);   // stored at frame resolution all the same

    const Bytes bytes = StoreRecord(t, {-1, -1}, true);
    CTransformation loaded("", nullptr);
    EXPECT_TRUE(LoadRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetName(), "Update In");
    EXPECT_EQ(loaded.GetStart(), 42);
    EXPECT_EQ(loaded.GetLength(), 121);
    EXPECT_TRUE(loaded.GetHoldFirst() && loaded.GetHoldLast() && loaded.IsDisabled() && loaded.GetLoop()
                && loaded.GetAllowSmoothLoop() && loaded.IsInterlaced());
    EXPECT_FALSE(loaded.GetFieldMode());
    EXPECT_EQ(loaded.GetNextTransformationName(), "Effect Out");
    EXPECT_EQ(loaded.GetInheritFlags(), 7u);
    EXPECT_EQ(loaded.GetInheritNodeName(), t.GetInheritNodeName());
    EXPECT_EQ(loaded.GetInheritNodeKind(), 1);
    EXPECT_EQ(loaded.GetInheritSceneName(), "Lower third");
    EXPECT_EQ(loaded.GetInheritSceneKind(), 1);
    EXPECT_EQ(loaded.GetAttributeIds(), (std::vector<int32_t>{0, 1, 16, 2017}));
    EXPECT_EQ(loaded.GetAutoFollowFrame(), 7);
    EXPECT_TRUE(loaded.GetAutoFollowKeysPending());
    ASSERT_EQ(loaded.GetTrackIds(), t.GetTrackIds());
    for (int32_t id : t.GetTrackIds()) {
        for (int32_t frame = t.GetFirstKeyFrame(id); frame != -1; frame = t.GetNextKeyFrame(id, frame)) {
            KeyFrame want, got;
            ASSERT_TRUE(t.GetKeyData(id, frame, want));
            ASSERT_TRUE(loaded.GetKeyData(id, frame, got)) << id << " @" << frame;
            EXPECT_EQ(got, want) << id << " @" << frame;
        }
        EXPECT_EQ(loaded.GetKeyTrack(id)->GetName(), t.GetKeyTrack(id)->GetName());
    }
    ASSERT_NE(loaded.GetKeyDBLink(attr::XPosition, 60, false), nullptr);
    EXPECT_EQ(*loaded.GetKeyDBLink(attr::XPosition, 60, false), *link);
}

TEST(TransformationRecord, RangeStoresTheFramesItCovers)
{
    CTransformation t("Default", nullptr);
    t.SetStart(100);
    ASSERT_TRUE(t.Resize(20.0f, false, true));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 0, 0.0, orvia::interp::Linear));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 20, 100.0, orvia::interp::Linear));
    ASSERT_TRUE(t.SetKey(attr::YPosition, 8, 3.0, orvia::interp::Linear));
    ASSERT_TRUE(t.SetKey(attr::PlaybackEvent, 6, 123456.0));

    // Frames 5..7 (first 5, last 2 frames on).
    CTransformation part("", nullptr);
    LoadRecord(part, StoreRecord(t, {5, 2}));
    EXPECT_EQ(part.GetStart(), 105);
    EXPECT_EQ(part.GetLength(), 3);
    double value = 0.0;
    EXPECT_EQ(part.GetNextKeyFrame(attr::XPosition, -1, &value), 0);
    EXPECT_DOUBLE_EQ(value, 25.0);
    EXPECT_EQ(part.GetNextKeyFrame(attr::XPosition, 0, &value), 2);
    EXPECT_DOUBLE_EQ(value, 35.0);
    // YPosition rose from 0.0 towards its key at 8: cut keys hold its values.
    EXPECT_EQ(part.GetNextKeyFrame(attr::YPosition, -1, &value), 0);
    EXPECT_DOUBLE_EQ(value, 3.0 * 5 / 8);
    // Event keys mark moments: no cut keys; their values are live handles and are not stored.
    EXPECT_EQ(part.GetNextKeyFrame(attr::PlaybackEvent, -1, &value), 1);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(part.GetNextKeyFrame(attr::PlaybackEvent, 1), -1);
}

TEST(TransformationRecord, ShortStreamsEndInEndOfFile)
{
    for (std::size_t size = 0; size < kFixture.size(); ++size) {
        SCOPED_TRACE(size);
        CTransformation t = FixtureTransformation();
        t.SetName("kept");
        EXPECT_EQ(LoadCause(t, Bytes(kFixture.begin(), kFixture.begin() + size)), CArchiveException::endOfFile);
        EXPECT_EQ(t.GetName(), "kept");
    }
}

TEST(TransformationRecord, OverCountedStreamsEndInEndOfFile)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"attribute ids", WithCount(kFixture, 48, 0xFFFFFFFE)},
        {"tracks", WithCount(kFixture, kTrackCountAt, 0xFFFFFFFE)},
        {"keys", WithCount(kFixture, kKeyCountAt, 0xFFFFFFFE)},
        {"links", WithCount(kFixture, 142, 0xFFFFFFFE)},
        {"tracks, 16-bit count", Patched<uint16_t>(kFixture, kTrackCountAt, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransformation t("kept", nullptr);
        EXPECT_EQ(LoadCause(t, c.bytes), CArchiveException::endOfFile);
        EXPECT_EQ(t.GetName(), "kept");
        EXPECT_FALSE(t.HasKeys());
    }
}

TEST(TransformationRecord, BadRecordsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"version 0", Patched<uint32_t>(kFixture, 0, 0), CArchiveException::badSchema},
        {"version 3", Patched<uint32_t>(kFixture, 0, 3), CArchiveException::badSchema},
        {"hot spots without a touch subsystem", Patched<uint32_t>(kFixture, kHotSpotsAt + 4, 1),
         CArchiveException::genericException},
        {"another program's bytes", Patched<uint32_t>(kFixture, 0, 0x46424B20), CArchiveException::badSchema},
        {"negative length", Patched<int32_t>(kFixture, kLengthAt, -1), CArchiveException::genericException},
        {"zero length", Patched<int32_t>(kFixture, kLengthAt, 0), CArchiveException::genericException},
        {"flag byte 2", Patched<uint8_t>(kFixture, kHoldLastAt, 2), CArchiveException::genericException},
        {"inherit kind 2", Patched<int32_t>(kFixture, kNodeKindAt, 2), CArchiveException::genericException},
        {"key past the end", Patched<int32_t>(kFixture, kKeyFrameAt, 3), CArchiveException::genericException},
        {"key before the start", Patched<int32_t>(kFixture, kKeyFrameAt, -1), CArchiveException::genericException},
        {"NaN value", Patched<double>(kFixture, kKeyValueAt, nan), CArchiveException::genericException},
        {"infinite value", Patched<double>(kFixture, kKeyValueAt, std::numeric_limits<double>::infinity()),
         CArchiveException::genericException},
        {"unknown interpolation", Patched<int32_t>(kFixture, kInterpolationAt, 7), CArchiveException::genericException},
        {"negative ease time", Patched<int32_t>(kFixture, kEaseTimeAt, -4), CArchiveException::genericException},
        {"NaN handle", Patched<double>(kFixture, kOutHandleAt, nan), CArchiveException::genericException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransformation t("kept", nullptr);
        ASSERT_TRUE(t.SetKey(attr::ZPosition, 0, -2.0));
        EXPECT_EQ(LoadCause(t, c.bytes), c.cause);
        EXPECT_EQ(t.GetName(), "kept");
        EXPECT_EQ(t.GetTrackIds(), std::vector<int32_t>{attr::ZPosition});
    }

    // Two tracks for one attribute.
    CTransformation twice("", nullptr);
    twice.SetKey(attr::XPosition, 0, 1.0);
    twice.SetKey(attr::YPosition, 0, 1.0);
    Bytes bytes = StoreRecord(twice);
    const Bytes yName = {'Y', 0, 'P', 0};
    const auto at = std::search(bytes.begin(), bytes.end(), yName.begin(), yName.end());
    ASSERT_NE(at, bytes.end());
    bytes[static_cast<std::size_t>(at - bytes.begin()) - 8] = 0;   // the track's id, before its name
    CTransformation t("kept", nullptr);
    EXPECT_EQ(LoadCause(t, bytes), CArchiveException::genericException);
}

TEST(TransformationRecord, RecordsFollowOneAnother)
{
    CTransformation a = FixtureTransformation();
    CTransformation b("B", nullptr);
    Bytes both = StoreRecord(a, {-1, -1}, true);
    const Bytes second = StoreRecord(b);
    both.insert(both.end(), second.begin(), second.end());

    CMemFile file(std::span<const uint8_t>(both.data(), both.size()));
    CArchive ar(&file, CArchive::load);
    CTransformation first("", nullptr), next("", nullptr);
    EXPECT_TRUE(first.Serialize(ar, {}, false));
    EXPECT_FALSE(next.Serialize(ar, {}, false));
    EXPECT_EQ(first.GetName(), "A");
    EXPECT_EQ(next.GetName(), "B");
}

} // namespace
