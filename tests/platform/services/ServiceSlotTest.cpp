// The process-wide service slot: what is installed is what callers reach,
// installing answers the service replaced, and a scoped guard puts back
// whatever was there before, however the scopes nest and however they end.
// A class with a process default is answered by that default while nothing
// is installed, made once however many threads ask first.

#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class IGreeter
{
public:
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};

class Greeter : public IGreeter
{
public:
    explicit Greeter(int value) : m_value(value) {}
    int Greet() const override { return m_value; }

private:
    int m_value;
};

// A second interface: each interface has a slot of its own.
class ICounter
{
public:
    virtual ~ICounter() = default;
};

class Counter : public ICounter
{
};

// Classes with a process default, one of each lifetime; each counts the
// defaults it made.
class KeptDefault
{
public:
    static KeptDefault* MakeProcessDefault()
    {
        ++s_made;
        return new KeptDefault(100);
    }
    explicit KeptDefault(int value) : value(value) {}
    int value;
    static inline std::atomic<int> s_made{0};
};

class DestroyedDefault
{
public:
    static std::unique_ptr<DestroyedDefault> MakeProcessDefault()
    {
        ++s_made;
        return std::make_unique<DestroyedDefault>(200);
    }
    explicit DestroyedDefault(int value) : value(value) {}
    int value;
    static inline std::atomic<int> s_made{0};
};

using orvia::DefaultService;
using orvia::InstallService;
using orvia::ServiceOrDefault;
using orvia::ScopedService;
using orvia::Service;

TEST(ServiceSlot, InstallAnswersTheServiceItReplaces)
{
    Greeter first(1);
    Greeter second(2);
    EXPECT_EQ(Service<IGreeter>(), nullptr) << "nothing is installed at start";
    EXPECT_EQ(InstallService<IGreeter>(&first), nullptr);
    EXPECT_EQ(Service<IGreeter>()->Greet(), 1);
    EXPECT_EQ(InstallService<IGreeter>(&second), &first);
    EXPECT_EQ(Service<IGreeter>()->Greet(), 2);
    EXPECT_EQ(InstallService<IGreeter>(nullptr), &second) << "null withdraws the service";
    EXPECT_EQ(Service<IGreeter>(), nullptr);
}

TEST(ServiceSlot, EachInterfaceHasItsOwnSlot)
{
    Greeter greeter(7);
    Counter counter;
    ScopedService<IGreeter> greeting(&greeter);
    EXPECT_EQ(Service<ICounter>(), nullptr);
    ScopedService<ICounter> counting(&counter);
    EXPECT_EQ(Service<IGreeter>(), &greeter);
    EXPECT_EQ(Service<ICounter>(), &counter);
}

TEST(ServiceSlot, ScopedGuardsRestoreInNestingOrder)
{
    Greeter outer(1);
    Greeter inner(2);
    {
        ScopedService<IGreeter> a(&outer);
        {
            ScopedService<IGreeter> b(&inner);
            EXPECT_EQ(Service<IGreeter>(), &inner);
            {
                // A guard may withdraw the service for a while.
                ScopedService<IGreeter> none(nullptr);
                EXPECT_EQ(Service<IGreeter>(), nullptr);
            }
            EXPECT_EQ(Service<IGreeter>(), &inner);
        }
        EXPECT_EQ(Service<IGreeter>(), &outer);
    }
    EXPECT_EQ(Service<IGreeter>(), nullptr);
}

TEST(ServiceSlot, AGuardLeftByAnExceptionStillRestores)
{
    Greeter greeter(3);
    try {
        ScopedService<IGreeter> installed(&greeter);
        throw std::runtime_error("a failing step");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Service<IGreeter>(), nullptr);
}

TEST(ServiceSlot, OtherThreadsReachTheInstalledService)
{
    Greeter greeter(5);
    ScopedService<IGreeter> installed(&greeter);
    std::vector<int> seen(4, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Service<IGreeter>() ? Service<IGreeter>()->Greet() : -1; });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen, std::vector<int>(4, 5));
}

TEST(ServiceSlotDefault, AnswersTheDefaultUntilAnotherIsInstalled)
{
    KeptDefault& first = ServiceOrDefault<KeptDefault>();
    EXPECT_EQ(first.value, 100);
    EXPECT_EQ(&ServiceOrDefault<KeptDefault>(), &first) << "one default per process";
    EXPECT_EQ(Service<KeptDefault>(), nullptr) << "the default is not installed";
    KeptDefault own(1);
    {
        ScopedService<KeptDefault> installed(&own);
        EXPECT_EQ(&ServiceOrDefault<KeptDefault>(), &own);
        EXPECT_EQ(&DefaultService<KeptDefault>(), &first) << "the default stays reachable as such";
    }
    EXPECT_EQ(&ServiceOrDefault<KeptDefault>(), &first) << "the guard gives the default back";
    EXPECT_EQ(KeptDefault::s_made.load(), 1);
}

TEST(ServiceSlotDefault, IsMadeOnceWhenThreadsAskTogether)
{
    std::vector<DestroyedDefault*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &ServiceOrDefault<DestroyedDefault>(); });
    for (std::thread& t : threads)
        t.join();
    for (DestroyedDefault* each : seen)
        EXPECT_EQ(each, seen.front());
    EXPECT_EQ(seen.front()->value, 200);
    EXPECT_EQ(DestroyedDefault::s_made.load(), 1);
}

} // namespace
