// The Zarn device's life over the simulated board: settings stored and
// read back (and a damaged value left out), discovery keeping what was in
// use, shutdown and restart, port names, GPI inputs and outputs, and the
// system time code.

#include "ZarnTestBoards.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/threads/ThreadEvent.h"

namespace orvia::test {
namespace {

using devices::CZarnHardware;

const QString kZarnKey = QStringLiteral("Zarn Config");

bool ZarnHardwarePromptSays(const PromptCollector& prompts, const QString& text)
{
    for (const PromptRecord& record : prompts.Records())
        if (record.text.contains(text))
            return true;
    return false;
}

TEST(ZarnSettings, WithoutTheLibraryTheDeviceStaysClosedAndStillSaves)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(kZarnKey);
    CZarnHardware zarn;
    EXPECT_TRUE(zarn.IsClosed());
    EXPECT_FALSE(zarn.OpenBoards());
    // The key a first load made is empty: that load answered false and wrote nothing.
    EXPECT_TRUE(store.KeyExists(kZarnKey));
    EXPECT_TRUE(store.EnumValues(kZarnKey).isEmpty());
    EXPECT_FALSE(zarn.LoadSettings(false));
    const auto boards = store.GetBinary(kZarnKey, QStringLiteral("VardoHW"));
    ASSERT_TRUE(boards.has_value());
    EXPECT_EQ(boards->size(), 1632u);
    EXPECT_EQ(store.GetBinary(kZarnKey, QStringLiteral("GpiDesc"))->size(), 1024u);
    EXPECT_TRUE(zarn.LoadSettings(true));
}

TEST(ZarnSettings, AValueOfAnotherSizeKeepsTheClearedDefaults)
{
    WriteZarnConfig({1}, {});
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetBinary(kZarnKey, QStringLiteral("DevConnect"), std::vector<uint8_t>(63, 2));
    store.SetDword(kZarnKey, QStringLiteral("SystemTC"), 7);
    CZarnHardware zarn;
    EXPECT_FALSE(zarn.LoadSettings(true));
    for (int32_t device = 1; device <= CZarnHardware::kDevices; ++device)
        EXPECT_EQ(zarn.DeviceState(device), CZarnHardware::kFree);
    EXPECT_EQ(zarn.GetSystemTimeCodeMode(), 0);
}

TEST(ZarnNames, PortTextsGiveTheirDeviceNumber)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kZarnKey);
    CZarnHardware zarn;
    int32_t board = 99;
    int32_t port = 99;
    EXPECT_EQ(zarn.SplitName(QStringLiteral("* Port  5 : Deck Online (VTR A)"), board, port), 5);
    EXPECT_EQ(board, 1);
    EXPECT_EQ(port, 0);
    board = port = 99;
    EXPECT_EQ(zarn.SplitName(QStringLiteral("no number here"), board, port), -1);
    EXPECT_EQ(board, 99);
    EXPECT_EQ(port, 99);
    EXPECT_EQ(zarn.SplitName(QStringLiteral("  Port 17 : x"), board, port), -1);
    EXPECT_EQ(board, -1);
    EXPECT_EQ(zarn.DeviceNumberOf(QStringLiteral("+ Port 16 : x")), 16);
}

class ZarnLifecycle : public ZarnBoardTest
{
};

TEST_F(ZarnLifecycle, DecksInUseAreConnectedAgainAfterARestart)
{
    EXPECT_TRUE(m_zarn->Connected(1));
    EXPECT_TRUE(m_zarn->Connected(3));
    EXPECT_FALSE(m_zarn->Connected(2));
    EXPECT_TRUE(m_zarn->Shutdown(10000));
    EXPECT_TRUE(m_zarn->IsClosed());
    EXPECT_FALSE(m_zarn->Stop(1));
    // The shutdown stored the decks as connected; discovery keeps them in
    // use and connects them again.
    const auto states = orvia::ServiceOrDefault<CRegistryStore>().GetBinary(kZarnKey, QStringLiteral("DevConnect"));
    ASSERT_TRUE(states.has_value());
    EXPECT_EQ((*states)[0], CZarnHardware::kConnected);
    EXPECT_TRUE(m_zarn->Restart(true));
    EXPECT_TRUE(m_zarn->Connected(1));
    EXPECT_EQ(SimZarnBoards::LinesStartingWith("DevConnect(1)").size(), 1u);
    EXPECT_TRUE(m_zarn->Stop(1));
}

TEST_F(ZarnLifecycle, AnArmedInputSetsItsEventEachTimeItFires)
{
    ThreadEvent* event = m_zarn->WaitForGPIInput(0, 0);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->IsSet());
    EXPECT_TRUE(SimZarnBoards::RaiseGpi(0, 0));
    EXPECT_TRUE(event->Wait(2000));
    // Automatic reset: one firing, one wake.
    EXPECT_FALSE(event->IsSet());
    EXPECT_EQ(m_zarn->WaitForGPIInput(0, 0), event);
    EXPECT_TRUE(SimZarnBoards::RaiseGpi(0, 0));
    EXPECT_TRUE(event->Wait(2000));
    // Index 2 was never allocated: no wait, and no message for it.
    PromptCollector prompts(PromptCollector::Scope::Process);
    EXPECT_EQ(m_zarn->WaitForGPIInput(0, 2), nullptr);
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_EQ(m_zarn->WaitForGPIInput(4, 0), nullptr);
    EXPECT_TRUE(ZarnHardwarePromptSays(prompts, QStringLiteral("Invalid GPI encountered : board(4) gpi(0).")));
}

TEST_F(ZarnLifecycle, OutputsAreDrivenAndInputsRefuseThem)
{
    EXPECT_EQ(m_zarn->GetGPIDirection(1), CZarnHardware::kGpiInput);
    EXPECT_EQ(m_zarn->GetGPIDirection(2), CZarnHardware::kGpiOutput);
    EXPECT_TRUE(m_zarn->IsGPIConfigured(2));
    EXPECT_FALSE(m_zarn->IsGPIConfigured(3));
    EXPECT_EQ(m_zarn->GpiListText(2), QStringLiteral("* GPI  2 : OUTPUT ()"));
    EXPECT_TRUE(m_zarn->GPIOutput(0, 1, 2, -1, -1));
    EXPECT_EQ(SimZarnBoards::GpoCount(0, 1), 1);
    PromptCollector prompts(PromptCollector::Scope::Process);
    EXPECT_FALSE(m_zarn->GPIOutput(0, 0, 2, -1, -1));
    EXPECT_TRUE(ZarnHardwarePromptSays(prompts, QStringLiteral("GPI output command failed for GPI 1.")));
}

class ZarnSystemTimeCode : public ZarnBoardTest
{
protected:
    int SystemTimeCodeMode() const override { return 1; }
};

TEST_F(ZarnSystemTimeCode, TheBoardsTimeCodeIsReadWhileTheModeIsOn)
{
    SimZarnBoards::Set("tc_word", 0x01020304);
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    EXPECT_TRUE(ZarnWaitFor([&] {
        return m_zarn->GetSystemTimeCode(-1, hours, minutes, seconds, frames) && hours == 1 && frames == 4;
    }));
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(m_zarn->GetSystemTimeCodeFrames(0), ((1 * 60 + 2) * 60 + 3) * 30 + 4);
    m_zarn->SetSystemTimeCodeMode(0);
    EXPECT_FALSE(m_zarn->GetSystemTimeCode(0, hours, minutes, seconds, frames));
    EXPECT_EQ(m_zarn->GetSystemTimeCodeFrames(0), 0);
}

} // namespace
} // namespace orvia::test
