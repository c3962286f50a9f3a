// The hardware sheet's "Device Control" page over one simulated Zarn board:
// a protocol's line settings, the refused serial combinations, the
// pre-roll and description limits, the device kept between openings, and
// Cancel putting the ports back from the sheet's snapshot.

#include "devices/ZarnTestBoards.h"
#include "devices/zarn/ZarnDevice.h"
#include "platform/prompt/PromptCollector.h"
#include "support/WidgetApplication.h"
#include "ui/eventdialogs/ZarnDevicePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace orvia::test {
namespace {

class DeckPortPageTest : public ZarnBoardTest
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        ZarnBoardTest::SetUp();
    }
    ZarnPortRecord Record(int32_t device) const
    {
        ZarnPortRecord record{};
        EXPECT_TRUE(m_zarn->GetPortRecord((device - 1) / 4, (device - 1) % 4, record));
        return record;
    }
    // The page on `device` as the operator picks it from the list.
    void PickDevice(CZarnDevicePage& page, int32_t device)
    {
        page.OnPortDropDown();
        const int line = page.Port()->findText(QStringLiteral("Port %1 :").arg(device, 2), Qt::MatchContains);
        ASSERT_GE(line, 0);
        page.Port()->setCurrentIndex(line);
        page.OnPortSelected(line);
        ASSERT_EQ(page.Port()->currentText(), QString::number(device));
    }

    PromptCollector prompts;
};

TEST_F(DeckPortPageTest, TheDeckProtocolBringsItsLineSettingsAndTheBlankOneOnlyParityAndPreRoll)
{
    CZarnDevicePage page(*m_zarn);
    PickDevice(page, 3);
    EXPECT_EQ(page.Baud()->currentText(), QStringLiteral("9600"));
    page.OnProtocolSelected(1);
    EXPECT_EQ(page.Baud()->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(page.DataBits()->currentText(), QStringLiteral("8"));
    EXPECT_EQ(page.Parity()->currentText(), QStringLiteral("ODD"));
    EXPECT_EQ(page.StopBits()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Record(3).baud, 38400);
    EXPECT_EQ(Record(3).parity, 1);

    page.OnBaudSelected(static_cast<int>(devices::CZarnDevice::BaudEntries().indexOf(QStringLiteral("19200"))));
    page.OnPreRollEdited(QStringLiteral("25"));
    page.OnProtocolSelected(0);
    EXPECT_EQ(page.Parity()->currentText(), QStringLiteral("NONE"));
    EXPECT_EQ(page.PreRoll()->text(), QStringLiteral("0"));
    EXPECT_EQ(page.Baud()->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(page.DataBits()->currentText(), QStringLiteral("8"));
    EXPECT_EQ(page.StopBits()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Record(3).protocol, 0);
    EXPECT_TRUE(prompts.Records().empty());
}

TEST_F(DeckPortPageTest, FiveDataBitsWithOneAndAHalfStopBitsAreRefusedEitherWay)
{
    CZarnDevicePage page(*m_zarn);
    PickDevice(page, 1);
    page.StopBits()->setCurrentIndex(2);
    page.OnStopBitsSelected(2);
    EXPECT_EQ(Record(1).stopBits, 3);
    page.DataBits()->setCurrentIndex(0);
    page.OnDataBitsSelected(0);
    EXPECT_EQ(Record(1).dataBits, 8);
    EXPECT_EQ(page.DataBits()->currentText(), QStringLiteral("8"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Cannot set Data Bits to 5 when Stop Bits is set to 1.5"));
    EXPECT_EQ(prompts.Records()[0].caption, QStringLiteral("Error setting Data Bits"));

    page.StopBits()->setCurrentIndex(0);
    page.OnStopBitsSelected(0);
    page.DataBits()->setCurrentIndex(0);
    page.OnDataBitsSelected(0);
    EXPECT_EQ(Record(1).dataBits, 5);
    page.StopBits()->setCurrentIndex(2);
    page.OnStopBitsSelected(2);
    EXPECT_EQ(Record(1).stopBits, 1);
    ASSERT_EQ(prompts.Count(), 2u);
    EXPECT_EQ(prompts.Records()[1].text, QStringLiteral("Cannot set Stop Bits to 1.5 when Data Bits is set to 5"));
    EXPECT_EQ(prompts.Records()[1].caption, QStringLiteral("Error setting Stop Bits"));
}

TEST_F(DeckPortPageTest, APreRollReadsFourDigitsAndADescriptionThirtyCharacters)
{
    {
        CZarnDevicePage page(*m_zarn);
        PickDevice(page, 1);
        page.OnPreRollEdited(QStringLiteral("12345"));
        // As typed: the page hears the edit.
        page.Description()->setText(QString(40, QLatin1Char('d')));
        Q_EMIT page.Description()->textEdited(page.Description()->text());
        page.OnKillActive();
    }
    CZarnDevicePage page(*m_zarn);
    EXPECT_EQ(page.PreRoll()->text(), QStringLiteral("1234"));
    EXPECT_EQ(m_zarn->Description(1).size(), devices::CZarnDevice::kDescriptionChars);
}

TEST_F(DeckPortPageTest, AReopenedSheetShowsTheLastDeviceAndCancelPutsThePortsBack)
{
    m_zarn->SaveBackup();
    {
        CZarnDevicePage page(*m_zarn);
        PickDevice(page, 3);
        page.OnBaudSelected(0);
        EXPECT_EQ(Record(3).baud, 110);
        page.OnCancel();
        page.OnKillActive();
    }
    m_zarn->SaveAndFreeBackup();
    EXPECT_EQ(Record(3).baud, 9600);
    CZarnDevicePage reopened(*m_zarn);
    reopened.OnSetActive();
    EXPECT_EQ(reopened.Port()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(reopened.Baud()->currentText(), QStringLiteral("9600"));
    EXPECT_TRUE(reopened.Allocated()->isChecked());
}

} // namespace
} // namespace orvia::test
