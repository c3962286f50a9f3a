// The wait for one GPI input as the program runs it: "&Test" on an input
// pin of the "Setup GPI" page opens the wait dialog through the GPI
// manager's host; while it is open it takes every input first, and only the
// awaited one closes it (and is not triggered).

#include "app/GpiServices.h"
#include "app/PlaybackEventServices.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/eventdialogs/DialogWaitForLEGpio.h"
#include "ui/eventdialogs/ZarnLEGPIPage.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

CMainFrame* NoWaitMainFrame(void*)
{
    return nullptr;
}

class GpiWaitDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        m_services.GetBoard().AddGenericDevice({8, 4, {4, 4}});
        ASSERT_TRUE(m_services.Create(0));
        m_manager = Service<CDialogLEGpioMgr>();
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey); }

    CPlaybackEventServices m_host{&NoWaitMainFrame, nullptr};
    CGpiServices m_services{&m_host};
    CDialogLEGpioMgr* m_manager = nullptr;
};

TEST_F(GpiWaitDialogTest, TheTestOfAnInputWaitsForThatInputAlone)
{
    CGPIPin* awaited = m_manager->FindPin(1);
    ASSERT_NE(awaited, nullptr);
    std::shared_ptr<GpiPauseEvent> pause = GetPinPauseEvent(*awaited);
    CZarnLEGPIPage page;
    page.GpiList()->setCurrentIndex(1);
    page.DescriptionEdit()->setText(QStringLiteral("Studio start"));

    bool stayedOpen = false;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDialogWaitForLEGpio*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Waiting for GPIO"));
        EXPECT_EQ(dialog->Label()->text(), QStringLiteral("Waiting for GPI #1 \"Studio start\""));
        m_manager->OnGenericGPIEvent(0, 1, m_manager->GetLeadingEdgeTrigger());
        stayedOpen = dialog->isVisible();
        m_manager->OnGenericGPIEvent(0, 0, m_manager->GetLeadingEdgeTrigger());
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    });
    page.TestButton()->click();
    EXPECT_TRUE(stayedOpen) << "another GPI's input goes on as usual";
    EXPECT_TRUE(closed) << "the awaited input ends the wait";
    EXPECT_FALSE(pause->IsSet()) << "the wait took the input: the armed pause never heard it";
    EXPECT_FALSE(m_host.OfferToWaitDialog(1)) << "no wait dialog is open any more";
}

TEST_F(GpiWaitDialogTest, CancellingTheWaitAnswersTwoAndAPinlessWaitNothing)
{
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(m_manager->WaitForGPI(m_manager->FindPin(2)), 2);
    EXPECT_EQ(m_manager->WaitForGPI(nullptr), 0);
}

} // namespace
} // namespace orvia::test
