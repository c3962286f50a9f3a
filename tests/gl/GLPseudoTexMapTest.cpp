// Pseudo texture names and the records they stand for.

#include "gl/GLPseudoTexMap.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Size = PseudoTexture::TexSize;

// Exposes the protected clear for the tests.
class TestMap : public GLPseudoTexMap
{
public:
    using GLPseudoTexMap::clear;
};

TEST(PseudoTextureTest, DefaultsAndAccessors)
{
    PseudoTexture record;
    EXPECT_EQ(record.Id(), 0u);
    EXPECT_EQ(record.Size(), (Size{0, 0}));
    EXPECT_TRUE(record.Free());
    record.Size(Size{64, 32});
    EXPECT_EQ(record.Size(), (Size{64, 32}));
    EXPECT_TRUE(record.Free()); // setting the size touches nothing else
    PseudoTexture made(9, Size{4, 4}, false);
    EXPECT_EQ(made.Id(), 9u);
    EXPECT_FALSE(made.Free());
}

TEST(GLPseudoTexMapTest, GenerateLookUpAndDelete)
{
    TestMap map;
    unsigned int names[2] = {5, 9};
    map.GenTextures(2, names);
    EXPECT_TRUE(GLPseudoTexMap::IsPseudoName(names[0]));
    EXPECT_LT(static_cast<int>(names[0]), 0);
    EXPECT_EQ(names[1], names[0] + 1); // consecutive
    EXPECT_EQ(map.Id(names[0]), 5u);
    EXPECT_EQ(map.Id(names[1]), 9u);
    ASSERT_NE(map.find(names[0]), nullptr);
    EXPECT_TRUE(map.find(names[0])->Free());
    EXPECT_EQ(map.find(names[0])->Size(), (Size{0, 0}));
    EXPECT_EQ(map.find(0x80000000u), nullptr);
    EXPECT_EQ(map.Id(12345), 0u);

    map.Size(names[0], Size{64, 64});
    EXPECT_FALSE(map.find(names[0])->Free());
    EXPECT_EQ(map.find(names[0])->Size(), (Size{64, 64}));
    map.Size(0x80000000u, Size{1, 1}); // absent: nothing

    const unsigned int pseudo[2] = {names[0], names[1]};
    map.DeleteTextures(2, names);
    EXPECT_EQ(names[0], 5u);
    EXPECT_EQ(names[1], 9u);
    EXPECT_TRUE(map.find(pseudo[0])->Free());
    EXPECT_TRUE(map.find(pseudo[1])->Free());
    EXPECT_EQ(map.NameCount(), 2u); // the records stay

    // Real names and unknown pseudo names are left alone.
    unsigned int mixed[2] = {42, 0x80000000u};
    map.DeleteTextures(2, mixed);
    EXPECT_EQ(mixed[0], 42u);
    EXPECT_EQ(mixed[1], 0x80000000u);
}

TEST(GLPseudoTexMapTest, BadInputChangesNothing)
{
    TestMap map;
    unsigned int names[1] = {3};
    struct Case
    {
        const char* what;
        int count;
        bool array;
    };
    const Case cases[] = {{"count 0", 0, true}, {"negative count", -3, true}, {"null array", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map.GenTextures(c.count, c.array ? names : nullptr);
        map.DeleteTextures(c.count, c.array ? names : nullptr);
        EXPECT_EQ(names[0], 3u);
        EXPECT_EQ(map.NameCount(), 0u);
    }
    EXPECT_FALSE(map.Allocate(0x80000005u, Size{1, 1})); // empty map
    map.DeleteTextures(INT_MIN, nullptr); // empty map: nothing
    map.GenTextures(1, names);
    EXPECT_FALSE(map.Allocate(7, Size{0, 0})); // not a pseudo name
}

TEST(GLPseudoTexMapTest, DeleteFirstRecordOnly)
{
    TestMap map;
    unsigned int names[2] = {11, 12};
    map.GenTextures(2, names);
    map.Size(names[0], Size{8, 8});
    // A first record with a size is only marked free.
    map.DeleteTextures(INT_MIN, nullptr);
    ASSERT_NE(map.find(names[0]), nullptr);
    EXPECT_TRUE(map.find(names[0])->Free());
    EXPECT_FALSE(map.find(names[1])->Free() && map.find(names[1])->Size() == (Size{8, 8}));
    // Without a size it is destroyed.
    map.Size(names[0], Size{0, 0});
    map.DeleteTextures(INT_MIN, nullptr);
    EXPECT_EQ(map.find(names[0]), nullptr);
    EXPECT_EQ(map.RecordCount(), 1u);
    EXPECT_NE(map.find(names[1]), nullptr);
}

// One owner for every record, however many names point at it.
TEST(GLPseudoTexMapTest, AllocateSharesTheRecordAndReleasesTheOldOne)
{
    TestMap map;
    unsigned int names[3] = {21, 22, 23};
    map.GenTextures(3, names);
    map.Size(names[0], Size{64, 64});
    map.Size(names[1], Size{32, 32});
    EXPECT_EQ(map.RecordCount(), 3u);

    // No free record of exactly that size yet.
    EXPECT_FALSE(map.Allocate(names[2], Size{64, 64}));
    unsigned int release[1] = {names[0]};
    map.DeleteTextures(1, release);
    EXPECT_FALSE(map.Allocate(names[2], Size{64, 32}));

    PseudoTexture* shared = map.find(names[0]);
    PseudoTexture* replaced = map.find(names[2]);
    ASSERT_TRUE(map.Allocate(names[2], Size{64, 64}));
    EXPECT_EQ(map.find(names[2]), shared);
    EXPECT_EQ(map.Id(names[2]), 21u);
    EXPECT_FALSE(shared->Free());
    EXPECT_EQ(map.NamesOf(shared), 2);
    // The record that names[2] stood for had no other name: it is gone, once.
    EXPECT_EQ(map.NamesOf(replaced), 0);
    EXPECT_EQ(map.RecordCount(), 2u);
    EXPECT_EQ(map.NameCount(), 3u);

    // A third name for the same record, from a new pseudo name.
    unsigned int extra[1] = {99};
    map.GenTextures(1, extra);
    release[0] = names[0];
    map.DeleteTextures(1, release);
    ASSERT_TRUE(map.Allocate(extra[0], Size{64, 64}));
    EXPECT_EQ(map.NamesOf(shared), 3);
    EXPECT_EQ(map.RecordCount(), 2u);

    // Removing names one by one destroys the record with its last name only.
    map.Size(names[0], Size{0, 0});
    map.DeleteTextures(INT_MIN, nullptr); // the lowest name: names[0]
    EXPECT_EQ(map.NamesOf(shared), 2);
    EXPECT_EQ(map.find(names[2]), shared);

    // Allocating a name that already stands for the chosen record keeps it
    // (its size is 0 by 0 now).
    release[0] = names[2];
    map.DeleteTextures(1, release);
    ASSERT_TRUE(map.Allocate(names[2], Size{0, 0}));
    EXPECT_EQ(map.find(names[2]), shared);
    EXPECT_EQ(map.NamesOf(shared), 2);

    map.clear();
    EXPECT_EQ(map.RecordCount(), 0u);
    EXPECT_EQ(map.NameCount(), 0u);
}

} // namespace
