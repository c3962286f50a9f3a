// The timeline's key commands through the program's main window
// (offscreen), the dialogs answered in the operator's place: Modify
// Keyframe Attributes from a bar's menu moves a key from frame 10 to 20;
// Copy Multiple Keyframes and Paste Multiple Keyframes at 100 put the keys
// on another node; Delete Multiple Keyframes on the selected objects takes
// them off again; the main menu's Paste, with the timeline active and
// nothing copied, is greyed.

#include "MenuPick.h"

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/controls/TimeCode.h"
#include "ui/keyframes/CopyMultipleKFsDlg.h"
#include "ui/keyframes/DeleteMKFsDlg.h"
#include "ui/keyframes/KeyframeDialogService.h"
#include "ui/keyframes/ModKeyframeAttr.h"
#include "ui/keyframes/PasteMultipleKFsDlg.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineItem.h"
#include "views/timeline/TimelineView.h"

#include "support/scene/SceneTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace timeline_keys_test {

using orvia::test::PickMenuItem;

using orvia::timeline::CTimelineFrame;
using orvia::timeline::CTimelineItem;
using orvia::timeline::CTimelineView;

CNode* AddKeysNode(CSceneGraph& scene, const char* name, int32_t start, int32_t end)
{
    CNode* node = orvia::test::MakeNode(0, QString::fromLatin1(name), &scene);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->Release();
    node->SetStartFrame(start, true);
    node->SetEndFrame(end, false, true);
    return node;
}

// A right-button press on the bar's key at the frame selects it.
void PressKey(CTimelineFrame& timeline, CTimelineItem& bar, int32_t frame)
{
    const int x = timeline.FrameToX(frame) - timeline.View().BarFrameX(bar);
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(x, bar.height() / 4));
    QTest::mouseRelease(&bar, Qt::RightButton, {}, QPoint(x, bar.height() / 4));
    QApplication::processEvents();
}

// Runs the bar menu's item; false when it is missing or greyed.
bool PickBarMenuItem(CTimelineView& view, CTimelineItem& bar, uint32_t command)
{
    std::unique_ptr<QMenu> menu(view.MakeBarMenu(bar));
    for (QAction* item : menu->actions()) {
        if (item->data().toUInt() == command && item->isEnabled()) {
            item->trigger();
            orvia::PumpMessages();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

std::vector<int32_t> AbsoluteKeys(CNode* node, int32_t attribute)
{
    std::vector<int32_t> frames;
    const CTransformation* t = node->GetActiveTransformation();
    for (int32_t at = t->GetFirstKeyFrame(attribute); at >= 0; at = t->GetNextKeyFrame(attribute, at))
        frames.push_back(at + t->GetStart());
    return frames;
}

TEST(TimelineKeys, ModifyCopyPasteAndDeleteKeysThroughTheMainWindow)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    auto* dialogs = dynamic_cast<orvia::ui::CKeyframeDialogService*>(orvia::Service<orvia::views::IKeyframeDialogs>());
    ASSERT_NE(dialogs, nullptr) << "the key dialogs are installed with the main window";
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* a = AddKeysNode(*scene, "A", 0, 199);
    CNode* b = AddKeysNode(*scene, "B", 40, 300);
    ASSERT_TRUE(a->SetKeyFrame(orvia::attr::XPosition, 10, 4.0, -1, 0, nullptr, false));
    ASSERT_TRUE(a->SetKeyFrame(orvia::attr::XPosition, 30, 9.0, -1, 0, nullptr, false));

    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_TIMELINE));
    QMdiSubWindow* frame = app.GetTimelineFrame();
    ASSERT_NE(frame, nullptr);
    auto* timeline = dynamic_cast<CTimelineFrame*>(frame->widget());
    ASSERT_NE(timeline, nullptr);
    frame->resize(900, 320);
    QApplication::processEvents();
    CTimelineView& view = timeline->View();
    view.LayoutAllRows();

    // Nothing copied: the main menu's Paste is greyed while the timeline is active.
    frame->mdiArea()->setActiveSubWindow(frame);
    QApplication::processEvents();
    EXPECT_FALSE(PickMenuItem(*window, orvia::cmd::ID_EDIT_PASTE));

    // Modify Keyframe Attributes: the key at 10 goes to 20.
    CTimelineItem* row = view.BarOf(view.FindRow(a, orvia::attr::XPosition, true));
    ASSERT_NE(row, nullptr);
    view.LayoutAllRows();
    PressKey(*timeline, *row, 10);
    ASSERT_EQ(view.GetSelectedKey(), 10);
    dialogs->SetAnswer([](QDialog& dialog) {
        auto* modify = dynamic_cast<orvia::ui::CModKeyframeAttr*>(&dialog);
        if (!modify)
            return false;
        modify->FrameField()->SetFrames(20);
        return true;
    });
    ASSERT_TRUE(PickBarMenuItem(view, *row, orvia::cmd::ID_MODIFY_KEYFRAME_ATTRIBUTES));
    EXPECT_EQ(AbsoluteKeys(a, orvia::attr::XPosition), (std::vector<int32_t>{20, 30}));

    // Copy Multiple Keyframes of A's XPosition, then Paste Multiple at 100 on B.
    CTimelineItem* aBar = view.BarOf(view.FindRow(a, -1, false));
    ASSERT_NE(aBar, nullptr);
    dialogs->SetAnswer([](QDialog& dialog) {
        auto* copy = dynamic_cast<orvia::ui::CCopyMultipleKFsDlg*>(&dialog);
        if (!copy)
            return false;
        const QList<QListWidgetItem*> found = copy->Attributes()->findItems(QStringLiteral("XPosition"), Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        found.front()->setSelected(true);
        return true;
    });
    ASSERT_TRUE(PickBarMenuItem(view, *aBar, orvia::cmd::ID_COPY_MULTIPLE_KEYFRAMES));
    ASSERT_EQ(view.CopiedKeyframes().size(), 2u);
    CTimelineItem* bBar = view.BarOf(view.FindRow(b, -1, false));
    ASSERT_NE(bBar, nullptr);
    dialogs->SetAnswer([](QDialog& dialog) {
        auto* paste = dynamic_cast<orvia::ui::PasteMultipleKFsDlg*>(&dialog);
        if (!paste)
            return false;
        paste->StartField()->SetFrames(100);
        return true;
    });
    ASSERT_TRUE(PickBarMenuItem(view, *bBar, orvia::cmd::ID_PASTE_MULTIPLE_KEYFRAMES));
    EXPECT_EQ(AbsoluteKeys(b, orvia::attr::XPosition), (std::vector<int32_t>{100, 110}));

    // Delete Multiple Keyframes on the selected objects from 50 to 300.
    scene->AddTimelineNode(a);
    scene->AddTimelineNode(b);
    dialogs->SetAnswer([](QDialog& dialog) {
        auto* remove = dynamic_cast<orvia::ui::DeleteMKFsDlg*>(&dialog);
        if (!remove)
            return false;
        remove->StartField()->SetFrames(50);
        remove->EndField()->SetFrames(300);
        return true;
    });
    ASSERT_TRUE(PickBarMenuItem(view, *bBar, orvia::cmd::ID_DELETE_MULTIPLE_KEYFRAMES));
    EXPECT_TRUE(AbsoluteKeys(b, orvia::attr::XPosition).empty());
    EXPECT_EQ(AbsoluteKeys(a, orvia::attr::XPosition), (std::vector<int32_t>{20, 30}));
    dialogs->SetAnswer(nullptr);
}

} // namespace timeline_keys_test
