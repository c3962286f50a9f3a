// The runtime folder and the names of local IPC objects: a name can never
// leave the folder, and a folder that is not private to us is never used.

#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/RuntimeDir.h"
#include "platform/ipc/SharedMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {
namespace {

struct NameCase
{
    std::string name;
    bool valid;
};

const NameCase kNameCases[] = {
    {"a", true},
    {"media-service_1.sock", true},
    {"OrviaStartupEvent", true},
    {".hidden", true},
    {std::string(64, 'x'), true},
    {"", false},
    {".", false},
    {"..", false},
    {"../escape", false},
    {"a..b", false},
    {"a/b", false},
    {"/absolute", false},
    {std::string(65, 'x'), false},
    {"with space", false},
    {"back\\slash", false},
    {"new\nline", false},
    {"caf\xc3\xa9", false},
    {std::string("nul\0byte", 8), false},
    {"%s%n", false},
};

TEST(IpcName, AcceptsOnlySafeNames)
{
    for (const NameCase& c : kNameCases) {
        std::string why;
        EXPECT_EQ(IsValidIpcName(c.name, &why), c.valid) << "name: " << c.name;
        EXPECT_EQ(why.empty(), c.valid) << "name: " << c.name;
    }
}

TEST(IpcName, EveryObjectRefusesABadName)
{
    for (const NameCase& c : kNameCases) {
        if (c.valid)
            continue;
        LocalServer server;
        EXPECT_FALSE(server.Listen(c.name)) << c.name;
        EXPECT_FALSE(server.LastError().empty());
        LocalSocket socket;
        EXPECT_FALSE(socket.Connect(c.name, 0)) << c.name;
        SharedMemory memory;
        EXPECT_FALSE(memory.Create(c.name, 64)) << c.name;
        EXPECT_EQ(memory.LastErrorCode(), SharedMemory::Error::InvalidName);
        EXPECT_FALSE(memory.Open(c.name, 1)) << c.name;
        NamedEvent event;
        EXPECT_FALSE(event.Create(c.name, true, false)) << c.name;
        EXPECT_FALSE(event.Open(c.name)) << c.name;
    }
}

TEST(IpcName, SocketPathLiesInTheRuntimeFolder)
{
    std::string error;
    const std::string path = LocalSocketPath("svc", &error);
    ASSERT_FALSE(path.empty()) << error;
    EXPECT_EQ(path, RuntimeDir() + "/svc");
    EXPECT_TRUE(LocalSocketPath("../svc", &error).empty());
    EXPECT_NE(error.find("invalid socket name"), std::string::npos);
}

// Points XDG_RUNTIME_DIR at a folder of the test for one test, then back.
class IpcRuntimeDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = std::getenv("XDG_RUNTIME_DIR");
        ASSERT_EQ(chmod(m_base.path().c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", m_base.path().c_str(), 1);
    }
    void TearDown() override { setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1); }

    static mode_t ModeOf(const std::string& path)
    {
        struct stat st{};
        lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    test::TempDir m_base;
    std::string m_saved;
};

TEST_F(IpcRuntimeDir, IsCreatedPrivateUnderXdgRuntimeDir)
{
    std::string error;
    const std::string dir = RuntimeDir(&error);
    ASSERT_EQ(dir, m_base.path() + "/orvia") << error;
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(RuntimeDir(), dir) << "a second call uses the same folder";
}

TEST_F(IpcRuntimeDir, OurOpenFolderIsTightened)
{
    const std::string dir = m_base.path() + "/orvia";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(RuntimeDir(), dir);
    EXPECT_EQ(ModeOf(dir), 0700u);
}

TEST_F(IpcRuntimeDir, SymbolicLinkIsRefused)
{
    const std::string target = m_base.file("elsewhere");
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), (m_base.path() + "/orvia").c_str()), 0);
    std::string error;
    EXPECT_EQ(RuntimeDir(&error), "");
    EXPECT_NE(error.find("not a real directory"), std::string::npos) << error;
}

TEST(IpcPrivateFolder, RefusesWhatOthersCouldReach)
{
    test::TempDir base;
    const std::string open = base.file("open");
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder(open, false, &error));
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;

    const std::string file = base.file("file");
    test::writeFile(file, "x");
    EXPECT_FALSE(EnsurePrivateFolder(file, true, &error));

    const std::string fresh = base.file("fresh");
    EXPECT_TRUE(EnsurePrivateFolder(fresh, false, &error)) << error;
}

TEST(IpcPrivateFolder, RefusesAFolderOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    test::TempDir base;
    const std::string foreign = base.file("foreign");
    ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder(foreign, true, &error));
    EXPECT_NE(error.find("belongs to uid 65534"), std::string::npos) << error;
}

} // namespace
} // namespace orvia
