// Context data records and the map that owns them.

#include "gl/ContextData.h"
#include "gl/ContextMap.h"
#include "gl/GLExtensionMap.h"
#include "gl/LocalMatrix.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// A command list that counts its destructions.
class CountedList : public CGLCmdList
{
public:
    explicit CountedList(int* destroyed) : m_destroyed(destroyed) {}
    ~CountedList() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

void* Handle(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

TEST(CContextMapTest, LookupMakesOneRecordPerHandle)
{
    CContextMap map;
    EXPECT_EQ(map.ContextData(nullptr), nullptr);
    EXPECT_EQ(map.Count(), 0u);

    CContextData* first = map.ContextData(Handle(0x10));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Context(), Handle(0x10));
    EXPECT_EQ(first->Map(), &map);
    EXPECT_EQ(map.ContextData(Handle(0x10)), first);
    CContextData* second = map.ContextData(Handle(0x20));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(map.Count(), 2u);

    // Freeing a handle without a record changes nothing.
    map.FreeContext(Handle(0x30));
    map.FreeContext(nullptr);
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.ContextData(Handle(0x10)), first);

    map.FreeContext(Handle(0x10));
    EXPECT_FALSE(map.Contains(Handle(0x10)));
    EXPECT_EQ(map.Count(), 1u);
    CContextData* again = map.ContextData(Handle(0x10));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(map.Contains(Handle(0x10)));
    EXPECT_FALSE(again->InBegin()); // a fresh record
}

TEST(CContextMapTest, FreeOnAnotherThreadIsSeenByTheNextLookup)
{
    CContextMap map;
    CContextData* record = map.ContextData(Handle(0x40));
    ASSERT_NE(record, nullptr);
    record->InBegin(true);
    std::thread([&] { map.FreeContext(Handle(0x40)); }).join();
    CContextData* fresh = map.ContextData(Handle(0x40));
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->InBegin());
    EXPECT_EQ(map.Count(), 1u);
}

TEST(CContextMapTest, DestroyingTheMapDestroysEveryRecordAndWhatItOwns)
{
    int destroyed = 0;
    {
        CContextMap map;
        for (uintptr_t handle = 1; handle <= 3; ++handle) {
            CContextData* record = map.ContextData(Handle(handle));
            ASSERT_NE(record, nullptr);
            record->SetCommandList(new CountedList(&destroyed));
            ASSERT_NE(record->LocalMatrix(), nullptr);
            ASSERT_NE(record->TexDelList(), nullptr);
            record->TexDelList()->push_back(7);
            ASSERT_NE(record->ExtensionMap(), nullptr);
        }
        // FreeContext destroys one record's list as well.
        map.FreeContext(Handle(2));
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(CContextDataTest, OnDemandMembersAppearOnceAndKnowTheirOwner)
{
    orvia::test::RecordingGL owner;
    CContextMap map;
    EXPECT_EQ(map.GL(), nullptr);
    map.GL(&owner);
    CContextData* record = map.ContextData(Handle(0x50));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GL(), &owner);

    CLocalMatrix* matrix = record->LocalMatrix();
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(record->LocalMatrix(), matrix);
    std::vector<unsigned int>* deletions = record->TexDelList();
    ASSERT_NE(deletions, nullptr);
    EXPECT_TRUE(deletions->empty());
    EXPECT_EQ(record->TexDelList(), deletions);
    CGLExtensionMap* extensions = record->ExtensionMap();
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(record->ExtensionMap(), extensions);
    EXPECT_EQ(extensions->GL(), &owner);

    CContextData orphan(Handle(0x60), nullptr);
    EXPECT_EQ(orphan.GL(), nullptr);
    EXPECT_FALSE(orphan.DeferredDeletion());
    EXPECT_FALSE(orphan.TextureError());
    EXPECT_EQ(orphan.CommandList(), nullptr);
}

TEST(CContextDataTest, LocksAreRecursiveAndRefuseAStrangersUnlock)
{
    CContextData record(Handle(0x70), nullptr);
    EXPECT_FALSE(record.UnlockContext()); // not held
    EXPECT_FALSE(record.UnlockList());
    EXPECT_TRUE(record.LockContext());
    EXPECT_TRUE(record.LockContext()); // the holder may enter again
    EXPECT_TRUE(record.LockList());

    // Another thread may not release them, and must wait to take them.
    std::async(std::launch::async, [&] {
        EXPECT_FALSE(record.UnlockContext());
        EXPECT_FALSE(record.UnlockList());
    }).get();
    std::future<bool> waiter = std::async(std::launch::async, [&] {
        const bool locked = record.LockList();
        return locked && record.UnlockList();
    });
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    EXPECT_TRUE(record.UnlockList());
    EXPECT_TRUE(waiter.get());
    EXPECT_TRUE(record.UnlockContext());
    EXPECT_TRUE(record.UnlockContext());
    EXPECT_FALSE(record.UnlockContext()); // released as often as taken
}

} // namespace
