// The movie slots of 3D models' movie layers as a mesh uses them: a layer's
// movie opens from its file, its texture holds the frame FFmpeg decodes for
// where the movie has run to (the scene's media frame, then one frame a
// draw), and a closed or never opened slot has no texture and takes no frame.
// A movie with a matte movie beside it gives the mesh its frame with the
// matte's brightness as alpha.

#include "app/MovieLayerSlots.h"

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MovieMgr.h"
#include "gl/GlewContext.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/GLHeaders.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int kLayerClipWidth = 64;
constexpr int kLayerClipHeight = 48;
constexpr int kLayerClipFrames = 30;

using Picture = std::vector<uint8_t>;


class MovieLayerSlotsTest : public test::HostGLSurfaceTest<>
{
protected:
    MovieLayerSlotsTest() : HostGLSurfaceTest(64, 64) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        ASSERT_TRUE(InitializeFFmpeg());
        CFfInProc reference;
        ASSERT_EQ(reference.Initialize(), S_OK);
        ASSERT_EQ(reference.Open(MovieClipPath(MovieClip::PngRgba).c_str()), S_OK);
        for (int32_t frame = 0; frame < kLayerClipFrames; ++frame) {
            void* pixels = nullptr;
            ASSERT_EQ(reference.Fetch(frame, &pixels), S_OK);
            const auto* at = static_cast<const uint8_t*>(pixels);
            m_frames.emplace_back(at, at + static_cast<size_t>(kLayerClipWidth) * kLayerClipHeight * 4);
            reference.Release();
        }
        reference.Shutdown();
    }
    // The texture's pixels, BGRA.
    static Picture TexturePixels(uint32_t texture)
    {
        Picture pixels(static_cast<size_t>(kLayerClipWidth) * kLayerClipHeight * 4, 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }
    // Whether the layer's texture holds decoded frame `frame` (neighbouring
    // frames of the test picture may look alike, so the test compares with
    // the one it expects).
    bool Shows(IMovieLayers& movies, const MaterialLayer& layer, int32_t frame)
    {
        const uint32_t texture = movies.FrameTexture(layer);
        return texture != 0 && TexturePixels(texture) == m_frames[static_cast<size_t>(frame)];
    }

    std::vector<Picture> m_frames;
};

// The largest difference of a channel between the composite and the movie's
// colour with the matte's brightness as alpha.
int MatteError(const Picture& composite, const Picture& movie, const Picture& matte)
{
    int worst = 0;
    for (size_t at = 0; at + 3 < composite.size(); at += 4) {
        for (size_t channel = 0; channel < 3; ++channel)
            worst = std::max(worst, std::abs(composite[at + channel] - movie[at + channel]));
        // BGRA: blue, green, red weighed as the matte program does.
        const double brightness = 0.114 * matte[at] + 0.587 * matte[at + 1] + 0.299 * matte[at + 2];
        worst = std::max(worst, std::abs(composite[at + 3] - static_cast<int>(brightness + 0.5)));
    }
    return worst;
}

TEST_F(MovieLayerSlotsTest, ALayersTextureShowsTheFrameItsMovieHasRunTo)
{
    if (!Ready())
        return;
    CMovieLayerSlots slots;
    IMovieLayers& movies = slots;
    MaterialLayer layer;
    layer.kind = TextureLayerKind::Movie;
    EXPECT_FALSE(movies.OpenMovie(layer, QStringLiteral("/no/such/clip.mov"), nullptr));
    EXPECT_EQ(movies.FrameTexture(layer), 0u);
    EXPECT_FALSE(movies.TakeFrame(layer, 3)) << "no movie to take it";

    const QString clip = QString::fromStdString(MovieClipPath(MovieClip::PngRgba));
    ASSERT_TRUE(movies.OpenMovie(layer, clip, nullptr));
    ASSERT_NE(m_frames[0], m_frames[5]);
    ASSERT_NE(m_frames[5], m_frames[7]);
    ASSERT_NE(m_frames[kLayerClipFrames - 1], m_frames[4]) << "the loop below must not look like a hold";
    EXPECT_TRUE(Shows(movies, layer, 0)) << "not started: the first frame";
    EXPECT_TRUE(movies.TakeFrame(layer, 5));
    EXPECT_TRUE(Shows(movies, layer, 5));
    movies.AdvanceFrame(layer);
    movies.AdvanceFrame(layer);
    EXPECT_TRUE(Shows(movies, layer, 7)) << "one frame on a draw";
    EXPECT_TRUE(movies.TakeFrame(layer, kLayerClipFrames + 4));
    EXPECT_TRUE(Shows(movies, layer, 4)) << "past the end it loops";

    // A second layer's movie takes the first one's settings and runs on its own.
    MaterialLayer second;
    second.kind = TextureLayerKind::Movie;
    ASSERT_TRUE(movies.OpenMovie(second, clip, &layer));
    EXPECT_TRUE(Shows(movies, second, 0));
    EXPECT_TRUE(Shows(movies, layer, 4));

    const uint32_t texture = movies.FrameTexture(layer);
    EXPECT_FALSE(movies.ReleaseTexture(layer, movies.FrameTexture(second))) << "another slot's texture";
    EXPECT_TRUE(movies.ReleaseTexture(layer, texture));
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    movies.CloseMovie(layer);
    EXPECT_EQ(movies.FrameTexture(layer), 0u);
    EXPECT_FALSE(movies.TakeFrame(layer, 1));
    EXPECT_NE(movies.FrameTexture(second), 0u) << "the other slot stays open";
}

TEST_F(MovieLayerSlotsTest, AMovieWithAMatteGivesTheLayerItsFrameWithTheMattesBrightnessAsAlpha)
{
    if (!Ready())
        return;
    // A model on a movie layer: the manager's owner takes the shared programs.
    QTemporaryDir folder;
    const auto write = [&folder](const char* name, const char* text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    write("card.mtl", "newmtl movie\nKd 1 1 1\n");
    const QString model = write("card.obj", "mtllib card.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl movie\nf 1 2 3\n");
    std::unique_ptr<C3DObjectPrimitive> mesh = orvia::LoadModelFile(model, false, false);
    ASSERT_TRUE(mesh);
    const QString clip = folder.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MovieClipPath(MovieClip::PngRgba)), clip));
    // The same clip as its own matte: its brightness, not its alpha, is the
    // composite's alpha, frame for frame.
    ASSERT_TRUE(QFile::copy(clip, folder.filePath(QStringLiteral("clip.matte.mov"))));
    const std::vector<Picture>& mattes = m_frames;

    // The shared programs are built on the drawing context's tables.
    CGlewContext tables;
    ASSERT_TRUE(tables.MakeCurrent(true));
    CMovieLayerSlots slots;
    IMovieLayers& movies = slots;
    MaterialLayer layer;
    layer.kind = TextureLayerKind::Movie;
    layer.owner = mesh.get();
    ASSERT_TRUE(movies.OpenMovie(layer, clip, nullptr));
    for (const int32_t frame : {0, 5, 17}) {
        ASSERT_TRUE(movies.TakeFrame(layer, frame));
        const uint32_t texture = movies.FrameTexture(layer);
        ASSERT_NE(texture, 0u);
        const Picture composite = TexturePixels(texture);
        EXPECT_NE(composite, m_frames[static_cast<size_t>(frame)]) << "the matte is applied at frame " << frame;
        EXPECT_LE(MatteError(composite, m_frames[static_cast<size_t>(frame)], mattes[static_cast<size_t>(frame)]), 1)
            << "at frame " << frame;
    }
    // The mesh gives the composite back as it would the frame's texture.
    const uint32_t composite = movies.FrameTexture(layer);
    EXPECT_TRUE(movies.ReleaseTexture(layer, composite));
    EXPECT_EQ(glIsTexture(composite), GL_FALSE);
    EXPECT_NE(movies.FrameTexture(layer), 0u) << "the next draw composites again";

    // Without a matte the layer samples the frame itself.
    MaterialLayer plain;
    plain.kind = TextureLayerKind::Movie;
    plain.owner = mesh.get();
    ASSERT_TRUE(movies.OpenMovie(plain, QString::fromStdString(MovieClipPath(MovieClip::PngRgba)), nullptr));
    EXPECT_TRUE(Shows(movies, plain, 0));
    movies.CloseMovie(layer);
    movies.CloseMovie(plain);
    CMovieMgr::ReleaseSharedShaders();
    tables.MakeCurrent(false);
}

} // namespace
