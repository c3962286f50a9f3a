// Named shared memory and the semaphores placed in it.

#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedSemaphore.h"
#include "platform/ipc/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {
namespace {

using test::ChildExitCode;
using test::ForkChild;
using test::kLivenessMs;
using test::UniqueIpcName;

TEST(SharedMemory, OpenerSeesTheCreatorsBytes)
{
    const std::string name = UniqueIpcName("share");
    SharedMemory creator;
    ASSERT_TRUE(creator.Create(name, 10000)) << creator.LastError();
    EXPECT_TRUE(creator.IsCreator());
    EXPECT_EQ(creator.Size(), 10000u);
    std::memcpy(creator.Data(), "hello", 6);

    SharedMemory opener;
    ASSERT_TRUE(opener.Open(name, 10000)) << opener.LastError();
    EXPECT_FALSE(opener.IsCreator());
    EXPECT_EQ(opener.Size(), 10000u);
    EXPECT_STREQ(static_cast<const char*>(opener.Data()), "hello");

    SharedMemory reader;
    ASSERT_TRUE(reader.Open(name, 1, true));
    EXPECT_FALSE(reader.IsWritable());

    struct stat st{};
    ASSERT_EQ(fstat(creator.NativeHandle(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fcntl(creator.NativeHandle(), F_GETFD), FD_CLOEXEC);
}

TEST(SharedMemory, OpenRefusesLessThanTheCallerNeeds)
{
    const std::string name = UniqueIpcName("small");
    SharedMemory creator;
    ASSERT_TRUE(creator.Create(name, 4096));
    SharedMemory opener;
    EXPECT_FALSE(opener.Open(name, 4097));
    EXPECT_EQ(opener.LastErrorCode(), SharedMemory::Error::TooSmall);
    EXPECT_FALSE(opener.IsValid());
    EXPECT_FALSE(opener.Open(UniqueIpcName("missing"), 1));
    EXPECT_EQ(opener.LastErrorCode(), SharedMemory::Error::NotFound);
    EXPECT_FALSE(creator.Create(UniqueIpcName("empty"), 0));
}

TEST(SharedMemory, TakenNameIsReplacedOnlyWhenAsked)
{
    const std::string name = UniqueIpcName("taken");
    SharedMemory left;
    ASSERT_TRUE(left.Create(name, 4096, {.replaceExisting = false, .unlinkOnClose = false}));
    std::memcpy(left.Data(), "old", 4);
    left.Close();

    SharedMemory fresh;
    EXPECT_FALSE(fresh.Create(name, 4096));
    EXPECT_EQ(fresh.LastErrorCode(), SharedMemory::Error::Exists);
    ASSERT_TRUE(fresh.Create(name, 8192, {.replaceExisting = true, .unlinkOnClose = true})) << fresh.LastError();
    EXPECT_EQ(static_cast<const char*>(fresh.Data())[0], 0) << "a replaced object starts zero-filled";
}

TEST(SharedMemory, CreatorRemovesTheNameOnCloseUnlessToldNot)
{
    struct Case
    {
        bool unlinkOnClose;
        bool openableAfterwards;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        const std::string name = UniqueIpcName("life");
        SharedMemory opener;
        {
            SharedMemory creator;
            ASSERT_TRUE(creator.Create(name, 4096, {.replaceExisting = false, .unlinkOnClose = c.unlinkOnClose}));
            ASSERT_TRUE(opener.Open(name, 4096));
            static_cast<char*>(creator.Data())[0] = 'x';
        }
        EXPECT_EQ(static_cast<const char*>(opener.Data())[0], 'x') << "a mapping outlives the name";
        SharedMemory later;
        EXPECT_EQ(later.Open(name, 1), c.openableAfterwards);
        later.Close();
        SharedMemory::Unlink(name);
    }
}

TEST(SharedMemory, ObjectsOthersCouldReachAreRefused)
{
    const std::string name = UniqueIpcName("foreign");
    const std::string objectName = SharedMemory::ObjectName(name);
    const int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 4096), 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    SharedMemory memory;
    EXPECT_FALSE(memory.Open(name, 1));
    EXPECT_EQ(memory.LastErrorCode(), SharedMemory::Error::NotOurs);
    if (geteuid() == 0) {
        ASSERT_EQ(fchmod(fd, 0600), 0);
        ASSERT_EQ(fchown(fd, 65534, 65534), 0);
        EXPECT_FALSE(memory.Open(name, 1));
        EXPECT_EQ(memory.LastErrorCode(), SharedMemory::Error::NotOurs);
        EXPECT_NE(memory.LastError().find("65534"), std::string::npos) << memory.LastError();
    }
    close(fd);
    shm_unlink(objectName.c_str());
}

TEST(SharedMemory, AtKeepsInsideTheMapping)
{
    SharedMemory memory;
    ASSERT_TRUE(memory.Create(UniqueIpcName("bounds"), 100));
    const auto* base = static_cast<uint8_t*>(memory.Data());
    struct Case
    {
        size_t offset;
        size_t length;
        bool inside;
    };
    const Case cases[] = {{0, 100, true}, {99, 1, true},     {100, 0, true},
                          {100, 1, false}, {0, 101, false}, {SIZE_MAX, 2, false}};
    for (const Case& c : cases) {
        void* p = memory.At(c.offset, c.length);
        EXPECT_EQ(p != nullptr, c.inside) << c.offset << "+" << c.length;
        if (p) {
            EXPECT_EQ(p, base + c.offset);
        }
    }
}

TEST(SharedMemory, SemaphoresPingPongBetweenProcesses)
{
    constexpr int kRounds = 500;
    constexpr size_t kPing = 0;
    constexpr size_t kPong = 64;
    constexpr size_t kCounter = 128;
    const std::string name = UniqueIpcName("pingpong");
    SharedMemory memory;
    ASSERT_TRUE(memory.Create(name, 4096)) << memory.LastError();
    SharedSemaphore ping;
    SharedSemaphore pong;
    ASSERT_TRUE(ping.Create(memory, kPing, 0)) << ping.LastError();
    ASSERT_TRUE(pong.Create(memory, kPong, 0)) << pong.LastError();

    const pid_t child = ForkChild([&] {
        SharedMemory mine;
        SharedSemaphore myPing;
        SharedSemaphore myPong;
        if (!mine.Open(name, 4096) || !myPing.Attach(mine, kPing) || !myPong.Attach(mine, kPong))
            return 2;
        auto* counter = static_cast<int*>(mine.At(kCounter, sizeof(int)));
        for (int i = 0; i < kRounds; ++i) {
            if (myPing.Wait(kLivenessMs) != IpcStatus::Ok)
                return 3;
            // Strict turns: the parent made the counter odd.
            if (*counter != 2 * i + 1)
                return 4;
            ++*counter;
            if (!myPong.Post())
                return 5;
        }
        return 0;
    });
    auto* counter = static_cast<int*>(memory.At(kCounter, sizeof(int)));
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_EQ(*counter, 2 * i);
        ++*counter;
        ASSERT_TRUE(ping.Post());
        ASSERT_EQ(pong.Wait(kLivenessMs), IpcStatus::Ok) << "round " << i;
    }
    EXPECT_EQ(*counter, 2 * kRounds);
    EXPECT_EQ(ChildExitCode(child), 0);
}

TEST(SharedMemory, SemaphoreCountsAndTimesOut)
{
    SharedMemory memory;
    ASSERT_TRUE(memory.Create(UniqueIpcName("count"), 4096));
    SharedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Create(memory, 0, 2));
    EXPECT_EQ(semaphore.Value(), 2);
    EXPECT_EQ(semaphore.Wait(0), IpcStatus::Ok);
    EXPECT_EQ(semaphore.Wait(10), IpcStatus::Ok);
    EXPECT_EQ(semaphore.Wait(0), IpcStatus::TimedOut);
    EXPECT_EQ(semaphore.Wait(1), IpcStatus::TimedOut);
    ASSERT_TRUE(semaphore.Post());
    EXPECT_EQ(semaphore.Wait(-1), IpcStatus::Ok);
}

TEST(SharedMemory, SemaphoreMustFitAlignedInWritableMemory)
{
    const std::string name = UniqueIpcName("place");
    SharedMemory memory;
    ASSERT_TRUE(memory.Create(name, 256));
    SharedMemory readOnly;
    ASSERT_TRUE(readOnly.Open(name, 1, true));
    SharedSemaphore semaphore;
    EXPECT_FALSE(semaphore.Create(memory, 256 - SharedSemaphore::kSize + 1, 0));
    EXPECT_FALSE(semaphore.Create(memory, 1, 0));
    EXPECT_FALSE(semaphore.Attach(readOnly, 0));
    EXPECT_FALSE(semaphore.IsValid());
    EXPECT_EQ(semaphore.Wait(0), IpcStatus::Error);
    EXPECT_FALSE(semaphore.Post());
    EXPECT_TRUE(semaphore.Create(memory, 256 - SharedSemaphore::kSize, 0));
}

// Sets ORVIA_IPC_NAMESPACE for its life (unset for nullopt), then puts back
// the value the test program runs with.
class ScopedIpcNamespace
{
public:
    explicit ScopedIpcNamespace(const std::optional<std::string>& value)
    {
        if (const char* old = std::getenv("ORVIA_IPC_NAMESPACE"))
            m_old = old;
        Set(value);
    }
    ~ScopedIpcNamespace() { Set(m_old); }
    ScopedIpcNamespace(const ScopedIpcNamespace&) = delete;
    ScopedIpcNamespace& operator=(const ScopedIpcNamespace&) = delete;

    static void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv("ORVIA_IPC_NAMESPACE", value->c_str(), 1);
        else
            unsetenv("ORVIA_IPC_NAMESPACE");
    }

private:
    std::optional<std::string> m_old;
};

// Processes with different namespaces never meet each other's blocks or
// events under the same name; without one (as users run) the plain name is
// used, and a namespace that is not a valid name is ignored rather than let
// reach the object name.
TEST(SharedMemory, AnIpcNamespaceKeepsItsObjectsToItself)
{
    const std::string name = UniqueIpcName("spaced");
    const std::string spaceA = UniqueIpcName("A");
    const std::string spaceB = UniqueIpcName("B");
    ScopedIpcNamespace guard(spaceA);
    SharedMemory inA;
    ASSERT_TRUE(inA.Create(name, 64)) << inA.LastError();
    std::memcpy(inA.Data(), "A", 2);
    NamedEvent eventInA;
    ASSERT_TRUE(eventInA.Create(name + "-event", true, true)) << eventInA.LastError();

    ScopedIpcNamespace::Set(spaceB);
    SharedMemory inB;
    ASSERT_TRUE(inB.Create(name, 64)) << "the name is free in another namespace: " << inB.LastError();
    std::memcpy(inB.Data(), "B", 2);
    NamedEvent eventInB;
    EXPECT_FALSE(eventInB.Open(name + "-event"));

    ScopedIpcNamespace::Set(std::nullopt);
    const std::string plain = SharedMemory::ObjectName(name);
    EXPECT_EQ(plain, "/orvia-" + std::to_string(geteuid()) + "-" + name);
    SharedMemory outside;
    EXPECT_FALSE(outside.Open(name, 1));
    EXPECT_EQ(outside.LastErrorCode(), SharedMemory::Error::NotFound);

    ScopedIpcNamespace::Set(spaceA);
    SharedMemory again;
    ASSERT_TRUE(again.Open(name, 1, true)) << again.LastError();
    EXPECT_STREQ(static_cast<const char*>(again.Data()), "A");
    NamedEvent eventAgain;
    ASSERT_TRUE(eventAgain.Open(name + "-event"));
    EXPECT_EQ(eventAgain.Wait(0), IpcStatus::Ok);

    for (const char* bad : {"", "a/b", "..", "with space", "a:b"}) {
        ScopedIpcNamespace::Set(std::string(bad));
        EXPECT_EQ(SharedMemory::ObjectName(name), plain) << "'" << bad << "'";
    }
}

} // namespace
} // namespace orvia
