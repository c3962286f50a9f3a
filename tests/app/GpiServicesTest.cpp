// The GPI manager as the application publishes it: made once by the board
// search's request, reached by the outputs' pauses, the automation's GPI
// triggers and the clocks' bindings through their ports, and by the
// playback events as the manager service.

#include "app/GpiServices.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "objects2d/ports/ClockTimerGpi.h"
#include "output/ports/GpiPauses.h"
#include "output/ports/OutputGpiManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

class GpiServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services.GetBoard().AddSdBoard(1);
        m_services.GetBoard().AddGenericDevice({24, 8, {8, 8, 8}});
    }
    void TearDown() override
    {
        CRegistryStore::Instance().DeleteKey(QStringLiteral("ZarnLE Config"));
    }

    orvia::CGpiServices m_services;
    orvia::ScopedService<orvia::IOutputGpiManager> m_manager{&m_services};
    orvia::ScopedService<orvia::IGpiPauses> m_pauses{&m_services};
    orvia::ScopedService<orvia::IClockTimerGpi> m_clocks{&m_services};
};

TEST_F(GpiServicesTest, TheManagerIsMadeOnceAndServesEveryPort)
{
    orvia::IOutputGpiManager* manager = orvia::Service<orvia::IOutputGpiManager>();
    EXPECT_FALSE(manager->Exists());
    EXPECT_FALSE(manager->TriggerGpi(1));
    EXPECT_EQ(orvia::Service<CDialogLEGpioMgr>(), nullptr);
    ASSERT_TRUE(manager->Create(2));
    CDialogLEGpioMgr* made = orvia::Service<CDialogLEGpioMgr>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(manager->Create(2));
    EXPECT_EQ(orvia::Service<CDialogLEGpioMgr>(), made);
    EXPECT_EQ(made->GetTotalPinCount(), 40);

    // A pause armed on GPI 3 is released by its input.
    orvia::IGpiPauses* pauses = orvia::Service<orvia::IGpiPauses>();
    EXPECT_FALSE(pauses->ArmPause(99));
    ASSERT_TRUE(pauses->ArmPause(3));
    EXPECT_FALSE(pauses->IsPauseSignalled(3));
    EXPECT_TRUE(manager->TriggerGpi(3));
    EXPECT_TRUE(pauses->IsPauseSignalled(3));

    // A clock binding makes its pin an action pin; releasing it unassigns.
    orvia::IClockTimerGpi* clocks = orvia::Service<orvia::IClockTimerGpi>();
    EXPECT_TRUE(clocks->HasPin(5));
    EXPECT_EQ(clocks->GetPinType(5), 1);
    EXPECT_EQ(clocks->GetPinType(33), 2);
    EXPECT_EQ(clocks->GetPinType(99), 0);
    clocks->AssignClockAction(5, 2, nullptr);
    EXPECT_TRUE(pauses->IsActionPin(5));
    EXPECT_EQ(made->FindPin(5)->operation, kGpiClockTimerAction);
    clocks->ReleasePin(5);
    EXPECT_FALSE(pauses->IsActionPin(5));
    EXPECT_EQ(made->FindPin(5)->operation, kGpiUnassigned);

    // Outputs: the generic device's third bank.
    EXPECT_TRUE(clocks->OperatePin(33));
    EXPECT_FALSE(clocks->OperatePin(5));
    EXPECT_EQ(manager->TriggerGpo(33, orvia::IOutputGpiManager::kGpoActive), orvia::IOutputGpiManager::kGpoStarted);
    EXPECT_EQ(manager->TriggerGpo(99, orvia::IOutputGpiManager::kGpoActive), 0);
}

} // namespace
