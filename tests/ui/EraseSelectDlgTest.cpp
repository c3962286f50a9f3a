// The erase dialog: the choice it opens with, its groups and boxes as the
// operator clicks them, where it opens on the screen, and the answer the
// document's dialogs give with it (the operator's, or the default while the
// prompts are answered for the operator).

#include "ui/EraseSelectDlg.h"

#include "platform/prompt/PromptService.h"
#include "ui/DocumentDialogs.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using Selection = CEraseSelection;

EraseDialogSetup DialogSetup(int32_t mode, uint32_t parts, bool windowSelected, bool frameBuffers)
{
    EraseDialogSetup setup;
    setup.selection = Selection(mode, parts);
    setup.textWindowSelected = windowSelected;
    setup.frameBuffersEnabled = frameBuffers;
    return setup;
}

class EraseSelectDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetApplication(); }
};

TEST_F(EraseSelectDlgTest, WithoutASelectedTextWindowItOpensOnTheSceneWithItsGroup)
{
    CEraseSelectDlg dialog(DialogSetup(Selection::kThisWindow, Selection::kInitialParts, false, true), QPoint());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Erase"));
    EXPECT_TRUE(dialog.ModeButton(Selection::kScene)->isChecked());
    EXPECT_FALSE(dialog.ModeButton(Selection::kThisWindow)->isChecked());
    EXPECT_FALSE(dialog.TextGroupBox()->isEnabled());
    EXPECT_FALSE(dialog.TextBox()->isEnabled());
    EXPECT_TRUE(dialog.SceneGroupBox()->isEnabled());
    EXPECT_TRUE(dialog.ObjectsBox()->isChecked());
    EXPECT_TRUE(dialog.SceneBackgroundBox()->isChecked());
    // The boxes of the other group show the same flags.
    EXPECT_TRUE(dialog.TextBox()->isChecked());
    EXPECT_FALSE(dialog.TemplatesBox()->isChecked());
    // Hidden choices and boxes.
    EXPECT_TRUE(dialog.ModeButton(Selection::kSceneAndBackground)->isHidden());
    EXPECT_TRUE(dialog.TimersBox()->isHidden());
    EXPECT_FALSE(dialog.TimersBox()->isEnabled());
    EXPECT_EQ(dialog.ModeButton(Selection::kFrameBuffers)->text(), QStringLiteral("&Frame Buffers"));
}

TEST_F(EraseSelectDlgTest, TheFrameBuffersChoiceIsOnlyForADeviceOutput)
{
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device);
        CEraseSelectDlg dialog(DialogSetup(Selection::kScene, Selection::kInitialParts, false, device), QPoint());
        EXPECT_EQ(dialog.ModeButton(Selection::kFrameBuffers)->isEnabled(), device);
    }
}

TEST_F(EraseSelectDlgTest, ClicksMoveTheGroupsAndTheFlagsAsTheOperatorSeesThem)
{
    CEraseSelectDlg dialog(DialogSetup(Selection::kScene, Selection::kInitialParts, true, true), QPoint());
    dialog.ModeButton(Selection::kThisWindow)->click();
    EXPECT_TRUE(dialog.ModeButton(Selection::kThisWindow)->isChecked());
    EXPECT_TRUE(dialog.TextGroupBox()->isEnabled());
    EXPECT_FALSE(dialog.ObjectsBox()->isEnabled());
    EXPECT_EQ(dialog.Selection().GetParts(), Selection::kPartText | Selection::kPartBackground);
    // Templates after text unchecks the text, and the other way round.
    dialog.TemplatesBox()->click();
    EXPECT_TRUE(dialog.TemplatesBox()->isChecked());
    EXPECT_FALSE(dialog.TextBox()->isChecked());
    EXPECT_EQ(dialog.Selection().GetParts(), Selection::kPartTemplates | Selection::kPartBackground);
    dialog.TextBox()->click();
    EXPECT_FALSE(dialog.TemplatesBox()->isChecked());
    EXPECT_EQ(dialog.Selection().GetParts(), Selection::kPartText | Selection::kPartBackground);
    // Back to the scene: its own boxes fill the flags again.
    dialog.ModeButton(Selection::kScene)->click();
    dialog.SceneBackgroundBox()->click();
    EXPECT_FALSE(dialog.SceneBackgroundBox()->isChecked());
    EXPECT_EQ(dialog.Selection().GetMode(), Selection::kScene);
    EXPECT_EQ(dialog.Selection().GetParts(), Selection::kPartObjects | Selection::kPartTimers);
}

TEST_F(EraseSelectDlgTest, ItOpensAtItsPointKeptOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1200);
    const QSize size(150, 300);
    const struct
    {
        QPoint wanted;
        bool placed;
        QPoint at;
    } cases[] = {
        {{0, 500}, false, {}},            // a left of 0: no position
        {{500, 0}, false, {}},            // a top of 0
        {{1920, 500}, false, {}},         // past the right edge
        {{500, 1200}, false, {}},         // past the bottom
        {{1, 1}, true, {1, 1}},           // inside: there
        {{1850, 400}, true, {1770, 400}}, // pulled back left to end at the edge
        {{600, 1100}, true, {600, 900}},  // pulled back up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted.x()) + ", " + std::to_string(c.wanted.y()));
        const std::optional<QPoint> placed = CEraseSelectDlg::PlaceOnScreen(c.wanted, size, screen);
        ASSERT_EQ(placed.has_value(), c.placed);
        if (placed) {
            EXPECT_EQ(*placed, c.at);
        }
    }
}

TEST_F(EraseSelectDlgTest, TheDocumentsDialogsGiveTheOperatorsChoiceOrTheDefault)
{
    CDocumentDialogs dialogs(nullptr);
    // The operator picks the frame buffers and confirms.
    dialogs.SetEraseAnswer([](CEraseSelectDlg& dialog) {
        dialog.ModeButton(Selection::kFrameBuffers)->click();
        return true;
    });
    EraseChoice chosen = dialogs.ChooseErase(DialogSetup(Selection::kScene, Selection::kInitialParts, false, true));
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.selection.GetMode(), Selection::kFrameBuffers);
    // The operator cancels.
    dialogs.SetEraseAnswer([](CEraseSelectDlg&) { return false; });
    EXPECT_FALSE(dialogs.ChooseErase(DialogSetup(Selection::kScene, Selection::kInitialParts, false, true)).accepted);
    // Answered for the operator: OK on the dialog as it opens.
    dialogs.SetEraseAnswer(nullptr);
    PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    const bool wasHeadless = prompts.IsHeadless();
    prompts.SetHeadless(true);
    chosen = dialogs.ChooseErase(DialogSetup(Selection::kThisWindow, Selection::kInitialParts, false, true));
    prompts.SetHeadless(wasHeadless);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.selection.GetMode(), Selection::kScene);
    EXPECT_EQ(chosen.selection.GetParts(), Selection::kInitialParts);
}

} // namespace
} // namespace orvia::test
