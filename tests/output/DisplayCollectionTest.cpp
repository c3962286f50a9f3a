#include "output/displays/DisplayCollection.h"
#include "output/displays/SimulatedDisplayBackend.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvia::Output {
namespace {

constexpr uint32_t kAttached = Display::kStateAttached;
constexpr uint32_t kPrimary = Display::kStateAttached | Display::kStatePrimary;

SDisplayMode DisplayTestMode(uint32_t bits, uint32_t width, uint32_t height, uint32_t hz,
                  uint32_t scaling = SDisplayMode::kScalingDefault)
{
    return {bits, width, height, hz, scaling};
}

SimulatedDisplay MakeSimDisplay(const std::string& shortName, uint32_t state, std::vector<SDisplayMode> modes = {})
{
    SimulatedDisplay display;
    display.device.deviceName = "\\\\.\\" + shortName;
    display.device.deviceString = "Acme Vision 9";
    display.device.stateFlags = state;
    display.modes = modes.empty() ? std::vector<SDisplayMode>{DisplayTestMode(32, 1920, 1080, 60), DisplayTestMode(32, 1280, 720, 50)}
                                  : std::move(modes);
    display.monitorId = "MON-" + shortName;
    return display;
}

// A collection over a simulated backend that the test fills first.
struct DisplayTestMachine
{
    SimulatedDisplayBackend* backend = nullptr;
    std::unique_ptr<DisplayCollection> displays;

    explicit DisplayTestMachine(std::vector<SimulatedDisplay> list, QStringList outputScreens = {})
    {
        auto owned = std::make_unique<SimulatedDisplayBackend>();
        backend = owned.get();
        for (SimulatedDisplay& display : list)
            backend->AddDisplay(std::move(display));
        displays = std::make_unique<DisplayCollection>(std::move(owned));
        displays->SetOutputScreens(outputScreens);
        displays->Refresh();
    }
};

std::vector<bool> UsableModes(const Display& display)
{
    std::vector<bool> usable;
    for (const auto& [key, record] : display.GetModes())
        if (key != 0xFFFFFFFFu)
            usable.push_back(record->IsEnabled());
    return usable;
}

TEST(DisplayCollection, OrderAndSecondaryCounting)
{
    // Device names sort as bytes: DISPLAY10 before DISPLAY2; the primary and
    // a detached display never count as secondary.
    DisplayTestMachine m({MakeSimDisplay("DISPLAY2", kAttached), MakeSimDisplay("DISPLAY1", kPrimary),
               MakeSimDisplay("DISPLAY10", kAttached), MakeSimDisplay("DISPLAY3", 0)});
    DisplayCollection& c = *m.displays;
    ASSERT_EQ(c.GetCount(), 4);
    EXPECT_EQ(c.GetSecondaryCount(), 2);
    EXPECT_EQ(c.GetAt(0)->GetShortName(), "DISPLAY1");
    EXPECT_EQ(c.GetAt(1)->GetShortName(), "DISPLAY10");
    EXPECT_EQ(c.GetDisplay(0)->GetShortName(), "DISPLAY10");
    EXPECT_EQ(c.GetDisplay(1)->GetShortName(), "DISPLAY2");
    EXPECT_EQ(c.GetDisplay(2), nullptr);
    EXPECT_EQ(c.GetPrimary()->GetShortName(), "DISPLAY1");
    EXPECT_EQ(c.GetAt(3)->GetShortName(), "DISPLAY3");
    EXPECT_FALSE(c.GetAt(3)->IsSecondary());
    EXPECT_EQ(c.GetAt(3)->GetMonitor(), nullptr);
    EXPECT_EQ(c.GetAt(3)->GetMonitorRect(), QRect(0, 0, 0, 0));
    EXPECT_EQ(c.FindByMonitorId("mon-display2"), c.GetDisplay(1));
    EXPECT_EQ(c.FindByDeviceName("\\\\.\\display2"), nullptr); // names are case-sensitive
}

TEST(DisplayCollection, EmptyCollection)
{
    DisplayTestMachine m({});
    EXPECT_EQ(m.displays->GetCount(), 0);
    EXPECT_EQ(m.displays->GetDisplay(0), nullptr);
    EXPECT_EQ(m.displays->GetPrimary(), nullptr);
    EXPECT_TRUE(m.displays->AreAllMonitorsUnchanged());
    EXPECT_EQ(m.displays->GetOutputCount(), 0);
}

TEST(DisplayCollection, AdapterNameSplitsIntoVendorAndModel)
{
    SimulatedDisplay one = MakeSimDisplay("DISPLAY1", kPrimary);
    SimulatedDisplay word = MakeSimDisplay("DISPLAY2", kAttached);
    word.device.deviceString = "Acme";
    DisplayTestMachine m({one, word});
    const Display* acme = m.displays->GetAt(0);
    EXPECT_EQ(acme->GetVendorName(), "Acme");
    ASSERT_NE(acme->GetModelName(), nullptr);
    EXPECT_STREQ(acme->GetModelName(), "Vision 9");
    EXPECT_EQ(acme->GetDisplayName(), "Vision 9");
    EXPECT_EQ(m.displays->GetAt(1)->GetModelName(), nullptr);
    EXPECT_EQ(m.displays->GetAt(1)->GetDisplayName(), "Acme");
}

struct UsabilityCase
{
    const char* name;
    std::vector<SDisplayMode> modes;
    std::set<int32_t> refused;
    std::vector<bool> usable;
};

TEST(DisplayCollection, ModeUsability)
{
    const uint32_t def = SDisplayMode::kScalingDefault;
    const uint32_t stretch = SDisplayMode::kScalingStretch;
    const uint32_t centre = SDisplayMode::kScalingCentre;
    const std::vector<UsabilityCase> cases = {
        {"16-bit listed but unusable", {DisplayTestMode(32, 1920, 1080, 60), DisplayTestMode(16, 1920, 1080, 60)}, {}, {true, false}},
        {"refused under test", {DisplayTestMode(32, 1920, 1080, 60), DisplayTestMode(32, 1280, 720, 60)}, {1}, {true, false}},
        {"default then stretch: default wins",
         {DisplayTestMode(32, 1920, 1080, 60, def), DisplayTestMode(32, 1920, 1080, 60, stretch)}, {}, {true, false}},
        {"stretch then default: default wins",
         {DisplayTestMode(32, 1920, 1080, 60, stretch), DisplayTestMode(32, 1920, 1080, 60, def)}, {}, {false, true}},
        {"centre never displaces", {DisplayTestMode(32, 1280, 720, 60, stretch), DisplayTestMode(32, 1280, 720, 60, centre)}, {},
         {true, false}},
        {"later stretch displaces centre", {DisplayTestMode(32, 1280, 720, 60, centre), DisplayTestMode(32, 1280, 720, 60, stretch)}, {},
         {false, true}},
        {"other refresh is another mode", {DisplayTestMode(32, 1920, 1080, 60), DisplayTestMode(32, 1920, 1080, 50)}, {}, {true, true}},
    };
    for (const UsabilityCase& c : cases) {
        SimulatedDisplay display = MakeSimDisplay("DISPLAY1", kPrimary, c.modes);
        display.refused = c.refused;
        DisplayTestMachine m({display});
        EXPECT_EQ(UsableModes(*m.displays->GetAt(0)), c.usable) << c.name;
    }
}

TEST(DisplayCollection, FindModeForStandardNeedsTheExactRate)
{
    DisplayTestMachine m({MakeSimDisplay("DISPLAY1", kPrimary, {DisplayTestMode(32, 1920, 1080, 59), DisplayTestMode(32, 1920, 1080, 50)})});
    const Display& d = *m.displays->GetAt(0);
    int32_t index = -5;
    EXPECT_FALSE(d.FindModeForStandard(&index, CS(1920, 1080, 1, 1, 0, 0, 59.94f)));
    EXPECT_TRUE(d.FindModeForStandard(&index, CS(1920, 1080, 1, 1, 0, 0, 50.0f)));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(d.FindModeIndex(CS(1920, 1080, 1, 1, 0, 0, 59.0f), &index));
    EXPECT_EQ(index, 0);
}

TEST(DisplayCollection, ChangeModeOnAnOutputScreen)
{
    DisplayTestMachine m({MakeSimDisplay("DISPLAY1", kPrimary), MakeSimDisplay("DISPLAY2", kAttached)}, {"display2"});
    Display& d = *m.displays->GetAt(1);
    int32_t index = -5;
    ASSERT_TRUE(d.GetCurrentModeIndex(&index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(d.ChangeMode(1));
    ASSERT_TRUE(d.GetCurrentModeIndex(&index));
    EXPECT_EQ(index, 1);
    // The current-settings entry is read again: the new mode.
    const DisplayCS* current = d.GetMode(Display::kCurrentIndex);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetDisplayMode(), DisplayTestMode(32, 1280, 720, 50));
    // The monitor follows the new size.
    EXPECT_EQ(d.GetMonitorRect().size(), QSize(1280, 720));
    EXPECT_TRUE(d.TestMode(0));
    EXPECT_EQ(m.backend->GetChangeCount(), 1);
}

TEST(DisplayCollection, ChangeModeOutsideTheOutputScreensIsRefused)
{
    test::LogCapture log;
    DisplayTestMachine m({MakeSimDisplay("DISPLAY1", kPrimary), MakeSimDisplay("DISPLAY2", kAttached)}, {"DISPLAY2"});
    // The operator's desktop (not an output screen) never changes.
    EXPECT_FALSE(m.displays->GetAt(0)->ChangeMode(1));
    EXPECT_EQ(m.backend->GetCurrentMode("\\\\.\\DISPLAY1"), 0);
    // A mode the display does not list.
    EXPECT_FALSE(m.displays->GetAt(1)->ChangeMode(7));
    EXPECT_EQ(m.backend->GetChangeCount(), 0);
    EXPECT_EQ(log.Count("FB", "not one of the GPU Output Screens"), 1u);
}

TEST(DisplayCollection, ChangeModeErrorIsLogged)
{
    test::LogCapture log;
    SimulatedDisplay display = MakeSimDisplay("DISPLAY2", kAttached);
    // The driver starts refusing mode 1 after the list was built.
    auto backend = std::make_unique<SimulatedDisplayBackend>();
    SimulatedDisplay late = display;
    late.refused = {1};
    backend->AddDisplay(late);
    Display refusing(*backend, 0);
    ASSERT_TRUE(refusing.Refresh());
    refusing.SetModeChangesAllowed(true);
    EXPECT_FALSE(refusing.ChangeMode(1));
    EXPECT_EQ(backend->GetCurrentMode("\\\\.\\DISPLAY2"), 0);
    EXPECT_EQ(log.Count("FB", "Cannot change \\\\.\\DISPLAY2 display mode to 1. Error FFFFFFFE"), 1u);
}

TEST(DisplayCollection, MonitorLayout)
{
    DisplayTestMachine m({MakeSimDisplay("DISPLAY1", kPrimary), MakeSimDisplay("DISPLAY2", kAttached)}, {"DISPLAY2"});
    DisplayCollection& c = *m.displays;
    EXPECT_TRUE(c.IsMonitorLayoutUnchanged());
    // A mode change made through the display keeps the layout.
    ASSERT_TRUE(c.GetAt(1)->ChangeMode(1));
    EXPECT_TRUE(c.IsMonitorLayoutUnchanged());
    // A moved monitor changes it.
    m.backend->MoveMonitor("\\\\.\\DISPLAY2", QPoint(1920, 100));
    EXPECT_FALSE(c.IsMonitorLayoutUnchanged());
    EXPECT_FALSE(c.GetAt(1)->IsMonitorUnchanged());
    EXPECT_TRUE(c.GetAt(0)->IsMonitorUnchanged());
    c.Refresh();
    EXPECT_TRUE(c.IsMonitorLayoutUnchanged());
    // A monitor gone from its display changes it too.
    m.backend->DetachMonitor("\\\\.\\DISPLAY2");
    EXPECT_FALSE(c.IsMonitorLayoutUnchanged());
}

TEST(DisplayCollection, OutputScreensAreTheGpuOutputs)
{
    DisplayTestMachine m({MakeSimDisplay("DISPLAY1", kPrimary), MakeSimDisplay("DISPLAY2", kAttached),
               MakeSimDisplay("DISPLAY3", kAttached), MakeSimDisplay("DISPLAY4", 0)},
              {"DISPLAY1", "display3", "DISPLAY4"});
    DisplayCollection& c = *m.displays;
    // The primary and a detached display are never GPU outputs.
    ASSERT_EQ(c.GetOutputCount(), 1);
    EXPECT_EQ(c.GetOutputDisplay(0)->GetShortName(), "DISPLAY3");
    EXPECT_FALSE(c.FindByDeviceName("\\\\.\\DISPLAY2")->AreModeChangesAllowed());
    EXPECT_TRUE(c.FindByDeviceName("\\\\.\\DISPLAY3")->AreModeChangesAllowed());
    c.SetOutputScreens({});
    EXPECT_EQ(c.GetOutputCount(), 0);
}

TEST(DisplayCollection, StandardSimulatedMachine)
{
    DisplayCollection c(SimulatedDisplayBackend::MakeStandard(2));
    c.SetOutputScreens({"DISPLAY2", "DISPLAY3"});
    c.Refresh();
    ASSERT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.GetOutputCount(), 2);
    EXPECT_EQ(c.GetOutputDisplay(1)->GetMonitorRect(), QRect(3840, 0, 1920, 1080));
    EXPECT_EQ(UsableModes(*c.GetAt(0)), (std::vector<bool>{true, true, true, true, true, true, true, false}));
}

} // namespace
} // namespace orvia::Output
