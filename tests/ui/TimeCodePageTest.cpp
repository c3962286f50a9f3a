// The hardware sheet's "Timecode" page: without a ready time-code board
// only the internal source shows; with one, "External" stores the source
// and offers "Drop Frame", "Internal" offers "Sync...".

#include "support/WidgetApplication.h"
#include "ui/eventdialogs/ZarnTimeCodePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using devices::CZarnTimeCode;

class TimeCodePageTest : public ::testing::Test
{
protected:
    TimeCodePageTest() { WidgetApplication(); }

    CZarnTimeCode::Owner Owner()
    {
        CZarnTimeCode::Owner owner;
        owner.source = [this] { return source; };
        owner.setSource = [this](int32_t value) { source = value; };
        owner.dropFrame = [this] { return dropFrame; };
        owner.setDropFrame = [this](bool on) { dropFrame = on; };
        owner.boardReady = [this] { return ready; };
        owner.sync = [this] { return ++syncs > 0; };
        return owner;
    }

    int32_t source = CZarnTimeCode::kExternal;
    bool dropFrame = true;
    bool ready = false;
    int syncs = 0;
};

TEST_F(TimeCodePageTest, WithoutAReadyBoardOnlyTheInternalSourceShows)
{
    CZarnTimeCodePage page(Owner());
    EXPECT_TRUE(page.Internal()->isChecked());
    EXPECT_FALSE(page.External()->isEnabled());
    EXPECT_FALSE(page.Sync()->isEnabled());
    EXPECT_FALSE(page.DropFrame()->isEnabled());
    EXPECT_TRUE(page.DropFrame()->isChecked());
}

TEST_F(TimeCodePageTest, TheSourceChoosesWhatTheOtherControlsOffer)
{
    ready = true;
    source = CZarnTimeCode::kInternal;
    CZarnTimeCodePage page(Owner());
    EXPECT_TRUE(page.Internal()->isChecked());
    EXPECT_TRUE(page.Sync()->isEnabled());
    EXPECT_FALSE(page.DropFrame()->isEnabled());
    page.OnSync();
    EXPECT_EQ(syncs, 1);

    page.OnExternal();
    EXPECT_EQ(source, CZarnTimeCode::kExternal);
    EXPECT_TRUE(page.External()->isChecked());
    EXPECT_FALSE(page.Sync()->isEnabled());
    EXPECT_TRUE(page.DropFrame()->isEnabled());
    page.OnDropFrame(false);
    EXPECT_FALSE(dropFrame);
    page.OnInternal();
    EXPECT_EQ(source, CZarnTimeCode::kInternal);

    page.SetSystemText(QStringLiteral("10:00:00:00"));
    EXPECT_EQ(page.SystemText()->text(), QStringLiteral("10:00:00:00"));
}

} // namespace
} // namespace orvia::test
