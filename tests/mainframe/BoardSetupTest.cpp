// The board setup and hardware records the main frame reads and writes back
// at start-up: the newer values, the older "Board Setup" and "Settings"
// forms converted, the board kinds normalised, values of a wrong size, and
// the safe-title area as fractions of the canvas.

#include "mainframe/MainFrameTestSupport.h"

#include "output/manager/SdBoardSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using BoardSetupTest = MainFrameTest;

const QString kConfig = QStringLiteral("ZarnLE Config");

std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> out;
    for (const int32_t w : words) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    }
    return out;
}

// Stored kinds as the board searches of older versions wrote them.
TEST_F(BoardSetupTest, OlderBoardKindsReadAsTheCurrentKindWithItsVariant)
{
    struct Case
    {
        int32_t kind, variant, readKind, readVariant;
    };
    const Case cases[] = {{4, 3, 1, 0}, {5, 2, 1, 0}, {6, 0, 1, 1}, {7, 2, 7, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    BoardSetupExtended stored;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        stored.slots[i] = {cases[i].kind, cases[i].variant};
    store->SetBinary(kConfig, QStringLiteral("Board Setup Extended"), stored.ToBytes());
    BoardSetupExtended setup;
    CMainFrame::InitBoardSetup(setup);
    EXPECT_TRUE(frame->LoadBoardSetup(true, nullptr, &setup));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(setup.slots[i].usage, cases[i].readKind) << "kind " << cases[i].kind;
        EXPECT_EQ(setup.slots[i].options, cases[i].readVariant) << "kind " << cases[i].kind;
    }
}

TEST_F(BoardSetupTest, OnlyTheOlderBoardSetupGivesFrameBuffersFourToSevenKindZero)
{
    store->SetBinary(kConfig, QStringLiteral("Board Setup"),
                     Words({2, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 8, 1, 4}));
    BoardSetupExtended setup;
    setup.slots[5] = {3, 3};
    CMainFrame::InitBoardSetup(setup);
    EXPECT_TRUE(frame->LoadBoardSetup(true, nullptr, &setup));
    EXPECT_EQ(setup.slots[0].usage, 2);
    EXPECT_EQ(setup.slots[0].options, 9);
    EXPECT_EQ(setup.slots[2].usage, 7);
    EXPECT_EQ(setup.slots[2].options, 1);
    EXPECT_EQ(setup.slots[3].usage, 1) << "kind 5 normalised";
    EXPECT_EQ(setup.slots[3].options, 0);
    for (std::size_t i = 4; i < 8; ++i)
        EXPECT_EQ(setup.slots[i].usage, 0) << "FB" << i;
}

// A value of the wrong size counts as missing: logged, the defaults stay,
// and the start-up writes both forms back.
TEST_F(BoardSetupTest, ValuesOfAWrongSizeKeepTheDefaultsAndTheStartUpWritesThemBack)
{
    LogCapture log;
    store->SetBinary(kConfig, QStringLiteral("Board Setup Extended"), std::vector<uint8_t>(63, 7));
    store->SetBinary(kConfig, QStringLiteral("Settings"), std::vector<uint8_t>(100, 1));
    store->CreateKey(QStringLiteral("OrviaStatus"));
    HardwareSettingsBlock records;
    BoardSetupExtended setup;
    frame->RestoreBoardSetup(&records, &setup);
    EXPECT_EQ(log.Count("SplashScreen", "Could not retrieve board setup (80 bytes) from registry; 0 bytes returned"), 1u);
    EXPECT_EQ(log.Count("SplashScreen", "Could not retrieve hardware settings (4824 bytes) from registry; 100 bytes returned"),
              1u);
    EXPECT_EQ(log.Count("SplashScreen", "Could not restore hardware configuration from registry"), 1u);
    EXPECT_FALSE(store->KeyExists(QStringLiteral("OrviaStatus")));
    EXPECT_EQ(records[0].backgroundLine, 20);
    EXPECT_EQ(records[0].videoStandard, 0x210);
    EXPECT_EQ(store->GetBinary(kConfig, QStringLiteral("Board Setup Extended")), std::vector<uint8_t>(64, 0));
    const auto older = store->GetBinary(kConfig, QStringLiteral("Board Setup"));
    ASSERT_TRUE(older);
    EXPECT_EQ(*older, Words({0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0}));
    for (int i = 0; i < 8; ++i) {
        const auto record = store->GetBinary(QStringLiteral("ZarnLE Config\\Settings"), QStringLiteral("FB%1").arg(i));
        ASSERT_TRUE(record) << i;
        EXPECT_EQ(*record, WriteOutputSettings(HardwareSettingsRecord{}));
    }
    // From now on the newer values read without a word.
    LogCapture again;
    EXPECT_TRUE(frame->LoadBoardSetup(true, &records, &setup));
    EXPECT_EQ(again.Count("SplashScreen", "Could not"), 0u);
}

TEST_F(BoardSetupTest, TheOlderSettingsValueConvertsIntoTheFirstFourRecords)
{
    struct Case
    {
        uint8_t byte0;
        int32_t storedStandard, readStandard;
    };
    const Case cases[] = {{1, 0x99, 0x311}, {0, 0x99, 0x210}, {255, 0x99, 0x99}};
    for (const Case& c : cases) {
        std::vector<uint8_t> legacy(4836, 0);
        legacy[0] = c.byte0;
        legacy[1] = 255;
        legacy[8] = 12; // a background line below 20
        legacy[8 + 4] = 33;
        legacy[4792] = static_cast<uint8_t>(c.storedStandard);
        store->SetBinary(kConfig, QStringLiteral("Settings"), legacy);
        HardwareSettingsBlock records;
        CMainFrame::InitHardwareRecords(records);
        records[5].backgroundLine = 77;
        EXPECT_TRUE(frame->LoadBoardSetup(true, &records, nullptr)) << "a 4836-byte value is taken";
        EXPECT_EQ(records[0].videoStandard, c.readStandard) << int(c.byte0);
        EXPECT_EQ(records[0].backgroundLine, 20);
        EXPECT_EQ(records[1].backgroundLine, 33);
        EXPECT_EQ(records[5].backgroundLine, 77) << "frame buffers 4 to 7 keep what they held";
    }
}

TEST_F(BoardSetupTest, TheSafeTitleAreaIsStoredAsFractionsAndCentredWhenAValueIsMissing)
{
    frame->SetCanvasResolution(1000, 500);
    CMainFrame::SafeTitleArea area;
    area.left = 100;
    area.top = 50;
    area.width = 800;
    area.height = 400;
    area.widthPercent = 50;
    area.heightPercent = 40;
    frame->SetSafeTitleArea(area);
    EXPECT_FALSE(frame->LoadSaveSafeTitle(false));
    EXPECT_EQ(store->GetString(QStringLiteral("SafeTitle"), QStringLiteral("Left")), QStringLiteral("0.100000"));
    EXPECT_EQ(store->GetString(QStringLiteral("SafeTitle"), QStringLiteral("Height")), QStringLiteral("0.800000"));
    store->SetString(QStringLiteral("SafeTitle"), QStringLiteral("Width"), QStringLiteral("0.5"));
    EXPECT_TRUE(frame->LoadSaveSafeTitle(true));
    EXPECT_FLOAT_EQ(frame->GetSafeTitleArea().width, 500.0f);

    // Three values: the area centred from its percentages.
    store->DeleteValue(QStringLiteral("SafeTitle"), QStringLiteral("Left"));
    EXPECT_FALSE(frame->LoadSaveSafeTitle(true));
    const CMainFrame::SafeTitleArea centred = frame->GetSafeTitleArea();
    EXPECT_FLOAT_EQ(centred.width, 500.0f);
    EXPECT_FLOAT_EQ(centred.height, 200.0f);
    EXPECT_FLOAT_EQ(centred.left, 250.0f);
    EXPECT_FLOAT_EQ(centred.top, 150.0f);
}

} // namespace
} // namespace orvia::test
