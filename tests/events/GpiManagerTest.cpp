// The GPI manager over the simulated GPI board: numbering, assignments,
// triggers and their messages, inputs from the HD lines and the generic
// control, pauses, outputs and the stored settings.

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIBank.h"
#include "events/gpi/GPIGeneric.h"
#include "events/gpi/GPIKor.h"
#include "events/gpi/GPI_SHD.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/archive/ArchiveException.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::events::SimulatedGpiBoard;

class RecordingGpiHost : public orvia::events::IGpiManagerHost
{
public:
    void ReadGlobalMessage(int32_t number, const QString& text) override
    {
        sent.push_back("read " + std::to_string(number) + " " + text.toStdString());
    }
    void PlaylistTake() override { sent.push_back("take"); }
    void PlaylistLine(int32_t direction) override { sent.push_back("line " + std::to_string(direction)); }
    void Squeezeback(int32_t number, uintptr_t, intptr_t) override
    {
        sent.push_back("squeezeback " + std::to_string(number));
    }
    void RunClockTimerAction(int32_t action, void*, bool allClocks) override
    {
        sent.push_back("clock " + std::to_string(action) + (allClocks ? " all" : ""));
    }
    bool ActivateTransition(int32_t frameBuffer, int32_t sceneId, const QString& name) override
    {
        sent.push_back("transition " + std::to_string(frameBuffer) + " " + std::to_string(sceneId) + " "
                       + name.toStdString());
        return sceneId != 0;
    }
    bool OfferToWaitDialog(int32_t number) override { return awaited == number; }
    std::vector<std::string> sent;
    int32_t awaited = 0;
};

const QString kKey = QStringLiteral("ZarnLE Config");

class GpiManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kKey);
        m_board.AddSdBoard(1);
        m_board.AddSdBoard(2);
        m_board.AddGenericDevice({24, 8, {8, 8, 8}});
        m_board.AddHdBoard(1);
    }
    void TearDown() override
    {
        m_manager.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kKey);
    }
    CDialogLEGpioMgr& Make()
    {
        m_manager = std::make_unique<CDialogLEGpioMgr>(&m_board, &m_host);
        return *m_manager;
    }

    SimulatedGpiBoard m_board;
    RecordingGpiHost m_host;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
};

TEST_F(GpiManagerTest, PinsAreNumberedOverEveryDeviceWithoutGaps)
{
    CDialogLEGpioMgr& manager = Make();
    ASSERT_EQ(manager.GetGPICount(), 4);
    EXPECT_EQ(manager.GetTotalPinCount(), 72);
    const struct
    {
        const char* name;
        int32_t first;
        int32_t last;
        int32_t kind;
    } devices[] = {{"Board1", 1, 16, CGPI::kSdBoard},
                   {"Board2", 17, 32, CGPI::kSdBoard},
                   {"Generic GPI (1)", 33, 56, CGPI::kGeneric},
                   {"SolvaneHD_1", 57, 72, CGPI::kHdBoard}};
    for (int32_t i = 0; i < 4; ++i) {
        const CGPI* device = manager.GetGPI(i);
        EXPECT_EQ(device->GetName(), QString::fromLatin1(devices[i].name));
        EXPECT_EQ(device->GetKind(), devices[i].kind);
        EXPECT_EQ(manager.FindPin(devices[i].first)->device, device);
        EXPECT_EQ(manager.FindPin(devices[i].last)->device, device);
        EXPECT_EQ(manager.FindPin(devices[i].last)->index, devices[i].last - devices[i].first);
    }
    EXPECT_EQ(manager.FindPin(73), nullptr);
    EXPECT_EQ(manager.FindPin(0), nullptr);
    // The HD board's two banks of eight; the generic device's three banks
    // and its closing empty one, the third of outputs.
    const auto* hd = dynamic_cast<const CGPIBank*>(manager.GetGPI(3));
    EXPECT_EQ(hd->GetBankCount(), 2);
    const auto* generic = dynamic_cast<const CGPIGeneric*>(manager.GetGPI(2));
    EXPECT_EQ(generic->GetBankCount(), 4);
    EXPECT_EQ(generic->GetBankDirection(1), CGPIPin::kInput);
    EXPECT_EQ(generic->GetBankDirection(2), CGPIPin::kOutput);
    EXPECT_EQ(generic->GetControlConfig(), "0 -p1 0 -p2 0 -p3 1 -n 1 -P 100 -d 400 -w 1000 ");
    EXPECT_EQ(m_board.GetGenericConfig(0), generic->GetControlConfig());
}

TEST_F(GpiManagerTest, MissingPinsAreLoggedAndBusyPinsRefuseUnforcedAssignments)
{
    orvia::test::LogCapture log;
    CDialogLEGpioMgr& manager = Make();
    manager.TriggerPin(99, 0, 0);
    EXPECT_FALSE(manager.AssignPin(kGpiPlaylistTake, 98, nullptr, true));
    const auto lines = log.LevelLines("Main");
    const auto logged = [&lines](int level, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first == level && line.second.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(logged(7, "Cannot trigger GPI 99 - pin not found"));
    EXPECT_TRUE(logged(3, "Cannot assign GPI 98 - pin not found"));
    EXPECT_EQ(manager.GetAssignmentText(97), QStringLiteral("GPI 98: This GPI is not available."));

    ASSERT_TRUE(manager.AssignPin(kGpiSqueezeback, 4, nullptr, false));
    EXPECT_FALSE(manager.AssignPin(kGpiPlaylistTake, 4, nullptr, false));
    EXPECT_EQ(manager.GetAssignmentText(3), QStringLiteral("GPI 4: Assigned to Squeezeback Effect"));
    auto action = std::make_shared<GpiClockAction>();
    action->action = 3;
    ASSERT_TRUE(manager.AssignPin(kGpiClockTimerAction, 5, action, true));
    EXPECT_TRUE(manager.AssignPin(kGpiPlaylistTake, 5, nullptr, false));
    EXPECT_TRUE(manager.AssignPin(kGpiSqueezeback, 4, nullptr, true));
}

TEST_F(GpiManagerTest, TriggersCarryOutThePinsAssignments)
{
    CDialogLEGpioMgr& manager = Make();
    manager.SetGlobalGpisEnabled(true);
    const struct
    {
        const char* file;
        const char* sent;
    } globals[] = {{"12", "read 12 "}, {" +12", "read 12 "}, {"-3", "read -3 "}, {"12a", "read 0 12a"},
                   {"C:\\Msgs\\0012.scn", "read 0 C:\\Msgs\\0012.scn"}, {"12 ", "read 0 12 "}};
    for (const auto& entry : globals) {
        m_host.sent.clear();
        CGPIPin* pin = manager.FindPin(1);
        pin->file = QString::fromLatin1(entry.file);
        pin->SetOperation(kGpiGlobal);
        manager.TriggerPin(1, 0, 0);
        EXPECT_EQ(m_host.sent, std::vector<std::string>{entry.sent}) << entry.file;
    }
    m_host.sent.clear();
    manager.FindPin(1)->file.clear();
    manager.TriggerPin(1, 0, 0);
    manager.FindPin(1)->file = QStringLiteral("12");
    manager.SetGlobalGpisEnabled(false);
    manager.TriggerPin(1, 0, 0);
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_EQ(manager.GetAssignmentText(0), QStringLiteral("GPI 1: Assigned to disabled Global.  File is 12"));

    manager.AssignPin(kGpiPlaylistTake, 2, nullptr, true);
    manager.AssignPin(kGpiPlaylistLineUp, 3, nullptr, true);
    manager.AssignPin(kGpiPlaylistLineDown, 4, nullptr, true);
    for (int32_t number : {2, 3, 4}) {
        manager.TriggerPin(number, 0, 0);
    }
    EXPECT_EQ(m_host.sent, (std::vector<std::string>{"take", "line -1", "line 1"}));

    // Transitions: a binding whose scene has gone goes at the first input.
    m_host.sent.clear();
    CGPIPin* pin = manager.FindPin(6);
    EXPECT_TRUE(manager.AddTransition(pin, 1, 7, QStringLiteral("Effect Out")));
    EXPECT_TRUE(manager.AddTransition(pin, 1, 7, QStringLiteral("Effect Out")));
    EXPECT_TRUE(manager.AddTransition(pin, 1, 0, QStringLiteral("In")));
    EXPECT_FALSE(manager.AddTransition(pin, 1, 0, QString()));
    manager.TriggerPin(6, 0, 0);
    manager.TriggerPin(6, 0, 0);
    EXPECT_EQ(m_host.sent, (std::vector<std::string>{"transition 1 7 Effect Out", "transition 1 0 In",
                                                     "transition 1 7 Effect Out"}));
    EXPECT_EQ(pin->operation, kGpiTransition);
}

// Re-binding a transition the pin has already leaves the pin as it is: a
// pin assigned to a take since keeps the take.
TEST_F(GpiManagerTest, AnExistingTransitionBindingChangesNothing)
{
    CDialogLEGpioMgr& manager = Make();
    CGPIPin* pin = manager.FindPin(6);
    ASSERT_TRUE(manager.AddTransition(pin, 1, 7, QStringLiteral("In")));
    ASSERT_EQ(pin->operation, kGpiTransition);
    ASSERT_TRUE(manager.AssignPin(kGpiPlaylistTake, 6, nullptr, true));
    EXPECT_TRUE(manager.AddTransition(pin, 1, 7, QStringLiteral("In")));
    EXPECT_EQ(pin->operation, kGpiPlaylistTake);
    EXPECT_EQ(pin->transitions.size(), 1u);
    // A new binding makes it a transition pin again.
    EXPECT_TRUE(manager.AddTransition(pin, 1, 7, QStringLiteral("Out")));
    EXPECT_EQ(pin->operation, kGpiTransition);
    EXPECT_EQ(pin->transitions.size(), 2u);
}

// A pin given another assignment forgets its clock/timer action: the record
// (and the node it names) is not kept alive by a pin that no longer runs it.
TEST_F(GpiManagerTest, AnotherAssignmentDropsTheClockAction)
{
    CDialogLEGpioMgr& manager = Make();
    auto action = std::make_shared<GpiClockAction>();
    action->action = 3;
    const std::weak_ptr<GpiClockAction> held = action;
    ASSERT_TRUE(manager.AssignPin(kGpiClockTimerAction, 5, std::move(action), true));
    ASSERT_FALSE(held.expired());
    ASSERT_TRUE(manager.AssignPin(kGpiClockTimerAction, 5, nullptr, true));
    EXPECT_TRUE(held.expired()) << "the new clock action replaces the old";
    auto second = std::make_shared<GpiClockAction>();
    const std::weak_ptr<GpiClockAction> kept = second;
    ASSERT_TRUE(manager.AssignPin(kGpiClockTimerAction, 5, std::move(second), true));
    ASSERT_TRUE(manager.AssignPin(kGpiPlaylistTake, 5, nullptr, false));
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(manager.FindPin(5)->clockAction, nullptr);
}

TEST_F(GpiManagerTest, InputsReachWaitDialogsPausesAndAssignments)
{
    CDialogLEGpioMgr& manager = Make();
    manager.AssignPin(kGpiPlaylistTake, 7, nullptr, true);
    // An open wait dialog takes the awaited input; other inputs trigger.
    m_host.awaited = 7;
    manager.OnGPIInput(7, 0, 0, nullptr);
    EXPECT_TRUE(m_host.sent.empty());
    m_host.awaited = 8;
    manager.OnGPIInput(7, 0, 0, nullptr);
    EXPECT_EQ(m_host.sent, std::vector<std::string>{"take"});

    // An armed pin signals its pause instead, every time after.
    m_host.sent.clear();
    CGPIPin* pin = manager.FindPin(7);
    const std::shared_ptr<GpiPauseEvent> event = GetPinPauseEvent(*pin);
    EXPECT_EQ(event->GetName(), QStringLiteral("GPI 7 Pause Event"));
    EXPECT_FALSE(IsPinPauseReleased(*pin));
    manager.OnGPIInput(7, 0, 0, pin);
    EXPECT_TRUE(IsPinPauseReleased(*pin));
    GetPinPauseEvent(*pin);
    EXPECT_FALSE(IsPinPauseReleased(*pin));
    manager.OnGPIInput(7, 0, 0, pin);
    EXPECT_TRUE(IsPinPauseReleased(*pin));
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_EQ(pin->pauseArms, 2);
}

TEST_F(GpiManagerTest, HdWordsAndGenericEventsBecomeInputs)
{
    CDialogLEGpioMgr& manager = Make();
    manager.AssignPin(kGpiPlaylistTake, 2, nullptr, true);
    manager.AssignPin(kGpiPlaylistLineUp, 3, nullptr, true);
    // An idle word asserts nothing; a clear bit asserts its GPI.
    EXPECT_EQ(orvia::SendMessage(manager.GetReceiver(), orvia::msg::UWM_GPI_HD_WORD, 0, 0xFFFF, nullptr, 1000), true);
    EXPECT_TRUE(m_host.sent.empty());
    // Through the line thread: the word is read and posted to the manager.
    m_board.RaiseHdInput(0, static_cast<uint16_t>(~(1u << 1)));
    ASSERT_TRUE(orvia::WaitPumping([this] { return !m_host.sent.empty(); }, 10000));
    EXPECT_EQ(m_host.sent, std::vector<std::string>{"take"});

    // The older SD board's registered message of GPI 3.
    m_host.sent.clear();
    ASSERT_TRUE(orvia::SendMessage(manager.GetReceiver(), orvia::msg::UWM_GPI_BOARD_INPUT_FIRST + 2, 0, 0, nullptr,
                                   1000));
    EXPECT_EQ(m_host.sent, std::vector<std::string>{"line -1"});

    // The generic control's event on the configured edge only.
    m_host.sent.clear();
    manager.AssignPin(kGpiPlaylistTake, 33, nullptr, true);
    manager.OnGenericGPIEvent(0, 0, 0);
    EXPECT_TRUE(m_host.sent.empty());
    manager.OnGenericGPIEvent(0, 0, 1);
    EXPECT_EQ(m_host.sent, std::vector<std::string>{"take"});
}

TEST_F(GpiManagerTest, TheGenericEdgeIsKeptAndEdgeZeroFiresOnFalse)
{
    Make();
    m_manager.reset();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString edge = QStringLiteral("Generic GPI Leading Edge Trigger");
    EXPECT_EQ(store.GetDword(kKey, edge, 99), 1u) << "a new key gets the default edge";

    store.SetDword(kKey, edge, 0);
    CDialogLEGpioMgr& manager = Make();
    EXPECT_EQ(manager.GetLeadingEdgeTrigger(), 0);
    manager.AssignPin(kGpiPlaylistTake, 33, nullptr, true);
    manager.OnGenericGPIEvent(0, 0, 1);
    EXPECT_TRUE(m_host.sent.empty()) << "edge 0: turning true fires nothing";
    manager.OnGenericGPIEvent(0, 0, 0);
    EXPECT_EQ(m_host.sent, std::vector<std::string>{"take"});
    m_manager.reset();
    EXPECT_EQ(store.GetDword(kKey, edge, 99), 0u) << "stored again as it was";
}

TEST_F(GpiManagerTest, OutputsRunOnTheirOwnThreadsForTheirDevicesPulse)
{
    CDialogLEGpioMgr& manager = Make();
    const struct
    {
        int32_t number;
        int32_t width;
        int32_t pulse;
    } pulses[] = {{1, 6000, 250}, {1, -1, 250}, {1, 100, 100}, {50, 6000, 6000}, {60, 6000, 6000}};
    for (const auto& entry : pulses) {
        CGPIPin* pin = manager.FindPin(entry.number);
        pin->pulseWidth = entry.width;
        EXPECT_EQ(pin->device->GetPulseMillis(*pin), entry.pulse) << entry.number << " " << entry.width;
    }
    // Inputs are not driven.
    EXPECT_EQ(manager.DrivePin(33, CGPIPin::kActive), CGPIPin::kNotDriven);
    EXPECT_EQ(manager.DrivePin(99, CGPIPin::kActive), 0);
    CGPIPin* sd = manager.FindPin(2);
    sd->direction = CGPIPin::kOutput;
    sd->pulseWidth = 0;
    EXPECT_EQ(manager.DrivePin(2, CGPIPin::kPulse), CGPIPin::kThreadStarted);
    ASSERT_TRUE(m_board.WaitForLevelChanges(2, std::chrono::seconds(10)));
    EXPECT_EQ(m_board.GetCommands(), (std::vector<std::string>{"\\GO\\2\\0\\\\", "\\GO\\2\\1\\\\"}));
    // The generic device's "Default High" 1: active 1, inactive 0.
    EXPECT_EQ(manager.DrivePin(49, CGPIPin::kActive), CGPIPin::kThreadStarted);
    EXPECT_EQ(manager.DrivePin(49, CGPIPin::kInactive), CGPIPin::kThreadStarted);
    ASSERT_TRUE(m_board.WaitForLevelChanges(4, std::chrono::seconds(10)));
    // A long pulse under way ends with the manager.
    manager.FindPin(50)->pulseWidth = 600000;
    EXPECT_EQ(manager.DrivePin(50, CGPIPin::kPulse), CGPIPin::kThreadStarted);
    ASSERT_TRUE(m_board.WaitForLevelChanges(5, std::chrono::seconds(10)));
    m_manager.reset();
    const auto levels = m_board.GetLevelChanges();
    ASSERT_EQ(levels.size(), 6u);
    EXPECT_EQ(levels[5].target, "generic 0 pin 17");
    EXPECT_EQ(levels[5].level, 0);
    // A pin without a device drives nothing.
    CGPIPin copy;
    copy.direction = CGPIPin::kOutput;
    EXPECT_EQ(CGPIPin::Drive(copy, CGPIPin::kPulse), CGPIPin::kDeviceless);
}

TEST_F(GpiManagerTest, FailingHardwareEndsQuietly)
{
    // A board command that cannot be sent ends a pulse without its second
    // command; an HD line whose event fails has its device but no thread.
    m_board.RefuseCommands(true);
    m_board.FailHdLine(0);
    CDialogLEGpioMgr& manager = Make();
    EXPECT_EQ(manager.GetGPICount(), 4);
    CGPIPin* sd = manager.FindPin(1);
    sd->direction = CGPIPin::kOutput;
    EXPECT_EQ(manager.DrivePin(1, CGPIPin::kPulse), CGPIPin::kThreadStarted);
    m_manager.reset();
    EXPECT_TRUE(m_board.GetCommands().empty());
    EXPECT_TRUE(m_board.GetLevelChanges().empty());
}

TEST_F(GpiManagerTest, GlobalGpisAndBankSettingsAreStored)
{
    {
        CDialogLEGpioMgr& manager = Make();
        manager.SetGlobalGpisEnabled(true);
        CGPIPin* pin = manager.FindPin(3);
        pin->file = QStringLiteral("12");
        pin->SetOperation(kGpiGlobal);
        manager.GetGlobalGPIMap()[3] = pin;
        CGPIPin* empty = manager.FindPin(4);
        empty->SetOperation(kGpiGlobal);
        manager.GetGlobalGPIMap()[4] = empty;
        manager.FindPin(57)->description = QStringLiteral("Tally");
        EXPECT_TRUE(manager.PersistBankSettings(false));
        m_manager.reset();
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EXPECT_EQ(store.GetDword(kKey, QStringLiteral("GPI Enabled"), 0), 1u);
    EXPECT_EQ(store.GetDword(kKey, QStringLiteral("Default High"), 0), 1u);
    EXPECT_EQ(store.GetBinary(kKey, QStringLiteral("GPI 3 Enabled")), std::vector<uint8_t>{1});
    EXPECT_EQ(store.GetBinary(kKey, QStringLiteral("GPI 5 Enabled")), std::vector<uint8_t>{0});
    EXPECT_EQ(store.GetString(kKey, QStringLiteral("GPI 3 File")), QStringLiteral("12"));
    EXPECT_TRUE(store.GetValue(kKey, QStringLiteral("GPI 4 File")).has_value());
    // A file text longer than 255 characters is kept whole: a path cut
    // short would play another message or none.
    const QString longPath = QStringLiteral("/data/News/") + QString(300, QLatin1Char('x')) + QStringLiteral(".orv");
    store.SetString(kKey, QStringLiteral("GPI 3 File"), longPath);

    CDialogLEGpioMgr& manager = Make();
    EXPECT_TRUE(manager.AreGlobalGpisEnabled());
    EXPECT_EQ(manager.FindPin(3)->operation, kGpiGlobal);
    EXPECT_EQ(manager.FindPin(3)->file, longPath);
    EXPECT_EQ(manager.FindPin(4)->operation, kGpiGlobal);
    EXPECT_TRUE(manager.FindPin(4)->file.isEmpty());
    EXPECT_EQ(manager.FindPin(57)->description, QStringLiteral("Tally"));
    for (int32_t number = 1; number <= 72; ++number) {
        EXPECT_TRUE(manager.IsPinEnabled(number)) << number;
    }
    EXPECT_EQ(m_board.GetHdConfig(1), "1 -p1 0 -p2 0 -n 1 -P 100 -d 400 -w 1000 ");
}

TEST_F(GpiManagerTest, DamagedOrForeignBankArchivesChangeNothing)
{
    CDialogLEGpioMgr& manager = Make();
    // A device record of another pin count is read and skipped.
    SimulatedGpiBoard other;
    other.AddHdBoard(1);
    other.AddGenericDevice({8, -1, {}});
    {
        CDialogLEGpioMgr foreign(&other, nullptr);
        foreign.FindPin(1)->description = QStringLiteral("Foreign");
        foreign.FindPin(9)->description = QStringLiteral("HD");
        foreign.PersistBankSettings(false);
    }
    // The foreign generic device of 8 pins, where this machine has 24, is
    // read and skipped; the HD board's record of 16 pins applies.
    EXPECT_TRUE(manager.PersistBankSettings(true));
    EXPECT_EQ(manager.FindPin(33)->description, QString());
    EXPECT_EQ(manager.FindPin(57)->description, QStringLiteral("HD"));

    const auto bytes = orvia::ServiceOrDefault<CRegistryStore>().GetBinary(kKey, QStringLiteral("Generic GPIs"));
    ASSERT_TRUE(bytes.has_value());
    std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + static_cast<ptrdiff_t>(bytes->size() / 2));
    orvia::ServiceOrDefault<CRegistryStore>().SetBinary(kKey, QStringLiteral("Generic GPIs"), cut);
    EXPECT_THROW(manager.PersistBankSettings(true), CArchiveException);
}

} // namespace
