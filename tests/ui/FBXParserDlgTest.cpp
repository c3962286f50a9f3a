// The "FBX Import Options" dialog: its rate texts and scale box, the rate
// part hidden when both rates are 0, the preselected take, and the answers
// it hands back.

#include "support/WidgetApplication.h"
#include "ui/FBXParserDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace fbx_parser_dlg_test {

class FBXParserDlg : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_F(FBXParserDlg, ShowsTheRatesAndOffersScalingOnlyWhenTheyDiffer)
{
    const struct
    {
        const char* name;
        double fbx;
        double canvas;
        bool rateShown;
        bool scaleEnabled;
    } cases[] = {
        {"30 to 25", 30.0, 25.0, true, true},
        {"equal rates", 25.0, 25.0, true, false},
        {"takes only", 0.0, 0.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFBXParserDlg dialog({QStringLiteral("Walk")});
        dialog.SetRates(c.fbx, c.canvas);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("FBX Import Options"));
        EXPECT_EQ(!dialog.RateGroup()->isHidden(), c.rateShown);
        EXPECT_EQ(dialog.ScaleBox()->isEnabled(), c.scaleEnabled);
        EXPECT_FALSE(dialog.ScaleBox()->isChecked());
        if (c.rateShown) {
            EXPECT_EQ(dialog.FbxRateText()->text(), QString::asprintf("FBX File: %-3.2f", c.fbx));
            EXPECT_EQ(dialog.CanvasRateText()->text(), QString::asprintf("Orvia: %-3.2f", c.canvas));
            EXPECT_EQ(dialog.ScaleBox()->text(), QString::asprintf("Scale to %-3.2f fps", c.canvas));
        }
    }
}

TEST_F(FBXParserDlg, PreselectsTheSecondTakeAndHandsBackTheChoice)
{
    CFBXParserDlg dialog({QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Jump")});
    dialog.SetRates(30.0, 25.0);
    EXPECT_EQ(dialog.TakeList()->currentItem()->text(), QStringLiteral("Run"));
    dialog.ScaleBox()->setChecked(true);
    dialog.TakeList()->setCurrentRow(2);
    dialog.accept();
    EXPECT_TRUE(dialog.ScaleToCanvasRate());
    EXPECT_EQ(dialog.ActivateOnPlayTake(), QStringLiteral("Jump"));

    CFBXParserDlg empty({});
    empty.accept();
    EXPECT_EQ(empty.ActivateOnPlayTake(), QStringLiteral("Default"));
    CFBXParserDlg single({QStringLiteral("Walk")});
    EXPECT_EQ(single.TakeList()->currentItem()->text(), QStringLiteral("Walk"));
}

} // namespace fbx_parser_dlg_test
