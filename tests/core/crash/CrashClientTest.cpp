// The crash service client's answers: no service, no exception information,
// refused settings with an accepted exception, and the happy path.

#include "CrashTestSupport.h"

#include "core/crash/CrashService.h"
#include "core/crash/MiniDumpStarter.h"
#include "platform/dispatch/HResult.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using orvia::test::EnvOverride;
using orvia::test::TempDir;

class CrashClientTest : public ::testing::Test
{
protected:
    void SetUp() override { chmod(m_runtime.path().c_str(), 0700); }

    // A service on the client's socket name in this test's runtime folder.
    void StartService()
    {
        orvia::CrashServiceOptions options;
        options.defaultFolder = m_fallback.path() + "/dumps";
        m_service = std::make_unique<orvia::CrashService>(options);
        std::string error;
        ASSERT_TRUE(m_service->Start(&error)) << error;
        m_thread = std::thread([this] { m_service->Run(); });
    }
    void TearDown() override
    {
        if (m_service) {
            m_service->Stop();
            m_thread.join();
        }
    }

    TempDir m_runtime;
    TempDir m_fallback;
    TempDir m_reports;
    EnvOverride m_env{"XDG_RUNTIME_DIR", m_runtime.path()};
    std::unique_ptr<orvia::CrashService> m_service;
    std::thread m_thread;
};

TEST_F(CrashClientTest, WithoutServiceEveryRequestAnswersNoService)
{
    MiniDumpStarter client;
    ASSERT_TRUE(client.IsPrepared()) << client.PrepareError();
    ASSERT_TRUE(client.SetServicePath(m_runtime.file("orvia-crashsvc")));
    EXPECT_EQ(client.GetFolder(), m_runtime.path());
    EXPECT_EQ(client.GetFileName(), "orvia-crashsvc");
    EXPECT_FALSE(client.SetServicePath("relative/orvia-crashsvc"));
    client.SetTimeoutMs(2000);

    orvia::ExceptionRecord record;
    const orvia::ExceptionPointers pointers{&record, nullptr};
    auto request = std::make_unique<orvia::CrashExceptionRequest>();
    orvia::CrashReply reply;
    EXPECT_EQ(client.SendSettings(m_reports.file("a.dmp").c_str(), 1), MiniDumpStarter::kNoService);
    EXPECT_EQ(client.SendException(&pointers, *request), MiniDumpStarter::kNoService);
    EXPECT_EQ(client.WriteDump(&pointers, *request, m_reports.file("a.dmp").c_str(), 1, &reply),
              MiniDumpStarter::kNoService);
}

TEST_F(CrashClientTest, NullExceptionInformationIsNotSent)
{
    StartService();
    MiniDumpStarter client;
    auto request = std::make_unique<orvia::CrashExceptionRequest>();
    EXPECT_EQ(client.SendException(nullptr, *request), orvia::E_INVALIDARG);
    EXPECT_EQ(m_service->ReportsWritten(), 0u);
}

TEST_F(CrashClientTest, RefusedSettingsWithAcceptedExceptionAnswerOne)
{
    StartService();
    MiniDumpStarter client;
    orvia::ExceptionRecord record;
    record.code = 0xC0000005;
    const orvia::ExceptionPointers pointers{&record, nullptr};
    auto request = std::make_unique<orvia::CrashExceptionRequest>();
    orvia::CrashReply reply;

    EXPECT_EQ(client.SendSettings(m_reports.file("Orvia_x_1.dmp").c_str(), 1), MiniDumpStarter::kOk);
    EXPECT_EQ(client.SendSettings(m_reports.file("../Orvia_x_1.dmp").c_str(), 1), MiniDumpStarter::kSettingsRefused);

    // A folder that does not exist: the report goes where the service chooses.
    EXPECT_EQ(client.WriteDump(&pointers, *request, m_reports.file("missing/Orvia_x_1.dmp").c_str(), 1, &reply), 1);
    EXPECT_EQ(std::string(reply.path), m_fallback.path() + "/dumps/Orvia_pid" + std::to_string(getpid()) + "_1.dmp");

    EXPECT_EQ(client.WriteDump(&pointers, *request, m_reports.file("Orvia_x_2.dmp").c_str(), 1, &reply),
              MiniDumpStarter::kOk);
    EXPECT_EQ(std::string(reply.path), m_reports.file("Orvia_x_2.dmp"));
    EXPECT_EQ(access(m_reports.file("Orvia_x_2.dmp").c_str(), F_OK), 0);
    EXPECT_EQ(m_service->ReportsWritten(), 2u);
}

} // namespace
