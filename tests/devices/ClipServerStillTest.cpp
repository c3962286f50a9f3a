// The clip server's still store against the simulated server: the capture
// turned into a server still, information, size and pictures, names that
// are refused, and numbered stills in 4 or 8 digits.

#include "devices/clipserver/ClipServerFile.h"
#include "devices/clipserver/ClipServerSettings.h"
#include "devices/clipserver/ClipServerStillOpener.h"
#include "devices/clipserver/StillPixels.h"

#include "platform/registry/RegistryStore.h"

#include "SimClipServer.h"

#include <gtest/gtest.h>

namespace {

using orvia::clipserver::CClipServerFile;
using orvia::clipserver::StillInfo;

TEST(ClipServerStillPixels, ColourIsDividedByAlphaRowsTurnOverAndRedSwapsWithBlue)
{
    struct Case
    {
        uint8_t colour;
        uint8_t alpha;
        uint8_t expected;
    };
    for (const Case& c : {Case{64, 128, 128}, Case{1, 1, 255}, Case{200, 0, 200}, Case{255, 255, 255},
                          Case{200, 100, 255}}) {
        const uint8_t rgba[4] = {c.colour, 0, 0, c.alpha};
        const std::vector<uint8_t> still = orvia::clipserver::CaptureToServerStill(rgba, 1, 1);
        EXPECT_EQ(still[2], c.expected) << int(c.colour) << " at alpha " << int(c.alpha);
        EXPECT_EQ(still[0], 0);
        EXPECT_EQ(still[3], c.alpha);
    }
    // Two rows, bottom first in the capture: the top row comes first.
    const uint8_t rows[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_EQ(orvia::clipserver::CaptureToServerStill(rows, 1, 2), (std::vector<uint8_t>{6, 5, 4, 255, 3, 2, 1, 255}));
}

TEST(ClipServerStillPixels, TheListHasFileAtThreeAndAnyOtherIndexIsFile)
{
    EXPECT_EQ(orvia::clipserver::StillChannelCode(5, "7"), "CP2");
    EXPECT_EQ(orvia::clipserver::StillChannelCode(0, "7"), "CA1");
    EXPECT_EQ(orvia::clipserver::StillChannelCode(11, "7"), "V5");
    for (int32_t index : {3, -1, 12, 40})
        EXPECT_EQ(orvia::clipserver::StillChannelCode(index, "7"), "7") << index;
}

class ClipServerStillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(0));
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
        store.WriteProfileString(section, QStringLiteral("Still Host"), QStringLiteral("127.0.0.1"));
        orvia::clipserver::WriteFormatLength(orvia::clipserver::ClipServerPart::Stills, 4);
    }
    const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
    orvia::sim::CSimClipServer server;
};

TEST_F(ClipServerStillTest, APictureSentToANumberedStillComesBackWithItsInformation)
{
    StillInfo info;
    info.texts[StillInfo::kStillId] = "12";
    info.texts[StillInfo::kDescription] = "Score";
    const std::vector<uint8_t> pixels{10, 20, 30, 255, 40, 50, 60, 128};
    CClipServerFile sender("12", 0);
    ASSERT_TRUE(sender.TransferToQuelta("12", pixels, 2, 1, &info)) << sender.GetLastHWError();
    ASSERT_TRUE(server.FindStill("0012").has_value()) << "four digits";

    CClipServerFile reader("12", 0);
    StillInfo read;
    ASSERT_TRUE(reader.GetFileInfo(&read));
    EXPECT_EQ(read.texts[StillInfo::kDescription], "Score");
    EXPECT_EQ(CClipServerFile::LatestInfo().texts[StillInfo::kDescription], "Score") << "the last still read";
    const uint8_t* got = reader.GetImageData(0);
    ASSERT_NE(got, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    reader.GetSize(&width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 8), (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 128}))
        << "the image takes R, G, B, A";

    orvia::clipserver::WriteFormatLength(orvia::clipserver::ClipServerPart::Stills, 8);
    EXPECT_EQ(reader.ServerName("12"), "00000012");
    EXPECT_EQ(reader.ServerName("CA1"), "CA1");
}

TEST_F(ClipServerStillTest, AStillSizeAboveTheLimitCountsAsNoConnection)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t expected;
    };
    for (const Case& c : {Case{720, 486, 720}, Case{8192, 8192, 8192}, Case{8193, 10, -1}, Case{10, 9000, -1},
                          Case{0, 10, -1}}) {
        server.SetStillSize(c.width, c.height);
        CClipServerFile file;
        int32_t width = 0;
        int32_t height = 0;
        file.GetStillSize(&width, &height);
        EXPECT_EQ(width, c.expected) << c.width << " x " << c.height;
    }
}

TEST_F(ClipServerStillTest, ANameWithALineBreakIsRefusedAndNothingIsSent)
{
    for (const char* name : {"12\r\nDELETE", "a\nb", "\x7f"}) {
        CClipServerFile file(name, 0);
        StillInfo info;
        EXPECT_FALSE(file.GetFileInfo(&info));
        EXPECT_EQ(file.GetLastHWError(), "Invalid still name");
        EXPECT_FALSE(file.TransferToQuelta(name, std::vector<uint8_t>(4), 1, 1, nullptr));
        EXPECT_EQ(file.GetImageData(0), nullptr);
    }
    EXPECT_TRUE(server.Requests().empty());
    orvia::clipserver::CClipServerStillOpener opener;
    EXPECT_EQ(opener.Open("x\ny", 0), nullptr);
    EXPECT_NE(opener.Open("7", 0), nullptr);
}

TEST_F(ClipServerStillTest, AMissingStillOrAPictureOfTheWrongSizeFails)
{
    CClipServerFile file("44", 0);
    StillInfo info;
    EXPECT_FALSE(file.GetFileInfo(&info));
    EXPECT_EQ(file.GetLastHWError(), "No still 0044");
    EXPECT_EQ(file.GetImageData(0), nullptr);
    EXPECT_FALSE(file.TransferToQuelta("44", std::vector<uint8_t>(7), 1, 2, nullptr));
    EXPECT_EQ(file.GetLastHWError(), "The picture does not have the still's size");
}

TEST(ClipServerStillUnreachable, ConnectFailsWithTheReason)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QString::fromLatin1(orvia::clipserver::kSettingsSection),
                                                  QStringLiteral("Still Host"), QString());
    CClipServerFile file;
    EXPECT_EQ(file.Connect(0), 0);
    EXPECT_EQ(file.GetLastHWError(), "No host name is set");
    int32_t width = 0;
    int32_t height = 0;
    file.GetStillSize(&width, &height);
    EXPECT_EQ(width, -1);
}

} // namespace
