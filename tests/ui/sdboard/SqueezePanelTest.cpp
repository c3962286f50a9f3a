// The board tools panel: its effect settings in the registry and the wait
// for a board to become idle.

#include "SqueezeToolFixture.h"

#include "ui/sdboard/BlixEffectSettings.h"

namespace {

using SqueezePanel = orvia::test::SqueezeToolTest;
using orvia::ui::CBlixEffectSettings;
using orvia::ui::CBlixPanel;

const QString kSqueezePanelKey = QStringLiteral("Blix Tools\\Preference");

TEST_F(SqueezePanel, AFirstRunStoresTheDefaultEffectSettingsAtExit)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EXPECT_TRUE(store.KeyExists(kSqueezePanelKey)) << "the key is made at once";
    EXPECT_TRUE(store.EnumValues(kSqueezePanelKey).isEmpty()) << "nothing is read or written yet";
    panel.reset();
    EXPECT_EQ(store.GetDword(kSqueezePanelKey, QStringLiteral("Effect"), 0), 1u);
    EXPECT_EQ(store.GetDword(kSqueezePanelKey, QStringLiteral("Second Effect"), 0), 12u);
    EXPECT_EQ(store.GetDword(kSqueezePanelKey, QStringLiteral("Air"), 7), 0xFFFFFFFFu) << "no current SD board";
    int32_t first = 0, second = 0;
    for (const QString& name : store.EnumValues(kSqueezePanelKey)) {
        if (!name.startsWith(QStringLiteral("1st Effect - ")) && !name.startsWith(QStringLiteral("2nd Effect - ")))
            continue;
        (name.startsWith(QStringLiteral("1st")) ? first : second)++;
        EXPECT_EQ(store.GetBinary(kSqueezePanelKey, name)->size(), 28u) << name.toStdString();
    }
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, 9);
    const auto none = store.GetBinary(kSqueezePanelKey, QStringLiteral("1st Effect - None"));
    CBlixEffectSettings::EffectRecord record{};
    std::memcpy(&record, none->data(), sizeof record);
    EXPECT_EQ(record.rate, 10);
    EXPECT_EQ(record.firstParameter, 100);
    EXPECT_EQ(record.last, 2);
}

TEST_F(SqueezePanel, AStoredSecondEffectAbove12ReadsAs12)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(kSqueezePanelKey, QStringLiteral("Second Effect"), 20);
    store.SetDword(kSqueezePanelKey, QStringLiteral("Effect"), 5);
    // A value larger than its record is not read.
    store.SetBinary(kSqueezePanelKey, QStringLiteral("1st Effect - Wipe"), std::vector<uint8_t>(40, 0xFF));
    CBlixPanel again(nullptr);
    EXPECT_EQ(again.EffectSettings().SecondEffect(), 12);
    EXPECT_EQ(again.EffectSettings().FirstEffect(), 5);
    EXPECT_EQ(again.EffectSettings().First(6).rate, 80);
}

TEST_F(SqueezePanel, WaitingForABusyBoardTimesOutAfterThreePolls)
{
    busy = {false, true, false};
    bool timedOut = false;
    EXPECT_TRUE(panel->WaitBoardIdle(1, 100, 250, &timedOut));
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(sleeps, (std::vector<int32_t>{10, 100, 100, 100}));
}

TEST_F(SqueezePanel, AnIdleBoardEndsTheWaitAtOnceAndABoardThatIsNoSdBoardIsNotWaitedFor)
{
    busy = {false, false, false};
    bool timedOut = true;
    EXPECT_FALSE(panel->WaitBoardIdle(2, 100, 20000, &timedOut));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(sleeps, std::vector<int32_t>{10});
    EXPECT_EQ(CBlixPanel::BoardPollTimerId(2), 0x800002);
    sleeps.clear();
    EXPECT_FALSE(panel->WaitBoardIdle(3, 100, 20000, &timedOut)) << "output 3 is no SD board";
    EXPECT_EQ(sleeps, std::vector<int32_t>{10});
    EXPECT_FALSE(panel->WaitBoardIdle(-1, 100, 20000, &timedOut)) << "no current SD board";
}

} // namespace
