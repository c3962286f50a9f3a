#include "LogTestSupport.h"

#include "platform/dispatch/Variant.h"
#include "platform/log/GlStringMarker.h"
#include "platform/log/LogLibrary.h"
#include "platform/log/Logger.h"
#include "platform/timer/PerformanceCounter.h"
#include "platform/timer/PrecisionTimer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using orvia::test::LogRecord;
using orvia::test::ReadLogRecords;
using orvia::test::ScopedEnv;
using orvia::test::StderrCapture;

// A logger whose library writes into a private folder.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CLogger::ResetForTesting();
        CLogger::SetProgramFolder(m_dir.path());
        WriteConfig("[StdLog]\nFolder=" + m_dir.path() + "/logs\n");
        CLogger::RefreshDebuggerEcho();
    }
    void TearDown() override
    {
        CLogger::ResetForTesting();
        orvia::SetPerformanceCounterForTesting(nullptr, nullptr);
    }

    void WriteConfig(const std::string& text) { orvia::test::writeFile(m_dir.file("ClientConfig.icf"), text); }
    std::string LogPath() const { return m_dir.path() + "/logs/StdLog.log"; }

    // Flushes the log by shutting the library down, then reads it.
    std::vector<LogRecord> Records()
    {
        CLogLibrary::Instance().Shutdown();
        return ReadLogRecords(LogPath());
    }

    // "pid tid: " as Log writes it for the calling thread.
    static std::string LogPrefix()
    {
        return std::to_string(getpid()) + " " + std::to_string(CurrentThreadId()) + ": ";
    }
    // "[pid:tid] " as every line to the library begins.
    static std::string LinePrefix()
    {
        return "[" + std::to_string(getpid()) + ":" + std::to_string(CurrentThreadId()) + "] ";
    }

    orvia::test::TempDir m_dir;
    ScopedEnv m_noEcho{"ORVIA_LOG_STDERR", nullptr};
};

TEST_F(LoggerTest, OffWithoutDebuggerLogsNothing)
{
    CLogger logger;
    StderrCapture err;
    for (const int32_t level : {1, 3, 7, 8, 15})
        EXPECT_FALSE(logger.Log(level, "Main", "line %d", level));
    EXPECT_FALSE(logger.LogTimed("Main", "timed"));
    // Markers on, but this thread has no GL context: still nothing.
    orvia::EnableGlStringMarkers(true);
    EXPECT_FALSE(logger.LogTimed("Main", "timed"));
    orvia::EnableGlStringMarkers(false);
    EXPECT_FALSE(logger.LogToChannel("text", "Main", 15));
    EXPECT_EQ(err.Finish(), "");
    EXPECT_FALSE(CLogLibrary::Instance().IsInitialized());
}

TEST_F(LoggerTest, OffWithDebuggerEchoesOnlyWarningsAndErrors)
{
    ScopedEnv echo("ORVIA_LOG_STDERR", "1");
    CLogger::RefreshDebuggerEcho();
    CLogger logger;
    StderrCapture err;
    EXPECT_FALSE(logger.Log(7, "Main", "warning %d", 7));
    EXPECT_FALSE(logger.Log(3, "Main", "detail"));
    EXPECT_EQ(err.Finish(), LogPrefix() + "warning 7\n");
    EXPECT_FALSE(CLogLibrary::Instance().IsInitialized());
}

TEST_F(LoggerTest, EchoAddsLoneLineFeedOnlyWhenTextHasNone)
{
    ScopedEnv echo("ORVIA_LOG_STDERR", "1");
    CLogger::RefreshDebuggerEcho();
    CLogger logger;
    const struct
    {
        const char* message;
        const char* echoed;
    } cases[] = {
        {"plain", "plain\n"},
        {"ends\n", "ends\n"},
        {"two\nlines", "two\nlines"},
    };
    for (const auto& c : cases) {
        StderrCapture err;
        logger.Log(15, "Main", "%s", c.message);
        EXPECT_EQ(err.Finish(), LogPrefix() + c.echoed) << c.message;
    }
}

TEST_F(LoggerTest, LogToChannelNeverEchoes)
{
    ScopedEnv echo("ORVIA_LOG_STDERR", "1");
    CLogger::RefreshDebuggerEcho();
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    StderrCapture err;
    EXPECT_TRUE(logger.LogToChannel("finished text", "Main", 15));
    EXPECT_EQ(err.Finish(), "");
}

TEST_F(LoggerTest, LinesCarryProcessAndThreadIdentity)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    EXPECT_TRUE(logger.Log(3, "Primitive Load", "value %d of %s", 42, "scene"));
    EXPECT_TRUE(logger.LogToChannel("Logger Initialized", "Main", 1));

    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, "3");
    EXPECT_EQ(records[0].channel, "Primitive Load");
    EXPECT_EQ(records[0].source, "Orvia");
    EXPECT_EQ(records[0].text, LinePrefix() + LogPrefix() + "value 42 of scene");
    EXPECT_EQ(records[1].level, "1");
    EXPECT_EQ(records[1].text, LinePrefix() + "Logger Initialized");
}

TEST_F(LoggerTest, LongMessageIsCutAndStillLogged)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    const std::string longText(5000, 'x');
    EXPECT_TRUE(logger.Log(1, "Main", "%s", longText.c_str()));

    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    const std::string kept(2047 - LogPrefix().size(), 'x');
    EXPECT_EQ(records[0].text, LinePrefix() + LogPrefix() + kept);
}

TEST_F(LoggerTest, LogTimedWithoutTimerHasNoSuffixAndLevelOne)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    EXPECT_TRUE(logger.LogTimed("Timing", "failed to load %s", "clip"));

    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, "1");
    EXPECT_EQ(records[0].text, LinePrefix() + "failed to load clip");
}

// Each read of the counter advances it by one tick (one second).
struct SteppingCounter
{
    static inline double value = 0.0;
    static double Read() { return value++; }
    static double Frequency() { return 1.0; }
};

TEST_F(LoggerTest, LogTimedReportsTimeSincePreviousLineOnly)
{
    SteppingCounter::value = 0.0;
    orvia::SetPerformanceCounterForTesting(&SteppingCounter::Read, &SteppingCounter::Frequency);
    CPrecisionTimer timer;
    timer.Restart();
    EXPECT_EQ(CLogger::SetThreadTimer(&timer), nullptr);

    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    EXPECT_TRUE(logger.LogTimed("Timing", "first"));
    SteppingCounter::value += 10.0;  // ten seconds pass between the lines
    EXPECT_TRUE(logger.LogTimed("Timing", "second"));
    EXPECT_EQ(CLogger::SetThreadTimer(nullptr), &timer);

    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, LinePrefix() + "first [1.000000 secs]");
    // Measured from the reset after the first line was written, not from
    // the split before it (which would give 12).
    EXPECT_EQ(records[1].text, LinePrefix() + "second [11.000000 secs]");
}

TEST_F(LoggerTest, ThreadTimerBelongsToItsThread)
{
    CPrecisionTimer timer;
    CLogger::SetThreadTimer(&timer);
    CPrecisionTimer* seenByOtherThread = &timer;
    std::thread([&] { seenByOtherThread = CLogger::SetThreadTimer(nullptr); }).join();
    EXPECT_EQ(seenByOtherThread, nullptr);
    EXPECT_EQ(CLogger::SetThreadTimer(nullptr), &timer);
}

TEST_F(LoggerTest, WorkerLineIsDroppedWhileLibraryIsDownAfterMainWindowExists)
{
    CLogger::SetMainWindowThreadId(CurrentThreadId());
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    CLogLibrary::Instance().Shutdown();

    bool workerTaken = true;
    std::thread([&] { workerTaken = logger.Log(15, "FB", "from a worker"); }).join();
    EXPECT_FALSE(workerTaken);
    EXPECT_FALSE(CLogLibrary::Instance().IsInitialized());

    // The main window's thread brings the library up again.
    EXPECT_TRUE(logger.Log(1, "Main", "from the main thread"));
    EXPECT_TRUE(CLogLibrary::Instance().IsInitialized());
}

TEST_F(LoggerTest, WorkerBringsLibraryUpBeforeMainWindowExists)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    CLogLibrary::Instance().Shutdown();
    bool workerTaken = false;
    std::thread([&] { workerTaken = logger.Log(1, "Main", "early"); }).join();
    EXPECT_TRUE(workerTaken);
}

TEST_F(LoggerTest, EnableFailsWhenLibraryCannotStart)
{
    WriteConfig("[StdLog]\nFolder=/proc/orvia-no-such-folder/logs\n");
    ScopedEnv echo("ORVIA_LOG_STDERR", "1");
    CLogger::RefreshDebuggerEcho();
    CLogger logger;
    StderrCapture err;
    EXPECT_FALSE(logger.Enable(true));
    EXPECT_FALSE(logger.IsEnabled());
    EXPECT_NE(err.Finish().find("/proc/orvia-no-such-folder/logs"), std::string::npos);
    EXPECT_NE(CLogLibrary::Instance().LastErrorText().find("/proc/orvia-no-such-folder/logs"),
              std::string::npos);
}

TEST_F(LoggerTest, SwitchingOffKeepsLibraryUp)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    EXPECT_FALSE(logger.Enable(false));
    EXPECT_TRUE(CLogLibrary::Instance().IsInitialized());
    EXPECT_FALSE(logger.Log(15, "Main", "while off"));
    EXPECT_TRUE(logger.Enable(true));
    EXPECT_TRUE(logger.Log(1, "Main", "on again"));
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, LinePrefix() + LogPrefix() + "on again");
}

TEST_F(LoggerTest, ConfigFileNameSetterRestartsLibraryWithNewFile)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    orvia::test::writeFile(m_dir.file("Other.icf"), "[StdLog]\nFolder=" + m_dir.path() + "/other\n");
    CLogger::SetConfigFileName("Other.icf");
    EXPECT_FALSE(CLogLibrary::Instance().IsInitialized());
    EXPECT_EQ(CLogger::GetConfigFileName(), "Other.icf");
    std::string path;
    EXPECT_TRUE(logger.Log(1, "Main", "moved"));
    ASSERT_TRUE(logger.GetLogFile(&path, false));
    EXPECT_EQ(path, m_dir.path() + "/other/StdLog.log");
}

TEST_F(LoggerTest, GetLogFileNeedsLoggingOnAndCopiesPath)
{
    CLogger logger;
    std::string path = "unchanged";
    EXPECT_FALSE(logger.GetLogFile(&path, false));
    EXPECT_EQ(path, "unchanged");

    ASSERT_TRUE(logger.Enable(true));
    EXPECT_TRUE(logger.GetLogFile(&path, false));
    EXPECT_EQ(path, LogPath());
    EXPECT_TRUE(logger.GetLogFile(nullptr, false));

    // Without a display the file cannot be opened; the path is still copied.
    ScopedEnv noX("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    path.clear();
    EXPECT_FALSE(logger.GetLogFile(&path, true));
    EXPECT_EQ(path, LogPath());

    CLogLibrary::Instance().Shutdown();
    EXPECT_FALSE(logger.QueryLogFile());
}

TEST_F(LoggerTest, MemoryUsageReportsWorkingSetAndGrowth)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    const std::string text = logger.LogMemoryUsage();
    EXPECT_TRUE(std::regex_match(text, std::regex(" [0-9]+K"))) << text;

    // The first call reports all private memory as growth.
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, "8");
    EXPECT_EQ(records[0].channel, "Main");
    EXPECT_TRUE(std::regex_match(records[0].text,
                                 std::regex("\\[[0-9]+:[0-9]+\\] VM increased by [0-9]+K \\( [0-9]+K\\)")))
        << records[0].text;
}

TEST_F(LoggerTest, ShutdownClosesLibrary)
{
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    EXPECT_TRUE(CLogger::Shutdown(true));
    EXPECT_FALSE(CLogLibrary::Instance().IsInitialized());
}

TEST_F(LoggerTest, ShutdownGivesUpOnHangingLibrary)
{
    std::atomic<bool> release{false};
    CLogLibrary::Instance().SetShutdownHookForTesting([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    CLogger::SetShutdownTimeoutForTesting(20);
    CLogger logger;
    ASSERT_TRUE(logger.Enable(true));
    EXPECT_FALSE(CLogger::Shutdown(false));
    // Let the left-behind worker finish before the hook's state goes away.
    release = true;
    while (CLogLibrary::Instance().IsInitialized())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(LoggerTest, ShutdownEndsProcessWhenLibraryHangs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CLogLibrary::Instance().SetShutdownHookForTesting([] {
        for (;;)
            pause();
    });
    CLogger::SetShutdownTimeoutForTesting(50);
    // The process's exit code 666 reaches the parent as its low byte.
    EXPECT_EXIT(CLogger::Shutdown(true), ::testing::ExitedWithCode(666 & 0xFF), "");
}

TEST(LoggerVariantTest, VariantToLogString)
{
    int object = 0;
    orvia::Variant target = orvia::Variant::FromI2(7);
    orvia::Variant missing = orvia::Variant::Missing();
    char dispatchText[48];
    std::snprintf(dispatchText, sizeof dispatchText, "<Dispatch %p>", static_cast<void*>(&object));

    const struct
    {
        orvia::Variant value;
        std::string expected;
    } cases[] = {
        {orvia::Variant::Missing(), "<Error>"},
        {orvia::Variant::FromError(0), "<Error>"},
        {orvia::Variant::FromDispatch(&object), dispatchText},
        {orvia::Variant::FromI4(-42), "-42"},
        {orvia::Variant::FromR8(2.5), "2.5"},
        {orvia::Variant::FromBool(true), "True"},
        {orvia::Variant::FromString(QStringLiteral("Gr\u00FC\u00DFe")), "Gr\xC3\xBC\xC3\x9F" "e"},
        {orvia::Variant::FromString(QString()), ""},
        {orvia::Variant(), "<Empty>"},
        {orvia::Variant::Null(), "<Error>"},
        {orvia::Variant::FromArray({orvia::Variant::FromI4(1)}), "<Array>"},
        {orvia::Variant::FromByRef(&target), "7"},
        {orvia::Variant::FromByRef(&missing), "<Error>"},
        {orvia::Variant::FromByRef(nullptr), "<Error>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantToLogString(c.value), c.expected) << "type " << c.value.Type();
}

} // namespace
