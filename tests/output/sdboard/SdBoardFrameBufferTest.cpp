// The SD-board frame buffer on a simulated board: its options, standards,
// genlock sources, samples, video resolutions and preload, each as the
// board commands the board recorded.

#include "output/sdboard/FrameBufferKor.h"

#include "output/manager/HardwareSettingsRecord.h"
#include "output/sdboard/BlixInterface.h"
#include "platform/registry/RegistryStore.h"
#include "support/SimSdBoards.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferKor;
using orvia::test::SimSdBoards;

// One opened SD-board frame buffer on the simulated board of `code`.
struct OpenBoard
{
    explicit OpenBoard(int32_t code) : sim(1, QString::number(code)), buffer(nullptr, 1, QStringList{"orvia"})
    {
        opened = buffer.Open(1, 0, 0);
        SimSdBoards::ClearRecord();
    }
    std::vector<std::string> Commands() const { return SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, "); }
    SimSdBoards sim;
    CFrameBufferKor buffer;
    bool opened = false;
};

std::string Written(const std::string& text)
{
    return "DWriteMemPCBLIXRT(0, " + std::to_string(text.size()) + ", " + text + ")";
}

TEST(SdBoardFrameBuffer, OpeningBootsTheBoard)
{
    OpenBoard board(2816);
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer.GetOutputKind(), 8);
    EXPECT_TRUE(board.buffer.IsSqueezeBoard());
    EXPECT_EQ(board.buffer.GetPixelFormat(), 0x1908u);
    QString text;
    ASSERT_TRUE(board.buffer.GetVersion(&text));
    EXPECT_EQ(text, QStringLiteral("2.005"));
    ASSERT_TRUE(board.buffer.GetSerialNumber(&text));
    EXPECT_EQ(text, QStringLiteral("SIM2005-1"));
}

TEST(SdBoardFrameBuffer, OptionsSendTheirCommandsWithinTheirRanges)
{
    struct Case
    {
        int32_t option;
        int32_t value;
        bool result;
        const char* command; // null: nothing sent
    };
    const Case cases[] = {
        {16, 64, false, nullptr},        {16, 63, true, "\\BL\\63\\\\"},  {18, -511, true, "\\V0\\-511\\\\"},
        {18, 512, false, nullptr},       {17, 8, false, nullptr},         {17, 7, true, "\\V1\\7\\\\"},
        {25, 5, false, nullptr},         {25, 6, true, "\\AR\\6\\\\"},    {23, 255, true, "\\VS\\255\\I\\\\"},
        {24, 256, false, nullptr},       {0, 0, true, "\\VY\\1\\\\"},     {3, 0, true, "\\VB\\0\\\\"},
        {9, 0, true, "\\VI\\\\"},        {10, 0, false, nullptr},         {26, 1, false, nullptr},
        {19, 0, true, "\\V4\\0\\\\"},    {99, 0, false, nullptr},
    };
    OpenBoard board(2304);
    ASSERT_TRUE(board.opened);
    for (const Case& c : cases) {
        SimSdBoards::ClearRecord();
        EXPECT_EQ(board.buffer.SetOption(c.option, c.value), c.result) << c.option << "," << c.value;
        const std::vector<std::string> expected =
            c.command ? std::vector<std::string>{Written(c.command)} : std::vector<std::string>{};
        EXPECT_EQ(board.Commands(), expected) << c.option << "," << c.value;
    }
}

TEST(SdBoardFrameBuffer, Options19And20ByProductCode)
{
    {
        OpenBoard squeeze(2816);
        EXPECT_TRUE(squeeze.buffer.SetOption(19, 0));
        EXPECT_TRUE(squeeze.buffer.SetOption(20, 0));
        EXPECT_TRUE(SimSdBoards::Lines().empty()) << "the squeeze board takes them silently";
    }
    OpenBoard sd(2048);
    EXPECT_TRUE(sd.buffer.SetOption(20, 0));
    EXPECT_EQ(SimSdBoards::Lines(), std::vector<std::string>{"DSetSSI(0, 12)"});
}

TEST(SdBoardFrameBuffer, StandardsSendTheLineStandardThenTheBlanking)
{
    OpenBoard board(2048);
    ASSERT_TRUE(board.opened);
    EXPECT_TRUE(board.buffer.SetStandard(0x210));
    EXPECT_EQ(board.Commands(), (std::vector<std::string>{Written("\\S5\\\\\\BE\\\\"), Written("\\BL\\20\\\\")}));
    EXPECT_FALSE(board.buffer.Interface()->Is625Lines());
    SimSdBoards::ClearRecord();
    EXPECT_TRUE(board.buffer.SetStandard(0x311));
    EXPECT_EQ(board.Commands(), (std::vector<std::string>{Written("\\S6\\\\\\BE\\\\"), Written("\\BL\\23\\\\")}));
    EXPECT_TRUE(board.buffer.Interface()->Is625Lines());
    EXPECT_EQ(board.buffer.Interface()->FieldBufferCount(), 2) << "the field memory follows the line standard";
    EXPECT_FALSE(board.buffer.SetStandard(0x322));
}

TEST(SdBoardFrameBuffer, TheBoardSignalsItsFieldsOnceItsFieldMemoryIsPrepared)
{
    OpenBoard board(2048);
    orvia::CBlixInterface* channel = board.buffer.Interface();
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->WaitForField(-1, false, 60)) << "no field event before the field memory";
    ASSERT_TRUE(channel->PrepareFieldMemory());
    // 50 fields a second on a 625-line board (a wide margin for a busy machine).
    EXPECT_TRUE(channel->WaitForField(0, true, 1000));
    EXPECT_TRUE(channel->WaitForField(0, false, 1000));
    ASSERT_TRUE(channel->LockFieldMemory(true));
    EXPECT_TRUE(channel->LockFieldMemory(false));
    channel->ReleaseFieldMemory();
    EXPECT_EQ(channel->FieldBufferCount(), 0);
    EXPECT_EQ(SimSdBoards::LinesStartingWith("DRegisterBLIXEvent(0, BlixFieldEvent0, off)").size(), 1u);
}

TEST(SdBoardFrameBuffer, GenlockThreeOnlyOnProductCode2384)
{
    for (const auto& [code, three, mask] : {std::tuple<int32_t, bool, int32_t>{2384, true, 11},
                                            std::tuple<int32_t, bool, int32_t>{2048, false, 3}}) {
        OpenBoard board(code);
        EXPECT_EQ(board.buffer.SetGenlock(3), three) << code;
        EXPECT_EQ(board.buffer.GenlockAvailable(), mask) << code;
        EXPECT_TRUE(board.buffer.SetGenlock(0)) << code;
    }
}

TEST(SdBoardFrameBuffer, SamplesFromZeroToEight)
{
    OpenBoard board(2048);
    EXPECT_FALSE(board.buffer.CaptureSample(9));
    EXPECT_TRUE(board.Commands().empty());
    EXPECT_TRUE(board.buffer.CaptureSample(0));
    EXPECT_EQ(board.Commands(), (std::vector<std::string>{Written("\\VZ\\S\\8\\0\\1\\\\"), Written("\\VZ\\B\\0\\\\")}));
    SimSdBoards::ClearRecord();
    EXPECT_TRUE(board.buffer.DisplaySample(3));
    EXPECT_EQ(board.Commands(), std::vector<std::string>{Written("\\VZ\\F\\3\\\\")});
}

TEST(SdBoardFrameBuffer, VideoResolutionsAndPreload)
{
    OpenBoard board(2048);
    EXPECT_FALSE(board.buffer.SetVideoRes(2));
    const uint32_t* still = board.buffer.StillBuffer().data();
    EXPECT_TRUE(board.buffer.SetVideoRes(1));
    EXPECT_EQ(board.buffer.StillBuffer().data(), still) << "the same standard keeps its buffers";
    EXPECT_EQ(board.buffer.StillBuffer().size(), 720u * (576 + 7));
    board.buffer.SetPreloadFrames(1000);
    EXPECT_EQ(board.buffer.GetQueuedFrameCount(), 600);
    board.buffer.SetPreloadFrames(0);
    EXPECT_EQ(board.buffer.GetQueuedFrameCount(), 3);
}

TEST(SdBoardFrameBuffer, AStillGoesToTheBoardAndIsShown)
{
    OpenBoard board(2048);
    std::vector<uint8_t> pixels(720 * 576 * 4, 0x7F);
    EXPECT_TRUE(board.buffer.ShowPicture(pixels.data()));
    EXPECT_EQ(board.Commands(), (std::vector<std::string>{Written("\\PB\\N\\\\"), Written("\\PB\\\\"),
                                                          Written("\\ME\\DS\\-1\\1\\\\")}));
    EXPECT_EQ(SimSdBoards::LinesStartingWith("DBltPixels").size(), 1u);
    ASSERT_NE(SimSdBoards::Picture(0), nullptr);
    EXPECT_EQ(SimSdBoards::Picture(0)[0], 0x7F7F7F7Fu);
}

TEST(SdBoardFrameBuffer, TheStartUpRecordBecomesBoardOptionsAndTheSqueezeSwitchesFollow)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(QStringLiteral("ZarnLE Config"), QStringLiteral("SqzBoard Background"), 5);
    store.SetDword(QStringLiteral("ZarnLE Config"), QStringLiteral("SqzBoard Graphic Plane"), 1);
    store.SetDword(QStringLiteral("ZarnLE Config"), QStringLiteral("SqzBoard Graphic Plane On Top"), 0);
    OpenBoard board(2816);
    orvia::HardwareSettingsRecord record;
    record.horizontalAdjust = -12;
    record.genlock = 0;
    board.buffer.ApplyHardwareSettings(record);
    const std::vector<std::string> expected = {
        Written("\\S5\\\\\\BE\\\\"), Written("\\BL\\20\\\\"), Written("\\VY\\0\\\\"),
        Written("\\VB\\0\\\\"), Written("\\VI\\\\"), Written("\\VA\\0\\\\"),
        Written("\\V0\\-12\\\\"), Written("\\V1\\0\\\\"), Written("\\AR\\10\\\\"),
        Written("\\VG\\A\\\\"), Written("\\VS\\48\\\\"), Written("\\SQ\\B\\1\\1\\\\"),
        Written("\\SQ\\G\\1\\0\\\\"),
    };
    EXPECT_EQ(board.Commands(), expected);
    EXPECT_EQ(board.buffer.GetHeight(), 486);
}

TEST(SdBoardFrameBuffer, ABoardTheLibraryDoesNotReportIsNotOpened)
{
    SimSdBoards sim(1);
    CFrameBufferKor buffer(nullptr, 1, {});
    EXPECT_FALSE(buffer.Open(1, 1, 0));
    EXPECT_EQ(buffer.GetBoardNum(), -1);
    QString text;
    EXPECT_FALSE(buffer.GetSerialNumber(&text));
    EXPECT_EQ(text, QStringLiteral("Cannot communicate with FB"));
    EXPECT_FALSE(buffer.SetOption(16, 1));
}

} // namespace

namespace {

TEST(SdBoardFrameBuffer, TheSettingsPagesRowsFollowTheModel)
{
    struct Case
    {
        int32_t code;
        uint32_t mask;
        bool ancillary;
    };
    constexpr uint32_t kCommon = 894 | 0x1 | 0x6;
    const Case cases[] = {
        {2048, kCommon | 0x18, true},
        {2304, kCommon | 0x18, true},
        {2816, (kCommon | 0x18) & ~0x102u, true},
        {2384, (kCommon & ~0x20u) | 0x480, false},
    };
    for (const Case& c : cases) {
        OpenBoard board(c.code);
        ASSERT_TRUE(board.opened);
        EXPECT_EQ(board.buffer.HasAncillaryData(), c.ancillary) << c.code;
        EXPECT_EQ(board.buffer.GetControlMask(), c.mask) << c.code << ": a release build has no first aid row";
        EXPECT_EQ(CFrameBufferKor::ControlMaskFor(c.code, kCommon | 0x18), c.ancillary ? c.mask : c.mask | 0x18)
            << c.code;
    }
    EXPECT_FALSE(CFrameBufferKor::HasAdvancedSettingsFor(QStringLiteral("Version 1.0")));
    EXPECT_TRUE(CFrameBufferKor::HasAdvancedSettingsFor(QStringLiteral("Version 1.0b")));
    EXPECT_FALSE(CFrameBufferKor::HasAdvancedSettingsFor(QString()));
}

} // namespace

namespace {

TEST(SdBoardFrameBuffer, TheOutputsPictureIsReadBackFromTheBoard)
{
    OpenBoard board(2048);
    ASSERT_TRUE(board.opened);
    const int32_t width = board.buffer.GetWidth();
    const int32_t height = board.buffer.GetHeight();
    std::vector<uint32_t> still(static_cast<size_t>(width) * height, 0xFF332211u);
    ASSERT_TRUE(board.buffer.ShowPicture(reinterpret_cast<const uint8_t*>(still.data())));
    std::vector<uint8_t> read;
    ASSERT_TRUE(board.buffer.GetOutputPicture(&read, width, height, 0x1908));
    ASSERT_EQ(read.size(), still.size() * 4);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xFF}));
    ASSERT_TRUE(board.buffer.GetOutputPicture(&read, width, height, 0x80E1));
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 4), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0xFF}))
        << "asked in the other byte order";
    EXPECT_FALSE(board.buffer.GetOutputPicture(&read, width / 2, height, 0x1908)) << "only at the output's size";
    board.buffer.Close();
    ASSERT_TRUE(board.buffer.GetOutputPicture(&read, width, height, 0x1908));
    EXPECT_EQ(read.front(), 0) << "a board that cannot be read gives black";
}

} // namespace

namespace {

TEST(SdBoardFrameBuffer, BoardFlagsMarkTheModelsThatAreNotTheSqueezeBoard)
{
    struct Case
    {
        int32_t code;
        uint32_t flags;
    };
    const Case cases[] = {{2048, 0x10}, {2304, 0x10}, {2384, 0x10}, {2816, 0}};
    for (const Case& c : cases) {
        OpenBoard board(c.code);
        ASSERT_TRUE(board.opened) << c.code;
        EXPECT_EQ(board.buffer.GetBoardFlags(), c.flags) << c.code;
    }
    EXPECT_EQ(CFrameBufferKor::BoardFlagsFor(1234), 0u);
    // Without a board the product code cannot be read.
    CFrameBufferKor closed(nullptr, 1, QStringList{"orvia"});
    EXPECT_EQ(closed.GetBoardFlags(), 0u);
}

} // namespace
