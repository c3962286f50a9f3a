// The "Setup GPI" page of the hardware configuration over the GPI manager:
// the entries it lists for banked and unbanked devices, the edits it puts
// into the pins (a bank's direction reaching the whole bank), its test of
// an output or an input pin, and the sheet's OK that stores the banks.

#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/eventdialogs/ZarnLEGPIPage.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace gpi_page_test {

class WaitingHost : public orvia::events::IGpiManagerHost
{
public:
    void ReadGlobalMessage(int32_t, const QString&) override {}
    void PlaylistTake() override {}
    void PlaylistLine(int32_t) override {}
    void Squeezeback(int32_t, uintptr_t, intptr_t) override {}
    void RunClockTimerAction(int32_t, void*, bool) override {}
    bool ActivateTransition(int32_t, int32_t, const QString&) override { return false; }
    bool OfferToWaitDialog(int32_t) override { return false; }
    int32_t WaitForGpi(const CGPIPin& pin) override
    {
        awaited = pin.number;
        awaitedDescription = pin.description;
        return 1;
    }
    int32_t awaited = 0;
    QString awaitedDescription;
};

QStringList Entries(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.itemText(i));
    return texts;
}

class ZarnLEGPIPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
    }
    void TearDown() override
    {
        m_service.reset();
        m_manager.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
    }
    CDialogLEGpioMgr& Make()
    {
        m_manager = std::make_unique<CDialogLEGpioMgr>(&m_board, &m_host);
        m_service = std::make_unique<orvia::ScopedService<CDialogLEGpioMgr>>(m_manager.get());
        return *m_manager;
    }
    // Chooses the entry as the operator does.
    static void Choose(CZarnLEGPIPage& page, int entry) { page.GpiList()->setCurrentIndex(entry); }
    static void ChooseDirection(CZarnLEGPIPage& page, int index)
    {
        page.DirectionList()->setCurrentIndex(index);
        Q_EMIT page.DirectionList()->activated(index);
    }

    orvia::events::SimulatedGpiBoard m_board;
    WaitingHost m_host;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
    std::unique_ptr<orvia::ScopedService<CDialogLEGpioMgr>> m_service;
};

TEST_F(ZarnLEGPIPageTest, AGenericDeviceListsEachBankThenItsPins)
{
    m_board.AddGenericDevice({8, 4, {4, 4}});
    Make();
    CZarnLEGPIPage page;
    EXPECT_EQ(Entries(*page.GpiList()),
              (QStringList{"Generic GPI (1) - Bank 1", "  +-> Pin 1 on Bank 1  - 1", "  +-> Pin 2 on Bank 1  - 2",
                           "  +-> Pin 3 on Bank 1  - 3", "  +-> Pin 4 on Bank 1  - 4", "Generic GPI (1) - Bank 2",
                           "  +-> Pin 1 on Bank 2  - 5", "  +-> Pin 2 on Bank 2  - 6", "  +-> Pin 3 on Bank 2  - 7",
                           "  +-> Pin 4 on Bank 2  - 8"}));
    EXPECT_EQ(page.KindOf(0), CZarnLEGPIPage::kBankHeading);
    EXPECT_EQ(page.GpioNumber()->text(), QStringLiteral("--"));
    EXPECT_EQ(page.FromBoard()->text(), QStringLiteral("Generic GPI (1)"));
    EXPECT_TRUE(page.DescriptionEdit()->isHidden()) << "a heading edits the bank's direction and width";
    EXPECT_FALSE(page.DirectionList()->isHidden());

    Choose(page, 2);
    EXPECT_EQ(page.GpioNumber()->text(), QStringLiteral("2"));
    EXPECT_FALSE(page.DescriptionEdit()->isHidden());
    EXPECT_TRUE(page.DirectionList()->isHidden()) << "a pin in a bank edits its description only";
    EXPECT_TRUE(page.PulseWidthEdit()->isHidden());
    EXPECT_EQ(page.AssignmentEdit()->text(), m_manager->GetAssignmentText(1));
}

TEST_F(ZarnLEGPIPageTest, ABankSetToOutputTurnsWhollyWithItsFirstPinsWidth)
{
    m_board.AddGenericDevice({8, 4, {4, 4}});
    CDialogLEGpioMgr& manager = Make();
    CZarnLEGPIPage page;
    Choose(page, 5);
    ASSERT_EQ(page.KindOf(5), CZarnLEGPIPage::kBankHeading);
    page.PulseWidthEdit()->setText(QStringLiteral("20"));
    ChooseDirection(page, CZarnLEGPIPage::kOutputIndex);
    for (int32_t number = 5; number <= 8; ++number) {
        EXPECT_TRUE(manager.FindPin(number)->IsOutput()) << number;
        EXPECT_EQ(manager.FindPin(number)->pulseWidth, 20) << number;
    }
    EXPECT_FALSE(manager.FindPin(4)->IsOutput()) << "the other bank stays as it was";

    // "&Test" on an output pin pulses it: active, then inactive.
    Choose(page, 6);
    page.TestButton()->click();
    EXPECT_TRUE(m_board.WaitForLevelChanges(2, std::chrono::seconds(5)));
    EXPECT_EQ(m_host.awaited, 0) << "an output is not waited for";
}

TEST_F(ZarnLEGPIPageTest, AnEmptyDescriptionIsOfferedAsTheNumberAndStoredOnTheNextChoice)
{
    m_board.AddSdBoard(1);
    CDialogLEGpioMgr& manager = Make();
    CZarnLEGPIPage page;
    EXPECT_EQ(page.GpiList()->itemText(0), QStringLiteral("Board1 - 1"));
    EXPECT_EQ(page.KindOf(0), CZarnLEGPIPage::kDevicePin);
    EXPECT_FALSE(page.DescriptionEdit()->isHidden());
    EXPECT_FALSE(page.PulseWidthEdit()->isHidden());

    Choose(page, 2);
    EXPECT_EQ(page.DescriptionEdit()->text(), QStringLiteral("3-"));
    Choose(page, 1);
    EXPECT_EQ(manager.FindPin(3)->description, QStringLiteral("3-"));

    // "&Test" on an input waits for it with what the page shows.
    page.DescriptionEdit()->setText(QStringLiteral("Studio start"));
    page.TestButton()->click();
    EXPECT_EQ(m_host.awaited, 2);
    EXPECT_EQ(m_host.awaitedDescription, QStringLiteral("Studio start"));
}

TEST_F(ZarnLEGPIPageTest, WithoutAManagerThePageSaysSoAndTestsNothing)
{
    CZarnLEGPIPage page;
    EXPECT_EQ(page.EntryCount(), 0);
    EXPECT_EQ(page.AssignmentEdit()->text(), QStringLiteral("Error communicating with GPIO Manager"));
    page.TestButton()->click();
    page.OnOK();
    EXPECT_EQ(m_host.awaited, 0);
}

TEST_F(ZarnLEGPIPageTest, TheSheetsOkStoresThePagesEditsForTheNextStart)
{
    m_board.AddSdBoard(1);
    m_board.AddGenericDevice({8, 4, {4, 4}});
    Make();
    CHardwareConfigurationSheet sheet;
    orvia::ScopedService<orvia::IHardwareConfiguration> installed(&sheet);
    QTimer::singleShot(0, [&sheet] {
        CZarnLEGPIPage* page = sheet.GpiPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sheet.Run(0), CHardwareConfigurationSheet::kAlreadyOpen) << "one run at a time";
        EXPECT_EQ(sheet.GpiPage(), page);
        // The generic device's second pin: 16 SD pins, a heading, a pin.
        Choose(*page, 18);
        page->DescriptionEdit()->setText(QStringLiteral("Roll cue"));
        sheet.accept();
    });
    EXPECT_EQ(orvia::Service<orvia::IHardwareConfiguration>()->Run(0), CHardwareConfigurationSheet::kRan);
    EXPECT_EQ(sheet.GpiPage(), nullptr);
    EXPECT_EQ(m_manager->FindPin(18)->description, QStringLiteral("Roll cue"));

    m_service.reset();
    m_manager.reset();
    Make();
    EXPECT_EQ(m_manager->FindPin(18)->description, QStringLiteral("Roll cue")) << "stored with the banks";
}

} // namespace gpi_page_test
