// The GPI manager as the application publishes it: made once by the board
// search's request, reached by the outputs' pauses, the automation's GPI
// triggers and the clocks' bindings through their ports, and by the
// playback events as the manager service.

#include "app/GpiServices.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/ModemLineGpiHardware.h"
#include "events/ports/GpiManagerHost.h"
#include "objects2d/ports/ClockTimerGpi.h"
#include "output/ports/GpiPauses.h"
#include "output/ports/OutputGpiManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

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
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("ZarnLE Config"));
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

// The manager takes the input of each GPI number 1 to 64, whether a pin
// stands behind it or not (40 pins here); other numbers are no input.
TEST_F(GpiServicesTest, EveryGpiNumberUpTo64IsAnInput)
{
    orvia::test::LogCapture log;
    orvia::IOutputGpiManager* manager = orvia::Service<orvia::IOutputGpiManager>();
    ASSERT_TRUE(manager->Create(2));
    const struct
    {
        int32_t number;
        bool taken;
    } cases[] = {{0, false}, {1, true}, {40, true}, {50, true}, {64, true}, {65, false}, {-3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(manager->TriggerGpi(c.number), c.taken);
    }
    EXPECT_EQ(log.Count("Main", "Cannot trigger GPI 50 - pin not found"), 1u) << "taken, and logged without a pin";
    EXPECT_EQ(log.Count("Main", "Cannot trigger GPI 65"), 0u);
}

// Modem lines in memory, set by the test while the watch thread reads them.
class SettingModemLines final : public orvia::events::IModemLines
{
public:
    SettingModemLines(std::atomic<uint32_t>& lines, std::atomic<int>& reads) : m_lines(lines), m_reads(reads) {}
    bool Read(uint32_t& lines) override
    {
        lines = m_lines.load();
        ++m_reads;
        return true;
    }
    bool Write(uint32_t, uint32_t) override { return true; }

private:
    std::atomic<uint32_t>& m_lines;
    std::atomic<int>& m_reads;
};

class SettingTakeHost final : public orvia::events::IGpiManagerHost
{
public:
    void ReadGlobalMessage(int32_t, const QString&) override {}
    void PlaylistTake() override { ++takes; }
    void PlaylistLine(int32_t) override {}
    void Squeezeback(int32_t, uintptr_t, intptr_t) override {}
    void RunClockTimerAction(int32_t, void*, bool) override {}
    bool ActivateTransition(int32_t, int32_t, const QString&) override { return false; }
    bool OfferToWaitDialog(int32_t) override { return false; }
    int takes = 0;
};

class GpiDeviceSettingTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey); }
    void TearDown() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey); }
    static void NameDevice(const QString& path)
    {
        orvia::ServiceOrDefault<CRegistryStore>().SetString(CDialogLEGpioMgr::kConfigKey, orvia::CGpiServices::kDeviceValue, path);
    }
};

TEST_F(GpiDeviceSettingTest, TheNamedPortIsTheGenericDeviceAndItsWatchFeedsTheManager)
{
    std::atomic<uint32_t> lines{0};
    std::atomic<int> reads{0};
    std::string opened;
    SettingTakeHost host;
    NameDevice(QStringLiteral(" /dev/ttyGPI0 "));
    {
        orvia::CGpiServices services(&host, [&](const std::string& path, std::string&) {
            opened = path;
            return std::make_unique<orvia::events::ModemLineGpiHardware>(std::make_unique<SettingModemLines>(lines, reads),
                                                                         path);
        });
        // The simulated board is not used once a device is named.
        services.GetBoard().AddSdBoard(1);
        ASSERT_TRUE(services.Create(0));
        EXPECT_EQ(opened, "/dev/ttyGPI0");
        CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetTotalPinCount(), orvia::events::ModemLineGpiHardware::kPinCount);
        ASSERT_TRUE(manager->AssignPin(kGpiPlaylistTake, 2, nullptr, true)); // DSR

        // Once the watch thread has read the idle lines, it sees DSR
        // asserted and the take runs here, on the manager's thread, from its
        // message queue.
        ASSERT_TRUE(orvia::WaitPumping([&reads] { return reads.load() > 0; }, 10000));
        lines.store(orvia::events::IModemLines::kDsr);
        ASSERT_TRUE(orvia::WaitPumping([&host] { return host.takes > 0; }, 10000));
        EXPECT_EQ(host.takes, 1);
        lines.store(0);
    }
    // The services joined the watch on their way out.
    EXPECT_EQ(orvia::Service<CDialogLEGpioMgr>(), nullptr);
}

// "Simulated GPI Pins" gives the simulated board a generic device of that
// many pins (64 at most); a board filled by its caller keeps its own.
TEST_F(GpiDeviceSettingTest, TheSimulatedBoardTakesItsPinsFromTheSetting)
{
    const struct
    {
        uint32_t setting;
        bool filledBefore;
        int32_t pins;
    } cases[] = {{0, false, 0}, {8, false, 8}, {100, false, 64}, {8, true, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(CDialogLEGpioMgr::kConfigKey, orvia::CGpiServices::kSimulatedPinsValue,
                                            c.setting);
        orvia::CGpiServices services;
        if (c.filledBefore)
            services.GetBoard().AddGenericDevice({24, 8, {8, 8, 8}});
        ASSERT_TRUE(services.Create(0));
        EXPECT_EQ(services.GetManager()->GetTotalPinCount(), c.pins);
    }
}

TEST_F(GpiDeviceSettingTest, ADeviceThatCannotBeOpenedIsLoggedAndTheBoardIsUsed)
{
    orvia::test::LogCapture log;
    NameDevice(QStringLiteral("/nonexistent/orvia-gpi-port"));
    orvia::CGpiServices services;
    services.GetBoard().AddSdBoard(1);
    ASSERT_TRUE(services.Create(0));
    EXPECT_EQ(services.GetManager()->GetTotalPinCount(), 16);
    EXPECT_EQ(log.Count("Main", "Cannot open the GPI device /nonexistent/orvia-gpi-port"), 1u);
}

} // namespace
