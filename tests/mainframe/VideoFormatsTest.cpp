// The outputs' video formats: a board record's values within their limits
// are taken and the others keep the default (a size of 0 among them), a
// board without a record takes the built-in standard of its kind and rate,
// records are written in the C locale, and the main frame hands each
// buffer of the manager its format through the outputs' port.

#include "document/TimelineDoc.h"
#include "gl/VideoStandards.h"
#include "mainframe/BoardVideoFormat.h"
#include "mainframe/MainFrame.h"
#include "mainframe/SmallContextCanvasView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/OutputVideoFormats.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <clocale>
#include <map>
#include <memory>
#include <string>

namespace orvia::test {
namespace {

const CS kFormatsCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class VideoFormatsTest : public ::testing::Test
{
protected:
    void SetUp() override { Store().DeleteKey(QStringLiteral("Board Configs")); }
    void TearDown() override { Store().DeleteKey(QStringLiteral("Board Configs")); }
    static CRegistryStore& Store() { return orvia::ServiceOrDefault<CRegistryStore>(); }
    static void Set(const char* name, const CRegistryStore::Value& value)
    {
        Store().CreateKey(BoardRecordKey(1));
        Store().SetValue(BoardRecordKey(1), QString::fromLatin1(name), value);
    }
    static CS Read(const BoardRasterLimits& limits = {})
    {
        const std::optional<BoardVideoFormat> format = ReadBoardVideoFormat(Store(), 1, kFormatsCanvas, limits);
        EXPECT_TRUE(format.has_value());
        return format ? format->standard : CS();
    }
};

TEST_F(VideoFormatsTest, TheFrameRateIsTakenFromFifteenToSixty)
{
    struct RateCase
    {
        const char* text;
        float taken;
    };
    const RateCase cases[] = {
        {"14.99", 29.97f}, {"60.01", 29.97f}, {"15", 15.0f}, {"60", 60.0f}, {"25.00", 25.0f}, {"fast", 29.97f},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.text);
        Set("VIDEOREZ X", CRegistryStore::Value::FromDword(720));
        Set("FPS", CRegistryStore::Value::FromString(QString::fromLatin1(c.text)));
        EXPECT_FLOAT_EQ(Read().frameRate, c.taken);
    }
}

// A size of 0 would make a raster of nothing: it keeps the default, as a
// size past the renderer's limit or a value of the wrong type does.
TEST_F(VideoFormatsTest, ASizeOfZeroOrPastTheLimitOrOfTheWrongTypeKeepsTheDefault)
{
    Set("VIDEOREZ X", CRegistryStore::Value::FromDword(0));
    Set("VIDEOREZ Y", CRegistryStore::Value::FromDword(0));
    EXPECT_EQ(Read().width, 720);
    EXPECT_EQ(Read().height, 486);
    Set("VIDEOREZ X", CRegistryStore::Value::FromDword(1280));
    Set("VIDEOREZ Y", CRegistryStore::Value::FromString(QStringLiteral("720")));
    EXPECT_EQ(Read().width, 1280);
    EXPECT_EQ(Read().height, 486) << "a string is not a size";
    EXPECT_EQ(Read({1024, 1024}).width, 720) << "past the renderer's largest viewport";
    Set("ASPECT X", CRegistryStore::Value::FromDword(2001));
    Set("ASPECT Y", CRegistryStore::Value::FromDword(0));
    Set("MIN X", CRegistryStore::Value::FromDword(2000));
    EXPECT_EQ(Read().aspectNumerator, 9);
    EXPECT_EQ(Read().aspectDenominator, 10);
    EXPECT_EQ(Read().originX, 2000);
    EXPECT_FALSE(ReadBoardVideoFormat(Store(), 2, kFormatsCanvas, {}).has_value()) << "no record";
    Store().CreateKey(BoardRecordKey(2));
    Store().SetDword(BoardRecordKey(2), QStringLiteral("FSA"), 1);
    EXPECT_FALSE(ReadBoardVideoFormat(Store(), 2, kFormatsCanvas, {}).has_value()) << "the output table's values only";
}

TEST_F(VideoFormatsTest, ABoardWithoutARecordTakesTheBuiltInStandardOfItsKindAndRate)
{
    struct BuiltInCase
    {
        BoardFamily family;
        int32_t lines;
        float rate;
        bool wide;
        const char* name;
    };
    const BuiltInCase cases[] = {
        {BoardFamily::Hd, 0, 29.97f, false, "HD1080I_60M"}, {BoardFamily::Hd, 0, 59.0f, false, "HD1080I_60M"},
        {BoardFamily::Hd, 0, 59.94f, false, "HD720P_60M"},  {BoardFamily::Hd, 0, 60.0f, false, "HD720P_60M"},
        {BoardFamily::Sd, 0, 25.0f, false, "PAL601"},       {BoardFamily::Sd, 0, 29.0f, false, "NTSC601"},
        {BoardFamily::Sd, 0, 29.97f, false, "NTSC601"},     {BoardFamily::Sd, 0, 25.0f, true, "PAL_16x9"},
        {BoardFamily::OlderSd, 625, 29.97f, false, "PAL601"}, {BoardFamily::OlderSd, 525, 25.0f, true, "NTSC_16x9"},
    };
    const std::map<std::string, CS> standards = {{"HD1080I_60M", HD1080I_60M}, {"HD720P_60M", HD720P_60M},
                                                 {"PAL601", PAL601},           {"NTSC601", NTSC601},
                                                 {"PAL_16x9", PAL_16x9},       {"NTSC_16x9", NTSC_16x9}};
    for (const BuiltInCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " at " << c.rate);
        EXPECT_TRUE(BuiltInBoardStandard(c.family, c.lines, c.rate, c.wide).IsEqual(standards.at(c.name)));
    }
}

TEST_F(VideoFormatsTest, ARecordIsWrittenInTheCLocaleAndReadBack)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    // A decimal comma where the system has one; the record keeps points.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_TRUE(WriteBoardVideoFormat(Store(), 1, kFormatsCanvas, 1, 0, QStringLiteral("SD FB1")));
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(Store().GetString(BoardRecordKey(1), QStringLiteral("FPS")), QStringLiteral("29.97"));
    EXPECT_EQ(Store().GetString(BoardRecordKey(1), QStringLiteral("PIX ASPECT")), QStringLiteral("0.900    "));
    EXPECT_EQ(Store().GetString(BoardRecordKey(1), QStringLiteral("DESCRIP")), QStringLiteral("SD FB1"));
    const std::optional<BoardVideoFormat> format = ReadBoardVideoFormat(Store(), 1, CS(), {});
    ASSERT_TRUE(format.has_value());
    EXPECT_TRUE(format->standard.IsEqual(kFormatsCanvas));
    EXPECT_EQ(format->importPixelAspect, 1);
    EXPECT_EQ(format->autoConversion, 0);
}

// The canvas buffer and two outputs: the first output's record gives it
// 1280 x 720 when the outputs' port asks for its format, and its import
// settings; the second output, without a record, keeps its picture; a save
// writes both boards' records; a raster past the canvas context's largest
// viewport keeps the default.
TEST_F(VideoFormatsTest, TheMainFrameGivesEachBufferItsBoardsFormat)
{
    static int argc = 1;
    static char name[] = "orvia_tests_mainframe";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    UiThread::Initialize();
    auto owned = std::make_unique<CFrameBufferMgr>();
    ASSERT_EQ(owned->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t index = i;
        ASSERT_NE(owned->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index), nullptr);
    }
    CFrameBufferMgr* manager = owned.get();
    auto document = std::make_unique<CTimelineDoc>(std::move(owned));
    ScopedService<CTimelineDoc> documentService(document.get());
    TempDir settingsDir;
    CRegistryStore settings(settingsDir.file("settings.reg"));
    CMainFrame frame(&settings);

    Set("VIDEOREZ X", CRegistryStore::Value::FromDword(1280));
    Set("VIDEOREZ Y", CRegistryStore::Value::FromDword(720));
    Set("FPS", CRegistryStore::Value::FromString(QStringLiteral("59.94")));
    Set("ASPECT X", CRegistryStore::Value::FromDword(1));
    Set("ASPECT Y", CRegistryStore::Value::FromDword(1));
    Set("PIXEL ASPECT FOR GRAPHICS IMPORT", CRegistryStore::Value::FromDword(0));
    IOutputVideoFormats& formats = frame;
    formats.LoadVideoFormats(0, *manager);
    CFrameBuffer& first = *manager->FindFrameBuffer(1);
    CS shown;
    first.GetCS(&shown);
    EXPECT_EQ(shown.width, 1280);
    EXPECT_EQ(shown.height, 720);
    EXPECT_FLOAT_EQ(shown.frameRate, 59.94f);
    EXPECT_EQ(first.GetImportPixelAspect(), 0);

    CFrameBuffer& second = *manager->FindFrameBuffer(2);
    CS before;
    second.GetCS(&before);
    frame.LoadVideoFormats(false, -1, nullptr);
    second.GetCS(&shown);
    EXPECT_TRUE(shown.IsEqual(before)) << "no record: the buffer keeps its picture";

    frame.LoadVideoFormats(true, -1, nullptr);
    EXPECT_TRUE(Store().KeyExists(BoardRecordKey(2)));
    EXPECT_NE(Store().GetValue(BoardRecordKey(2), QStringLiteral("VIDEOREZ X")), std::nullopt);

    // A raster past the canvas context's largest viewport keeps the
    // default; one within it is taken.
    SmallContextCanvasView canvas(1024);
    ScopedService<ICanvasView> canvasService(&canvas);
    Set("VIDEOREZ X", CRegistryStore::Value::FromDword(2000));
    Set("VIDEOREZ Y", CRegistryStore::Value::FromDword(720));
    formats.LoadVideoFormats(0, *manager);
    first.GetCS(&shown);
    EXPECT_NE(shown.width, 2000) << "2000 is past 1024";
    EXPECT_EQ(shown.height, 720);
    Set("VIDEOREZ X", CRegistryStore::Value::FromDword(1024));
    formats.LoadVideoFormats(0, *manager);
    first.GetCS(&shown);
    EXPECT_EQ(shown.width, 1024);
    document.reset();
}

} // namespace
} // namespace orvia::test
