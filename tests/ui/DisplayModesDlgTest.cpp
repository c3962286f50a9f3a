// The display modes dialog of a GPU output: its display's usable modes with
// the current one selected; OK switches the display, and a mode the display
// refuses keeps the dialog open with the reason.

#include "ui/DisplayModesDlg.h"
#include "ui/DisplayModesDlgService.h"

#include "output/displays/DisplayCollection.h"
#include "output/displays/SimulatedDisplayBackend.h"
#include "platform/prompt/PromptService.h"

#include "support/WidgetApplication.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using orvia::Output::Display;
using orvia::Output::DisplayCollection;
using orvia::Output::SimulatedDisplayBackend;

TEST(DisplayModesDlg, ListsTheUsableModesAndSwitchesTheDisplay)
{
    orvia::test::WidgetApplication();
    auto owned = SimulatedDisplayBackend::MakeStandard(1);
    SimulatedDisplayBackend* backend = owned.get();
    DisplayCollection displays(std::move(owned));
    displays.SetOutputScreens({"DISPLAY2"});
    displays.Refresh();
    Display& display = *displays.GetOutputDisplay(0);
    ASSERT_TRUE(display.ChangeMode(2));

    CDisplayModesDlg dialog(display);
    // Seven usable modes: the 16-bit one is left out.
    ASSERT_EQ(dialog.ModeList()->count(), 7);
    EXPECT_EQ(dialog.ModeList()->item(0)->text(), QStringLiteral("1920x1080 60Hz"));
    EXPECT_EQ(dialog.ModeList()->currentRow(), 2);
    dialog.ModeList()->setCurrentRow(5);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(backend->GetCurrentMode("\\\\.\\DISPLAY2"), 5);

    // The operator's own display refuses mode changes: the dialog stays.
    CDisplayModesDlg desktop(*displays.GetPrimary());
    desktop.ModeList()->setCurrentRow(1);
    desktop.accept();
    EXPECT_NE(desktop.result(), QDialog::Accepted);
    EXPECT_FALSE(desktop.ErrorLabel()->text().isEmpty());
    EXPECT_EQ(backend->GetCurrentMode("\\\\.\\DISPLAY1"), 0);
}

TEST(DisplayModesDlg, AProgramWithoutAScreenOpensNothing)
{
    orvia::test::WidgetApplication();
    DisplayCollection displays(SimulatedDisplayBackend::MakeStandard(1));
    displays.Refresh();
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    const bool wasHeadless = prompts.IsHeadless();
    prompts.SetHeadless(true);
    CDisplayModesDlgService service;
    EXPECT_FALSE(service.Run(*displays.GetAt(1), nullptr));
    prompts.SetHeadless(wasHeadless);
}

} // namespace
