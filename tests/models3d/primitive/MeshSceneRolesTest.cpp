// What a scene asks of a mesh primitive through its roles: the scene's
// media frame reaches every open movie layer (through the media port), a
// refresh (as after a message is read) extracts the audio of its movie
// layers, and
// an object texture rendered for a surface's layer is sized by the layer,
// shown by it and never deleted by it (the texture stays its target's).

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

using namespace orvia::test::mesh;

class FrameTakingMovies : public orvia::IMovieLayers
{
public:
    bool OpenMovie(const orvia::MaterialLayer&, const QString&, const orvia::MaterialLayer*) override { return true; }
    void AdvanceFrame(const orvia::MaterialLayer&) override {}
    bool ReleaseTexture(const orvia::MaterialLayer&, uint32_t) override { return false; }
    uint32_t FrameTexture(const orvia::MaterialLayer&) override { return 0; }
    void CloseMovie(const orvia::MaterialLayer&) override {}
    bool TakeFrame(const orvia::MaterialLayer& layer, int32_t frame) override
    {
        frames[&layer] = frame;
        return true;
    }
    bool ExtractAudio(const orvia::MaterialLayer& layer) override
    {
        extracted.push_back(&layer);
        return withAudio.count(&layer) != 0;
    }
    std::map<const orvia::MaterialLayer*, int32_t> frames;
    std::vector<const orvia::MaterialLayer*> extracted;
    std::set<const orvia::MaterialLayer*> withAudio;
};

class MeshSceneRoles : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    MeshSceneRoles() : HostGLSurfaceTest(16, 16) {}
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshSceneRoles, TheScenesMediaFrameReachesOpenMovieLayers)
{
    FrameTakingMovies movies;
    orvia::ScopedService<orvia::IMovieLayers> service(&movies);
    CSceneGraph scene(false);
    std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(cube);
    orvia::MaterialLayer* movie = cube->GetGroupMaterialLayer(1, 0);
    movie->kind = orvia::TextureLayerKind::Movie;
    movie->movieOpen = true;
    ASSERT_NE(orvia::test::camlight::AddNode(scene, cube.release(), QStringLiteral("Cube")), nullptr);
    EXPECT_TRUE(scene.SetMediaFrame(7));
    ASSERT_EQ(movies.frames.size(), 1u);
    EXPECT_EQ(movies.frames[movie], 7);
    movie->movieOpen = false;
    EXPECT_FALSE(scene.SetMediaFrame(8)) << "no open movie takes it";
}

TEST_F(MeshSceneRoles, AnObjectTextureIsShownByTheLayerAndStaysItsTargets)
{
    if (!Ready())
        return;
    std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(cube);
    CPrimitive* primitive = cube.get();
    auto* role = dynamic_cast<orvia::IObjectTextureSurfaceRole*>(primitive);
    ASSERT_NE(role, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(role->GetObjectTextureSize(3, 0, &width, &height)) << "the cube has two surfaces";
    EXPECT_FALSE(role->GetObjectTextureSize(1, 1, &width, &height)) << "no second layer";
    ASSERT_TRUE(role->GetObjectTextureSize(1, 0, &width, &height));
    EXPECT_EQ(width, C3DObjectPrimitive::kObjectTextureSide);
    auto image = std::make_shared<orvia::LayerImage>();
    image->width = 64;
    image->height = 32;
    cube->GetGroupMaterialLayer(0, 0)->image = image;
    ASSERT_TRUE(role->GetObjectTextureSize(1, 0, &width, &height));
    EXPECT_EQ((std::pair{width, height}), (std::pair{64, 32}));

    CGL* gl = GL(ContextTypeCurrent);
    GLuint target = 0;
    gl->GenTextures(1, &target);
    gl->BindTexture(GL_TEXTURE_2D, target);
    role->ApplyObjectTexture(1, 0, target);
    EXPECT_EQ(role->GetObjectTexture(1, 0), target);
    orvia::ReleaseModelLayerTextures(*cube->GetModel());
    EXPECT_TRUE(gl->IsTexture(target)) << "the layer gave it up without deleting it";
    EXPECT_EQ(role->GetObjectTexture(1, 0), 0u);
    gl->DeleteTextures(1, &target);
}

// After a message is read every primitive is refreshed: a mesh then has
// the audio of its movie layers extracted, trying them in material order
// until one has audio; a single surface's layer only when it is a movie.
TEST_F(MeshSceneRoles, ARefreshExtractsTheAudioOfMovieLayers)
{
    FrameTakingMovies movies;
    orvia::ScopedService<orvia::IMovieLayers> service(&movies);
    CSceneGraph scene(false);
    std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(loaded);
    C3DObjectPrimitive* cube = loaded.get();
    ASSERT_NE(orvia::test::camlight::AddNode(scene, loaded.release(), QStringLiteral("Cube")), nullptr);
    orvia::MaterialLayer* first = cube->GetModel()->materials[0].get();
    orvia::MaterialLayer* second = cube->GetModel()->materials[1].get();
    CPrimitive* primitive = cube;

    primitive->Refresh();
    EXPECT_TRUE(movies.extracted.empty()) << "no movie layer";
    for (orvia::MaterialLayer* movie : {first, second}) {
        movie->kind = orvia::TextureLayerKind::Movie;
        movie->movieOpen = true;
    }
    const struct
    {
        std::set<const orvia::MaterialLayer*> withAudio;
        std::vector<const orvia::MaterialLayer*> tried;
        bool result;
    } cases[] = {
        {{first}, {first}, true},
        {{second}, {first, second}, true},
        {{}, {first, second}, false},
    };
    for (const auto& c : cases) {
        movies.withAudio = c.withAudio;
        movies.extracted.clear();
        primitive->Refresh();
        EXPECT_EQ(movies.extracted, c.tried);
        movies.extracted.clear();
        EXPECT_EQ(cube->ExtractMovieAudio(0, 0), c.result);
    }

    movies.withAudio = {second};
    const int32_t secondSurface = cube->GetGroupMaterialLayer(0, 0) == second ? 1 : 2;
    EXPECT_TRUE(cube->ExtractMovieAudio(secondSurface, 0));
    EXPECT_FALSE(cube->ExtractMovieAudio(secondSurface, 1)) << "no such layer";
    second->movieOpen = false;
    movies.extracted.clear();
    EXPECT_FALSE(cube->ExtractMovieAudio(secondSurface, 0)) << "no movie open in the layer";
    EXPECT_TRUE(movies.extracted.empty());
}

} // namespace
