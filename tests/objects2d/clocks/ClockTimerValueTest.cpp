// Clock and timer values: the clock's text from one wall-clock reading, up
// and down timers counting on their owner's time base, stopping at their
// ends, the alarm, the text of each format (suppressed leading fields,
// fractions), start values read from text, field text and the value record.

#include "objects2d/clocks/FakeClockOwner.h"
#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/clocks/ClockValue.h"
#include "objects2d/clocks/TimerDownValue.h"
#include "objects2d/clocks/TimerUpValue.h"
#include "platform/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using orvia::CClockValue;
using orvia::CTimerDownValue;
using orvia::CTimerUpValue;
using orvia::test::FakeClockOwner;

// Local time 2026-03-07 14:05:09 as seconds since 1970.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&parts));
}

TEST(ClockValue, FormatsTheTimeOfDayFromOneReading)
{
    FakeClockOwner owner;
    owner.wallClock = LocalTime(2026, 3, 7, 14, 5, 9);
    CClockValue clock(&owner);
    struct Case { const char* pattern; const char* text; } cases[] = {
        {"0hh:mm", "02:05"},
        {"hh:mm:ss", "2:05:09"},
        {"HH:mm:ss", "14:05:09"},
        {"0HH:mm", "14:05"},
        {"0B/0D/Y", "03/07/26"},
        {"D.B.YY", "7.3.2026"},
        {"hh:mm+1:30", "3:35"},
        {"HH:mm-15", "23:05"},
        {"\"at\" HH:mm", "at 14:05"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(clock.SetFormat(c.pattern), 0) << c.pattern;
        EXPECT_EQ(clock.GetText(true), c.text) << c.pattern;
    }
}

TEST(ClockValue, TextWithoutUpdateKeepsTheLastReading)
{
    FakeClockOwner owner;
    owner.wallClock = LocalTime(2026, 3, 7, 9, 59, 59);
    CClockValue clock(&owner);
    ASSERT_EQ(clock.SetFormat("HH:mm:ss"), 0);
    EXPECT_EQ(clock.GetText(true), "9:59:59");
    owner.wallClock += 1;
    EXPECT_EQ(clock.GetText(false), "9:59:59");
    EXPECT_EQ(clock.GetText(true), "10:00:00");
}

TEST(ClockValue, TheStoredNoPaddingCodeBecomesTheLibraryOne)
{
    EXPECT_EQ(CClockValue::ToLibraryFormat("%#I:%M %% %#d%"), "%-I:%M %% %-d%");
}

TEST(TimerUpValue, CountsOnTheOwnersTimeBaseAndStopsAtTheMaximum)
{
    FakeClockOwner owner;
    CTimerUpValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("mm:ss"), 0);
    owner.running = true;
    timer.Start(0.0);
    owner.now += 65.4;
    EXPECT_EQ(timer.GetText(true), " 1:05");
    owner.now += 6000.0;
    EXPECT_EQ(timer.GetText(true), "99:59");
    EXPECT_DOUBLE_EQ(timer.GetCurrent(), 5999.99);
    EXPECT_EQ(owner.stops, 1);
    EXPECT_FALSE(owner.running);
}

TEST(TimerUpValue, StartingAStoppedTimerContinuesAndResetGoesBack)
{
    FakeClockOwner owner;
    CTimerUpValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("mm:ss"), 0);
    ASSERT_EQ(timer.SetStartValue("0:10"), 0);
    timer.Reset();
    owner.running = true;
    timer.Start(0.0);
    owner.now += 5.0;
    timer.Stop(owner.now);
    owner.running = false;
    EXPECT_DOUBLE_EQ(timer.GetBase(), 15.0);
    owner.now += 100.0;
    owner.running = true;
    timer.Start(0.0);
    owner.now += 2.0;
    EXPECT_EQ(timer.GetText(true), " 0:17");
    timer.Reset();
    EXPECT_EQ(timer.GetText(true), " 0:10");
}

TEST(TimerDownValue, StopsAtZeroAndRaisesTheAlarmAtHalfAUnit)
{
    FakeClockOwner owner;
    CTimerDownValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("mm:ss"), 0);
    ASSERT_EQ(timer.SetStartValue("0:03"), 0);
    timer.Reset();
    owner.running = true;
    timer.Start(0.0);
    owner.now += 2.4;
    EXPECT_EQ(timer.GetText(true), " 0:00");
    EXPECT_EQ(owner.alarms, 0);
    owner.now += 0.2;
    timer.GetText(true);
    EXPECT_EQ(owner.alarms, 1);
    EXPECT_EQ(owner.stops, 0);
    owner.now += 1.0;
    EXPECT_EQ(timer.GetText(true), " 0:00");
    EXPECT_DOUBLE_EQ(timer.GetCurrent(), 0.0);
    EXPECT_EQ(owner.stops, 1);
}

TEST(TimerDownValue, KeepsItsLiteralFormatAsTheOwnersProperty)
{
    FakeClockOwner owner;
    CTimerDownValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("\"T-\"mm:ss"), 0);
    EXPECT_EQ(owner.literal, "\"T-\"%3$2d:%4$.2d");
}

TEST(TimerValue, TextOfStoppedValues)
{
    struct Case { const char* pattern; const char* start; const char* text; } cases[] = {
        {"-0h:mm:ss", "0:05:07", "5:07"},
        {"-0h:mm:ss", "1:05:07", "1:05:07"},
        {"-0h:mm:ss", "0:00:07", ":07"},
        {"-0m:ss.f", "0:07.3", "7.3"},
        {"ss.f", "12.05", "12.0"},
        {"ss.ff", "12.29", "12.29"},
        {"0mm:ss", "3:04", "03:04"},
        {"hhh:mm", "7:08", "  7:08"},
        {"mmm:ss", "125:00", "125:00"},
        {"\"5%\" ss", "42", "5% 42"},
    };
    for (const Case& c : cases) {
        FakeClockOwner owner;
        CTimerUpValue timer(&owner);
        ASSERT_EQ(timer.SetFormat(c.pattern), 0) << c.pattern;
        ASSERT_EQ(timer.SetStartValue(c.start), 0) << c.pattern << " " << c.start;
        timer.Reset();
        EXPECT_EQ(timer.GetText(false), c.text) << c.pattern << " " << c.start;
    }
}

TEST(TimerValue, StartValuesReadFromText)
{
    struct Case { const char* pattern; bool down; const char* text; int32_t result; double value; } cases[] = {
        {"m:ss", false, ":30", 0, 30.0},
        {"m:ss", false, "1:75", -1, 0.0},
        {"m:ss", false, "2:05", 0, 125.0},
        {"hh", true, "2", 0, 10799.0},
        {"hh:mm", true, "1:30", 0, 5459.0},
        {"mm:ss", true, "90:00", 0, 5400.0},
        {"mm:ss", false, "1", -1, 0.0},
        {"mm:ss", false, "-1:00", -1, 0.0},
        {"ss.f", false, "12.5", 0, 12.5},
        {"ss.ff", false, "12.05", 0, 12.05},
        {"hh:mm:ss", false, "1:60:00", -1, 0.0},
    };
    for (const Case& c : cases) {
        FakeClockOwner owner;
        std::unique_ptr<orvia::CTimerValue> timer;
        if (c.down)
            timer = std::make_unique<CTimerDownValue>(&owner);
        else
            timer = std::make_unique<CTimerUpValue>(&owner);
        ASSERT_EQ(timer->SetFormat(c.pattern), 0) << c.pattern;
        const double before = timer->GetStartValue();
        EXPECT_EQ(timer->SetStartValue(c.text), c.result) << c.pattern << " " << c.text;
        EXPECT_DOUBLE_EQ(timer->GetStartValue(), c.result == 0 ? c.value : before) << c.pattern << " " << c.text;
    }
}

TEST(TimerValue, AnEmptyStartTextGivesTheDefault)
{
    FakeClockOwner owner;
    CTimerDownValue down(&owner);
    ASSERT_EQ(down.SetFormat("mm:ss"), 0);
    ASSERT_EQ(down.SetStartValue(""), 0);
    EXPECT_DOUBLE_EQ(down.GetStartValue(), 5999.99);
    CTimerUpValue up(&owner);
    ASSERT_EQ(up.SetFormat("mm:ss"), 0);
    ASSERT_EQ(up.SetStartValue(""), 0);
    EXPECT_DOUBLE_EQ(up.GetStartValue(), 0.0);
}

TEST(TimerValue, FieldTextKeepsDigitsAndSeparators)
{
    FakeClockOwner owner;
    CTimerDownValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("\"T-\"mm:ss"), 0);
    ASSERT_EQ(timer.SetStartValue("5:00"), 0);
    EXPECT_EQ(timer.GetFieldText(), "5:00");
    EXPECT_EQ(timer.GetText(false), "T- 0:00");
}

TEST(TimerValue, ARunningTimerAnimatesOnlyTheLastHundredthsDigit)
{
    FakeClockOwner owner;
    CTimerUpValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("ss.ff"), 0);
    owner.running = true;
    timer.Start(0.0);
    owner.now += 12.34;
    const std::string text = timer.GetText(true);
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text.substr(0, 4), "12.3");
}

TEST(TimerValue, ALoadedFormatIsFormattedOnlyThroughItsOwnReferences)
{
    // A stored output format is never handed to printf: conversions other
    // than the timer's own references are shown as they are.
    FakeClockOwner owner;
    CTimerUpValue timer(&owner);
    orvia::test::RecordBuilder b;
    b.Put(uint32_t{1}).Put(uint32_t{1}).Narrow("ss").Narrow("%s%n%5$2d%x%99$d").Put(uint32_t{2});
    b.Put(uint32_t{1}).Double(99.99).Put(uint32_t{1}).Double(7.0);
    orvia::test::LoadWith(b.bytes, [&](CArchive& ar) { timer.Serialize(ar); });
    EXPECT_EQ(timer.GetText(false), "%s%n 7%x%99$d");
}

TEST(TimerValue, RecordRoundTripsTheStartValueAndUsesTheStoredLiteral)
{
    FakeClockOwner owner;
    CTimerDownValue timer(&owner);
    ASSERT_EQ(timer.SetFormat("mm:ss"), 0);
    ASSERT_EQ(timer.SetStartValue("2:30"), 0);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { timer.Serialize(ar); });
    FakeClockOwner other;
    other.literal = "%3$2d";
    CTimerDownValue loaded(&other);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_DOUBLE_EQ(loaded.GetStartValue(), 150.0);
    EXPECT_DOUBLE_EQ(loaded.GetBase(), 150.0);
    EXPECT_EQ(loaded.Format().GetLiteralFormat(), "%3$2d");
    EXPECT_EQ(loaded.GetText(false), " 2:30");
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        CTimerDownValue damaged(&other);
        EXPECT_THROW(orvia::test::LoadWith(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size),
                                           [&](CArchive& ar) { damaged.Serialize(ar); }),
                     CArchiveException);
    }
}

TEST(TimerValue, DamagedNumbersNeverOverflowTheFields)
{
    FakeClockOwner owner;
    CTimerUpValue timer(&owner);
    orvia::test::RecordBuilder b;
    b.Put(uint32_t{1}).Put(uint32_t{1}).Narrow("hh").Narrow("%1$2d").Put(uint32_t{8});
    b.Put(uint32_t{1}).Double(1e300).Put(uint32_t{1}).Double(1e300);
    orvia::test::LoadWith(b.bytes, [&](CArchive& ar) { timer.Serialize(ar); });
    EXPECT_FALSE(timer.GetText(false).empty());
}

} // namespace
