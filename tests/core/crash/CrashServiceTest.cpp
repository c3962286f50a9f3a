// The crash service as its clients see it: it refuses every malformed or
// unsafe request with a reason (logged), and writes a report, new and private,
// for a well-formed request of the caller about itself.

#include "CrashTestSupport.h"

#include "core/crash/CrashProtocol.h"
#include "core/crash/CrashService.h"
#include "platform/ipc/LocalSocket.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>

namespace {

using orvia::CrashExceptionRequest;
using orvia::CrashProtocol;
using orvia::CrashReply;
using orvia::CrashService;
using orvia::IpcStatus;
using orvia::LocalSocket;
using orvia::test::CrashLogCapture;
using orvia::test::TempDir;

// A service of the test's own, on a socket name no other test uses.
class CrashServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int s_count = 0;
        orvia::CrashServiceOptions options;
        options.socketName = "crashsvc-test-" + std::to_string(getpid()) + "-" + std::to_string(++s_count);
        options.defaultFolder = m_fallback.path() + "/dumps";
        options.connectionIdleMs = 5000;
        m_socketName = options.socketName;
        m_service = std::make_unique<CrashService>(options);
        std::string error;
        ASSERT_TRUE(m_service->Start(&error)) << error;
        m_thread = std::thread([this] { m_service->Run(); });
    }
    void TearDown() override
    {
        m_service->Stop();
        m_thread.join();
        m_service.reset();
    }

    LocalSocket Connect()
    {
        LocalSocket socket;
        EXPECT_TRUE(socket.Connect(m_socketName, 5000)) << socket.LastError();
        return socket;
    }

    // Sends one message and decodes the reply; false when no reply came.
    static bool Ask(LocalSocket& socket, const std::vector<uint8_t>& message, uint16_t kind, CrashReply& reply)
    {
        std::vector<uint8_t> answer;
        if (socket.Transact(message, answer, 20000) != IpcStatus::Ok)
            return false;
        return CrashProtocol::DecodeReply(answer.data(), answer.size(), kind, reply);
    }

    static std::vector<uint8_t> Settings(uint32_t flags, const std::string& folder, const std::string& name)
    {
        std::vector<uint8_t> out(CrashProtocol::kMaxMessageBytes);
        out.resize(CrashProtocol::EncodeSettings(flags, folder.data(), folder.size(), name.data(), name.size(),
                                                 out.data(), out.size()));
        return out;
    }

    // An exception request of this very process and thread.
    static std::vector<uint8_t> OwnException(uint32_t processId)
    {
        auto r = std::make_unique<CrashExceptionRequest>();
        r->processId = processId;
        r->threadId = static_cast<uint32_t>(gettid());
        r->trigger = 0x1;
        r->options = CrashExceptionRequest::kOptionClientLogged;
        r->record.code = 0xC0000005;
        r->record.address = reinterpret_cast<uint64_t>(&OwnException);
        r->frameCount = 1;
        r->frames[0] = r->record.address;
        std::vector<uint8_t> out(CrashProtocol::kMaxMessageBytes);
        out.resize(CrashProtocol::EncodeException(*r, out.data(), out.size()));
        return out;
    }

    TempDir m_fallback;
    TempDir m_reports;
    std::string m_socketName;
    std::unique_ptr<CrashService> m_service;
    std::thread m_thread;
};

TEST_F(CrashServiceTest, GarbageIsRefusedWithALoggedReason)
{
    CrashLogCapture log;
    LocalSocket socket = Connect();
    const std::vector<uint8_t> garbage{'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'};
    std::vector<uint8_t> answer;
    ASSERT_EQ(socket.Transact(garbage, answer, 20000), IpcStatus::Ok);
    CrashReply reply;
    ASSERT_TRUE(CrashProtocol::DecodeReply(answer.data(), answer.size(), 0, reply));
    EXPECT_EQ(reply.accepted, 0u);
    EXPECT_NE(std::string(reply.reason).find("malformed request"), std::string::npos) << reply.reason;
    EXPECT_TRUE(log.Contains(7, "CrashService", "malformed request: not a crash service message"));
}

TEST_F(CrashServiceTest, OversizedRequestClosesTheConnection)
{
    CrashLogCapture log;
    LocalSocket socket = Connect();
    socket.SetMaxMessageSize(4 * CrashProtocol::kMaxMessageBytes);
    const std::vector<uint8_t> huge(2 * CrashProtocol::kMaxMessageBytes, 'x');
    std::vector<uint8_t> answer;
    EXPECT_EQ(socket.Transact(huge, answer, 20000), IpcStatus::Closed);
    EXPECT_TRUE(log.Contains(7, "CrashService", "more than the cap"));
}

TEST_F(CrashServiceTest, UnsafeReportNamesAreRefused)
{
    CrashLogCapture log;
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"../escape.dmp", "may hold only letters"},
        {"..dmp.dmp", "may not start with '.'"},
        {"a..b.dmp", "may not start with '.' or hold '..'"},
        {".hidden.dmp", "may not start with '.'"},
        {"report.txt", "must end in .dmp"},
        {".dmp", "may not start with '.'"},
        {"sub/dir.dmp", "may hold only letters"},
        {"space name.dmp", "may hold only letters"},
        {"", "1 to 255 bytes"},
    };
    LocalSocket socket = Connect();
    for (const auto& c : cases) {
        CrashReply reply;
        ASSERT_TRUE(Ask(socket, Settings(1, m_reports.path(), c.name), CrashProtocol::kKindSettings, reply)) << c.name;
        EXPECT_EQ(reply.accepted, 0u) << c.name;
        EXPECT_NE(std::string(reply.reason).find(c.reason), std::string::npos) << c.name << ": " << reply.reason;
    }
    EXPECT_TRUE(log.Contains(7, "CrashService", "Refused a request from pid"));
}

TEST_F(CrashServiceTest, UnsafeFoldersAndFlagsAreRefused)
{
    const std::string open = m_reports.file("open");
    std::filesystem::create_directory(open);
    chmod(open.c_str(), 0777);
    const std::string link = m_reports.file("link");
    symlink(m_reports.path().c_str(), link.c_str());
    const struct
    {
        std::string folder;
        uint32_t flags;
        const char* reason;
    } cases[] = {
        {"relative/folder", 1, "not an absolute path"},
        {m_reports.path() + "/../" + "x", 1, "may not hold '.' or '..'"},
        {m_reports.path() + "/./x", 1, "may not hold '.' or '..'"},
        {m_reports.file("missing"), 1, "is not a directory"},
        {link, 1, "is not a directory"},
        {open, 1, "writable by other users"},
        {m_reports.path(), 0x80000, "unknown dump flags 0x80000"},
    };
    LocalSocket socket = Connect();
    for (const auto& c : cases) {
        CrashReply reply;
        ASSERT_TRUE(Ask(socket, Settings(c.flags, c.folder, "a.dmp"), CrashProtocol::kKindSettings, reply)) << c.folder;
        EXPECT_EQ(reply.accepted, 0u) << c.folder;
        EXPECT_NE(std::string(reply.reason).find(c.reason), std::string::npos) << c.folder << ": " << reply.reason;
    }
}

TEST_F(CrashServiceTest, AProcessMayOnlyReportItself)
{
    LocalSocket socket = Connect();
    CrashReply reply;
    ASSERT_TRUE(Ask(socket, OwnException(static_cast<uint32_t>(getppid())), CrashProtocol::kKindException, reply));
    EXPECT_EQ(reply.accepted, 0u);
    EXPECT_NE(std::string(reply.reason).find("may only report itself"), std::string::npos) << reply.reason;
    EXPECT_EQ(m_service->ReportsWritten(), 0u);
}

TEST_F(CrashServiceTest, AcceptedSettingsNameTheNewPrivateReport)
{
    LocalSocket socket = Connect();
    CrashReply reply;
    ASSERT_TRUE(Ask(socket, Settings(0x15, m_reports.path(), "Orvia_test_1.dmp"), CrashProtocol::kKindSettings, reply));
    ASSERT_EQ(reply.accepted, 1u) << reply.reason;
    ASSERT_TRUE(Ask(socket, OwnException(static_cast<uint32_t>(getpid())), CrashProtocol::kKindException, reply));
    ASSERT_EQ(reply.accepted, 1u) << reply.reason;
    const std::string path = m_reports.file("Orvia_test_1.dmp");
    EXPECT_EQ(std::string(reply.path), path);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = orvia::test::readFile(path);
    EXPECT_NE(text.find("Exception:       0xC0000005 ACCESS_VIOLATION"), std::string::npos) << text;
    EXPECT_NE(text.find("Dump flags:      0x15 (Dump Data Segments, Dump Handle Data, Scan Memory)"),
              std::string::npos);
    EXPECT_NE(text.find("Open descriptors:"), std::string::npos);
    EXPECT_NE(text.find("Memory map:"), std::string::npos);

    // The same name again never overwrites the first report.
    ASSERT_TRUE(Ask(socket, Settings(1, m_reports.path(), "Orvia_test_1.dmp"), CrashProtocol::kKindSettings, reply));
    ASSERT_TRUE(Ask(socket, OwnException(static_cast<uint32_t>(getpid())), CrashProtocol::kKindException, reply));
    ASSERT_EQ(reply.accepted, 1u) << reply.reason;
    EXPECT_EQ(std::string(reply.path), m_reports.file("Orvia_test_1_" + std::to_string(getpid()) + ".dmp"));
    EXPECT_EQ(orvia::test::readFile(path), text);
}

TEST_F(CrashServiceTest, WithoutSettingsTheReportGoesToTheDefaultFolder)
{
    LocalSocket socket = Connect();
    CrashReply reply;
    ASSERT_TRUE(Ask(socket, OwnException(static_cast<uint32_t>(getpid())), CrashProtocol::kKindException, reply));
    ASSERT_EQ(reply.accepted, 1u) << reply.reason;
    const std::string expected = m_fallback.path() + "/dumps/Orvia_pid" + std::to_string(getpid()) + "_1.dmp";
    EXPECT_EQ(std::string(reply.path), expected);
    struct stat st{};
    ASSERT_EQ(stat((m_fallback.path() + "/dumps").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
