// The program's start-up installs the pause options dialog, the keyboard
// layouts of "Default Language" and the canvas view's tool windows; the
// canvas view's "Squeeze/E&xpand" and "Auto Hide" commands show the panels.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "templates3d/template/Template3D.h"
#include "ui/dialogs/AutoHideDlg.h"
#include "ui/dialogs/CanvasPanels.h"
#include "ui/dialogs/SqueezeDialog.h"
#include "ui/ports/KeyboardLayoutList.h"
#include "ui/ports/PauseDialog.h"
#include "views/MfcglView.h"
#include "views/ports/EditorToolWindows.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PreferencePanelsApp, TheCanvasCommandsShowTheSqueezeAndAutoHidePanels)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    EXPECT_NE(orvia::Service<orvia::ui::IPauseDialog>(), nullptr);
    const orvia::ui::IKeyboardLayoutList* layouts = orvia::Service<orvia::ui::IKeyboardLayoutList>();
    ASSERT_NE(layouts, nullptr);
    EXPECT_FALSE(layouts->KeyboardLayouts().empty()) << "the keyboard's own layout at least";

    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    auto* panels = dynamic_cast<orvia::ui::CCanvasPanels*>(orvia::Service<orvia::views::IEditorToolWindows>());
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(view->OnCommand(orvia::cmd::ID_SQUEEZE_EXPAND));
    ASSERT_NE(panels->SqueezePanel(), nullptr);
    EXPECT_TRUE(panels->SqueezePanel()->isVisible());

    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = new CNode(new C3DTemplate, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    document->SelectNode(node, true, false, false);
    EXPECT_TRUE(view->OnCommand(orvia::cmd::ID_AUTO_HIDE));
    ASSERT_NE(panels->AutoHidePanel(), nullptr);
    EXPECT_TRUE(panels->AutoHidePanel()->isVisible());
    EXPECT_EQ(panels->AutoHidePanel()->GetNode(), document->GetSelectedNode(scene));
    app.ExitInstance();
}

} // namespace
