// The movie services the program publishes (and the headless canvas
// view's movie update): a remote movie update reaches a movie object and
// nothing else, a texture update the image and movie
// layers of a 3D model, and the Animation Settings page's movie defaults are
// the ones new movies start with.

#include "app/MovieServices.h"

#include "mainframe/HeadlessCanvasView.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/prompt/PromptCollector.h"
#include "remote/VLErrors.h"
#include "scene/primitive/Primitive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Without a canvas view (the headless program) the movie object takes a
// remote movie update itself.
TEST(MovieServices, AMovieUpdateReachesMovieObjectsOnly)
{
    orvia::CHeadlessCanvasView view;
    CPrimitive plain;
    orvia::CMoviePrimitive movie;
    EXPECT_EQ(view.UpdateMovie(plain, QStringLiteral("clip.mov")), orvia::vexlan::kBadFieldNumber);
    EXPECT_EQ(view.UpdateMovie(movie, QStringLiteral("*.mov")), orvia::vexlan::kBitmapNotFound)
        << "a name outside the rules is refused";
    EXPECT_EQ(view.UpdateMovie(movie, QString()), 0) << "an empty name changes nothing";
}

// A field's texture update names no surface: every image or movie layer of
// the model takes the file; a model that shows no texture file, like any
// object of another kind, takes none (0x41D4).
TEST(MovieServices, ATextureUpdateReachesTheFileLayersOfA3DModel)
{
    orvia::PromptCollector prompts;
    QTemporaryDir folder;
    const auto write = [&folder](const char* name, const char* text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    write("two.mtl", "newmtl red\nKd 1 0 0\nmap_Kd old.png\nnewmtl blue\nKd 0 0 1\n");
    const QString path = write("two.obj",
                               "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                               "g a\nusemtl red\nf 1 2 3\ng b\nusemtl blue\nf 1 3 4\n");
    std::unique_ptr<C3DObjectPrimitive> mesh = orvia::LoadModelFile(path, false, false);
    ASSERT_TRUE(mesh);
    orvia::MeshModel& model = *mesh->GetModel();
    const int32_t red = model.FindMaterial("red");
    const int32_t blue = model.FindMaterial("blue");
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    const QString logo = folder.filePath(QStringLiteral("logo.png"));

    orvia::CMovieServices services;
    orvia::IObjectMediaUpdates& updates = services;
    EXPECT_EQ(updates.UpdateTexture(*mesh, logo), 0);
    EXPECT_EQ(model.materials[static_cast<size_t>(red)]->textureFile, logo);
    EXPECT_TRUE(model.materials[static_cast<size_t>(blue)]->textureFile.isEmpty()) << "it showed no texture";

    std::unique_ptr<C3DObjectPrimitive> plain = orvia::LoadModelFile(path, false, false);
    ASSERT_TRUE(plain);
    for (auto& material : plain->GetModel()->materials)
        material->textureFile.clear();
    EXPECT_EQ(updates.UpdateTexture(*plain, logo), orvia::vexlan::kBadFieldNumber);
    CPrimitive other;
    EXPECT_EQ(updates.UpdateTexture(other, logo), orvia::vexlan::kBadFieldNumber);
}

TEST(MovieServices, TheDefaultsAreTheMovieManagersOwn)
{
    orvia::CMovieServices services;
    orvia::ui::IMovieDefaults& defaults = services;
    defaults.SetDefaultPreloadFrames(200);
    EXPECT_EQ(orvia::CMovieMgr::GetMovieDefaultOption(), 127) << "at most 127 frames";
    defaults.SetDefaultPreloadFrames(12);
    EXPECT_EQ(defaults.GetDefaultPreloadFrames(), 12);
    defaults.SetDefaultPreloadMode(orvia::ui::IMovieDefaults::kProcessPreload);
    EXPECT_EQ(orvia::CMovieMgr::GetMovieDefaultPreloadMode(), 1);
    // A stored movie without its own preload count takes the default.
    orvia::CMovieMgr manager(false, nullptr);
    manager.SetFlags(orvia::CMovieMgr::kFlagLoop);
    EXPECT_EQ(manager.GetPrefetchCount(), 12);
    defaults.SetDefaultPreloadFrames(0);
    defaults.SetDefaultPreloadMode(orvia::ui::IMovieDefaults::kThreadPreload);
}

} // namespace
