// What the effects boards check and convert of the signal: the ancillary
// packets they are asked to insert, the genlock source numbers, and the
// colours of a captured HD picture of the second model.

#include "output/effectsboard/AncPacketCheck.h"
#include "output/effectsboard/CaptureColour.h"
#include "output/effectsboard/EffectsBoardVocabulary.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace {

using orvia::AncPacket;

AncPacket GoodPacket()
{
    AncPacket packet;
    packet.line = 9;
    packet.position = 0;
    packet.did = 0x41;
    packet.sdid = 0x05;
    packet.count = 2;
    packet.words = {0x100, 0x200};
    return packet;
}

struct AncCase
{
    const char* label;
    int32_t code;
    void (*change)(AncPacket&);
    int32_t expected;
};

class EffectsBoardAncPackets : public testing::TestWithParam<AncCase>
{
};

TEST_P(EffectsBoardAncPackets, AnswerTheFirstFailingCheck)
{
    AncPacket packet = GoodPacket();
    GetParam().change(packet);
    EXPECT_EQ(orvia::ValidateAncPacket(GetParam().code, packet), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, EffectsBoardAncPackets,
    testing::Values(
        AncCase{"valid_sd", 525, [](AncPacket&) {}, 0},
        AncCase{"line10_525", 525, [](AncPacket& p) { p.line = 10; }, 16800},
        AncCase{"line14_525", 525, [](AncPacket& p) { p.line = 14; }, 16800},
        AncCase{"line20_525", 525, [](AncPacket& p) { p.line = 20; }, 16800},
        AncCase{"line0", 525, [](AncPacket& p) { p.line = 0; }, 16800},
        AncCase{"line6_625", 625, [](AncPacket& p) { p.line = 6; }, 16800},
        AncCase{"line22_625", 625, [](AncPacket& p) { p.line = 22; }, 0},
        AncCase{"line7_1080", 159, [](AncPacket& p) { p.line = 7; }, 16800},
        AncCase{"line25_720", 359, [](AncPacket& p) { p.line = 25; }, 0},
        AncCase{"progressive_sd", 529, [](AncPacket&) {}, 16800},
        AncCase{"did256", 525, [](AncPacket& p) { p.did = 256; }, 16804},
        AncCase{"did_before_count", 525, [](AncPacket& p) { p.did = 256; p.count = 1; }, 16804},
        AncCase{"sdid256", 525, [](AncPacket& p) { p.sdid = 256; }, 16805},
        AncCase{"count1", 525, [](AncPacket& p) { p.count = 1; }, 16803},
        AncCase{"count255", 525, [](AncPacket& p) { p.count = 255; }, 16803},
        AncCase{"count0", 525, [](AncPacket& p) { p.count = 0; p.words.clear(); }, 0},
        AncCase{"word3", 525, [](AncPacket& p) { p.words[1] = 3; }, 16802},
        AncCase{"word1020", 525, [](AncPacket& p) { p.words[0] = 1020; }, 16802},
        AncCase{"words_missing", 525, [](AncPacket& p) { p.count = 4; }, 16802},
        AncCase{"sd_last_place", 525, [](AncPacket& p) { p.position = 720 - 4 - 1; }, 0},
        AncCase{"sd_past_line", 525, [](AncPacket& p) { p.position = 720 - 4; }, 16801},
        AncCase{"hd_last_place", 159, [](AncPacket& p) { p.position = 1920 - 7 - 2 - 1; }, 0},
        AncCase{"hd_past_line", 159, [](AncPacket& p) { p.position = 1920 - 7 - 2; }, 16801}),
    [](const testing::TestParamInfo<AncCase>& info) { return std::string(info.param.label); });

TEST(EffectsBoardGenlock, SourcesMapBothWaysAndUnknownsAreMinusOne)
{
    const std::array<std::pair<int32_t, int32_t>, 4> pairs = {{{0, 0}, {1, 2}, {3, 3}, {4, 1}}};
    for (const auto& [system, board] : pairs) {
        EXPECT_EQ(orvia::BoardGenlockFromSystem(system), board);
        EXPECT_EQ(orvia::SystemGenlockFromBoard(board), system);
    }
    EXPECT_EQ(orvia::BoardGenlockFromSystem(2), -1);
    EXPECT_EQ(orvia::SystemGenlockFromBoard(4), -1);
    EXPECT_EQ(orvia::SystemGenlockFromBoard(-1), -1);
}

TEST(EffectsBoardCapture, YCbCrPixelsBecomeBgrAndKeepTheirAlpha)
{
    // (Cb, Y, Cr, A): black, white, a saturated red and a value past the range.
    std::array<uint8_t, 16> pixels = {128, 16, 128, 7, 128, 235, 128, 255, 90, 81, 240, 0, 255, 255, 255, 1};
    orvia::ConvertCapturedYCbCrToBgr(pixels.data(), 4);
    EXPECT_EQ((std::array<uint8_t, 4>{pixels[0], pixels[1], pixels[2], pixels[3]}), (std::array<uint8_t, 4>{0, 0, 0, 7}));
    EXPECT_EQ((std::array<uint8_t, 4>{pixels[4], pixels[5], pixels[6], pixels[7]}),
              (std::array<uint8_t, 4>{255, 255, 255, 255}));
    // Red: B = 1.1625 * 65 + 2.1186 * -38 = -4.9 -> 0; G = 75.56 + 8.13 - 59.86 = 23.8 -> 24;
    // R = 75.56 + 201.38 -> 255.
    EXPECT_EQ(pixels[8], 0);
    EXPECT_EQ(pixels[9], 24);
    EXPECT_EQ(pixels[10], 255);
    EXPECT_EQ(pixels[11], 0);
    EXPECT_EQ(pixels[12], 255);
    EXPECT_EQ(pixels[13], 183);
    EXPECT_EQ(pixels[14], 255);
    EXPECT_EQ(pixels[15], 1);
    orvia::ConvertCapturedYCbCrToBgr(nullptr, 4);
}

} // namespace
