// The window layout a loaded profile keeps, entry by entry: a window the
// layout keeps visible that is hidden has its command sent and is told to
// take its saved place; one it keeps hidden that is shown has its command
// sent; a missing one is made by its command only when the command toggles;
// the browsers' shown flag follows the windows reopened.

#include "app/ProfileLayoutRestorer.h"
#include "document/commands/CommandIds.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "ui/WindowLayout.h"

#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace window_layout_restore_test {

struct LayoutCase
{
    const char* name;
    bool shown;        // the entry's shown flag after its update handler
    bool exists;       // its window exists
    bool toggles;      // its command toggles (the entry's flag clear)
    bool savedVisible; // the profile keeps it visible
    int commands;      // commands sent
    int placed;        // layout messages sent
};

class ProfileLayoutRestorer : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_P(ProfileLayoutRestorer, EachEntryIsToggledAndPlacedAsItsSavedLayoutSays)
{
    const LayoutCase& c = GetParam();
    bool shown = c.shown;
    std::vector<orvia::CWindowTableEntry> table{
        {QStringLiteral("Time Line"), &shown, QStringLiteral("CTimelineView"), QString(), orvia::cmd::ID_WINDOW_TIMELINE,
         !c.toggles, nullptr}};
    QWidget window;
    std::vector<uint32_t> updated;
    std::vector<uint32_t> sent;
    int placed = 0;
    orvia::CProfileLayoutRestorer::Host host;
    host.table = [&table]() -> std::vector<orvia::CWindowTableEntry>& { return table; };
    host.updateCommand = [&updated, &sent](uint32_t command) {
        EXPECT_TRUE(sent.empty()) << "the update handler runs first";
        updated.push_back(command);
    };
    host.sendCommand = [&sent](uint32_t command) { sent.push_back(command); };
    host.savedVisible = [&c](const QString& key) {
        EXPECT_EQ(key, QStringLiteral("Time Line"));
        return c.savedVisible;
    };
    host.findWindow = [&c, &window](orvia::CWindowTableEntry&) { return c.exists ? &window : nullptr; };
    host.sendLayoutRestored = [&placed, &window](QWidget& target) {
        EXPECT_EQ(&target, &window);
        ++placed;
    };
    orvia::CProfileLayoutRestorer(host).RestoreWindowLayout();
    EXPECT_EQ(updated, std::vector<uint32_t>{orvia::cmd::ID_WINDOW_TIMELINE});
    EXPECT_EQ(static_cast<int>(sent.size()), c.commands);
    EXPECT_EQ(placed, c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ProfileLayoutRestorer,
    ::testing::Values(LayoutCase{"HiddenKeptVisible", false, true, true, true, 1, 1},
                      LayoutCase{"ShownKeptVisible", true, true, true, true, 0, 1},
                      LayoutCase{"ShownKeptHidden", true, true, true, false, 1, 0},
                      LayoutCase{"HiddenKeptHidden", false, true, true, false, 0, 0},
                      LayoutCase{"MissingKeptVisible", false, false, true, true, 1, 0},
                      LayoutCase{"MissingKeptHidden", false, false, true, false, 0, 0},
                      LayoutCase{"OpenedByItsOwnCommandMissing", false, false, false, true, 0, 0},
                      LayoutCase{"OpenedByItsOwnCommandPlaced", false, true, false, true, 0, 1}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(ProfileLayoutRestorerBrowsers, TheBrowsersShownFlagFollowsTheWindowsReopened)
{
    bool browsers = true;
    int32_t reopened = 0;
    orvia::CProfileLayoutRestorer::Host host;
    host.restoreBrowsers = [&reopened] { return reopened; };
    host.browsersShown = &browsers;
    orvia::CProfileLayoutRestorer restore(host);
    restore.RestoreWindowLayout();
    EXPECT_FALSE(browsers) << "none saved: every browser closed";
    reopened = 2;
    restore.RestoreWindowLayout();
    EXPECT_TRUE(browsers);
}

// A layout keeps its window visible when its key exists and its saved show
// state is not hidden; without a key the window is not wanted.
TEST(ProfileLayoutRestorerSaved, AWindowIsWantedWhenItsKeyExistsAndItsStateIsNotHidden)
{
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("settings.reg"));
    orvia::ScopedService<CRegistryStore> settings(&store);
    EXPECT_FALSE(orvia::IsSavedLayoutVisible(QStringLiteral("Key Frame")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Key Frame"))) << "asking makes no key";
    orvia::ui::LayoutRect rect{10, 20, 310, 220};
    int32_t visible = orvia::ui::kShowNormal;
    orvia::ui::LoadWindowLayout(rect, QStringLiteral("Key Frame"), false, &visible, false, {});
    EXPECT_TRUE(orvia::IsSavedLayoutVisible(QStringLiteral("Key Frame")));
    visible = orvia::ui::kShowHidden;
    orvia::ui::LoadWindowLayout(rect, QStringLiteral("Key Frame"), false, &visible, false, {});
    EXPECT_FALSE(orvia::IsSavedLayoutVisible(QStringLiteral("Key Frame")));
    visible = orvia::ui::kShowMinimised;
    orvia::ui::LoadWindowLayout(rect, QStringLiteral("Key Frame"), false, &visible, false, {});
    EXPECT_TRUE(orvia::IsSavedLayoutVisible(QStringLiteral("Key Frame")));
}

} // namespace window_layout_restore_test
