#include "platform/prompt/PromptService.h"
#include "platform/timer/PTimer.h"
#include "platform/timer/PerformanceCounter.h"
#include "platform/timer/PrecisionTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A counter the test drives: each read returns the value, then adds the step.
struct FakeCounter
{
    static inline double value = 0.0;
    static inline double step = 0.0;
    static inline double frequency = 1e6;

    static double Read()
    {
        const double now = value;
        value += step;
        return now;
    }
    static double Frequency() { return frequency; }
};

// Collects what a timer writes to a C stream.
class StreamCapture
{
public:
    StreamCapture() : m_stream(open_memstream(&m_buffer, &m_size)) {}
    ~StreamCapture()
    {
        std::fclose(m_stream);
        std::free(m_buffer);
    }
    FILE* stream() { return m_stream; }
    std::string text()
    {
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }

private:
    char* m_buffer = nullptr;
    size_t m_size = 0;
    FILE* m_stream;
};

class PrecisionTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakeCounter::value = 0.0;
        FakeCounter::step = 0.0;
        FakeCounter::frequency = 1e6;
        orvia::SetPerformanceCounterForTesting(&FakeCounter::Read, &FakeCounter::Frequency);
        CPrecisionTimer::ClearAveragesForTesting();
    }
    void TearDown() override
    {
        orvia::SetPerformanceCounterForTesting(nullptr, nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetStatusHook(nullptr);
        CPrecisionTimer::ClearAveragesForTesting();
    }

    // Logs a split of `ticks` microseconds (the fake frequency is 1e6).
    static void LogSplitOf(CPrecisionTimer& timer, double ticks, FILE* stream, const char* name,
                           const char* prefix)
    {
        FakeCounter::value = 1000.0;
        timer.Restart();
        FakeCounter::value = 1000.0 + ticks;
        timer.LogSplit(stream, name, prefix);
    }
};

TEST_F(PrecisionTimerTest, ZeroFrequencyGivesZeroSeconds)
{
    FakeCounter::frequency = 0.0;
    CPrecisionTimer timer;
    EXPECT_EQ(timer.TicksToSeconds(1000.0), 0.0);

    StreamCapture out;
    LogSplitOf(timer, 12.0, out.stream(), "glBegin", nullptr);
    EXPECT_EQ(out.text(), "glBegin took ,0.000000, seconds\n");
}

TEST_F(PrecisionTimerTest, LogSplitWritesExactlyOneLine)
{
    struct Case
    {
        const char* name;
        const char* prefix;
        const char* expected;
    };
    const Case cases[] = {
        {"glBegin", nullptr, "glBegin took ,0.000012, seconds\n"},
        {"", "", "took ,0.000012, seconds\n"},
        {nullptr, nullptr, "took ,0.000012, seconds\n"},
        {"glBegin", "Render", "Render: glBegin took ,0.000012, seconds\n"},
        {nullptr, "Render", "Render: took ,0.000012, seconds\n"},
        {"50%s%n", nullptr, "50%s%n took ,0.000012, seconds\n"},  // names are text, not formats
    };
    for (const Case& c : cases) {
        CPrecisionTimer timer;
        StreamCapture out;
        LogSplitOf(timer, 12.0, out.stream(), c.name, c.prefix);
        EXPECT_EQ(out.text(), c.expected) << (c.name ? c.name : "(null)");
    }
}

TEST_F(PrecisionTimerTest, LogSplitRestartsAfterWriting)
{
    CPrecisionTimer timer;
    StreamCapture out;
    LogSplitOf(timer, 12.0, out.stream(), "x", nullptr);
    // The last read (after writing) is the new reference.
    FakeCounter::step = 1.0;
    FakeCounter::value = 5000.0;
    timer.LogSplit(out.stream(), "y", nullptr);
    EXPECT_EQ(timer.GetReference(), 5002.0);
}

TEST_F(PrecisionTimerTest, LogSplitWithoutStreamOnlySplits)
{
    CPrecisionTimer timer;
    CPrecisionTimer::RegisterAverage("draw");
    LogSplitOf(timer, 12.0, nullptr, "draw", nullptr);
    EXPECT_EQ(timer.GetReference(), 1012.0);
    orvia::TimingAverage average;
    ASSERT_TRUE(CPrecisionTimer::GetAverage("draw", &average));
    EXPECT_EQ(average.count, 1);
}

TEST_F(PrecisionTimerTest, RegisteredNamesWriteRunningAverages)
{
    CPrecisionTimer::RegisterAverage("draw");
    CPrecisionTimer timer;
    StreamCapture out;
    LogSplitOf(timer, 12.0, out.stream(), "draw", nullptr);
    LogSplitOf(timer, 8.0, out.stream(), "draw", nullptr);
    LogSplitOf(timer, 5.0, out.stream(), "other", nullptr);
    EXPECT_EQ(out.text(),
              "draw 0.000012 \\ 1 = 0.000012 seconds average.\n"
              "draw 0.000020 \\ 2 = 0.000010 seconds average.\n"
              "other took ,0.000005, seconds\n");

    // Registering again leaves the entry as it is.
    CPrecisionTimer::RegisterAverage("draw");
    orvia::TimingAverage average;
    ASSERT_TRUE(CPrecisionTimer::GetAverage("draw", &average));
    EXPECT_EQ(average.count, 2);
    EXPECT_DOUBLE_EQ(average.total, 0.000020);
}

TEST_F(PrecisionTimerTest, EmptyAverageIsZero)
{
    EXPECT_EQ(orvia::TimingAverage{}.Average(), 0.0);
}

TEST_F(PrecisionTimerTest, SplitMovesReferenceToSecondReading)
{
    FakeCounter::step = 1.0;
    CPrecisionTimer timer;
    timer.Restart();                   // reads 0
    EXPECT_EQ(timer.Split(), 1.0);     // reads 1, then 2 as the new reference
    EXPECT_EQ(timer.GetReference(), 2.0);
    EXPECT_EQ(CPrecisionTimer::ElapsedSince(1.0), 2.0);  // reads 3
}

TEST_F(PrecisionTimerTest, NestedMarks)
{
    CPrecisionTimer timer;
    FakeCounter::value = 10.0;
    EXPECT_EQ(timer.Start(), 10.0);
    FakeCounter::value = 20.0;
    timer.Start();
    timer.PopMark();
    EXPECT_EQ(timer.GetReference(), 10.0);
    ASSERT_EQ(timer.GetMarks().size(), 1u);

    FakeCounter::value = 30.0;
    timer.Restart();
    timer.RewindToMark();
    EXPECT_EQ(timer.GetReference(), 10.0);
    EXPECT_EQ(timer.GetMarks().size(), 1u);

    // Popping the last mark leaves the reference; popping none does nothing.
    timer.PopMark();
    timer.PopMark();
    timer.RewindToMark();
    EXPECT_TRUE(timer.GetMarks().empty());
    EXPECT_EQ(timer.GetReference(), 10.0);
}

TEST_F(PrecisionTimerTest, CopiesAreIndependent)
{
    CPrecisionTimer original;
    FakeCounter::value = 10.0;
    original.Start();
    FakeCounter::value = 20.0;
    original.Start();

    CPrecisionTimer copy(original);
    EXPECT_EQ(copy.GetMarks(), original.GetMarks());
    EXPECT_EQ(copy.GetReference(), original.GetReference());
    EXPECT_EQ(copy.GetFrequency(), original.GetFrequency());

    FakeCounter::value = 30.0;
    copy.Start();
    copy.PopMark();
    copy.PopMark();
    EXPECT_EQ(original.GetMarks().size(), 2u);
    EXPECT_EQ(original.GetReference(), 20.0);

    CPrecisionTimer assigned;
    assigned = original;
    EXPECT_EQ(assigned.GetMarks(), original.GetMarks());
}

TEST_F(PrecisionTimerTest, DisplaySplitDoesNotCountTimeInTheBox)
{
    std::string shownText;
    std::string shownCaption;
    // The box goes through the prompt service, which shows it and waits.
    orvia::ServiceOrDefault<orvia::PromptService>().SetStatusHook([&](const orvia::PromptRecord& record) {
        shownText = record.text.toStdString();
        shownCaption = record.caption.toStdString();
        FakeCounter::value = 9000.0;  // the operator takes a while to press OK
    });
    CPrecisionTimer timer;
    FakeCounter::value = 1000.0;
    timer.Restart();
    FakeCounter::value = 1012.0;
    timer.DisplaySplit("Loading", nullptr);
    EXPECT_EQ(shownText, "Loading took 0.000012 seconds");
    EXPECT_EQ(shownCaption, "DisplaySplit");
    EXPECT_EQ(timer.GetReference(), 9000.0);

    timer.DisplaySplit("Loading", "Timing");
    EXPECT_EQ(shownCaption, "Timing");
}

TEST_F(PrecisionTimerTest, CounterValueConversion)
{
    EXPECT_EQ(orvia::CounterToDouble(0x0000000100000002ull), 4294967298.0);
    EXPECT_EQ(orvia::CounterToDouble(0x00000000FFFFFFFFull), 4294967295.0);
    EXPECT_EQ(orvia::CounterToDouble(0xFFFFFFFFFFFFFFFFull), 4294967295.0 * 4294967296.0 + 4294967295.0);
}

TEST_F(PrecisionTimerTest, SystemCounterMeasuresASleep)
{
    orvia::SetPerformanceCounterForTesting(nullptr, nullptr);
    CPrecisionTimer timer;
    EXPECT_EQ(timer.GetFrequency(), 1e9);
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(timer.TicksToSeconds(timer.Split()), 0.005);
}

TEST_F(PrecisionTimerTest, LightTimerWritesPlainTookLine)
{
    CPTimer timer;
    FakeCounter::value = 100.0;
    EXPECT_EQ(timer.Start(), 100.0);
    FakeCounter::value = 112.0;
    StreamCapture out;
    timer.LogSplit(out.stream(), "lock", "SD");
    EXPECT_EQ(out.text(), "SD: lock took 0.000012 seconds\n");
    EXPECT_EQ(timer.GetReference(), 112.0);  // restarted by Start

    FakeCounter::frequency = 0.0;
    EXPECT_EQ(CPTimer().TicksToSeconds(1000.0), 0.0);
}

TEST_F(PrecisionTimerTest, TimingLinesUseCLocale)
{
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (!german)
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const locale_t previous = uselocale(german);
    CPrecisionTimer timer;
    StreamCapture out;
    LogSplitOf(timer, 12.0, out.stream(), "x", nullptr);
    uselocale(previous);
    freelocale(german);
    EXPECT_EQ(out.text(), "x took ,0.000012, seconds\n");
}

} // namespace
