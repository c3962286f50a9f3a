// What the erase dialog edits: the mode it opens in, the part flags its two
// groups of check boxes fill, and the boxes that exclude each other.

#include "document/EraseSelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

using Selection = CEraseSelection;
constexpr uint32_t kText = Selection::kPartText;
constexpr uint32_t kTimers = Selection::kPartTimers;
constexpr uint32_t kBackground = Selection::kPartBackground;
constexpr uint32_t kTemplates = Selection::kPartTemplates;

TEST(EraseSelection, OpensInTheSceneModeWithoutASelectedTextWindow)
{
    const struct
    {
        int32_t mode;
        bool windowSelected;
        int32_t opened;
    } cases[] = {
        {Selection::kThisWindow, false, Selection::kScene},     {Selection::kThisWindow, true, Selection::kThisWindow},
        {Selection::kAllWindows, false, Selection::kAllWindows}, {Selection::kFrameBuffers, false, Selection::kFrameBuffers},
        {Selection::kScene, true, Selection::kScene},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.windowSelected ? " with a window" : " without a window"));
        Selection selection(c.mode, kText | kBackground);
        selection.Open(c.windowSelected);
        EXPECT_EQ(selection.GetMode(), c.opened);
        // Opening changes no flag.
        EXPECT_EQ(selection.GetParts(), kText | kBackground);
    }
}

TEST(EraseSelection, BothGroupsShowTheFlagsAndTheModesGroupIsTheActiveOne)
{
    Selection selection(Selection::kInitialMode, Selection::kInitialParts);
    selection.Open(false);
    const Selection::TextGroup& text = selection.GetTextGroup();
    const Selection::SceneGroup& scene = selection.GetSceneGroup();
    EXPECT_TRUE(text.text);
    EXPECT_TRUE(text.background);
    EXPECT_FALSE(text.templates);
    EXPECT_TRUE(scene.objects);
    EXPECT_TRUE(scene.timers);
    EXPECT_TRUE(scene.background);
    const struct
    {
        int32_t mode;
        bool textGroup;
        bool sceneGroup;
    } modes[] = {{Selection::kThisWindow, true, false},    {Selection::kAllWindows, true, false},
                 {Selection::kScene, false, true},         {Selection::kSceneAndBackground, true, false},
                 {Selection::kFrameBuffers, false, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        Selection chosen(m.mode, 0);
        EXPECT_EQ(chosen.IsTextGroupActive(), m.textGroup);
        EXPECT_EQ(chosen.IsSceneGroupActive(), m.sceneGroup);
    }
}

// A sequence of clicks from a selection opened on `mode` and `parts`.
struct ClickCase
{
    const char* label;
    int32_t mode;
    uint32_t parts;
    std::function<void(Selection&)> clicks;
    int32_t wantMode;
    uint32_t wantParts;
};

TEST(EraseSelection, ClicksFillTheFlagsFromTheActiveGroup)
{
    const ClickCase cases[] = {
        {"text after templates unchecks the templates", Selection::kThisWindow, kTemplates,
         [](Selection& s) { s.SetText(true); }, Selection::kThisWindow, kText},
        {"templates after text unchecks the text", Selection::kAllWindows, kText | kBackground,
         [](Selection& s) { s.SetTemplates(true); }, Selection::kAllWindows, kTemplates | kBackground},
        {"unchecking the text clears its flag only", Selection::kThisWindow, kText | kBackground,
         [](Selection& s) { s.SetText(false); }, Selection::kThisWindow, kBackground},
        {"the scene takes the scene group's boxes", Selection::kThisWindow, kTemplates | kBackground,
         [](Selection& s) { s.ChooseMode(Selection::kScene); }, Selection::kScene, kBackground},
        {"a window mode takes the 2D group's boxes", Selection::kScene, kText | kTimers,
         [](Selection& s) { s.ChooseMode(Selection::kAllWindows); }, Selection::kAllWindows, kText},
        {"the scene's background box", Selection::kScene, kText | kTimers | kBackground,
         [](Selection& s) { s.SetSceneBackground(false); }, Selection::kScene, kText | kTimers},
        {"the scene's objects box", Selection::kScene, kTimers, [](Selection& s) { s.SetObjects(true); },
         Selection::kScene, kText | kTimers},
        {"the frame buffers keep the flags", Selection::kScene, kText | kTimers,
         [](Selection& s) { s.ChooseMode(Selection::kFrameBuffers); }, Selection::kFrameBuffers, kText | kTimers},
        {"a box of the inactive group changes nothing", Selection::kScene, kText | kTimers,
         [](Selection& s) { s.SetTemplates(true); }, Selection::kScene, kText | kTimers},
        {"no mode after the last", Selection::kScene, kText, [](Selection& s) { s.ChooseMode(5); }, Selection::kScene,
         kText},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.label);
        Selection selection(c.mode, c.parts);
        selection.Open(true);
        c.clicks(selection);
        EXPECT_EQ(selection.GetMode(), c.wantMode);
        EXPECT_EQ(selection.GetParts(), c.wantParts);
    }
}

TEST(EraseSelection, ABoxShowsWhatItsClickDid)
{
    Selection selection(Selection::kThisWindow, kText);
    selection.Open(true);
    selection.SetTemplates(true);
    EXPECT_TRUE(selection.GetTextGroup().templates);
    EXPECT_FALSE(selection.GetTextGroup().text);
    selection.SetTextBackground(true);
    EXPECT_TRUE(selection.GetTextGroup().background);
    // The scene group still shows what it opened with.
    EXPECT_TRUE(selection.GetSceneGroup().objects);
    EXPECT_FALSE(selection.GetSceneGroup().background);
}

} // namespace
} // namespace orvia::test
