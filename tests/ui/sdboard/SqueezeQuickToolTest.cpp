// The squeezeback quick tool: play requests for outputs 11 to 30, GPIs, the
// lights and its closing.

#include "SqueezeToolFixture.h"

#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"
#include "ui/sdboard/DialogLESqueezeBack.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <QLineEdit>

#include <cstring>

namespace {

using orvia::CSqueezeCommands;
using orvia::SqueezeSettings;
using orvia::test::SqueezeToolTest;
using orvia::ui::CDialogLESQZKwikTool;

class SqueezeQuickTool : public SqueezeToolTest
{
protected:
    void SetUp() override
    {
        SqueezeToolTest::SetUp();
        for (int32_t board = 0; board < orvia::kSqueezeBoards; ++board)
            for (int32_t slot = 0; slot < orvia::kSqueezeSlots; ++slot) {
                SqueezeSettings record{};
                record.aFrames = 10 + slot;
                record.active = board < 2 && (slot == 1 || slot == 4 || slot == 9);
                if (board == 0 && slot == 1)
                    record.gpiIn = record.gpiOut = 7;
                if (board == 0 && slot == 0)
                    std::strcpy(record.slotNames[4], "Lower third");
                WriteRecord(board, slot, record);
            }
        panel->ShowQuickTool(true);
        tool = panel->QuickTool();
        ASSERT_NE(tool, nullptr);
    }

    CDialogLESQZKwikTool* tool = nullptr;
};

TEST_F(SqueezeQuickTool, Output15PlaysSlot5InOnEveryBoardItIsActiveOn)
{
    EXPECT_EQ(tool->findChild<QLineEdit*>(QStringLiteral("Name5"))->text(), QStringLiteral("Lower third"));
    EXPECT_TRUE(panel->RunSqueezebackEffect(15));
    for (size_t tab : {0u, 1u}) {
        ASSERT_EQ(recorded->sent[tab].size(), 2u) << tab;
        EXPECT_EQ(recorded->sent[tab][0], CSqueezeCommands::SlotSettings(5, tool->Record(static_cast<int32_t>(tab), 4)));
        EXPECT_EQ(recorded->sent[tab][1], "\\SQ\\P\\5\\3\\F\\N\\\\");
    }
    EXPECT_TRUE(recorded->sent[2].empty());
    EXPECT_EQ(tool->CurrentSlot(), 4);
    EXPECT_EQ(panel->CurrentSqueezeSlot(), 4);
    EXPECT_EQ(tool->LightColour(4), QColor(255, 0, 0));
    EXPECT_EQ(busyReads, 0) << "playing in does not wait";
}

TEST_F(SqueezeQuickTool, InAndOutHandTheKeyboardBackToTheCanvasView)
{
    QWidget window;
    auto* canvas = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->setFocus();
    // The panel's own quick tool, its keyboard target the stand-in canvas.
    orvia::ui::CBlixPanel::Environment environment;
    environment.boards = [this]() -> std::unique_ptr<orvia::ISqueezeBoardAccess> {
        using Boards = orvia::test::RecordedSqueezeBoards;
        return recorded ? std::make_unique<Boards>(*recorded) : std::make_unique<Boards>();
    };
    environment.messageFolder = [this] { return folder.path(); };
    environment.canvasView = [canvas] { return canvas; };
    orvia::ui::CBlixPanel withCanvas(nullptr, std::move(environment));
    EXPECT_TRUE(withCanvas.FocusCanvasView());
    EXPECT_EQ(window.focusWidget(), canvas);
    other->setFocus();
    withCanvas.ShowQuickTool(true);
    CDialogLESQZKwikTool* own = withCanvas.QuickTool();
    ASSERT_NE(own, nullptr);
    auto* in = own->findChild<QPushButton*>(QStringLiteral("In5"));
    ASSERT_NE(in, nullptr);
    in->click();
    EXPECT_EQ(window.focusWidget(), canvas) << "after IN the operator types into the canvas again";
}

TEST_F(SqueezeQuickTool, Output30PlaysSlot10OutAndReturnsOnceEachBoardIsIdle)
{
    busy = {false, false, false};
    EXPECT_TRUE(panel->RunSqueezebackEffect(30));
    EXPECT_EQ(recorded->sent[0].back(), "\\SQ\\P\\10\\3\\R\\N\\\\");
    EXPECT_EQ(recorded->sent[1].back(), "\\SQ\\P\\10\\3\\R\\N\\\\");
    // Tabs 0 to 2 have boards: each is asked until idle (once each here).
    EXPECT_EQ(busyReads, 6);
    EXPECT_EQ(tool->LightColour(9), QColor(0, 255, 0));
    EXPECT_FALSE(panel->RunSqueezebackEffect(31));
}

TEST_F(SqueezeQuickTool, AGpiThatIsBothNumbersOfSlot2PlaysItInThenOut)
{
    tool->OnGpi(7);
    ASSERT_EQ(recorded->sent[0].size(), 4u);
    EXPECT_EQ(recorded->sent[0][1], "\\SQ\\P\\2\\3\\F\\N\\\\");
    EXPECT_EQ(recorded->sent[0][3], "\\SQ\\P\\2\\3\\R\\N\\\\");
    tool->OnGpi(8);
    EXPECT_EQ(recorded->sent[0].size(), 4u);
}

TEST_F(SqueezeQuickTool, PrimaryVideoLightsAloneAndClosingOnlyHides)
{
    tool->SetPrimaryVideo();
    EXPECT_EQ(recorded->sent[0].back(), "\\SQ\\0\\\\");
    EXPECT_EQ(recorded->sent[2].back(), "\\SQ\\0\\\\");
    EXPECT_EQ(tool->LightColour(CDialogLESQZKwikTool::kPrimaryLight), QColor(255, 0, 0));
    EXPECT_NE(tool->LightColour(0), QColor(255, 0, 0));
    tool->show();
    tool->close();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(panel->QuickTool(), tool) << "the panel keeps the hidden tool";
    panel->ShowQuickTool(true);
    EXPECT_TRUE(tool->isVisible());
    panel->ShowQuickTool(false);
    EXPECT_FALSE(tool->isVisible());
}

TEST_F(SqueezeQuickTool, DesignerRunsTheSqueezebackPanelModally)
{
    panel->SetSqueezebackPanelRunner([this] { orvia::ui::CDialogLESqueezeBack::RunModal(*panel); });
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        shown = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    for (QPushButton* button : tool->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Designer"))
            button->click();
    EXPECT_EQ(shown, QStringLiteral("Squeezeback Panel"));
}

} // namespace
