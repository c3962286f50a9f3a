// The stored settings of the older SD board family: one output's 56 bytes,
// the legacy four-channel value converted, the board-slot forms and their
// conversions, and the outputs' settings as the frame-buffer manager loads
// them from the registry.

#include "output/manager/SdBoardSettings.h"

#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::BoardSetupExtended;
using orvia::HardwareSettingsBlock;
using orvia::HardwareSettingsRecord;
using orvia::SdBoardLegacySettings;

void PutI32(std::vector<uint8_t>& bytes, std::size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

// A legacy value with each channel's standard and genlock set, no overrides.
std::vector<uint8_t> LegacyValue(uint8_t standardOverride, uint8_t genlockOverride)
{
    std::vector<uint8_t> bytes(orvia::kLegacySettingsBytes, 0);
    bytes[0] = standardOverride;
    bytes[1] = genlockOverride;
    const int32_t lines[4] = {5, -3, 20, 31};
    for (std::size_t i = 0; i < 4; ++i) {
        PutI32(bytes, 8 + 4 * i, lines[i]);
        PutI32(bytes, 40 + 4 * i, 0x00070000 | static_cast<int32_t>(i + 1)); // vertical 1..4, advanced 7
        PutI32(bytes, 4728 + 4 * i, 3);                                       // free run
        PutI32(bytes, 4760 + 4 * i, 48 + static_cast<int32_t>(i));
        PutI32(bytes, 4792 + 4 * i, 2080);                                    // "NTSCp"
    }
    bytes[4812 + 2] = 1;
    return bytes;
}

TEST(SdBoardSettings, LegacyValueBecomesOutputsZeroToThree)
{
    const struct { uint8_t standard, genlock; int32_t wantStandard, wantGenlock; } cases[] = {
        {0xFF, 0xFF, 2080, 3}, {0, 0, 528, 1}, {1, 2, 785, 0}, {7, 0xFE, 785, 0},
    };
    for (const auto& c : cases) {
        SdBoardLegacySettings legacy;
        ASSERT_TRUE(legacy.FromBytes(LegacyValue(c.standard, c.genlock)));
        HardwareSettingsBlock outputs{};
        outputs[4].backgroundLine = 77;
        outputs[7].internalKeyer = false;
        for (auto& output : outputs) {
            output.internalKeyer = false;
        }
        outputs[5].colourPhase = 99;
        orvia::FromLegacySettings(legacy, outputs);
        const int32_t lines[4] = {20, 20, 20, 31};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(outputs[i].backgroundLine, lines[i]);
            EXPECT_EQ(outputs[i].videoStandard, c.wantStandard);
            EXPECT_EQ(outputs[i].genlock, c.wantGenlock);
            EXPECT_EQ(outputs[i].verticalAdjust, static_cast<int16_t>(i + 1));
            EXPECT_EQ(outputs[i].advanced, 7);
            EXPECT_EQ(outputs[i].colourPhase, 48 + static_cast<int32_t>(i));
            EXPECT_TRUE(outputs[i].internalKeyer);
            EXPECT_EQ(outputs[i].programInLayer, i == 2);
        }
        EXPECT_EQ(outputs[4].backgroundLine, 77);
        EXPECT_EQ(outputs[5].colourPhase, 99);
        EXPECT_FALSE(outputs[7].internalKeyer);
    }
    // The longer form is taken by its first 4824 bytes; other sizes are refused.
    SdBoardLegacySettings legacy;
    std::vector<uint8_t> longer = LegacyValue(0, 0);
    longer.resize(orvia::kLegacySettingsLongBytes, 0xAB);
    EXPECT_TRUE(legacy.FromBytes(longer));
    EXPECT_FALSE(legacy.FromBytes(std::vector<uint8_t>(4823, 0)));
    EXPECT_FALSE(legacy.FromBytes(std::vector<uint8_t>(4825, 0)));
}

TEST(SdBoardSettings, OneOutputsRecordRoundTripsAndOtherSizesAreRefused)
{
    HardwareSettingsRecord record;
    record.ancillaryPassThrough = true;
    record.backgroundLine = 22;
    record.horizontalAdjust = -7;
    record.verticalAdjust = -3;
    record.advanced = 9;
    record.genlock = 4;
    record.genlockFlags = 1;
    record.videoStandard = 785;
    record.internalKeyer = false;
    record.ancillaryFromProgramIn = true;
    const std::vector<uint8_t> bytes = orvia::WriteOutputSettings(record);
    ASSERT_EQ(bytes.size(), orvia::kOutputSettingsBytes);
    EXPECT_EQ(bytes[48], 0x11);
    EXPECT_EQ(bytes[49], 0x03);
    HardwareSettingsRecord read;
    ASSERT_TRUE(orvia::ReadOutputSettings(bytes, &read));
    EXPECT_EQ(orvia::WriteOutputSettings(read), bytes);
    EXPECT_EQ(read.verticalAdjust, -3);
    EXPECT_FALSE(read.internalKeyer);
    HardwareSettingsRecord kept;
    EXPECT_FALSE(orvia::ReadOutputSettings(std::vector<uint8_t>(55, 0), &kept));
    EXPECT_EQ(kept.backgroundLine, 20);
    EXPECT_EQ(kept.videoStandard, 528);
}

TEST(SdBoardSettings, BoardSetupFormsConvertBothWays)
{
    BoardSetupExtended extended;
    for (int32_t k = 0; k < BoardSetupExtended::kSlots; ++k) {
        extended.slots[static_cast<std::size_t>(k)] = {k + 1, 100 + k};
    }
    orvia::BoardSetup setup;
    setup.FromExtended(extended);
    for (int32_t w = 4; w < 16; ++w) {
        EXPECT_EQ(setup.words[static_cast<std::size_t>(w)], -1) << w;
    }
    EXPECT_EQ(setup.words[0], 1);
    EXPECT_EQ(setup.words[19], 103);
    orvia::BoardSetup read;
    ASSERT_TRUE(read.FromBytes(setup.ToBytes()));
    EXPECT_EQ(read.words, setup.words);

    BoardSetupExtended back;
    back.slots[6] = {42, 43};
    back.FromBoardSetup(read);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(back.slots[k].usage, extended.slots[k].usage);
        EXPECT_EQ(back.slots[k].options, extended.slots[k].options);
    }
    EXPECT_EQ(back.slots[6].usage, 42);
    EXPECT_EQ(back.slots[4].usage, 0);
    BoardSetupExtended again;
    ASSERT_TRUE(again.FromBytes(back.ToBytes()));
    EXPECT_EQ(again.ToBytes(), back.ToBytes());
    EXPECT_FALSE(again.FromBytes(std::vector<uint8_t>(80, 0)));
    EXPECT_FALSE(read.FromBytes(std::vector<uint8_t>(64, 0)));
}

TEST(SdBoardSettings, TheManagerLoadsTheStoredOutputsOrConvertsTheLegacyValue)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString config = QStringLiteral("ZarnLE Config");
    const QString settings = QStringLiteral("ZarnLE Config\\Settings");
    store.DeleteKey(settings);
    ASSERT_TRUE(store.CreateKey(config));
    ASSERT_TRUE(store.SetBinary(config, QStringLiteral("Settings"), LegacyValue(1, 0xFF)));
    HardwareSettingsBlock outputs = orvia::LoadHardwareSettings(store);
    EXPECT_EQ(outputs[0].videoStandard, 785);
    EXPECT_EQ(outputs[1].backgroundLine, 20);
    EXPECT_EQ(outputs[4].videoStandard, 528); // the default

    HardwareSettingsRecord stored;
    stored.colourPhase = 12;
    ASSERT_TRUE(store.CreateKey(settings));
    ASSERT_TRUE(store.SetBinary(settings, QStringLiteral("FB2"), orvia::WriteOutputSettings(stored)));
    ASSERT_TRUE(store.SetBinary(settings, QStringLiteral("FB3"), std::vector<uint8_t>(10, 0xFF)));
    outputs = orvia::LoadHardwareSettings(store);
    EXPECT_EQ(outputs[2].colourPhase, 12);
    EXPECT_EQ(outputs[0].videoStandard, 528) << "the legacy value is not read beside the present form";
    EXPECT_EQ(outputs[3].colourPhase, 48) << "a bad value keeps the defaults";
    store.DeleteKey(settings);
    store.DeleteValue(config, QStringLiteral("Settings"));
}

TEST(SdBoardSettings, ValidationPutsEveryFieldBackInItsRange)
{
    struct Case
    {
        const char* what;
        void (*spoil)(orvia::HardwareSettingsRecord&);
        bool (*kept)(const orvia::HardwareSettingsRecord&);
    };
    const Case cases[] = {
        {"background line 64", [](orvia::HardwareSettingsRecord& r) { r.backgroundLine = 64; },
         [](const orvia::HardwareSettingsRecord& r) { return r.backgroundLine == 20; }},
        {"background line -1", [](orvia::HardwareSettingsRecord& r) { r.backgroundLine = -1; },
         [](const orvia::HardwareSettingsRecord& r) { return r.backgroundLine == 20; }},
        {"reset line 5", [](orvia::HardwareSettingsRecord& r) { r.ancillaryResetLine = 5; },
         [](const orvia::HardwareSettingsRecord& r) { return r.ancillaryResetLine == 10; }},
        {"reset line 12 stays", [](orvia::HardwareSettingsRecord& r) { r.ancillaryResetLine = 12; },
         [](const orvia::HardwareSettingsRecord& r) { return r.ancillaryResetLine == 12; }},
        {"colour phase 256", [](orvia::HardwareSettingsRecord& r) { r.colourPhase = 256; },
         [](const orvia::HardwareSettingsRecord& r) { return r.colourPhase == 48; }},
        {"video-in layer 2", [](orvia::HardwareSettingsRecord& r) { r.videoInLayer = 2; },
         [](const orvia::HardwareSettingsRecord& r) { return r.videoInLayer == 0; }},
        {"unoffered genlock 4", [](orvia::HardwareSettingsRecord& r) { r.genlock = 4; },
         [](const orvia::HardwareSettingsRecord& r) { return r.genlock == 1; }},
        {"offered genlock 3", [](orvia::HardwareSettingsRecord& r) { r.genlock = 3; },
         [](const orvia::HardwareSettingsRecord& r) { return r.genlock == 3; }},
        {"genlock 35 reads as source 3", [](orvia::HardwareSettingsRecord& r) { r.genlock = 35; },
         [](const orvia::HardwareSettingsRecord& r) { return r.genlock == 35; }},
        {"horizontal outside the board's range", [](orvia::HardwareSettingsRecord& r) { r.horizontalAdjust = 99; },
         [](const orvia::HardwareSettingsRecord& r) { return r.horizontalAdjust == 2; }},
        {"vertical outside the board's range", [](orvia::HardwareSettingsRecord& r) { r.verticalAdjust = -9; },
         [](const orvia::HardwareSettingsRecord& r) { return r.verticalAdjust == 1; }},
    };
    const orvia::OutputAdjustRange horizontal{-10, 10, 2};
    const orvia::OutputAdjustRange vertical{-4, 4, 1};
    constexpr int32_t kSdReference = 0xF;
    for (const Case& c : cases) {
        orvia::HardwareSettingsRecord record;
        c.spoil(record);
        orvia::ValidateOutputSettings(record, kSdReference, &horizontal, &vertical);
        EXPECT_TRUE(c.kept(record)) << c.what;
    }
    // Without ranges the adjusts are the board's business.
    orvia::HardwareSettingsRecord record;
    record.horizontalAdjust = 99;
    orvia::ValidateOutputSettings(record, 0, nullptr, nullptr);
    EXPECT_EQ(record.horizontalAdjust, 99);
    EXPECT_EQ(record.genlock, 1) << "no source offered";
}

} // namespace
