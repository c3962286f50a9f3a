// The main frame's record of the clip each internal player channel was last
// given: a looping clip given to the same channel again is found there (name
// compared without letter case, port and loop flag equal); anything else,
// a channel outside 0 to 7 and a forgotten channel 0, is not.

#include "mainframe/LoopingClipRecord.h"

#include "scene/primitive/ClipData.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia::test {
namespace {

CClipData RecordedLoopingClip(const std::string& name, int32_t port, bool loop)
{
    CClipData clip;
    clip.SetDeviceName(CClipData::kBoardPlayerDevice);
    clip.SetClip(port, "Player", 0, 99, 100);
    clip.SetClipName(name);
    clip.SetLoop(loop);
    return clip;
}

TEST(LoopingClipRecord, ALoopingClipGivenAgainIsFoundOnItsChannel)
{
    struct Case
    {
        const char* what;
        CClipData first;
        CClipData second;
        int32_t secondChannel;
        bool same;
    };
    const Case cases[] = {
        {"the same looping clip", RecordedLoopingClip("Open.avi", 0, true), RecordedLoopingClip("Open.avi", 0, true), 2,
         true},
        {"letter case aside", RecordedLoopingClip("Open.avi", 0, true), RecordedLoopingClip("OPEN.AVI", 0, true), 2,
         true},
        {"another clip", RecordedLoopingClip("Open.avi", 0, true), RecordedLoopingClip("Close.avi", 0, true), 2, false},
        {"another port", RecordedLoopingClip("Open.avi", 0, true), RecordedLoopingClip("Open.avi", 1, true), 2, false},
        {"another channel", RecordedLoopingClip("Open.avi", 0, true), RecordedLoopingClip("Open.avi", 0, true), 3,
         false},
        {"a clip that does not loop", RecordedLoopingClip("Open.avi", 0, false),
         RecordedLoopingClip("Open.avi", 0, false), 2, false},
        {"now looping", RecordedLoopingClip("Open.avi", 0, false), RecordedLoopingClip("Open.avi", 0, true), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopingClipRecord record;
        EXPECT_FALSE(record.IsSame(&c.first, 2, true)) << "nothing was recorded before";
        EXPECT_EQ(record.IsSame(&c.second, c.secondChannel, false), c.same);
    }
}

TEST(LoopingClipRecord, TheAnswerIsTheEntryBeforeTheUpdateWithoutUpdateNothingIsRecorded)
{
    CLoopingClipRecord record;
    const CClipData clip = RecordedLoopingClip("Open.avi", 0, true);
    EXPECT_FALSE(record.IsSame(&clip, 1, false));
    EXPECT_FALSE(record.IsSame(&clip, 1, true)) << "a comparison only does not record";
    EXPECT_TRUE(record.IsSame(&clip, 1, true));
    const CClipData other = RecordedLoopingClip("Close.avi", 0, true);
    EXPECT_FALSE(record.IsSame(&other, 1, true));
    EXPECT_FALSE(record.IsSame(&clip, 1, true)) << "the other clip replaced it";
}

TEST(LoopingClipRecord, ForgettingClearsChannelZeroOnlyChannelsPastSevenAnswerFalse)
{
    CLoopingClipRecord record;
    const CClipData clip = RecordedLoopingClip("Open.avi", 0, true);
    record.IsSame(&clip, 0, true);
    record.IsSame(&clip, 5, true);
    EXPECT_FALSE(record.IsSame(nullptr, 5, true));
    EXPECT_FALSE(record.IsSame(&clip, 0, false));
    EXPECT_TRUE(record.IsSame(&clip, 5, false));
    for (const int32_t channel : {-1, CLoopingClipRecord::kChannels, 100}) {
        SCOPED_TRACE(channel);
        EXPECT_FALSE(record.IsSame(&clip, channel, true));
        EXPECT_FALSE(record.IsSame(&clip, channel, true));
    }
}

} // namespace
} // namespace orvia::test
