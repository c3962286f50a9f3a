// Clocks and timers: formatting a running timer's text once a frame (the
// work each timer does on every rendered frame; the budget is well under
// 20 microseconds), and formatting a clock from one wall-clock reading.
// Also the fitting step of an auto-spacing group of 20 entries that must
// hide entries to fit (budget under 10 ms).

#include "objects2d/clocks/ClockTimerOwner.h"
#include "objects2d/clocks/ClockValue.h"
#include "objects2d/clocks/TimerDownValue.h"
#include "objects2d/spacing/SpacingLayout.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A running owner whose time base moves one field (59.94 a second) per call.
class FieldOwner : public orvia::IClockTimerOwner
{
public:
    bool IsRunning() const override { return true; }
    bool IsAnimating() const override { return false; }
    void StopFromValue() override {}
    bool RaiseEndAlarm() override { return false; }
    void FireDueNotifications(int32_t) override {}
    double TimerNow() override { return now; }
    int64_t WallClockNow() override { return 1767225600; }
    std::string GetLiteralFormatProperty() const override { return {}; }
    void SetLiteralFormatProperty(const std::string&) override {}
    double now = 0.0;
};

void BM_TimerFormatPerFrame(benchmark::State& state)
{
    FieldOwner owner;
    orvia::CTimerDownValue timer(&owner);
    timer.SetFormat("-0h:mm:ss.ff");
    timer.SetStartValue("9:59:59.99");
    timer.Reset();
    timer.Start(0.0);
    for (auto _ : state) {
        owner.now += 1001.0 / 60000.0;
        benchmark::DoNotOptimize(timer.GetText(true));
    }
}
BENCHMARK(BM_TimerFormatPerFrame);

void BM_ClockFormatPerFrame(benchmark::State& state)
{
    FieldOwner owner;
    orvia::CClockValue clock(&owner);
    clock.SetFormat("WW HH:mm:ss");
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.GetText(true));
}
BENCHMARK(BM_ClockFormatPerFrame);

class Entries : public orvia::ISpacingEntries
{
public:
    explicit Entries(int32_t count) : m_count(count) {}
    int32_t Count() const override { return m_count; }
    void ApplySpacing(double spacing) override { m_spacing = spacing; }
    orvia::SpacingRect Measure() override
    {
        const double extent = m_count * 30.0 + (m_count - 1) * -m_spacing;
        return {0.0, 400.0, -extent, 0.0};
    }
    std::string HideLast() override
    {
        --m_count;
        return "Bullet Item";
    }

private:
    int32_t m_count;
    double m_spacing = 0.0;
};

void BM_LayoutOfTwentyEntries(benchmark::State& state)
{
    orvia::CSpacingLayout::Settings settings;
    settings.defaultSpacing = -12.0;
    settings.minimumSpacing = -4.0;
    settings.allowOverflow = false;
    settings.name = "Bullets";
    const orvia::SpacingRect area{0.0, 400.0, -300.0, 0.0};
    for (auto _ : state) {
        Entries entries(20);
        double offset = 0.0;
        double spacing = 0.0;
        benchmark::DoNotOptimize(orvia::CSpacingLayout::Run(settings, area, entries, &offset, &spacing));
    }
}
BENCHMARK(BM_LayoutOfTwentyEntries);

} // namespace

BENCHMARK_MAIN();
