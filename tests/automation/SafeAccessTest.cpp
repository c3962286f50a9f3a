// Safe-access proxies: the polled lock with a counted sleeper, depth
// restoring guards, proxy lists and a target dying while a proxy's last
// reference goes on another thread.

#include "automation/safeaccess/SafeAccess.h"
#include "automation/safeaccess/SafeAccessProxy.h"
#include "automation/safeaccess/SafeAccessProxyList.h"
#include "automation/safeaccess/SafeAccessSleeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

struct Target
{
    CSafeAccessProxyList proxies;
    ~Target() { proxies.DetachAll(); }
};

class TestProxy : public CSafeAccessProxy
{
public:
    explicit TestProxy(Target* target) : m_target(target)
    {
        if (m_target)
            RegisterIn(m_target->proxies);
    }
    bool Detach() override
    {
        m_target = nullptr;
        return true;
    }
    void* GetObject() override { return m_target; }
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "TestProxy"; }

private:
    Target* m_target;
};

// Counts the waits instead of sleeping; the tries are the waits plus one.
class CountingSleeper : public ISafeAccessSleeper
{
public:
    void Sleep(uint32_t milliseconds) override
    {
        triesAt.push_back(now);
        now += milliseconds;
        std::this_thread::yield();
    }
    uint32_t now = 0;
    std::vector<uint32_t> triesAt; // time of each failed try
};

// Holds a proxy's lock on another thread until released.
class Holder
{
public:
    explicit Holder(CSafeAccessProxy& proxy)
        : m_thread([&proxy, this] {
              proxy.TryLock(CSafeAccessProxy::kNoTimeout);
              m_taken.set_value();
              m_release.get_future().wait();
              proxy.Unlock();
          })
    {
        m_taken.get_future().wait();
    }
    void Release()
    {
        m_release.set_value();
        m_thread.join();
    }
    ~Holder()
    {
        if (m_thread.joinable())
            Release();
    }

private:
    std::promise<void> m_taken;
    std::promise<void> m_release;
    std::thread m_thread;
};

TEST(SafeAccessProxyTest, LockTriesEveryHundredMillisecondsUntilTheTimeOut)
{
    Target target;
    auto* proxy = new TestProxy(&target);
    CountingSleeper sleeper;
    proxy->SetSleeper(&sleeper);

    EXPECT_FALSE(proxy->TryLock(0));
    EXPECT_EQ(proxy->LockDepth(), 0);
    EXPECT_TRUE(sleeper.triesAt.empty());
    {
        Holder holder(*proxy);
        EXPECT_FALSE(proxy->TryLock(250));
        EXPECT_EQ(sleeper.triesAt, (std::vector<uint32_t>{0, 100, 200}));
        EXPECT_EQ(sleeper.now, 250u);
    }
    proxy->Release();
}

TEST(SafeAccessProxyTest, LockWithoutLimitWaitsForTheHolder)
{
    Target target;
    auto* proxy = new TestProxy(&target);
    CountingSleeper sleeper;
    proxy->SetSleeper(&sleeper);
    Holder holder(*proxy);
    std::thread releaser([&] {
        while (sleeper.now < 300)
            std::this_thread::yield();
        holder.Release();
    });
    EXPECT_TRUE(proxy->TryLock(CSafeAccessProxy::kNoTimeout));
    releaser.join();
    EXPECT_GE(sleeper.triesAt.size(), 3u);
    EXPECT_TRUE(proxy->Unlock());
    proxy->Release();
}

TEST(SafeAccessProxyTest, LockNestsOnOneThread)
{
    Target target;
    auto* proxy = new TestProxy(&target);
    EXPECT_FALSE(proxy->Unlock());
    EXPECT_EQ(proxy->LockDepth(), 0);
    EXPECT_TRUE(proxy->TryLock(CSafeAccessProxy::kNoTimeout));
    EXPECT_TRUE(proxy->TryLock(CSafeAccessProxy::kNoTimeout));
    EXPECT_EQ(proxy->LockDepth(), 2);
    EXPECT_TRUE(proxy->Unlock());
    auto other = std::async(std::launch::async, [&] { return proxy->TryLock(100); });
    EXPECT_FALSE(other.get());
    EXPECT_TRUE(proxy->Unlock());
    other = std::async(std::launch::async, [&] {
        const bool taken = proxy->TryLock(100);
        proxy->Unlock();
        return taken;
    });
    EXPECT_TRUE(other.get());
    proxy->Release();
}

TEST(SafeAccessProxyTest, SameObjectComparesTargets)
{
    Target one;
    Target two;
    auto* a = new TestProxy(&one);
    auto* b = new TestProxy(&one);
    auto* c = new TestProxy(&two);
    EXPECT_TRUE(a->IsSameObject(a));
    EXPECT_TRUE(a->IsSameObject(b));
    EXPECT_FALSE(a->IsSameObject(c));
    a->Detach();
    c->Detach();
    EXPECT_TRUE(a->IsSameObject(c));
    EXPECT_EQ(a->LockDepth(), 0);
    a->Release();
    b->Release();
    c->Release();
}

class PlainObject : public CDispatchObject
{
public:
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "PlainObject"; }
};

TEST(SafeAccessTest, GuardRestoresTheDepthOfItsThread)
{
    PlainObject plain;
    {
        CSafeAccess guard(&plain);
        EXPECT_EQ(guard.Proxy(), nullptr);
        EXPECT_FALSE(guard.Lock(CSafeAccessProxy::kNoTimeout));
        EXPECT_FALSE(guard.Unlock());
    }

    Target target;
    auto* proxy = new TestProxy(&target);
    {
        CSafeAccess guard(proxy);
        proxy->TryLock(CSafeAccessProxy::kNoTimeout);
        proxy->TryLock(CSafeAccessProxy::kNoTimeout);
        EXPECT_EQ(proxy->LockDepth(), 2);
    }
    EXPECT_EQ(proxy->LockDepth(), 0);

    proxy->TryLock(CSafeAccessProxy::kNoTimeout);
    {
        CSafeAccess guard(proxy);
        proxy->Unlock();
        EXPECT_EQ(proxy->LockDepth(), 0);
    }
    EXPECT_EQ(proxy->LockDepth(), 1);
    proxy->Unlock();

    // A guard on one thread never releases what another thread holds.
    Holder holder(*proxy);
    {
        CSafeAccess guard(proxy);
    }
    EXPECT_EQ(proxy->LockDepth(), 1);
    holder.Release();
    proxy->Release();
}

TEST(SafeAccessProxyListTest, DetachAllKeepsTheEntries)
{
    auto target = std::make_unique<Target>();
    std::vector<TestProxy*> proxies{new TestProxy(target.get()), new TestProxy(target.get()),
                                    new TestProxy(target.get())};
    EXPECT_EQ(target->proxies.Count(), 3u);
    target->proxies.DetachAll();
    EXPECT_EQ(target->proxies.Count(), 3u);
    for (TestProxy* proxy : proxies)
        EXPECT_EQ(proxy->GetObject(), nullptr);
    // Released proxies leave the live list, so a second walk touches none of them.
    for (TestProxy* proxy : proxies)
        proxy->Release();
    EXPECT_EQ(target->proxies.Count(), 0u);
    target.reset();
}

TEST(SafeAccessProxyListTest, AddAndRemoveKeepDuplicates)
{
    CSafeAccessProxyList list;
    Target target;
    auto* proxy = new TestProxy(&target);
    EXPECT_TRUE(list.AddProxy(proxy));
    EXPECT_TRUE(list.AddProxy(proxy));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.RemoveProxy(proxy));
    EXPECT_EQ(list.Count(), 1u);
    auto* other = new TestProxy(nullptr);
    EXPECT_TRUE(list.RemoveProxy(other));
    EXPECT_EQ(list.Count(), 1u);
    list.RemoveProxy(proxy);
    proxy->Release();
    other->Release();
}

TEST(SafeAccessProxyListTest, TargetDeathRacesTheLastRelease)
{
    // The proxy's last release and its target's destruction on two threads
    // at once: neither deadlocks nor touches freed memory (run under the
    // sanitizers in CI).
    for (int round = 0; round < 200; ++round) {
        auto* target = new Target;
        std::vector<TestProxy*> proxies;
        for (int i = 0; i < 4; ++i)
            proxies.push_back(new TestProxy(target));
        std::atomic<bool> go{false};
        std::thread releaser([&] {
            while (!go.load())
                std::this_thread::yield();
            for (TestProxy* proxy : proxies)
                proxy->Release();
        });
        go = true;
        delete target;
        releaser.join();
    }
}

} // namespace
