// What the timeline's clip bars learn of the clip servers: a clip's name is
// a clip-server name only with the DDR switched on and when it is an event
// number; the shortest cut list is the clip player's.

#include "assetbrowser/catalogues/TimelineClipServerNames.h"
#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/clipserver/ClipServerSettings.h"

#include <gtest/gtest.h>

TEST(ClipServerTimelineNames, EventNumbersAreTheDdrsWhileItIsOn)
{
    const orvia::assetbrowser::CTimelineClipServerNames names;
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::DdrEnabled, false);
    EXPECT_FALSE(names.IsClipServerName(QStringLiteral("12"))) << "the DDR is off";
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::DdrEnabled, true);
    struct Case
    {
        const char* name;
        bool expected;
    };
    for (const Case& c : {Case{"12", true}, Case{" 7 ", true}, Case{"123456789", true}, Case{"1234567890", false},
                          Case{"", false}, Case{"goal.avi", false}, Case{"12a", false}, Case{"-3", false}})
        EXPECT_EQ(names.IsClipServerName(QString::fromLatin1(c.name)), c.expected) << c.name;
    EXPECT_EQ(names.MinimumCutListLength(), orvia::devices::CBoardPlayerHardware::kMinimumCutListFrames);
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::DdrEnabled, false);
}
