// A 3D model's movie layer in the running program (headless): a message
// holding a Wavefront model whose material shows a real clip through its
// movie slot, trimmed and looping, is saved and opens again through the
// application's open with the layer's movie open on the same file, loop,
// in and out points.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "media/movie/MovieMgr.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "support/media/MovieClips.h"

#include <QCoreApplication>

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kMessageLayerInPoint = 3;
constexpr int32_t kMessageLayerOutPoint = 20;

C3DObjectPrimitive* FindMovieLayerMesh(CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        if (auto* found = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()))
            return found;
    return nullptr;
}

TEST(OrviaAppMeshMovies, AMovieLayersTrimAndLoopAreSavedAndOpenAgain)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    orvia::test::TempDir dir;
    const std::string empty = dir.file("00000001.orv");
    std::ofstream(empty, std::ios::binary).close();
    const std::string model = dir.file("card.obj");
    std::ofstream(dir.file("card.mtl")) << "newmtl movie\nKd 1 1 1\n";
    std::ofstream(model) << "mtllib card.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                            "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl movie\nf 1/1 2/2 3/3 4/4\n";
    const std::string saved = dir.file("00000002.orv");
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
        ASSERT_NE(movies, nullptr) << "start-up installs the movie slots";
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(app.OpenDocumentFileW(QString::fromStdString(empty), true), COrviaApp::OpenResult::Document);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(QString::fromStdString(model), false, false);
        ASSERT_NE(loaded, nullptr);
        C3DObjectPrimitive* mesh = loaded.release();
        auto* node = new CNode(mesh, scene, true);
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        orvia::MaterialLayer& layer = *mesh->GetModel()->materials.at(0);
        layer.kind = orvia::TextureLayerKind::Movie;
        layer.textureFile = clip;
        layer.movieOpen = movies->OpenMovie(layer, clip, nullptr);
        ASSERT_TRUE(layer.movieOpen);
        // The trim a message gave the layer's movie.
        auto* manager = const_cast<orvia::CMovieMgr*>(movies->SlotMovie(layer));
        ASSERT_NE(manager, nullptr);
        manager->SetLoop(true);
        manager->SetRange(kMessageLayerInPoint, kMessageLayerOutPoint, 0);
        ASSERT_TRUE(document->SaveMessage(QString::fromStdString(saved)));

        ASSERT_EQ(app.OpenDocumentFileW(QString::fromStdString(empty), true), COrviaApp::OpenResult::Document);
        EXPECT_EQ(FindMovieLayerMesh(*document->GetCurrentScene()), nullptr);
        ASSERT_EQ(app.OpenDocumentFileW(QString::fromStdString(saved), true), COrviaApp::OpenResult::Document);
        C3DObjectPrimitive* opened = FindMovieLayerMesh(*document->GetCurrentScene());
        ASSERT_NE(opened, nullptr);
        const orvia::MaterialLayer& openedLayer = *opened->GetModel()->materials.at(0);
        EXPECT_EQ(openedLayer.kind, orvia::TextureLayerKind::Movie);
        EXPECT_TRUE(openedLayer.movieOpen) << "the clip opened again";
        const orvia::CMovieMgr* movie = movies->SlotMovie(openedLayer);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(QString(movie->GetPath()).replace(QLatin1Char('\\'), QLatin1Char('/')), clip);
        EXPECT_TRUE(movie->GetLoop());
        EXPECT_EQ(movie->GetInPoint(), kMessageLayerInPoint);
        EXPECT_EQ(movie->GetOutPoint(), kMessageLayerOutPoint);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

} // namespace
