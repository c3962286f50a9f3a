// Scene editing through the program's main window (offscreen): two windows
// of message 1 grouped from the Edit menu, the group undone with Ctrl+Z and
// the same group node brought back with Ctrl+Y; three windows aligned left
// with the canvas view's Alt+L and put back by one Ctrl+Z; F11 and F10
// undo and redo too; Make Same Width from the alignment bar, one step;
// and Undo given
// to another Ctrl accelerator opening the undo list, but not while the user
// interface is hidden for automation.

#include "MenuPick.h"

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/UndoCommandInput.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/QtInputState.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/accel/KeyNames.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace scene_editing_test {

using orvia::test::PickMenuItem;

const QString kSceneEditMenu = QStringLiteral("&Edit");

CNode* SceneEditingNode(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

void PressKey(CMfcglView& view, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&view, key, modifiers);
    QApplication::processEvents();
}

double XOf(CNode* node)
{
    CAnimationState* state = node->GetAnimationState(0, 0, false);
    return state ? state->GetAttribute(orvia::attr::XPosition, true) : -1.0;
}

class SceneEditing : public orvia::test::InProcessProgramTest
{
};

TEST_F(SceneEditing, GroupAlignAndTheUndoListThroughTheMainWindow)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               folder / "00000001.orv", std::filesystem::copy_options::overwrite_existing);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CTimelineDoc* document = App().GetTimelineDoc();
    CMfcglView* view = App().GetCanvasView();
    ASSERT_EQ(App().GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* title = SceneEditingNode(*scene, "Title");
    CNode* nameWindow = SceneEditingNode(*scene, "Name");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(nameWindow, nullptr);
    CUndoList& history = document->GetUndoList();

    // Group from the Edit menu; Ctrl+Z ungroups, Ctrl+Y regroups the same node.
    document->SelectNode(title, true, false, false);
    document->SelectNode(nameWindow, true, false, true);
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_GROUP, kSceneEditMenu));
    CNode* group = title->GetParent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "Group NameTitle") << "the names in scene order";
    EXPECT_EQ(nameWindow->GetParent(), group);
    EXPECT_TRUE(scene->ContainsNode(group));
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(history.EventAt(0)->GetName(), QStringLiteral("Grouped Name Title"));
    view->setFocus();
    PressKey(*view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(scene->ContainsNode(group)) << "Ctrl+Z ungroups";
    EXPECT_EQ(title->GetParent(), nullptr);
    EXPECT_EQ(nameWindow->GetParent(), nullptr);
    PressKey(*view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(scene->ContainsNode(group)) << "Ctrl+Y regroups";
    EXPECT_EQ(title->GetParent(), group);
    EXPECT_EQ(nameWindow->GetParent(), group);
    PressKey(*view, Qt::Key_F11, Qt::NoModifier);
    EXPECT_EQ(title->GetParent(), nullptr) << "F11 undoes";
    PressKey(*view, Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(title->GetParent(), group) << "F10 redoes";
    PressKey(*view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(title->GetParent(), nullptr);

    // A third window, a copy of the name pasted from the Edit menu and set
    // further right; then all three aligned left on the title: the other
    // two move, and one Ctrl+Z puts both back.
    document->SelectNode(nameWindow, true, false, false);
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_EDIT_COPY, kSceneEditMenu));
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_EDIT_PASTE, kSceneEditMenu));
    CNode* added = nullptr;
    std::string names;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        names += node->GetName() + "|";
        if (node != title && node != nameWindow && dynamic_cast<CWindow2D*>(node->GetPrimitive()))
            added = node;
    }
    ASSERT_NE(added, nullptr) << names;
    ASSERT_NE(dynamic_cast<CWindow2D*>(added->GetPrimitive()), nullptr) << added->GetName();
    ASSERT_TRUE(added->SetKeyFrame(orvia::attr::XPosition, 0, XOf(nameWindow) + 60.0, -1, 1, nullptr, false));
    document->SelectNode(title, true, false, false);
    document->SelectNode(nameWindow, true, false, true);
    document->SelectNode(added, true, false, true);
    document->SetCurrentNode(title);
    const double titleX = XOf(title);
    const double nameX = XOf(nameWindow);
    const double addedX = XOf(added);
    ASSERT_NE(nameX, titleX);
    ASSERT_NE(addedX, titleX);
    const int steps = history.UndoableCount();
    view->setFocus();
    PressKey(*view, Qt::Key_L, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(XOf(nameWindow), titleX);
    EXPECT_DOUBLE_EQ(XOf(added), titleX);
    EXPECT_DOUBLE_EQ(XOf(title), titleX);
    ASSERT_EQ(history.UndoableCount(), steps + 1) << "one step for the alignment";
    PressKey(*view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(XOf(nameWindow), nameX);
    EXPECT_DOUBLE_EQ(XOf(added), addedX);
    EXPECT_DOUBLE_EQ(XOf(title), titleX);

    // Undo on Ctrl+U as well: that key opens the undo list (closed here
    // unanswered), Ctrl+Z still takes one step, and while the user
    // interface is hidden Ctrl+U takes one step too.
    CAcceleratorManager& keys = App().Accelerators();
    ASSERT_TRUE(keys.SetAccel(orvia::ui::kAccelVirtKey | orvia::ui::kAccelControl,
                              static_cast<uint16_t>(orvia::cmd::ID_EDIT_UNDO), 'U', QStringLiteral("Undo"), false));
    ASSERT_TRUE(keys.UpdateWndTable());
    PressKey(*view, Qt::Key_Y, Qt::ControlModifier); // the alignment again
    const int position = history.UndoableCount();
    QString listTitle;
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            listTitle = dialog->windowTitle();
            dialog->close();
        }
    });
    PressKey(*view, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(listTitle, QStringLiteral("Undo List"));
    EXPECT_EQ(history.UndoableCount(), position) << "the list closed unanswered takes no step";
    auto* input = dynamic_cast<CQtInputState*>(orvia::Service<orvia::IUndoCommandInput>());
    ASSERT_NE(input, nullptr);
    input->SetUserInterfaceHiddenQuery([] { return true; });
    listTitle.clear();
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            listTitle = dialog->windowTitle();
            dialog->close();
        }
    });
    PressKey(*view, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(listTitle.isEmpty());
    EXPECT_EQ(history.UndoableCount(), position - 1) << "hidden: one step";
    input->SetUserInterfaceHiddenQuery(nullptr);

    // Make Same Width from the "Alignment Tools" bar: the document has the
    // view place each selected window at the title's size, and one Ctrl+Z
    // puts every window's rectangle back.
    QToolBar* alignment = window->GetToolBar(orvia::cmd::ID_VIEW_ALIGNMENT_BAR);
    ASSERT_NE(alignment, nullptr);
    QAction* sameWidth = nullptr;
    for (QAction* action : alignment->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_MAKE_SAME_WIDTH)
            sameWidth = action;
    }
    ASSERT_NE(sameWidth, nullptr);
    auto* titleText = dynamic_cast<CWindow2D*>(title->GetPrimitive());
    auto* nameText = dynamic_cast<CWindow2D*>(nameWindow->GetPrimitive());
    orvia::engine2d::Rect32 narrow = nameText->GetWindowRect();
    narrow.right -= 100;
    nameText->SetWindowRect(narrow);
    const int titleWidth = titleText->GetWindowRect().Width();
    const int nameWidth = nameText->GetWindowRect().Width();
    ASSERT_NE(nameWidth, titleWidth);
    const int beforeWidth = history.UndoableCount();
    window->UpdateCommandStates();
    ASSERT_TRUE(sameWidth->isEnabled());
    sameWidth->trigger();
    QApplication::processEvents();
    ASSERT_EQ(history.UndoableCount(), beforeWidth + 1) << "one step for the sizes";
    EXPECT_LT(std::abs(nameText->GetWindowRect().Width() - titleWidth), std::abs(nameWidth - titleWidth))
        << "the name takes the title's width";
    EXPECT_EQ(titleText->GetWindowRect().Width(), titleWidth) << "the reference keeps its size";
    PressKey(*view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(nameText->GetWindowRect().Width(), nameWidth);
}

} // namespace scene_editing_test
