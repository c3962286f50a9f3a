// The "Surface" tab's "Deconstruct" and "Reconstruct" through the program: a
// Wavefront model of two groups on the canvas splits into a group node over
// one part per group; the group then reads "Reconstruct", which joins the
// parts back into one 3D Studio model under the group's name.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace properties_window_surface_geometry_test {

// Two groups of one triangle each, one material per group.
const char* const kSurfaceGeometryTestObj =
    "mtllib halves.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
    "g left\nusemtl red\nf 1 2 3\n"
    "g right\nusemtl blue\nf 2 4 3\n";
const char* const kSurfaceGeometryTestMtl = "newmtl red\nKd 0.9 0.1 0.1\nnewmtl blue\nKd 0.1 0.1 0.9\n";

QString WriteSurfaceGeometryTestFile(const QTemporaryDir& folder, const QString& name, const char* text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

bool PressSurfaceGeometryTestToolButton(CMainFrameWnd& window, uint32_t bar, uint32_t command)
{
    QToolBar* tools = window.GetToolBar(bar);
    for (QAction* action : tools ? tools->actions() : QList<QAction*>()) {
        auto* button = action->data().toUInt() == command ? qobject_cast<QToolButton*>(tools->widgetForAction(action))
                                                          : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

CNode* FindSurfaceGeometryTestNode(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

class PropertiesWindowSurfaceGeometry : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowSurfaceGeometry, DeconstructSplitsAModelAndReconstructJoinsItIntoAStudioObject)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteSurfaceGeometryTestFile(folder, QStringLiteral("halves.mtl"), kSurfaceGeometryTestMtl);
    const QString path = WriteSurfaceGeometryTestFile(folder, QStringLiteral("halves.obj"), kSurfaceGeometryTestObj);
    // The model comes in through the tool bar's "Import 3D Object".
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->OnSelectionChanged(path);
        dialog->accept();
    });
    poll.start();
    ASSERT_TRUE(PressSurfaceGeometryTestToolButton(*App().GetMainWindow(), orvia::cmd::ID_VIEW_TOOLS_BAR,
                                                   orvia::cmd::ID_IMPORT_3D_OBJECT));
    CNode* model = FindSurfaceGeometryTestNode(*scene, "halves");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetPrimitive()->GetSurfaceCount(), 2);
    document->SelectNode(model, true, false, false);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, model);

    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    properties->ActivatePage(CPropertiesWindow::kSurfacePageId);
    CSurfacePropPage* page = properties->Pages()->SurfacePage();
    ASSERT_EQ(page->GetPrimitive(), model->GetPrimitive());
    auto* button = dynamic_cast<QPushButton*>(page->Control(CSurfacePropPage::kDeconstruct));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text(), QStringLiteral("Deconstruct"));
    ASSERT_TRUE(button->isEnabled());
    button->click();

    CNode* group = FindSurfaceGeometryTestNode(*scene, "halves");
    ASSERT_NE(group, nullptr) << "the group takes the model's name";
    ASSERT_EQ(group->GetChildCount(), 2) << "one part per group";
    for (CNode* part = group->GetNextChild(nullptr); part; part = group->GetNextChild(part)) {
        auto* piece = dynamic_cast<C3DObjectPrimitive*>(part->GetPrimitive());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetTypeId(), orvia::ptype::WavefrontObject);
        EXPECT_EQ(piece->GetSurfaceCount(), 1);
    }

    document->SelectNode(group, true, false, false);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, group);
    ASSERT_EQ(page->GetPrimitive(), group->GetPrimitive());
    ASSERT_EQ(button->text(), QStringLiteral("Reconstruct"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    CNode* joined = FindSurfaceGeometryTestNode(*scene, "halves");
    ASSERT_NE(joined, nullptr);
    auto* whole = dynamic_cast<C3DObjectPrimitive*>(joined->GetPrimitive());
    ASSERT_NE(whole, nullptr) << "one model again";
    EXPECT_EQ(whole->GetTypeId(), orvia::ptype::StudioObject);
    EXPECT_EQ(whole->GetSurfaceCount(), 2);
    EXPECT_EQ(joined->GetChildCount(), 0);
    EXPECT_EQ(FindSurfaceGeometryTestNode(*scene, "left"), nullptr) << "the parts are gone";
}

} // namespace properties_window_surface_geometry_test
