// The squeezeback dialog and its designer over recorded boards.

#include "SqueezeToolFixture.h"

#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "ui/sdboard/DialogLESqueezeBack.h"
#include "ui/sdboard/DialogLESqueezeBackDesigner.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

using orvia::SqueezeSettings;
using orvia::test::SqueezeToolTest;
using orvia::ui::CDialogLESqueezeBack;

class SqueezeDialog : public SqueezeToolTest
{
protected:
    void SetUp() override
    {
        SqueezeToolTest::SetUp();
        boards->boards = {0, 1, -1, -1};
        SqueezeSettings empty{};
        WriteRecord(3, 9, empty);
        SqueezeSettings kept{};
        kept.bEndX = 17;
        WriteRecord(1, 0, kept);
        dialog = std::make_unique<CDialogLESqueezeBack>(panel.get());
        dialog->OnInitDialog();
    }

    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLineEdit* Edit(const QString& name) { return dialog->findChild<QLineEdit*>(name); }

    std::unique_ptr<CDialogLESqueezeBack> dialog;
};

TEST_F(SqueezeDialog, TwoOutputsGiveTwoTabsAndTheirColumnsOfActiveChecks)
{
    auto* tabs = dialog->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("SQZ Board 1 (1)"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("SQZ Board 2 (2)"));
    // Each row holds four active checks, one per tab; tabs 3 and 4 have no board.
    const QList<QCheckBox*> checks = dialog->findChildren<QCheckBox*>(QString(), Qt::FindChildrenRecursively);
    int32_t enabledColumns[4] = {};
    int32_t index = 0;
    for (QCheckBox* check : checks)
        if (check->text().isEmpty())
            enabledColumns[index++ % 4] += check->isEnabled() ? 1 : 0;
    EXPECT_EQ(enabledColumns[0], 10);
    EXPECT_EQ(enabledColumns[1], 10);
    EXPECT_EQ(enabledColumns[2], 0);
    EXPECT_EQ(enabledColumns[3], 0);
}

TEST_F(SqueezeDialog, WithoutAGraphicsFileTheSettingsAreReadAllTheSame)
{
    EXPECT_EQ(dialog->Record(1, 0).bEndX, 17);
    EXPECT_EQ(panel->Graphic(0).stored, 0u);
}

TEST_F(SqueezeDialog, NineDigitsInMsgStoreTheGraphicUnderAName)
{
    Edit(QStringLiteral("Msg"))->setText(QStringLiteral("123456789"));
    Button("Store MSG")->click();
    const orvia::SqueezeGraphic& graphic = panel->Graphic(0);
    EXPECT_EQ(graphic.stored, 1u);
    EXPECT_EQ(graphic.messageNumber, -1);
    EXPECT_STREQ(graphic.messageName, "123456789");
    EXPECT_EQ(graphic.lines525, 1u);
    EXPECT_EQ(graphic.picture[0], 0x5C) << "the board's graphics plane was read";
    EXPECT_EQ(dialog->CurrentRecord().active, 1);
    Edit(QStringLiteral("Msg"))->setText(QStringLiteral("42"));
    Button("Store MSG")->click();
    EXPECT_EQ(panel->Graphic(0).messageNumber, 42);
    Edit(QStringLiteral("Msg"))->setText(QStringLiteral("file.orv"));
    dialog->SetMessageText(QStringLiteral("file.orv"));
    EXPECT_TRUE(Edit(QStringLiteral("Msg"))->text().isEmpty()) << "a full stop empties the box";
}

TEST_F(SqueezeDialog, PasteStartFillsEmptyEndsWithLength30)
{
    Edit(QStringLiteral("A Starting Width"))->setText(QStringLiteral("300"));
    Edit(QStringLiteral("A Starting Height"))->setText(QStringLiteral("200"));
    Edit(QStringLiteral("B Starting X"))->setText(QStringLiteral("40"));
    Button("COPY START")->click();
    Button("Clear Effect")->click();
    Button("PASTE START")->click();
    const SqueezeSettings& r = dialog->CurrentRecord();
    EXPECT_EQ(r.aStartWidth, 300);
    EXPECT_EQ(r.aEndWidth, 300);
    EXPECT_EQ(r.aEndHeight, 200);
    EXPECT_EQ(r.bEndX, 40);
    EXPECT_EQ(r.aFrames, 30);
    EXPECT_EQ(r.bFrames, 30);
}

TEST_F(SqueezeDialog, InterpolateEndsTheSettingsCommandsIn1AndTheOutRowPlaysTheSlotOut)
{
    dialog->findChild<QCheckBox*>(QString(), Qt::FindChildrenRecursively);
    for (QCheckBox* check : dialog->findChildren<QCheckBox*>())
        if (check->text() == QStringLiteral("Interpolate"))
            check->click();
    EXPECT_FALSE(Edit(QStringLiteral("B Ending X"))->isEnabled());
    dialog->CurrentRecord().active = 1;
    dialog->ShowSettings();
    dialog->findChild<QPushButton*>(QStringLiteral("Out1"))->click();
    ASSERT_GE(recorded->sent[0].size(), 2u);
    const std::string settings = recorded->sent[0][0];
    const size_t second = settings.find("\\SQ\\S\\1\\2\\");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(settings.substr(second - 4, 4), "\\1\\\\") << "video 1 ends in 1";
    EXPECT_EQ(settings.substr(settings.size() - 4), "\\1\\\\") << "video 2 ends in 1";
    EXPECT_EQ(recorded->sent[0][1], "\\SQ\\P\\1\\3\\R\\N\\\\");
    EXPECT_EQ(dialog->PlayState(), CDialogLESqueezeBack::kStateOut);
}

TEST_F(SqueezeDialog, TheFirstStartDesignOfAnEmptySlotTakesThirtyPercentPictures)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* designer = dialog->findChild<orvia::ui::CDialogLESqueezeBackDesigner*>();
        ASSERT_NE(designer, nullptr);
        const orvia::CSqueezeDesign& design = designer->Design();
        EXPECT_EQ(design.Of(0).width, 216);
        EXPECT_EQ(design.Of(0).height, 145);
        EXPECT_EQ(design.Of(0).x, 0);
        EXPECT_EQ(design.Of(1).x, 432);
        EXPECT_EQ(design.Of(1).y, 145);
        EXPECT_EQ(designer->windowTitle(), QStringLiteral("Squeezeback Designer (START)"));
        designer->SetWidth(0, 360);
        EXPECT_EQ(designer->Design().Of(0).height, 243) << "locked aspect on 486 lines";
        checked = true;
        for (QPushButton* button : designer->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) {
                button->click();
                break;
            }
    });
    Button("STARTING SQUEEZE VALUES")->click();
    ASSERT_TRUE(checked);
    const SqueezeSettings& r = dialog->CurrentRecord();
    EXPECT_EQ(r.aFrames, 15);
    EXPECT_EQ(r.bFrames, 15);
    EXPECT_EQ(r.aStartWidth, 360);
    EXPECT_EQ(r.aEndWidth, 360) << "the end takes the start";
    EXPECT_EQ(r.bEndX, 432);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.startInitialised, 1);
    EXPECT_EQ(r.endInitialised, 1);
    EXPECT_NE(std::find(recorded->sent[0].begin(), recorded->sent[0].end(), "\\SQ\\B\\0\\0\\\\"), recorded->sent[0].end());
}

} // namespace
