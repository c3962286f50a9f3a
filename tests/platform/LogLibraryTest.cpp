#include "LogTestSupport.h"

#include "platform/log/LogFile.h"
#include "platform/log/LogLibrary.h"
#include "support/LogTail.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using orvia::test::LogRecord;
using orvia::test::ReadLogRecords;

class LogLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { Library().ResetForTesting(); }
    void TearDown() override { Library().ResetForTesting(); }

    static CLogLibrary& Library() { return CLogLibrary::Instance(); }

    // Starts the library with a configuration whose logs go to the test's
    // folder, followed by `extra` lines.
    bool Start(const std::string& extra = "")
    {
        orvia::test::writeFile(ConfigPath(), "[StdLog]\nFolder=" + m_dir.path() + "/logs\n" + extra);
        return Library().Initialize("Orvia", ConfigPath());
    }
    std::string ConfigPath() const { return m_dir.file("ClientConfig.icf"); }
    std::string LogPath() const { return m_dir.path() + "/logs/StdLog.log"; }

    static bool Log(const std::string& channel, int32_t level, const std::string& text)
    {
        return CLogLibrary::QuickLog("Orvia", channel, text, level, "StdLog");
    }

    std::vector<LogRecord> Records()
    {
        Library().Shutdown();
        return ReadLogRecords(LogPath());
    }

    orvia::test::TempDir m_dir;
};

TEST_F(LogLibraryTest, RecordLayout)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Log("Primitive Load", 3, "hello world"));
    Library().Shutdown();
    EXPECT_TRUE(std::regex_match(
        orvia::test::readFile(LogPath()),
        std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}\t3\tPrimitive Load\tOrvia\thello world\n")));
}

TEST_F(LogLibraryTest, RecordIsAlwaysOneLine)
{
    ASSERT_TRUE(Start());
    const std::string withNul("a\0b", 3);
    EXPECT_TRUE(CLogLibrary::QuickLog("\rOr\nvia\t", "x\ty", "one\ntwo\rthree\r\n", 1, "StdLog"));
    EXPECT_TRUE(Log("Main", 1, withNul));
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].channel, "x y");
    EXPECT_EQ(records[0].source, " Or via ");
    EXPECT_EQ(records[0].text, "one\\ntwo\\rthree");
    EXPECT_EQ(records[1].text, "a\\0b");
}

TEST_F(LogLibraryTest, DefaultsWithoutConfigurationFile)
{
    ASSERT_TRUE(Library().Initialize("Orvia", m_dir.file("missing.icf")));
    EXPECT_EQ(Library().LastErrorText(), "");
    CLogFile* log = Library().FindLog("StdLog");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->FileName(), std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs/StdLog.log");
    EXPECT_TRUE(Log("Anything", 1, "kept"));
    EXPECT_FALSE(Log("Anything", 0, "below level 1"));
}

TEST_F(LogLibraryTest, ChannelAndLevelFilters)
{
    const struct
    {
        const char* config;
        const char* channel;
        int32_t level;
        bool written;
    } cases[] = {
        {"Level=3\n[Channels]\nNoderefs=off\nTiming=1\nKOVA=on\n", "Main", 1, false},
        {"Level=3\n[Channels]\nNoderefs=off\nTiming=1\nKOVA=on\n", "Main", 3, true},
        {"Level=3\n[Channels]\nNoderefs=off\nTiming=1\nKOVA=on\n", "noderefs", 15, false},
        {"Level=3\n[Channels]\nNoderefs=off\nTiming=1\nKOVA=on\n", "Timing", 1, true},
        {"Level=3\n[Channels]\nNoderefs=off\nTiming=1\nKOVA=on\n", "KOVA", 1, false},
        {"Level=3\n[Channels]\nNoderefs=off\nTiming=1\nKOVA=on\n", "KOVA", 7, true},
        {"[Channels]\n*=off\nMain=on\n", "Scene", 15, false},
        {"[Channels]\n*=off\nMain=on\n", "Main", 1, true},
        {"[Channels]\n*=7\n", "Scene", 3, false},
        {"[Channels]\n*=7\n", "Scene", 8, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start(c.config));
        EXPECT_EQ(Log(c.channel, c.level, "line"), c.written) << c.config << c.channel << " " << c.level;
        Library().Shutdown();
    }
}

TEST_F(LogLibraryTest, RotatesBySizeKeepingOldFiles)
{
    ASSERT_TRUE(Start("MaxSizeKB=1\nKeep=2\n"));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(Log("Main", 1, "record " + std::to_string(i) + " " + std::string(60, 'p')));
    Library().Shutdown();

    const std::string older = m_dir.path() + "/logs/StdLog.2.log";
    const std::string old = m_dir.path() + "/logs/StdLog.1.log";
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() + "/logs/StdLog.3.log"));
    // The files hold whole records in order, each file at most 1 KiB, the
    // newest record last.
    int expected = -1;
    for (const std::string& path : {older, old, LogPath()}) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_LE(std::filesystem::file_size(path), 1024u) << path;
        for (const LogRecord& record : ReadLogRecords(path)) {
            ASSERT_EQ(record.channel, "Main") << record.time;
            const int number = std::stoi(record.text.substr(7));
            if (expected >= 0) {
                EXPECT_EQ(number, expected);
            }
            expected = number + 1;
        }
    }
    EXPECT_EQ(expected, 100);
}

TEST_F(LogLibraryTest, RotationWithoutKeptFilesStartsAgain)
{
    ASSERT_TRUE(Start("MaxSizeKB=1\nKeep=0\n"));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Log("Main", 1, std::string(100, 'q')));
    Library().Shutdown();
    EXPECT_LE(std::filesystem::file_size(LogPath()), 1024u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() + "/logs/StdLog.1.log"));
}

// A reader that follows the log while it is written (the on-air soak counts
// the plays it logs) sees every record, also those of files that rotation
// deleted; the files left at the end hold only the last ones.
TEST_F(LogLibraryTest, AFollowingReaderSeesEveryRecordAcrossRotations)
{
    struct Case
    {
        const char* name;
        const char* config;
    };
    for (const Case& c : {Case{"old files kept", "MaxSizeKB=1\nKeep=1\n"}, Case{"none kept", "MaxSizeKB=1\nKeep=0\n"}}) {
        SCOPED_TRACE(c.name);
        Library().ResetForTesting();
        std::filesystem::remove_all(m_dir.path() + "/logs");
        ASSERT_TRUE(Start(c.config));
        orvia::test::LogTail tail(LogPath());
        std::vector<int> seen;
        const auto take = [&seen](std::string_view line) {
            const size_t at = line.find("record ");
            if (at != std::string_view::npos)
                seen.push_back(std::stoi(std::string(line.substr(at + 7))));
        };
        constexpr int kRecords = 100;
        for (int i = 0; i < kRecords; ++i) {
            // Level 7 reaches the disk at once, as a busy log does within a second.
            ASSERT_TRUE(Log("Main", 7, "record " + std::to_string(i) + " " + std::string(60, 'p')));
            tail.Poll(take);
        }
        Library().Shutdown();
        tail.Poll(take);
        std::vector<int> expected(kRecords);
        for (int i = 0; i < kRecords; ++i)
            expected[static_cast<size_t>(i)] = i;
        EXPECT_EQ(seen, expected);
        EXPECT_GE(tail.Rotations(), 5);
        size_t leftAtTheEnd = ReadLogRecords(LogPath()).size();
        if (std::filesystem::exists(m_dir.path() + "/logs/StdLog.1.log"))
            leftAtTheEnd += ReadLogRecords(m_dir.path() + "/logs/StdLog.1.log").size();
        EXPECT_LT(leftAtTheEnd, static_cast<size_t>(kRecords) / 2);
    }
}

// A record whose end has not reached the disk is handed over whole, later.
TEST_F(LogLibraryTest, AFollowingReaderWaitsForTheEndOfALine)
{
    const std::string path = m_dir.file("partial.log");
    orvia::test::writeFile(path, "first\nsec");
    orvia::test::LogTail tail(path);
    std::vector<std::string> lines;
    const auto take = [&lines](std::string_view line) { lines.emplace_back(line); };
    tail.Poll(take);
    EXPECT_EQ(lines, std::vector<std::string>{"first"});
    {
        std::ofstream(path, std::ios::app) << "ond\n";
    }
    tail.Poll(take);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(tail.Rotations(), 0);
}

TEST_F(LogLibraryTest, ConcurrentWritersProduceWholeLines)
{
    ASSERT_TRUE(Start("MaxSizeKB=0\n"));
    constexpr int kThreads = 8;
    constexpr int kLines = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log("Thread" + std::to_string(t), 1, std::to_string(i) + " " + std::string(40 + t, 'z'));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int> next(kThreads, 0);
    const auto records = Records();
    ASSERT_EQ(records.size(), static_cast<size_t>(kThreads * kLines));
    for (const LogRecord& record : records) {
        ASSERT_EQ(record.channel.rfind("Thread", 0), 0u) << record.time;
        const int t = std::stoi(record.channel.substr(6));
        ASSERT_EQ(record.text, std::to_string(next[t]) + " " + std::string(40 + t, 'z'));
        ++next[t];
    }
}

TEST_F(LogLibraryTest, MalformedConfigurationLinesAreSkippedAndReported)
{
    const struct
    {
        std::string config;
        std::string reported;
    } cases[] = {
        {"Level=3\ngarbage\n", "line 4: expected key=value"},
        {"MaxSizeKB=ten\n", "line 3: MaxSizeKB must be a number"},
        {"MaxSizeKB=99999999999999999999\n", "line 3: MaxSizeKB must be a number"},
        {"Keep=-1\n", "line 3: Keep must be a number"},
        {"Level=3 ; minimum\n", "line 3: Level must be a number"},
        {"File=../escape.log\n", "line 3: File must be a plain file name"},
        {"Colour=red\n", "line 3: unknown key \"Colour\""},
        {"[Channels\n", "line 3: section header without closing"},
        {"[Other]\nx=1\n", "line 3: unknown section [Other]"},
        {"[Channels]\nMain=maybe\n", "line 4: channel \"Main\" needs on, off or a level"},
        {"=1\n", "line 3: empty key"},
        {std::string(5000, 'k') + "=1\n", "line 3: line longer than 4096 bytes"},
        {std::string("\0\xff\xfe\x01\n", 5), "line 3: expected key=value"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start(c.config)) << c.reported;
        EXPECT_NE(Library().LastErrorText().find(c.reported), std::string::npos) << Library().LastErrorText();
        const auto records = Records();
        ASSERT_FALSE(records.empty()) << c.reported;
        const LogRecord& report = records.back();
        EXPECT_EQ(report.level, "15");
        EXPECT_EQ(report.channel, "Log");
        EXPECT_NE(report.text.find("ClientConfig.icf " + c.reported), std::string::npos) << report.text;
        std::filesystem::remove(LogPath());
    }
}

TEST_F(LogLibraryTest, UsableLinesApplyDespiteBadOnes)
{
    ASSERT_TRUE(Start("Level=3\ngarbage\n[Channels]\nMain=off\n"));
    EXPECT_FALSE(Log("Scene", 1, "below level"));
    EXPECT_FALSE(Log("Main", 15, "channel off"));
    EXPECT_TRUE(Log("Scene", 3, "kept"));
}

TEST_F(LogLibraryTest, OnlyTheFirstMiBOfTheConfigurationIsRead)
{
    std::string padding;
    while (padding.size() < 1024 * 1024)
        padding += "# " + std::string(1000, 'p') + "\n";
    ASSERT_TRUE(Start("Level=3\n" + padding + "Level=9\n"));
    EXPECT_NE(Library().LastErrorText().find("larger than 1 MiB"), std::string::npos) << Library().LastErrorText();
    EXPECT_FALSE(Log("Scene", 2, "below level"));
    EXPECT_TRUE(Log("Scene", 3, "the level before the cut applies"));
}

TEST_F(LogLibraryTest, UnreadableConfigurationGivesDefaults)
{
    const std::string fifo = m_dir.file("fifo.icf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {m_dir.path(), fifo}) {
        ASSERT_TRUE(Library().Initialize("Orvia", path)) << path;
        EXPECT_NE(Library().LastErrorText().find("not a regular file"), std::string::npos) << path;
        Library().Shutdown();
    }
}

TEST_F(LogLibraryTest, StartFailsWhenLogCannotBeOpened)
{
    orvia::test::writeFile(ConfigPath(), "[StdLog]\nFolder=/proc/orvia-none/logs\n");
    EXPECT_FALSE(Library().Initialize("Orvia", ConfigPath()));
    EXPECT_NE(Library().LastErrorText().find("/proc/orvia-none/logs"), std::string::npos);
    EXPECT_FALSE(Log("Main", 15, "dropped"));
    EXPECT_EQ(Library().FindLog("StdLog"), nullptr);

    std::filesystem::create_directories(m_dir.path() + "/logs/StdLog.log");
    EXPECT_FALSE(Start());
    EXPECT_FALSE(Library().Initialize("../escape", ConfigPath()));
    EXPECT_NE(Library().LastErrorText().find("application name"), std::string::npos);
}

TEST_F(LogLibraryTest, LinesAfterShutdownAreDroppedAndRestartAppends)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Log("Main", 1, "first"));
    EXPECT_TRUE(Library().Shutdown());
    EXPECT_FALSE(Log("Main", 1, "while down"));
    EXPECT_EQ(Library().FindLog("StdLog"), nullptr);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Log("Main", 1, "second"));
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "first");
    EXPECT_EQ(records[1].text, "second");
}

TEST_F(LogLibraryTest, WarningsReachTheFileAtOnce)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Log("Main", 7, "could not load"));
    const auto records = ReadLogRecords(LogPath());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "could not load");
}

// Lines in quick succession share the buffer; the last of them still
// reaches the file soon afterwards, with no later line and no shutdown to
// push it out (a client tailing the log sees it).
TEST_F(LogLibraryTest, QuietLinesReachTheFileSoonAfter)
{
    ASSERT_TRUE(Start());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Log("Plugin", 1, "line " + std::to_string(i)));
    const auto deadline = std::chrono::steady_clock::now() + 8 * CLogLibrary::kFlushDelay;
    std::vector<LogRecord> records = ReadLogRecords(LogPath());
    while (records.size() < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        records = ReadLogRecords(LogPath());
    }
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records.back().text, "line 4");
}

TEST_F(LogLibraryTest, OnlyTheStandardLogExists)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(CLogLibrary::QuickLog("Orvia", "Main", "text", 15, "OtherLog"));
    EXPECT_EQ(Library().FindLog("OtherLog"), nullptr);
    EXPECT_NE(Library().FindLog("StdLog"), nullptr);
}

// Any thread asks for the log's path while others log and the logs are
// opened again in another folder: each answer is a whole path, one of the
// two, or empty while the library is down.
TEST_F(LogLibraryTest, TheLogPathIsReadWhileOthersLogAndTheLogsMove)
{
    constexpr int kMoves = 40;
    const std::string first = LogPath();
    const std::string second = m_dir.path() + "/moved/StdLog.log";
    const std::string firstConfig = "[StdLog]\nFolder=" + m_dir.path() + "/logs\n";
    const std::string secondConfig = "[StdLog]\nFolder=" + m_dir.path() + "/moved\n";
    ASSERT_TRUE(Start());
    EXPECT_EQ(Library().LogFileName("StdLog"), first);
    EXPECT_EQ(Library().LogFileName("OtherLog"), "");

    std::atomic<bool> done{false};
    std::atomic<int> strange{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&done] {
            while (!done.load())
                Log("Writer", 1, std::string(60, 'w'));
        });
        threads.emplace_back([&] {
            while (!done.load()) {
                const std::string path = Library().LogFileName("StdLog");
                if (!path.empty() && path != first && path != second)
                    ++strange;
                ++reads;
            }
        });
    }
    for (int move = 0; move < kMoves; ++move) {
        Library().Shutdown();
        orvia::test::writeFile(ConfigPath(), move % 2 == 0 ? secondConfig : firstConfig);
        if (!Library().Initialize("Orvia", ConfigPath())) {
            ADD_FAILURE() << "the logs did not open again: " << Library().LastErrorText();
            break;
        }
    }
    done.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(strange.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(Library().LogFileName("StdLog"), first);
    Library().Shutdown();
    EXPECT_EQ(Library().LogFileName("StdLog"), "");
}

} // namespace
