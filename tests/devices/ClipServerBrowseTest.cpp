// The browser's calls of the clip server against the simulated server:
// file lists by range and by filter, thumbnails (used only at exactly
// 133 x 100 x 4 bytes), clip event information, and the replies' readers
// with damaged replies.

#include "devices/clipserver/ClipServerBrowse.h"
#include "devices/clipserver/ClipServerBrowseReplies.h"
#include "devices/clipserver/ClipServerSettings.h"

#include "platform/registry/RegistryStore.h"

#include "SimClipServer.h"

#include <gtest/gtest.h>

namespace {

using orvia::clipserver::CClipServerBrowse;
using orvia::clipserver::ClipEventInfo;
using orvia::clipserver::ClipServerPart;
using orvia::clipserver::Fields;

orvia::sim::SimStill BrowseStill(const std::string& description, uint8_t blue)
{
    orvia::sim::SimStill still;
    still.width = 2;
    still.height = 2;
    for (int i = 0; i < 4; ++i)
        still.pixels += std::string{static_cast<char>(blue), 0, 0, static_cast<char>(255)};
    still.info.assign(24, std::string());
    still.info[15] = description;
    return still;
}

orvia::sim::SimClip BrowseClip(int32_t event, const std::string& description, const std::string& audio,
                                const std::string& firstLength, const std::string& secondLength)
{
    orvia::sim::SimClip clip;
    clip.event = event;
    clip.info = {description, "Main", audio, "", "", "", firstLength, "Key", "", "", "", "", secondLength};
    return clip;
}

class ClipServerBrowseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(0));
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
        store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
        store.WriteProfileString(section, QStringLiteral("Still Host"), QStringLiteral("127.0.0.1"));
        store.WriteProfileString(section, QStringLiteral("DDR Host"), QStringLiteral("127.0.0.1"));
        orvia::clipserver::WriteFormatLength(ClipServerPart::Stills, 4);
        server.PutStill("0012", BrowseStill("Weather map", 10));
        server.PutStill("0003", BrowseStill("News open", 20));
        server.PutStill("9999", BrowseStill("Out of range", 30));
        server.PutStill("CA1", BrowseStill("A channel", 40));
        server.PutClip("Goal", BrowseClip(7, "Match goal", "Crowd", "450", "300"));
        server.PutClip("Intro", BrowseClip(2, "Show intro", "", "90", "120"));
    }

    std::vector<std::string> Names(const CClipServerBrowse& browse) const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < browse.FileListSize(); ++i)
            names.push_back(browse.FileListName(i));
        return names;
    }

    orvia::sim::CSimClipServer server;
};

TEST_F(ClipServerBrowseTest, StillsAreListedByNumberRangeAndClipsByFilter)
{
    CClipServerBrowse stills(ClipServerPart::Stills);
    ASSERT_TRUE(stills.GenerateFileList(0, 9998)) << stills.GetLastHWError();
    EXPECT_EQ(Names(stills), (std::vector<std::string>{"3", "12"})) << "numbers in decimal, channels left out";
    EXPECT_EQ(stills.FileListName(2), "");
    EXPECT_EQ(stills.FileListName(-1), "");

    ASSERT_TRUE(stills.GenerateFileList(std::string("[Desc] Like '*map*'")));
    EXPECT_EQ(Names(stills), (std::vector<std::string>{"12"}));
    ASSERT_TRUE(stills.GenerateFileList(std::string("[StillID] >= 5 AND [StillID] <= 10000")));
    EXPECT_EQ(Names(stills), (std::vector<std::string>{"12", "9999"}));

    CClipServerBrowse clips(ClipServerPart::Ddr);
    ASSERT_TRUE(clips.GenerateFileList(std::string("[ID] < '9999'")));
    EXPECT_EQ(Names(clips), (std::vector<std::string>{"Intro", "Goal"})) << "by event number";
    EXPECT_EQ(server.Requests().back(), (Fields{"LIST", "CLIPS", "FILTER", "[ID] < '9999'"}));
}

TEST_F(ClipServerBrowseTest, AFilterTheServerCannotReadFailsWithItsTextAndEmptiesTheList)
{
    CClipServerBrowse stills(ClipServerPart::Stills);
    ASSERT_TRUE(stills.GenerateFileList(0, 9999));
    EXPECT_FALSE(stills.GenerateFileList(std::string("((Date <= '1/2/2003') OR (Date >= '4/5/2006'))")));
    EXPECT_EQ(stills.FileListSize(), 0);
    EXPECT_NE(stills.GetLastHWError().find("Cannot read the filter"), std::string::npos) << stills.GetLastHWError();
    const size_t sent = server.Requests().size();
    EXPECT_FALSE(stills.GenerateFileList(std::string("[Desc] Like 'a\nb'")));
    EXPECT_EQ(server.Requests().size(), sent) << "a control character is refused before anything is sent";
}

TEST_F(ClipServerBrowseTest, AThumbnailIsUsedOnlyAtExactlyItsSize)
{
    CClipServerBrowse stills(ClipServerPart::Stills);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(stills.GetQueltaThumbnail(12, &pixels)) << stills.GetLastHWError();
    ASSERT_EQ(pixels.size(), orvia::clipserver::kThumbnailBytes);
    EXPECT_EQ(pixels[0], 10) << "blue first";

    struct Case
    {
        const char* name;
        Fields reply;
    };
    const std::string full(orvia::clipserver::kThumbnailBytes, '\x7f');
    for (const Case& c : {Case{"short", {"133", "100", full.substr(1)}}, Case{"long", {"133", "100", full + "x"}},
                          Case{"other size", {"100", "133", full}}, Case{"no pixels", {"133", "100"}},
                          Case{"not a number", {"133x", "100", full}}}) {
        server.SetThumbnailReply("0012", c.reply);
        pixels.assign(3, 1);
        EXPECT_FALSE(stills.GetQueltaThumbnail(12, &pixels)) << c.name;
        EXPECT_EQ(pixels.size(), 3u) << c.name << ": the pixels are left alone";
    }
    EXPECT_FALSE(stills.GetQueltaThumbnail(44, &pixels)) << "no such still";
    EXPECT_EQ(stills.GetLastHWError(), "No still 44");
}

TEST_F(ClipServerBrowseTest, AClipsEventInformationHasItsStreamsAndDurations)
{
    CClipServerBrowse clips(ClipServerPart::Ddr);
    ClipEventInfo info;
    ASSERT_TRUE(clips.GetEventInfo("Goal", &info)) << clips.GetLastHWError();
    EXPECT_EQ(info.description, "Match goal");
    EXPECT_EQ(info.streams[0].name, "Main");
    EXPECT_EQ(info.streams[0].audio[0], "Crowd");
    EXPECT_EQ(info.streams[0].durationFrames, 450);
    EXPECT_EQ(info.streams[1].name, "Key");
    EXPECT_EQ(info.streams[1].durationFrames, 300);
    EXPECT_FALSE(clips.GetEventInfo("Missing", &info));
    EXPECT_FALSE(clips.GetEventInfo("", &info)) << "an empty name is refused";
}

TEST(ClipServerBrowseReplies, DamagedListsAndEventInformationAreRefused)
{
    std::vector<std::string> names{"kept"};
    struct Case
    {
        const char* name;
        Fields reply;
        bool ok;
        size_t count;
    };
    for (const Case& c : {Case{"empty", {"OK", "0", ""}, true, 0}, Case{"two", {"OK", "2", "1\n22"}, true, 2},
                          Case{"count too high", {"OK", "3", "1\n22"}, false, 0},
                          Case{"count too low", {"OK", "1", "1\n22"}, false, 0},
                          Case{"empty name", {"OK", "2", "1\n"}, false, 0},
                          Case{"names for zero", {"OK", "0", "1"}, false, 0},
                          Case{"negative", {"OK", "-1", ""}, false, 0},
                          Case{"too many", {"OK", "100001", std::string(200001, '1')}, false, 0},
                          Case{"control character", {"OK", "1", "a\tb"}, false, 0},
                          Case{"long name", {"OK", "1", std::string(65, 'a')}, false, 0},
                          Case{"fields missing", {"OK", "1"}, false, 0}}) {
        names = {"kept"};
        EXPECT_EQ(orvia::clipserver::ReadFileList(c.reply, &names), c.ok) << c.name;
        EXPECT_EQ(names.size(), c.ok ? c.count : 1u) << c.name;
    }
    ClipEventInfo info;
    info.description = "kept";
    Fields event{"OK", "d", "s1", "", "", "", "", "12", "s2", "", "", "", "", "x"};
    EXPECT_FALSE(orvia::clipserver::ReadEventInfo(event, &info)) << "a duration that is no number";
    EXPECT_EQ(info.description, "kept");
    event.back() = "-3";
    EXPECT_FALSE(orvia::clipserver::ReadEventInfo(event, &info)) << "a negative duration";
    event.pop_back();
    EXPECT_FALSE(orvia::clipserver::ReadEventInfo(event, &info)) << "a field missing";
}

} // namespace
