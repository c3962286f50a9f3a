// The pieces the application's start-up uses: the priority table, the
// instance lock, the window table, the OpenGL report, the command line's
// switches and file names, and starting programs without a shell.

#include "app/CommandLine.h"
#include "app/OrviaApp.h"
#include "platform/registry/RegistryStore.h"
#include "app/InstanceLock.h"
#include "app/OpenGLReport.h"
#include "app/ProcessPriority.h"
#include "app/RunProcess.h"
#include "app/WindowTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

TEST(ProcessPriority, EmptyIsHighRealTimeInAnyCaseOtherTextNormal)
{
    struct Case
    {
        const char* setting;
        orvia::ProcessPriorityClass priority;
    };
    const Case cases[] = {
        {"", orvia::ProcessPriorityClass::High},
        {"High", orvia::ProcessPriorityClass::High},
        {"high", orvia::ProcessPriorityClass::High},
        {"RealTime", orvia::ProcessPriorityClass::RealTime},
        {"REALTIME", orvia::ProcessPriorityClass::RealTime},
        {"realtime", orvia::ProcessPriorityClass::RealTime},
        {"Normal", orvia::ProcessPriorityClass::Normal},
        {"Real Time", orvia::ProcessPriorityClass::Normal},
        {"Low", orvia::ProcessPriorityClass::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvia::ParseProcessPriority(QString::fromLatin1(c.setting)), c.priority) << '"' << c.setting << '"';
    EXPECT_EQ(orvia::NiceValueOf(orvia::ProcessPriorityClass::Normal), 0);
    EXPECT_LT(orvia::NiceValueOf(orvia::ProcessPriorityClass::RealTime),
              orvia::NiceValueOf(orvia::ProcessPriorityClass::High));
}

TEST(InstanceLock, OneHolderAtATimeAndFreedWithItsHolder)
{
    orvia::InstanceLock first;
    ASSERT_TRUE(first.TryAcquire()) << first.Error();
    orvia::InstanceLock second;
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(second.OtherRunning());
    EXPECT_EQ(second.OtherPid(), getpid());
    EXPECT_FALSE(second.WaitAndAcquire(100));
    first.Release();
    EXPECT_TRUE(second.WaitAndAcquire(1000));
    EXPECT_FALSE(second.OtherRunning()) << "its own lock is no other instance";
}

TEST(WindowTable, ThirteenKindsInTableOrderWithTheirFlags)
{
    orvia::WindowShownFlags flags;
    const std::vector<orvia::CWindowTableEntry> table = orvia::BuildWindowTable(flags);
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(table[0].keyName, QStringLiteral("Canvas"));
    EXPECT_EQ(table[0].shown, &flags.canvas);
    EXPECT_EQ(table[0].commandId, 32926u);
    EXPECT_EQ(table[8].keyName, QStringLiteral("PlayList  1"));
    EXPECT_TRUE(table[8].flag);
    EXPECT_EQ(table[12].templateName, QStringLiteral("Conditional Transition"));
    EXPECT_EQ(table[12].commandId, 10122u);
    EXPECT_EQ(table[6].shown, &flags.dummy);
}

TEST(OpenGLReport, ListsEachMissingFeatureOnce)
{
    orvia::GLCapabilities all;
    all.pbuffer = all.framebufferObject = all.framebufferBlit = all.multitexture = all.pixelBufferObject = true;
    EXPECT_EQ(orvia::MissingOpenGLFeatures(all, 32), "");
    EXPECT_EQ(orvia::MissingOpenGLFeatures(all, 0), "") << "no canvas view: no true-colour line";

    orvia::GLCapabilities noBlit = all;
    noBlit.framebufferBlit = false;
    const std::string report = orvia::MissingOpenGLFeatures(noBlit, 16);
    EXPECT_EQ(report.rfind("The following OpenGL features are not supported by the current VGA configuration\n", 0), 0u);
    EXPECT_NE(report.find("\n\nTrue Color\nFBO blit\n"), std::string::npos) << report;

    const orvia::GLCapabilities none;
    EXPECT_NE(orvia::MissingOpenGLFeatures(none, 0).find("\n\npbuffers\nFBOs\nmulti-texturing\nPBOs\n"),
              std::string::npos)
        << "FBO blit only when frame-buffer objects exist";
}

TEST(CommandLine, RegistrationAndAutomationSwitches)
{
    const orvia::CommandLine unregister({"-unregister", "-silent"});
    EXPECT_TRUE(unregister.Unregister());
    EXPECT_FALSE(unregister.Register()) << "\"-UNREGISTER\" does not contain \"-REGISTER\"";
    EXPECT_TRUE(unregister.Silent());
    const orvia::CommandLine server({"-ForceServer"});
    EXPECT_TRUE(server.ForceServer());
    EXPECT_FALSE(server.EditingSystemMode());
    EXPECT_TRUE(orvia::CommandLine({"-Embedding"}).StartedByAutomation());
}

TEST(CommandLine, FileArgumentsKeepTheirCharacters)
{
    const std::string name = "/media/Übertragung/Grüße 日本.orv";
    const orvia::CommandLine line({"--headless", name});
    ASSERT_EQ(line.Files().size(), 1u) << "a path beginning with '/' is a file, not a switch";
    EXPECT_EQ(line.Files()[0], name);
    EXPECT_EQ(line.FileName(), QString::fromUtf8(name.c_str()));
    EXPECT_EQ(line.FileName().toStdString(), name);
}

TEST(RunProcess, ArgumentsReachTheProgramAsGivenNeverThroughAShell)
{
    orvia::test::TempDir dir;
    const std::string planted = dir.file("planted");
    const orvia::RunResult refused = orvia::RunProcess({"true; touch " + planted}, 2000);
    EXPECT_EQ(refused.startError, ENOENT) << "the whole text names one program";
    const orvia::RunResult literal = orvia::RunProcess({"touch", dir.file("a;b $(x)")}, 5000);
    EXPECT_EQ(literal.startError, 0);
    EXPECT_TRUE(literal.ended);
    EXPECT_EQ(literal.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("a;b $(x)")));
    EXPECT_FALSE(std::filesystem::exists(planted));
    EXPECT_EQ(orvia::RunProcess({"sh", "-c", "exit 3"}, 5000).exitCode, 3);
}

// Whether the process is gone (collected), polling up to ten seconds.
bool CollectedWithin10s(int pid)
{
    for (int i = 0; i < 1000; ++i) {
        if (kill(pid, 0) != 0 && errno == ESRCH)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(RunProcess, AProgramNotWaitedForIsCollectedWhenItEnds)
{
    const struct
    {
        std::vector<std::string> argv;
        int timeoutMs;
    } cases[] = {{{"true"}, 0}, {{"sleep", "0.3"}, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.front());
        const orvia::RunResult result = orvia::RunProcess(c.argv, c.timeoutMs);
        ASSERT_EQ(result.startError, 0);
        EXPECT_FALSE(result.ended);
        ASSERT_GT(result.pid, 0);
        EXPECT_TRUE(CollectedWithin10s(result.pid)) << "a zombie answers kill(pid, 0) until it is collected";
    }
}

} // namespace

namespace {

// A profile is the user's own only once its key holds more than two subkeys.
TEST(UserSettings, AProfileOfTwoSubkeysOrFewerIsFresh)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (const QString& key : store.EnumKeys(QString()))
        store.DeleteKey(key);
    EXPECT_FALSE(COrviaApp::HasUserSettings());
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Preference")));
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Settings")));
    EXPECT_FALSE(COrviaApp::HasUserSettings()) << "two subkeys still count as fresh";
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Canvas")));
    EXPECT_TRUE(COrviaApp::HasUserSettings());
}

} // namespace
