// The node containers and their guards as the 3D templates use them: a map
// keeps the node stored first under an id and walks ids in signed order; the
// locked list operations take the write guard at once when they may change
// the list, skip the change when their guard is refused, and take no lock at
// all with "LockSTL" 0; readers share a list while a writer waits.

#include "core/lock/LockSettings.h"
#include "core/lock/ReadWriteLockEx.h"
#include "core/lock/ScopedReadLock.h"
#include "scene/node/NodeList.h"
#include "scene/node/NodeMap.h"
#include "support/LogCapture.h"
#include "templates3d/common/LockedNodeList.h"
#include "templates3d/common/TemplateSubset.h"
#include "text/richtext/RichTextGlyph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvia::test {
namespace {

// Notes every call and answers the write side as told.
class NotingLock : public IRwLock
{
public:
    explicit NotingLock(std::vector<std::string>* calls, bool grantWrite = true) : m_calls(calls), m_grantWrite(grantWrite) {}
    bool ReadLock(uint32_t) override { return Note("read"), true; }
    bool ReadUnlock(uint32_t) override { return Note("read-release"), true; }
    bool WriteLock(uint32_t) override { return Note("write"), m_grantWrite; }
    bool WriteUnlock(uint32_t) override { return Note("write-release"), true; }

private:
    void Note(const char* call) { m_calls->push_back(call); }
    std::vector<std::string>* m_calls;
    bool m_grantWrite;
};

class Locking : public ::testing::Test
{
protected:
    void SetUp() override { LockSettings::SetForTesting(LockSettings::kDefaultKind, true); }
    void TearDown() override { LockSettings::ResetForTesting(); }
    // Stand-ins for nodes: the containers only keep the pointers.
    CNode* NodeAt(int index) { return reinterpret_cast<CNode*>(&m_slots[index]); }
    int m_slots[4] = {};
};

TEST_F(Locking, AMapKeepsTheNodeStoredFirstAndWalksIdsInSignedOrder)
{
    CNodeMap map;
    EXPECT_TRUE(map.Insert(3, NodeAt(0)));
    EXPECT_FALSE(map.Insert(3, NodeAt(1)));
    EXPECT_EQ(map.Find(3), NodeAt(0));
    EXPECT_TRUE(map.Insert(-5, NodeAt(2)));
    EXPECT_TRUE(map.Insert(1, NodeAt(3)));
    std::vector<int32_t> ids;
    for (const auto& [id, node] : map.GetEntries())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int32_t>{-5, 1, 3}));
}

TEST_F(Locking, FindWithInsertTakesTheWriteGuardAtOnceAndNeverUpgrades)
{
    std::vector<std::string> calls;
    CNodeList list(std::make_unique<NotingLock>(&calls));
    EXPECT_EQ(*CLockedNodeList::Find(list, NodeAt(0), true), NodeAt(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"write", "write-release"}));
    calls.clear();
    EXPECT_EQ(*CLockedNodeList::Find(list, NodeAt(0), true), NodeAt(0));   // found: not appended again
    EXPECT_EQ(list.Nodes().size(), 1u);
    EXPECT_EQ(CLockedNodeList::Find(list, NodeAt(1), false), list.Nodes().end());
    EXPECT_EQ(calls, (std::vector<std::string>{"write", "write-release", "read", "read-release"}));
    EXPECT_EQ(CLockedNodeList::Insert(list, nullptr), list.Nodes().end());
    EXPECT_TRUE(CLockedNodeList::Remove(list, NodeAt(0)));
    EXPECT_FALSE(CLockedNodeList::Remove(list, NodeAt(0)));
    EXPECT_FALSE(CLockedNodeList::Remove(list, nullptr));
}

TEST_F(Locking, AChangeWhoseWriteGuardIsRefusedIsSkippedAndLogged)
{
    LogCapture log;
    std::vector<std::string> calls;
    CNodeList list(std::make_unique<NotingLock>(&calls, false));
    list.Nodes().push_back(NodeAt(0));
    EXPECT_EQ(CLockedNodeList::Find(list, NodeAt(1), true), list.Nodes().end());
    EXPECT_EQ(CLockedNodeList::Insert(list, NodeAt(2)), list.Nodes().end());
    EXPECT_FALSE(CLockedNodeList::Remove(list, NodeAt(0)));
    EXPECT_EQ(list.Nodes(), (std::list<CNode*>{NodeAt(0)}));
    EXPECT_EQ(log.Count("Main", "skipped: the list's lock was refused"), 3u);
}

TEST_F(Locking, LockStlZeroMakesNoLockCall)
{
    LockSettings::SetForTesting(0, false);
    std::vector<std::string> calls;
    CNodeList list(std::make_unique<NotingLock>(&calls));
    CLockedNodeList::Find(list, NodeAt(0), true);
    CLockedNodeList::Find(list, NodeAt(0), false);
    CLockedNodeList::Remove(list, NodeAt(0));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(list.Nodes().empty());
}

TEST_F(Locking, TwoReadersHoldTogetherWhileAWriterWaits)
{
    CNodeList list(std::make_unique<CReadWriteLockEx>());
    std::mutex lock;   // guards readersIn and release
    std::condition_variable changed;
    int readersIn = 0;
    bool release = false;
    auto reader = [&] {
        ScopedReadLock guard(list);
        ASSERT_TRUE(guard.IsLocked());
        std::unique_lock<std::mutex> hold(lock);
        ++readersIn;
        changed.notify_all();
        changed.wait(hold, [&] { return release; });
    };
    std::thread first(reader);
    std::thread second(reader);
    {
        std::unique_lock<std::mutex> hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(10), [&] { return readersIn == 2; }));
    }
    std::atomic<bool> written{false};
    std::thread writer([&] {
        CLockedNodeList::Insert(list, NodeAt(0));
        written = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(written.load());
    {
        std::lock_guard<std::mutex> hold(lock);
        release = true;
    }
    changed.notify_all();
    first.join();
    second.join();
    writer.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(list.Nodes().size(), 1u);
}

TEST(TemplateSubset, GlyphsAreCutFromTheOneGivenOnAndNullOnesAreRefused)
{
    CRichTextGlyph a(1, 0), b(2, 1), c(3, 2), elsewhere(4, 3);
    C3DTemplateSubset subset(nullptr);
    EXPECT_FALSE(subset.Add(nullptr));
    EXPECT_TRUE(subset.empty());
    for (CRichTextGlyph* glyph : {&a, &b, &c})
        EXPECT_TRUE(subset.Add(glyph));
    EXPECT_FALSE(subset.TruncateAt(&elsewhere));
    EXPECT_EQ(subset.size(), 3u);
    EXPECT_TRUE(subset.TruncateAt(&b));
    EXPECT_EQ(subset.size(), 1u);
    EXPECT_TRUE(subset.TruncateAt(&a));
    EXPECT_TRUE(subset.empty());
    EXPECT_TRUE(subset.Clear());
}

} // namespace
} // namespace orvia::test
