// The "Surface" tab's "Deconstruct" and "Reconstruct" through the program: a
// Wavefront model of two groups on the canvas splits into a group node over
// one part per group; the group then reads "Reconstruct", which joins the
// parts back into one 3D Studio model under the group's name.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/app/InProcessProgram.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "views/MfcglView.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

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
    view->EnsureContextCurrent();
    std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(path, false, false);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetSurfaceCount(), 2);
    CNode* model = view->CreateNode(loaded.release(), QStringLiteral("Halves"), 0.0, 0.0, 1.0, 1.0, false, 0, 100, true);
    ASSERT_NE(model, nullptr);
    document->SelectNode(model, true, false, false, scene);

    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    properties->ActivatePage(CPropertiesWindow::kSurfacePageId);
    properties->UpdatePages(false, nullptr);
    CSurfacePropPage* page = properties->Pages()->SurfacePage();
    ASSERT_EQ(page->GetPrimitive(), model->GetPrimitive());
    auto* button = dynamic_cast<QPushButton*>(page->Control(CSurfacePropPage::kDeconstruct));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text(), QStringLiteral("Deconstruct"));
    ASSERT_TRUE(button->isEnabled());
    button->click();

    CNode* group = FindSurfaceGeometryTestNode(*scene, "Halves");
    ASSERT_NE(group, nullptr) << "the group takes the model's name";
    ASSERT_EQ(group->GetChildCount(), 2) << "one part per group";
    for (CNode* part = group->GetNextChild(nullptr); part; part = group->GetNextChild(part)) {
        auto* piece = dynamic_cast<C3DObjectPrimitive*>(part->GetPrimitive());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetTypeId(), orvia::ptype::WavefrontObject);
        EXPECT_EQ(piece->GetSurfaceCount(), 1);
    }

    document->SelectNode(group, true, false, false, scene);
    properties->UpdatePages(false, nullptr);
    ASSERT_EQ(page->GetPrimitive(), group->GetPrimitive());
    ASSERT_EQ(button->text(), QStringLiteral("Reconstruct"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    CNode* joined = FindSurfaceGeometryTestNode(*scene, "Halves");
    ASSERT_NE(joined, nullptr);
    auto* whole = dynamic_cast<C3DObjectPrimitive*>(joined->GetPrimitive());
    ASSERT_NE(whole, nullptr) << "one model again";
    EXPECT_EQ(whole->GetTypeId(), orvia::ptype::StudioObject);
    EXPECT_EQ(whole->GetSurfaceCount(), 2);
    EXPECT_EQ(joined->GetChildCount(), 0);
    EXPECT_EQ(FindSurfaceGeometryTestNode(*scene, "left"), nullptr) << "the parts are gone";
}

} // namespace properties_window_surface_geometry_test
