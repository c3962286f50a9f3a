// The 16-bit key maps: key hand-out, reference counts and the map record.

#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyMapWordToObj.h"

#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Map = CMyMapWordToObj<CMyBitmapDWord>;

CPrimitive* Fake(uintptr_t n)
{
    return reinterpret_cast<CPrimitive*>(n);
}

int32_t AddRef(Map& map, uint16_t key, int32_t kind = 1)
{
    auto data = std::make_unique<CMyBitmapDWord>(Fake(key + 1u), kind);
    return map.AddRef(key, data);
}

std::vector<uint8_t> Store(Map& map)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    map.Serialize(ar);
    ar.Close();
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

void Load(Map& map, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    map.Serialize(ar);
}

int Cause(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(Engine2DMapWordToObj, KeysAreHandedOutFromTwo)
{
    Map map;
    EXPECT_EQ(map.FindFreeKey(-1), 1);   // a new map answers 1 without looking
    EXPECT_EQ(map.Add(std::make_unique<CMyBitmapDWord>(Fake(1), 1)), 2);
    EXPECT_EQ(map.Add(std::make_unique<CMyBitmapDWord>(Fake(2), 9)), 3);
    EXPECT_EQ(AddRef(map, 10), 1);        // a key past the counter moves it on
    EXPECT_EQ(map.NextKey(), 11);
    EXPECT_EQ(AddRef(map, 10), 2);        // an existing key counts up; the data stays the caller's
    EXPECT_EQ(AddRef(map, 65535), -1);
    map.RemoveAll();
    EXPECT_EQ(map.NextKey(), 1);
    EXPECT_TRUE(map.IsEmpty());
}

TEST(Engine2DMapWordToObj, WrapsAndReusesTheLowestFreeKey)
{
    Map map;
    AddRef(map, 0);
    AddRef(map, 3);
    EXPECT_EQ(AddRef(map, 65534), 1);
    EXPECT_TRUE(map.Wrapped());
    EXPECT_EQ(map.NextKey(), 1);
    EXPECT_EQ(map.Add(std::make_unique<CMyBitmapDWord>(Fake(9), 1)), 1);
    EXPECT_EQ(map.Add(std::make_unique<CMyBitmapDWord>(Fake(9), 1)), 2);
    EXPECT_EQ(map.FindFreeKey(4), 5);   // 4 excluded
}

TEST(Engine2DMapWordToObj, ReleaseCountsDown)
{
    struct Step
    {
        uint16_t key;
        bool deleteAtZero;
        int32_t expected;
        bool present;
    };
    Map map;
    AddRef(map, 5);
    AddRef(map, 5);
    const Step steps[] = {
        {5, true, 1, true},        // 2 -> 1
        {5, false, 0, true},       // 1 -> 0, kept
        {5, false, 0, true},       // stays at 0
        {5, true, 0, false},       // at 0 with delete: gone
        {5, true, 65535, false},   // absent
    };
    for (const Step& s : steps) {
        EXPECT_EQ(map.Release(s.key, s.deleteAtZero), s.expected);
        EXPECT_EQ(map.Lookup(s.key) != nullptr, s.present);
    }
}

TEST(Engine2DMapWordToObj, RecordKeepsReferencedEntriesOnly)
{
    Map map;
    const uint16_t a = map.Add(std::make_unique<CMyBitmapDWord>(Fake(1), 1));
    const uint16_t b = map.Add(std::make_unique<CMyBitmapDWord>(Fake(2), 10));
    const uint16_t c = map.Add(std::make_unique<CMyBitmapDWord>(Fake(3), 9));
    AddRef(map, b);
    map.Release(c, false);   // no reference left: not written
    const std::vector<uint8_t> bytes = Store(map);
    const std::vector<uint8_t> expected = {
        2, 0, 0, 0,           // version
        4, 0,                 // next key: one above the largest key written
        2, 0,                 // entries written
        2, 0,                 // key 2: entry version 1, count 1, payload version 1, kind 1
        1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
        3, 0,                 // key 3: count 2, kind 10
        1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0,
    };
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(a, 2);

    Map read;
    Load(read, bytes);
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.RefCount(3), 2);
    EXPECT_EQ(read.Lookup(3)->Kind(), 10);
    EXPECT_EQ(read.Lookup(3)->Value(), nullptr);   // the program puts its primitive back
    EXPECT_EQ(Store(read), bytes);
}

TEST(Engine2DMapWordToObj, VersionOneHasNoNextKey)
{
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 1, 0, 7, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0};
    Map map;
    Load(map, bytes);
    EXPECT_EQ(map.Lookup(7)->Kind(), 9);
    EXPECT_EQ(map.NextKey(), 1);   // recomputed: a map read without a next key starts at 1
}

TEST(Engine2DMapWordToObj, DamagedRecordsRaiseTheArchiveException)
{
    const std::vector<uint8_t> good = {2, 0, 0, 0, 3, 0, 1, 0, 2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int cause;
    };
    std::vector<Case> cases = {
        {"version 3", {3, 0, 0, 0, 1, 0, 0, 0}, CArchiveException::badSchema},
        {"negative count", {2, 0, 0, 0, 1, 0, 0xFF, 0xFF}, CArchiveException::badSchema},
        {"over-counted", {2, 0, 0, 0, 1, 0, 0xFF, 0x7F, 2, 0}, CArchiveException::endOfFile},
        {"key 65535", {2, 0, 0, 0, 1, 0, 1, 0, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}, CArchiveException::badSchema},
        {"kind 4", {2, 0, 0, 0, 3, 0, 1, 0, 2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0},
         CArchiveException::badSchema},
        {"negative reference count", {2, 0, 0, 0, 3, 0, 1, 0, 2, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         CArchiveException::badSchema},
    };
    for (size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)),
                         CArchiveException::endOfFile});
    for (const Case& c : cases) {
        Map map;
        AddRef(map, 40);
        EXPECT_EQ(Cause([&] { Load(map, c.bytes); }), c.cause) << c.name << " " << c.bytes.size();
        EXPECT_EQ(map.GetCount(), 1) << c.name;   // the map keeps what it had
        EXPECT_NE(map.Lookup(40), nullptr);
    }
}

// The records that follow the map (one per entry, without keys) take the
// order of the framework's 17-bucket hash table filled in the map record's
// order: buckets by (key >> 4) % 17, each bucket newest first.
TEST(Engine2DMapWordToObj, RecordsAfterTheMapFollowTheSeventeenBucketOrder)
{
    const struct
    {
        std::vector<uint16_t> listed;
        std::vector<uint16_t> order;
    } cases[] = {
        {{2, 3, 18, 20}, {3, 2, 20, 18}},
        {{2, 290, 18}, {2, 18, 290}},   // 290 >> 4 is 18: bucket 1, listed after 18
        {{16 * 17 + 1, 5}, {5, 16 * 17 + 1}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Map::HashOrder(c.listed), c.order);

    Map map;
    for (uint16_t key : {20, 2, 18, 3})
        AddRef(map, key);
    const std::vector<uint8_t> bytes = Store(map);
    EXPECT_EQ(map.RecordOrder(), (std::vector<uint16_t>{2, 3, 18, 20})) << "the record lists ascending keys";
    Map read;
    Load(read, bytes);
    EXPECT_EQ(read.RecordOrder(), map.RecordOrder());

    // A record read into a scratch map and swapped in keeps its order.
    Map target;
    target.Swap(read);
    EXPECT_EQ(target.RecordOrder(), map.RecordOrder());
    EXPECT_TRUE(read.RecordOrder().empty());
}

} // namespace

