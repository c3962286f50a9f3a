// The generic GPI device on a serial port's modem lines, through the GPI
// manager: its pins, inputs on the configured edge, outputs on DTR and
// RTS, a port that cannot be read, and opening real ports.

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/ModemLineGpiHardware.h"
#include "events/gpi/SerialModemLines.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvia::events::IModemLines;
using orvia::events::ModemLineGpiHardware;

// The port's lines in memory; writes are counted for the output threads.
class FakeModemLines final : public IModemLines
{
public:
    bool Read(uint32_t& lines) override
    {
        std::scoped_lock lock(m_lock);
        lines = m_lines;
        return m_readable;
    }
    bool Write(uint32_t mask, uint32_t lines) override
    {
        {
            std::scoped_lock lock(m_lock);
            m_lines = (m_lines & ~mask) | (lines & mask);
            ++m_writes;
        }
        m_written.notify_all();
        return true;
    }
    void Set(uint32_t lines, bool readable = true)
    {
        std::scoped_lock lock(m_lock);
        m_lines = lines;
        m_readable = readable;
    }
    uint32_t WaitForWrites(int count)
    {
        std::unique_lock lock(m_lock);
        m_written.wait_for(lock, std::chrono::seconds(10), [&] { return m_writes >= count; });
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_written;
    uint32_t m_lines = 0;
    bool m_readable = true;
    int m_writes = 0;
};

class TakeCountingHost final : public orvia::events::IGpiManagerHost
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

const QString kModemConfigKey = QStringLiteral("ZarnLE Config");

class ModemLineGpiTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kModemConfigKey); }
    void TearDown() override
    {
        m_manager.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kModemConfigKey);
    }
    CDialogLEGpioMgr& Make()
    {
        m_manager = std::make_unique<CDialogLEGpioMgr>(&m_hardware, &m_host);
        CDialogLEGpioMgr* manager = m_manager.get();
        m_hardware.SetSink([manager](int32_t device, int32_t pin, int32_t level) {
            manager->OnGenericGPIEvent(device, pin, level);
        });
        return *m_manager;
    }

    FakeModemLines m_lines;
    ModemLineGpiHardware m_hardware{m_lines};
    TakeCountingHost m_host;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
};

TEST_F(ModemLineGpiTest, FourInputLinesAndTwoOutputLinesArePinsOneToSix)
{
    CDialogLEGpioMgr& manager = Make();
    for (int32_t number = 1; number <= ModemLineGpiHardware::kPinCount; ++number) {
        const CGPIPin* pin = manager.FindPin(number);
        ASSERT_NE(pin, nullptr) << number;
        EXPECT_EQ(pin->direction, number <= 4 ? CGPIPin::kInput : CGPIPin::kOutput) << number;
    }
    EXPECT_EQ(manager.FindPin(7), nullptr);
}

TEST_F(ModemLineGpiTest, AChangedInputLineTriggersItsPinOnTheLeadingEdgeOnly)
{
    CDialogLEGpioMgr& manager = Make();
    ASSERT_TRUE(manager.AssignPin(kGpiPlaylistTake, 3, nullptr, true)); // carrier
    m_lines.Set(IModemLines::kCarrier);
    ASSERT_TRUE(m_hardware.Poll()); // the first read only takes the levels
    EXPECT_EQ(m_host.takes, 0);
    const struct
    {
        uint32_t lines;
        int takes;
    } steps[] = {
        {0, 0},                                       // released: not the leading edge
        {IModemLines::kCarrier, 1},                   // asserted
        {IModemLines::kCarrier, 1},                   // unchanged
        {IModemLines::kCarrier | IModemLines::kCts, 1}, // another, unassigned line
        {0, 1},
        {IModemLines::kCarrier, 2},
    };
    for (const auto& step : steps) {
        m_lines.Set(step.lines);
        ASSERT_TRUE(m_hardware.Poll());
        EXPECT_EQ(m_host.takes, step.takes) << step.lines;
    }
    // A port that cannot be read reports it and triggers nothing.
    m_lines.Set(0, false);
    EXPECT_FALSE(m_hardware.Poll());
    m_lines.Set(IModemLines::kCarrier, false);
    EXPECT_FALSE(m_hardware.Poll());
    EXPECT_EQ(m_host.takes, 2);
}

TEST_F(ModemLineGpiTest, OutputPinsDriveDtrAndRtsAndInputsAreNotDriven)
{
    CDialogLEGpioMgr& manager = Make();
    EXPECT_EQ(manager.DrivePin(1, CGPIPin::kActive), CGPIPin::kNotDriven);
    EXPECT_EQ(manager.DrivePin(5, CGPIPin::kActive), CGPIPin::kThreadStarted);
    EXPECT_EQ(m_lines.WaitForWrites(1), IModemLines::kDtr);
    EXPECT_EQ(manager.DrivePin(6, CGPIPin::kActive), CGPIPin::kThreadStarted);
    EXPECT_EQ(m_lines.WaitForWrites(2), IModemLines::kDtr | IModemLines::kRts);
    EXPECT_EQ(manager.DrivePin(5, CGPIPin::kInactive), CGPIPin::kThreadStarted);
    EXPECT_EQ(m_lines.WaitForWrites(3), IModemLines::kRts);
    // Input lines and pins beyond the device are refused by the device.
    EXPECT_FALSE(m_hardware.SetGenericOutput(0, 2, 1));
    EXPECT_FALSE(m_hardware.SetGenericOutput(0, 6, 1));
    EXPECT_FALSE(m_hardware.SetGenericOutput(1, 4, 1));
}

TEST(SerialModemLinesTest, OnlyTerminalsOpenAndErrorsSayWhy)
{
    // A pseudo-terminal is a terminal (its modem lines may not be readable);
    // a plain file and a missing path are refused with a reason.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    char plain[] = "/tmp/orvia-gpi-plain-XXXXXX";
    const int plainFd = ::mkstemp(plain);
    ASSERT_GE(plainFd, 0);
    ::close(plainFd);

    const struct
    {
        std::string path;
        bool opens;
        std::string error;
    } cases[] = {
        {slave, true, ""},
        {plain, false, "is not a serial port"},
        {"/nonexistent/orvia-gpi", false, "Cannot open the serial port /nonexistent/orvia-gpi"},
    };
    for (const auto& entry : cases) {
        orvia::events::SerialModemLines port;
        std::string error;
        EXPECT_EQ(port.Open(entry.path, error), entry.opens) << entry.path;
        EXPECT_EQ(port.IsOpen(), entry.opens) << entry.path;
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.path << ": " << error;
    }
    orvia::events::SerialModemLines closed;
    uint32_t lines = 0;
    EXPECT_FALSE(closed.Read(lines));
    EXPECT_FALSE(closed.Write(IModemLines::kDtr, IModemLines::kDtr));
    ::unlink(plain);
    ::close(master);
}

} // namespace
