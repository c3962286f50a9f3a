// The hot-spot dialog: the lists, the hot spot's settings, the statements
// it records, the marquee and the shown flag the render passes read.

#include "TouchSceneFixture.h"

#include "scene/ports/MacroRecording.h"
#include "support/WidgetApplication.h"
#include "touch/dialogs/HotSpotDialogs.h"
#include "touch/dialogs/HotSpotDlg.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

class LineRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class HotSpotDialog : public TouchSceneTest
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        TouchSceneTest::SetUp();
        touch::CHotSpotDlg::Hooks hooks;
        hooks.setTouchMode = [this](bool liftOff) {
            modes.push_back(liftOff);
            touch::TouchMode::SetLiftoffMode(liftOff);
        };
        hooks.touchWindowActive = [this] { return touchWindow; };
        m_dialogs = std::make_unique<touch::CHotSpotDialogs>(std::move(hooks));
        ASSERT_TRUE(m_dialogs->CreateHotSpotDialog(nullptr));
    }
    void TearDown() override
    {
        m_dialogs.reset();
        TouchSceneTest::TearDown();
    }

    touch::CHotSpotDlg& Dialog() { return *m_dialogs->Dialog(); }
    template <typename T> T* Find(const QString& name) { return Dialog().findChild<T*>(name); }
    void Click(const QString& name) { Find<QAbstractButton>(name)->click(); }
    // Shows the scene and chooses "Logo" in the node list.
    void ShowLogo()
    {
        m_dialogs->ShowHotSpots(*m_scene);
        auto* nodes = Find<QListWidget>(QStringLiteral("AvailableNodes"));
        ASSERT_EQ(nodes->count(), 1);
        EXPECT_EQ(nodes->item(0)->text(), QStringLiteral("Logo"));
        nodes->setCurrentRow(0);
    }
    QListWidget* HotSpots() { return Find<QListWidget>(QStringLiteral("RelatedHotspots")); }

    std::unique_ptr<touch::CHotSpotDialogs> m_dialogs;
    LineRecorder m_recorder;
    ScopedService<IMacroRecorder> m_recording{&m_recorder};
    std::vector<bool> modes;
    bool touchWindow = false;
};

TEST_F(HotSpotDialog, ShowingRaisesTheDisplayFlagAndCloseLowersIt)
{
    EXPECT_FALSE(m_dialogs->IsShown());
    m_dialogs->ShowHotSpots(*m_scene);
    EXPECT_TRUE(m_dialogs->IsShown());
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("HotSpot Dialog: \"Default\""));
    Click(QStringLiteral("Close"));
    EXPECT_FALSE(m_dialogs->IsShown());
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(HotSpotDialog, FollowingTheSceneMakesTheDialogHiddenAndShowsTheSceneOnlyWhileVisible)
{
    m_dialogs->FollowScene(*m_scene);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().Scene(), nullptr);
    Dialog().show();
    m_dialogs->FollowScene(*m_scene);
    EXPECT_EQ(Dialog().Scene(), m_scene.get());
}

TEST_F(HotSpotDialog, AddAndRemoveEditTheManagerRecordTheirStatementsAndClampTheSelection)
{
    ShowLogo();
    for (int i = 0; i < 3; ++i)
        Click(QStringLiteral("Add"));
    ASSERT_EQ(Manager().Count(), 3);
    ASSERT_EQ(HotSpots()->count(), 3);
    EXPECT_EQ(HotSpots()->item(2)->text(), QStringLiteral("HotSpot 2"));
    EXPECT_EQ(HotSpots()->currentRow(), 2) << "the new one is selected";
    // The third removed: the new last one is selected.
    Click(QStringLiteral("Remove"));
    EXPECT_EQ(Manager().Count(), 2);
    EXPECT_EQ(HotSpots()->currentRow(), 1);
    ASSERT_EQ(m_recorder.lines.size(), 4u);
    EXPECT_EQ(m_recorder.lines[0], QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"Default\").AddHotSpot()"));
    EXPECT_EQ(m_recorder.lines[3],
              QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"Default\").RemoveHotSpot(2)"));
}

TEST_F(HotSpotDialog, TickingAGestureSetsItAndRecordsTheStatementInLiftOffModeOnly)
{
    ShowLogo();
    Click(QStringLiteral("Add"));
    auto* north = Find<QCheckBox>(QStringLiteral("Gesture1"));
    EXPECT_EQ(north->text(), QStringLiteral("N"));
    EXPECT_FALSE(north->isEnabled()) << "touch-down mode";
    Click(QStringLiteral("OnLiftoff"));
    EXPECT_EQ(modes, std::vector<bool>{true});
    ASSERT_TRUE(north->isEnabled());
    m_recorder.lines.clear();
    north->click();
    EXPECT_TRUE(Manager().GetHotSpotObject(0)->GetGesture(1));
    ASSERT_EQ(m_recorder.lines.size(), 1u);
    EXPECT_EQ(m_recorder.lines[0],
              QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"Default\").GetHotSpot(0).SetGesture 1, true"));
    // With the HID layer's touch window up, the gestures are not edited here.
    touchWindow = true;
    Dialog().Refresh();
    EXPECT_FALSE(north->isEnabled());
}

TEST_F(HotSpotDialog, UsingNodeExtentsShowsFollowNodeCheckedAndDisabledAndDisablesBounds)
{
    ShowLogo();
    Click(QStringLiteral("Add"));
    auto* follow = Find<QCheckBox>(QStringLiteral("FollowNode"));
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("Bounds"))->isEnabled());
    Click(QStringLiteral("UseNodeExtents"));
    touch::CHotSpot* hotSpot = Manager().GetHotSpotObject(0);
    EXPECT_TRUE(hotSpot->GetUseNodeExtents());
    EXPECT_FALSE(hotSpot->GetFollowNode());
    EXPECT_TRUE(follow->isChecked());
    EXPECT_FALSE(follow->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("Bounds"))->isEnabled());
    EXPECT_FALSE(Find<QLabel>(QStringLiteral("StartCoords"))->isVisibleTo(&Dialog()));
    EXPECT_EQ(m_recorder.lines.back(),
              QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"Default\").GetHotSpot(0).UseNodeExtents = true"));
}

TEST_F(HotSpotDialog, AMarqueeWhileBoundsIsDownBecomesTheUserRectangleAndEndsTheBoundsEdit)
{
    ShowLogo();
    Click(QStringLiteral("Add"));
    Click(QStringLiteral("FollowNode")); // off: the rectangle is the output's
    EXPECT_FALSE(m_dialogs->IsEditingHotSpots());
    Click(QStringLiteral("Bounds"));
    ASSERT_TRUE(m_dialogs->IsEditingHotSpots());
    m_dialogs->DefineHotSpot(QPoint(100, 50), QPoint(300, 150), 400, 200);
    const auto rect = Manager().GetHotSpotObject(0)->GetUserRect();
    // x1, x2, y1, y2, normalised (y upward) and sorted.
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[1], 0.75f);
    EXPECT_FLOAT_EQ(rect[2], 0.25f);
    EXPECT_FLOAT_EQ(rect[3], 0.75f);
    EXPECT_FALSE(m_dialogs->IsEditingHotSpots());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("StartCoords"))->text(), QStringLiteral("(0.25,0.25)"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("EndCoords"))->text(), QStringLiteral("(0.75,0.75)"));
    EXPECT_EQ(m_recorder.lines.back(), QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"Default\")"
                                                      ".GetHotSpot(0).AssignUserRect 100, 50, 300, 150, false"));
}

TEST_F(HotSpotDialog, ANodeNameIsRecordedAsAStringLiteral)
{
    m_logo->SetName(QStringLiteral("A \"quoted\" name"));
    m_dialogs->ShowHotSpots(*m_scene);
    Find<QListWidget>(QStringLiteral("AvailableNodes"))->setCurrentRow(0);
    Click(QStringLiteral("Add"));
    ASSERT_EQ(m_recorder.lines.size(), 1u);
    EXPECT_EQ(m_recorder.lines[0], QStringLiteral("ActiveCanvas.Scene.Element(\"A \"\"quoted\"\" name\")"
                                                  ".GetHotSpotMgr(\"Default\").AddHotSpot()"));
}

TEST_F(HotSpotDialog, WithoutASelectedNodeNothingIsEdited)
{
    m_dialogs->ShowHotSpots(*m_scene);
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("Add"))->isEnabled());
    m_dialogs->DefineHotSpot(QPoint(0, 0), QPoint(10, 10), 100, 100);
    EXPECT_TRUE(m_recorder.lines.empty());
    EXPECT_EQ(Manager().Count(), 0);
}

} // namespace
} // namespace orvia::test
