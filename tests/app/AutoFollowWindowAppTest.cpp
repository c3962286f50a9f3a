// The canvas view's "Auto Follow/Size" command in the real main window: it
// shows the auto-follow window for the selected node, and a reference chosen
// there makes the node follow it.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/dialogs/CanvasPanels.h"
#include "ui/properties/AutoFollowDlg.h"
#include "views/MfcglView.h"
#include "views/ports/EditorToolWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(AutoFollowWindowApp, TheCanvasCommandShowsTheWindowForTheSelectedNode)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");

    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* reference = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("Panel"), scene);
    ASSERT_GE(scene->AddLink(reference, nullptr, -1, true), 0);
    CNode* follower = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("Caption"), scene);
    ASSERT_GE(scene->AddLink(follower, nullptr, -1, true), 0);
    document->SelectNode(follower, true, false, false);

    EXPECT_TRUE(view->OnCommand(orvia::cmd::ID_AUTO_FOLLOW));
    auto* panels = dynamic_cast<orvia::ui::CCanvasPanels*>(orvia::Service<orvia::views::IEditorToolWindows>());
    ASSERT_NE(panels, nullptr);
    CAutoFollowDlg* dialog = panels->AutoFollowPanel();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Target(), follower);

    QComboBox* references = dialog->ReferenceCombo();
    const int index = references->findText(QStringLiteral("Panel"));
    ASSERT_GT(index, 0);
    references->setCurrentIndex(index);
    Q_EMIT references->activated(index);
    dialog->AxisCheck(0)->click();
    EXPECT_EQ(follower->GetAutoFollowTarget(), reference);
    ASSERT_NE(follower->GetAutoFollowSettings(), nullptr);
    EXPECT_EQ(follower->GetAutoFollowSettings()->anchor[0], 0);
    app.ExitInstance();
}

} // namespace
