// The hardware sheet's settings page and its lists: the standards each board
// family offers with their words, the genlock sources of a reference mask,
// what the page stores of an output without a frame buffer, a right eye's
// standard, and the sheet's frame-buffer badges.

#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/eventdialogs/OutputStandardLists.h"
#include "ui/eventdialogs/ZarnLESettingPage.h"

#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QStringList>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace hardware_sheet_settings_test {

using orvia::ui::OutputChoices;

QStringList Texts(const OutputChoices& list)
{
    QStringList texts;
    for (const orvia::ui::OutputListChoice& choice : list)
        texts.append(choice.text);
    return texts;
}

uint32_t WordOf(const OutputChoices& list, const QString& text)
{
    for (const orvia::ui::OutputListChoice& choice : list)
        if (choice.text == text)
            return choice.data;
    return 0xFFFFFFFFu;
}

TEST(HardwareSheetStandards, EachBoardFamilyOffersItsStandards)
{
    OutputChoices board;
    orvia::ui::AddSdStandards(board, false, false, {});
    orvia::ui::AddHdStandards(board, false, false, {});
    EXPECT_EQ(Texts(board), (QStringList{"NTSC", "PAL", "1080i / 60", "1080i / 59.94", "1080i / 50", "720p / 60",
                                         "720p / 59.94", "720p / 50", "1080psf / 25", "1080psf / 24",
                                         "1080psf / 23.98"}));
    EXPECT_EQ(WordOf(board, QStringLiteral("1080i / 59.94")), 530u);
    EXPECT_EQ(WordOf(board, QStringLiteral("1080psf / 23.98")), 2098u);

    OutputChoices hdFamily;
    orvia::ui::AddSdStandards(hdFamily, false, true, {});
    orvia::ui::AddHdStandards(hdFamily, false, true, {});
    EXPECT_EQ(Texts(hdFamily), (QStringList{"NTSC / 59.94", "PAL / 50", "1080i / 60", "1080i / 59.94", "720p / 60",
                                            "720p / 59.94"}));
    EXPECT_EQ(WordOf(hdFamily, QStringLiteral("PAL / 50")), 785u);

    // A device offers what it supports, in the table's order.
    OutputChoices device;
    const auto supports = [](uint32_t word) { return word == 8 || word == 2085 || word == 802 || word == 1059; };
    orvia::ui::AddSdStandards(device, true, false, supports);
    orvia::ui::AddHdStandards(device, true, false, supports);
    EXPECT_EQ(Texts(device), (QStringList{"PAL 16:9", "720p / 30", "1080p / 50", "4K (2160p) / 23.98"}));

    OutputChoices canvas;
    orvia::ui::AddCanvasStandards(canvas, {QStringLiteral("1920x1080"), QStringLiteral("1280x720")});
    EXPECT_EQ(WordOf(canvas, QStringLiteral("1280x720")), 65536u + 2310u);
    EXPECT_EQ(WordOf(canvas, QStringLiteral("Match Canvas")), 6u);
}

TEST(HardwareSheetStandards, GenlockSourcesFollowTheMaskAndTheFamily)
{
    const OutputChoices hd = orvia::ui::GenlockChoices(0x1F, true);
    EXPECT_EQ(Texts(hd), (QStringList{"BiLevel Ref In (SD)", "Program In", "Video In", "PGM In", "Free Run",
                                      "Trilevel Ref In (HD)"}));
    EXPECT_EQ(hd[1].data, 2u);
    EXPECT_EQ(hd[3].data, 2u) << "two entries with source 2";
    const OutputChoices sd = orvia::ui::GenlockChoices(0xA, false);
    EXPECT_EQ(Texts(sd), (QStringList{"Video In", "Free Run"}));
    EXPECT_TRUE(orvia::ui::GenlockChoices(0, false).empty());
}

class HardwareSheetSettings : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
    orvia::BoardRoleTable m_roles{};
    orvia::HardwareSettingsBlock m_records{};
};

TEST_F(HardwareSheetSettings, ThePageStoresTheKeyerOnAndKeepsTheOtherFields)
{
    m_records[0].internalKeyer = false;
    m_records[0].keyInput = true;
    m_records[0].backgroundLine = 99; // out of range: checked as the page is made
    m_records[0].colourPhase = 77;
    CZarnLESettingPage page(nullptr, m_roles, m_records, {});
    EXPECT_EQ(m_records[0].backgroundLine, 20);
    page.OnSetActive();
    EXPECT_EQ(page.SelectedOutput(), 0);
    page.OnKillActive();
    EXPECT_TRUE(m_records[0].internalKeyer) << "the keyer is stored on";
    EXPECT_TRUE(m_records[0].keyInput);
    EXPECT_EQ(m_records[0].colourPhase, 77);
    EXPECT_EQ(m_records[0].genlock, 1) << "no board offers another source";
    EXPECT_FALSE(page.AdvancedButton()->isEnabled()) << "no board for the output";
}

TEST_F(HardwareSheetSettings, ARightEyeCannotChangeItsStandard)
{
    m_roles[1] = {orvia::kRole3DRight, 1};
    CZarnLESettingPage page(nullptr, m_roles, m_records, {});
    page.OnSetActive();
    EXPECT_TRUE(page.StandardList()->isEnabled());
    page.SelectOutput(1);
    EXPECT_EQ(page.SelectedOutput(), 1);
    EXPECT_FALSE(page.StandardList()->isEnabled());
}

TEST_F(HardwareSheetSettings, TheSheetHasBadgesForFrameBuffersOneToFour)
{
    CHardwareConfigurationSheet sheet;
    for (int32_t n = 1; n <= 4; ++n) {
        const QPixmap badge = sheet.GetBitmap(n);
        ASSERT_FALSE(badge.isNull()) << n;
        EXPECT_EQ(badge.size(), QSize(39, 16));
    }
    EXPECT_TRUE(sheet.GetBitmap(5).isNull());
    EXPECT_TRUE(sheet.GetBitmap(0).isNull());
    EXPECT_FALSE(sheet.IsOpen());
}

} // namespace hardware_sheet_settings_test
