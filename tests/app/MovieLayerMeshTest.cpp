// A 3D model whose material is a movie layer, drawn through its vertex
// buffer with the program's movie slots: with a matte movie beside the movie
// the model shows the movie's colour keyed by the matte's brightness (the
// alpha the output keys with), without one by the movie's own alpha.

#include "app/MovieLayerSlots.h"

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MovieMgr.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshDrawHost.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/MeshRenderer.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int kMeshSurface = 64;
constexpr int kMeshClipWidth = 64;
constexpr int kMeshClipHeight = 48;
constexpr int kMeshTolerance = 4;

class PlainHost : public IMeshDrawHost
{
public:
    void ApplyTransform() override {}
    void ApplySceneBlend() override {}
    int32_t OutputMode() const override { return 0; }
    bool SceneRenderFlag() const override { return true; }
    bool StencilMaskFlag() const override { return false; }
    bool ShowsPivotOf() const override { return false; }
    void PivotCentre(float centre[3]) const override { centre[0] = centre[1] = centre[2] = 0.0f; }
};

class MovieLayerMeshTest : public test::HostGLSurfaceTest<>
{
protected:
    MovieLayerMeshTest() : HostGLSurfaceTest(kMeshSurface, kMeshSurface) {}

    // The model with a movie layer showing `clip`, drawn unblended over
    // opaque red; the pixel at the middle (RGBA).
    std::array<uint8_t, 4> DrawModelShowing(const QString& clip)
    {
        const QString model = Write("card.mtl", "newmtl movie\nKd 1 1 1\n");
        Write("card.obj", "mtllib card.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                          "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl movie\nf 1/1 2/2 3/3 4/4\n");
        std::unique_ptr<C3DObjectPrimitive> mesh =
            LoadModelFile(m_folder.filePath(QStringLiteral("card.obj")), false, false);
        std::array<uint8_t, 4> rgba{};
        EXPECT_TRUE(mesh);
        if (!mesh)
            return rgba;
        MeshModel& meshModel = *mesh->GetModel();
        MaterialLayer& layer = *meshModel.materials[0];
        layer.kind = TextureLayerKind::Movie;
        layer.textureFile = clip;
        CMovieLayerSlots slots;
        LayerTextureScope scope;
        scope.movies = &slots;
        EXPECT_TRUE(CreateModelLayerTextures(meshModel, scope));
        EXPECT_TRUE(layer.movieOpen);
        auto buffer = CreateVertexBuffer(nullptr, meshModel, false, &slots);
        EXPECT_TRUE(buffer);
        if (buffer) {
            CGL& gl = *GL(ContextTypeCurrent);
            gl.Viewport(0, 0, kMeshSurface, kMeshSurface);
            gl.ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            gl.MatrixMode(GL_PROJECTION);
            gl.LoadIdentity();
            gl.MatrixMode(GL_MODELVIEW);
            gl.LoadIdentity();
            gl.Disable(GL_LIGHTING, nullptr);
            gl.Disable(GL_DEPTH_TEST, nullptr);
            PlainHost host;
            MeshRenderSettings settings;
            MeshRenderer renderer(meshModel, host, settings);
            renderer.SetVertexBuffer(buffer.get());
            renderer.SetMovies(&slots);
            CAnimationState state;
            renderer.RenderBuffered(&state, 0, 0);
            glReadPixels(kMeshSurface / 2, kMeshSurface / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        }
        buffer.reset();
        ReleaseModelLayerTextures(meshModel, scope);
        return rgba;
    }
    QString Write(const char* name, const char* text)
    {
        QFile file(m_folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    QTemporaryDir m_folder;
};

TEST_F(MovieLayerMeshTest, AMatteMovieKeysTheModelByItsBrightness)
{
    if (!Ready())
        return;
    ASSERT_TRUE(InitializeFFmpeg());
    CGlewContext tables;
    ASSERT_TRUE(tables.MakeCurrent(true));
    // The first frame's texel at the middle, as FFmpeg decodes it (BGRA).
    CFfInProc reference;
    ASSERT_EQ(reference.Initialize(), S_OK);
    ASSERT_EQ(reference.Open(MovieClipPath(MovieClip::PngRgba).c_str()), S_OK);
    void* pixels = nullptr;
    ASSERT_EQ(reference.Fetch(0, &pixels), S_OK);
    const size_t middleTexel = static_cast<size_t>(kMeshClipHeight / 2) * kMeshClipWidth + kMeshClipWidth / 2;
    const auto* middle = static_cast<const uint8_t*>(pixels) + middleTexel * 4;
    const std::array<int, 3> colour{middle[2], middle[1], middle[0]};
    const double ownAlpha = middle[3];
    const double coverage = (0.299 * middle[2] + 0.587 * middle[1] + 0.114 * middle[0]) / 255.0;
    reference.Release();
    reference.Shutdown();

    // The same clip as its own matte: its brightness, not its alpha, covers.
    const QString clip = m_folder.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MovieClipPath(MovieClip::PngRgba)), clip));
    ASSERT_TRUE(QFile::copy(clip, m_folder.filePath(QStringLiteral("clip.matte.mov"))));
    const std::array<uint8_t, 4> drawn = DrawModelShowing(clip);
    for (size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(drawn[channel], colour[channel], kMeshTolerance) << "the movie's colour, channel " << channel;
    EXPECT_NEAR(drawn[3], coverage * 255.0, kMeshTolerance) << "the matte's brightness is the key";

    // Without a matte the movie's own alpha keys the model.
    ASSERT_GT(std::abs(ownAlpha - coverage * 255.0), 4 * kMeshTolerance) << "the cases must differ";
    const std::array<uint8_t, 4> plain = DrawModelShowing(QString::fromStdString(MovieClipPath(MovieClip::PngRgba)));
    EXPECT_NEAR(plain[3], ownAlpha, kMeshTolerance);
    CMovieMgr::ReleaseSharedShaders();
    tables.MakeCurrent(false);
}

} // namespace
