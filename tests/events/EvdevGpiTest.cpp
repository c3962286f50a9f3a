// The generic GPI device on the keys of an input-event device: the records
// it decodes, its pins through the GPI manager, its watch thread handing
// key presses to the manager's thread, and choosing the kind of device by
// path.

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/EvdevGpiHardware.h"
#include "events/gpi/EvdevKeyDecoder.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/GpiInputWatch.h"
#include "events/gpi/LinuxGpiDevice.h"
#include "events/gpi/ModemLineGpiHardware.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvia::events::EvdevGpiHardware;
using orvia::events::EvdevKeyDecoder;

std::vector<uint8_t> KeyRecord(uint16_t type, uint16_t code, int32_t value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    std::vector<uint8_t> bytes(sizeof event);
    std::memcpy(bytes.data(), &event, sizeof event);
    return bytes;
}

std::vector<uint8_t> JoinRecords(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> bytes;
    for (const auto& record : records) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

TEST(EvdevKeyDecoderTest, PressesAndReleasesOfPinKeysAreChangesAndTheRestIsSkipped)
{
    using Changes = std::vector<EvdevKeyDecoder::Change>;
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        Changes changes;
    } cases[] = {
        {"press and release", JoinRecords({KeyRecord(EV_KEY, KEY_F2, 1), KeyRecord(EV_SYN, SYN_REPORT, 0), KeyRecord(EV_KEY, KEY_F2, 0)}),
         {{1, 1}, {1, 0}}},
        {"auto-repeat", KeyRecord(EV_KEY, KEY_F1, 2), {}},
        {"a key that is no pin", KeyRecord(EV_KEY, KEY_A, 1), {}},
        {"another event type with a pin's code", KeyRecord(EV_MSC, KEY_F1, 1), {}},
        {"a value beyond press", KeyRecord(EV_KEY, KEY_F1, 7), {}},
        {"the third pin", KeyRecord(EV_KEY, BTN_0, 1), {{2, 1}}},
    };
    for (const auto& entry : cases) {
        EvdevKeyDecoder decoder({KEY_F1, KEY_F2, BTN_0});
        EXPECT_EQ(decoder.Decode(entry.bytes), entry.changes) << entry.what;
        EXPECT_EQ(decoder.GetPendingBytes(), 0u) << entry.what;
    }

    // A record cut over two reads is put together; a stray tail waits.
    EvdevKeyDecoder decoder({KEY_F1});
    const std::vector<uint8_t> press = KeyRecord(EV_KEY, KEY_F1, 1);
    const std::span<const uint8_t> bytes(press);
    EXPECT_TRUE(decoder.Decode(bytes.first(5)).empty());
    EXPECT_EQ(decoder.GetPendingBytes(), 5u);
    EXPECT_EQ(decoder.Decode(bytes.subspan(5)), (Changes{{0, 1}}));
    EXPECT_EQ(decoder.GetPendingBytes(), 0u);
}

class KeyTakeCountingHost final : public orvia::events::IGpiManagerHost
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

// A device of three keys whose records come through a pipe.
class EvdevGpiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        m_writeEnd = fds[1];
        m_device = std::make_unique<EvdevGpiHardware>(fds[0], std::vector<uint16_t>{KEY_F1, KEY_F2, BTN_0},
                                                      "/dev/input/event-test");
        m_manager = std::make_unique<CDialogLEGpioMgr>(m_device.get(), &m_host);
    }
    void TearDown() override
    {
        m_watch.reset();
        m_manager.reset();
        CloseWriteEnd();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
    }
    void Send(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(::write(m_writeEnd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseWriteEnd()
    {
        if (m_writeEnd >= 0) {
            ::close(m_writeEnd);
            m_writeEnd = -1;
        }
    }

    int m_writeEnd = -1;
    KeyTakeCountingHost m_host;
    std::unique_ptr<EvdevGpiHardware> m_device;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
    std::unique_ptr<orvia::events::GpiInputWatch> m_watch;
};

TEST_F(EvdevGpiTest, EveryKeyIsAnInputPinOfOneGenericDeviceWithoutOutputs)
{
    ASSERT_EQ(m_manager->GetGPICount(), 1);
    EXPECT_NE(m_manager->FindDeviceByName(QStringLiteral("Generic GPI (1)")), nullptr);
    EXPECT_EQ(m_manager->GetTotalPinCount(), 3);
    for (int32_t number = 1; number <= 3; ++number) {
        ASSERT_NE(m_manager->FindPin(number), nullptr) << number;
        EXPECT_EQ(m_manager->FindPin(number)->direction, CGPIPin::kInput) << number;
    }
    EXPECT_EQ(m_manager->DrivePin(1, CGPIPin::kActive), CGPIPin::kNotDriven);
    EXPECT_FALSE(m_device->SetGenericOutput(0, 0, 1));
    EXPECT_EQ(m_device->GetPinCount(1), 0);
}

TEST_F(EvdevGpiTest, TheWatchHandsKeyPressesToTheManagersThreadAndEndsWithTheDevice)
{
    orvia::test::LogCapture log;
    ASSERT_TRUE(m_manager->AssignPin(kGpiPlaylistTake, 2, nullptr, true));
    m_watch = std::make_unique<orvia::events::GpiInputWatch>(*m_device, m_manager->GetReceiver());

    // A release, a repeat and another pin's press take nothing; the press of
    // GPI 2 takes once, on this (the manager's) thread.
    Send(JoinRecords({KeyRecord(EV_KEY, KEY_F2, 0), KeyRecord(EV_KEY, KEY_F2, 2), KeyRecord(EV_KEY, KEY_F1, 1),
               KeyRecord(EV_KEY, KEY_F2, 1)}));
    ASSERT_TRUE(orvia::WaitPumping([this] { return m_host.takes > 0; }, 10000));
    EXPECT_EQ(m_host.takes, 1);

    // The stream ends: the loss is logged and the watch stops on its own.
    CloseWriteEnd();
    ASSERT_TRUE(orvia::WaitPumping(
        [&log] { return log.CountWritten("Main", "The GPI device /dev/input/event-test can no longer be read") > 0; },
        10000));
    m_watch->Stop();
    EXPECT_EQ(m_host.takes, 1);
}

TEST_F(EvdevGpiTest, AWatchStoppedWhileTheDeviceIsQuietJoinsItsThread)
{
    m_watch = std::make_unique<orvia::events::GpiInputWatch>(*m_device, m_manager->GetReceiver());
    m_watch->Stop();
    // Stopped: a later press is never read.
    ASSERT_TRUE(m_manager->AssignPin(kGpiPlaylistTake, 1, nullptr, true));
    Send(KeyRecord(EV_KEY, KEY_F1, 1));
    orvia::PumpMessages();
    EXPECT_EQ(m_host.takes, 0);
    m_watch.reset();
}

TEST(LinuxGpiDeviceTest, TerminalsAreSerialPortsAndOtherFilesAreRefusedWithAReason)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    char plain[] = "/tmp/orvia-gpi-device-XXXXXX";
    const int plainFd = ::mkstemp(plain);
    ASSERT_GE(plainFd, 0);
    ::close(plainFd);

    const struct
    {
        std::string path;
        bool serial;
        std::string error;
    } cases[] = {
        {terminal, true, ""},
        {plain, false, "is neither a serial port nor an input-event device"},
        {"/nonexistent/orvia-gpi", false, "Cannot open the GPI device /nonexistent/orvia-gpi"},
    };
    for (const auto& entry : cases) {
        std::string error;
        const std::unique_ptr<orvia::events::IGpiInputDevice> device =
            orvia::events::OpenLinuxGpiDevice(entry.path, error);
        EXPECT_EQ(dynamic_cast<orvia::events::ModemLineGpiHardware*>(device.get()) != nullptr, entry.serial)
            << entry.path;
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.path << ": " << error;
        if (device) {
            EXPECT_EQ(device->GetPath(), entry.path);
            EXPECT_EQ(device->GetPinCount(0), orvia::events::ModemLineGpiHardware::kPinCount);
        }
    }
    ::unlink(plain);
    ::close(master);
}

} // namespace
