// Movie objects drawn for real through the host driver with the shared
// programs: a 32-bit QuickTime movie's ARGB bytes come out in order (and
// with the alpha inverted when asked) and go up in order for a texture drawn
// without the programs (a 3D model's layer), a matte movie beside the movie gives
// the picture its alpha, and the programs are counted per movie, deleted with
// their last movie and all at once when the canvas closes.

#include "MovieFixtures.h"

#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "media/movie/MovieShaderPrograms.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "platform/egl/GLHeaders.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using namespace orvia;
using test::FakeGrabberScope;
using test::FakeMovie;

constexpr int kShaderAirWidth = 1920;
constexpr int kShaderAirHeight = 1080;
constexpr int kShaderClipWidth = 64;
constexpr int kShaderClipHeight = 48;
// Rounding of the 8-bit channels through the blend.
constexpr int kShaderTolerance = 3;

using Pixel = std::array<uint8_t, 4>;

class MovieShaders : public test::HostGLSurfaceTest<>
{
protected:
    MovieShaders() : HostGLSurfaceTest(kShaderAirWidth, kShaderAirHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        CMoviePrimitive::RegisterType();
        CS standard;
        standard.frameRate = 25.0f;
        m_output.canvasStandard = standard;
        m_scene.SetOrderFlag(0, false);
        m_scene.SetDefaultFrameBuffer(&m_output);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kShaderAirWidth, kShaderAirHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kShaderAirWidth) / kShaderAirHeight, 0.1, 100.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CMovieMgr::ReleaseSharedShaders();
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        m_grabbers.reset();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest::TearDown();
    }
    // The fake movie "clip.mov" in a folder of its own, with "clip.matte.mov"
    // beside it when asked.
    std::string MakeFiles(bool withMatte)
    {
        const std::string movie = m_dir.file("clip.mov");
        std::ofstream(movie) << "movie";
        if (withMatte)
            std::ofstream(m_dir.file("clip.matte.mov")) << "matte";
        return movie;
    }
    CMoviePrimitive* AddMovie(FakeMovie movie, bool withMatte)
    {
        m_grabbers.reset(); // its end uninstalls the fake
        m_grabbers = std::make_unique<FakeGrabberScope>(movie);
        const std::string path = MakeFiles(withMatte);
        auto* object = new CMoviePrimitive();
        auto* node = new CNode(object, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(object->SetMovieFile(QString::fromStdString(path), false, true, false));
        return object;
    }
    // Draws the scene over transparent black, 2 units in front, blended by
    // coverage as an output blends, and reads the pixel at the middle of the
    // movie (BGRA).
    Pixel DrawMiddle()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Translatef(0.0f, 0.0f, -2.0f);
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        m_scene.Render(-1, 0, 0, 0, false);
        gl->Finish();
        Pixel pixel{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(kShaderAirWidth / 2, kShaderAirHeight / 2, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
    static FakeMovie Movie(std::optional<Pixel> pixel, std::optional<Pixel> matte = std::nullopt, bool quickTime = false)
    {
        FakeMovie movie{kShaderClipWidth, kShaderClipHeight, 10, 25.0f};
        movie.pixel = pixel;
        movie.mattePixel = matte;
        movie.quickTime = quickTime;
        return movie;
    }

    test::TempDir m_dir;
    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    std::unique_ptr<FakeGrabberScope> m_grabbers;
    std::unique_ptr<CGlewContext> m_tables;
};

// The colour a pixel of colour (r, g, b) and coverage `alpha` of 255 shows
// over black, as read back (BGR).
void ExpectColour(const Pixel& drawn, int r, int g, int b, int alpha, const char* what)
{
    const auto over = [alpha](int c) { return c * alpha / 255; };
    EXPECT_NEAR(drawn[2], over(r), kShaderTolerance) << what << ": red";
    EXPECT_NEAR(drawn[1], over(g), kShaderTolerance) << what << ": green";
    EXPECT_NEAR(drawn[0], over(b), kShaderTolerance) << what << ": blue";
}

TEST_F(MovieShaders, QuickTimeFramesComeOutInChannelOrderWithTheirAlphaOrItsInverse)
{
    if (!Ready())
        return;
    struct Case
    {
        const char* what;
        Pixel argb;
        bool invert;
        int alpha;
        MovieProgram program;
    };
    const Case cases[] = {
        {"opaque", {255, 200, 100, 50}, false, 255, MovieProgram::SwizzleAlpha},
        {"half covered", {128, 200, 100, 50}, false, 128, MovieProgram::SwizzleAlpha},
        {"inverted", {55, 200, 100, 50}, true, 200, MovieProgram::SwizzleInvertedAlpha},
    };
    for (const Case& c : cases) {
        CMoviePrimitive* movie = AddMovie(Movie(c.argb, std::nullopt, true), false);
        movie->GetMovieMgr().SetInvertAlpha(c.invert);
        ExpectColour(DrawMiddle(), 200, 100, 50, c.alpha, c.what);
        EXPECT_EQ(orvia::ServiceOrDefault<CMovieShaderPrograms>().GetCount(c.program), 1) << c.what << ": the movie's own program";
        m_scene.Clear(CSceneGraph::kClearAll);
        EXPECT_EQ(orvia::ServiceOrDefault<CMovieShaderPrograms>().GetCount(c.program), 0) << c.what << ": given back with the movie";
    }
}

// A 3D model's movie layer binds the manager's texture in its own drawing:
// the texture itself holds the QuickTime frame's channels in order, while
// the movie object's texture keeps the bytes for its program to reorder.
TEST_F(MovieShaders, QuickTimeFramesGoUpInChannelOrderForTexturesDrawnWithoutThePrograms)
{
    if (!Ready())
        return;
    const Pixel argb = {255, 200, 100, 50};
    FakeGrabberScope grabbers(Movie(argb, std::nullopt, true));
    const QString path = QString::fromStdString(MakeFiles(false));
    struct Case
    {
        const char* what;
        int32_t ownerType;
        Pixel rgba; // the texture's first texel
    };
    const Case cases[] = {
        {"a 3D model's layer", ptype::WavefrontObject, {200, 100, 50, 255}},
        {"3D text", ptype::Template3D, {200, 100, 50, 255}},
        {"the movie object", ptype::Media, {255, 200, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestPrimitive owner(c.ownerType);
        CMovieMgr manager(true, &owner);
        manager.SetExactSize(true);
        manager.SetFileName(path);
        ASSERT_TRUE(manager.LoadMovie(false, false, false));
        const uint32_t texture = manager.UpdateTexture(0, 0, 0, false);
        ASSERT_NE(texture, 0u);
        Pixel texel{};
        std::vector<uint8_t> texels(static_cast<size_t>(kShaderClipWidth) * kShaderClipHeight * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        std::copy_n(texels.begin(), 4, texel.begin());
        EXPECT_EQ(texel, c.rgba);
    }
}

TEST_F(MovieShaders, AMatteMovieBesideTheMovieGivesThePictureItsAlpha)
{
    if (!Ready())
        return;
    // BGRA bytes: red 200, green 100, blue 50, opaque; the matte mid grey.
    const Pixel colour{50, 100, 200, 255};
    CMoviePrimitive* movie = AddMovie(Movie(colour, Pixel{128, 128, 128, 255}), true);
    ASSERT_NE(movie->GetMovieMgr().GetMatteGrabber(), nullptr);
    ExpectColour(DrawMiddle(), 200, 100, 50, 128, "with its matte");
    EXPECT_EQ(orvia::ServiceOrDefault<CMovieShaderPrograms>().GetCount(MovieProgram::AlphaMap), 1);
    m_scene.Clear(CSceneGraph::kClearAll);
    EXPECT_EQ(orvia::ServiceOrDefault<CMovieShaderPrograms>().GetCount(MovieProgram::AlphaMap), 0);
    EXPECT_EQ(orvia::ServiceOrDefault<CMovieShaderPrograms>().Get(MovieProgram::AlphaMap), nullptr) << "deleted with its last movie";

    // Without the matte file the same movie is drawn as it is.
    test::TempDir other;
    const std::string alone = other.file("alone.mov");
    std::ofstream(alone) << "movie";
    auto* plain = new CMoviePrimitive();
    auto* node = new CNode(plain, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(plain->SetMovieFile(QString::fromStdString(alone), false, true, false));
    EXPECT_EQ(plain->GetMovieMgr().GetMatteGrabber(), nullptr);
    ExpectColour(DrawMiddle(), 200, 100, 50, 255, "without a matte");
    EXPECT_EQ(orvia::ServiceOrDefault<CMovieShaderPrograms>().GetCount(MovieProgram::AlphaMap), 0) << "a plain movie needs no program";
}

TEST_F(MovieShaders, ProgramsAreCountedPerMovieAndAllGoWhenTheCanvasCloses)
{
    if (!Ready())
        return;
    CMovieShaderPrograms& programs = orvia::ServiceOrDefault<CMovieShaderPrograms>();
    CMoviePrimitive* first = AddMovie(Movie(Pixel{50, 100, 200, 255}, Pixel{255, 255, 255, 255}), true);
    auto* second = new CMoviePrimitive();
    auto* node = new CNode(second, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(second->SetMovieFile(QString::fromStdString(m_dir.file("clip.mov")), false, true, false));
    EXPECT_EQ(programs.GetCount(MovieProgram::AlphaMap), 2);
    CGLSLProgram* shared = programs.Get(MovieProgram::AlphaMap);
    ASSERT_NE(shared, nullptr);

    // A movie that changes to one without a matte gives its reference back.
    test::TempDir other;
    const std::string alone = other.file("alone.mov");
    std::ofstream(alone) << "movie";
    ASSERT_TRUE(second->SetMovieFile(QString::fromStdString(alone), false, true, false));
    EXPECT_EQ(programs.GetCount(MovieProgram::AlphaMap), 1);
    EXPECT_EQ(programs.Get(MovieProgram::AlphaMap), shared) << "still held by the first movie";

    // The canvas closes: everything goes; the movie that outlives it counts
    // nothing down when it goes afterwards, not even a program built anew.
    CMovieMgr::ReleaseSharedShaders();
    EXPECT_EQ(programs.GetCount(MovieProgram::AlphaMap), 0);
    EXPECT_EQ(programs.Get(MovieProgram::AlphaMap), nullptr);
    CMovieShaderPrograms::Reference fresh = programs.Acquire(MovieProgram::AlphaMap, QStringLiteral("fresh"));
    ASSERT_TRUE(fresh.IsHeld());
    (void)first;
    m_scene.Clear(CSceneGraph::kClearAll);
    EXPECT_EQ(programs.GetCount(MovieProgram::AlphaMap), 1) << "the stale references changed nothing";
    programs.Release(fresh, QStringLiteral("fresh"));
    EXPECT_EQ(programs.GetCount(MovieProgram::AlphaMap), 0);
}

} // namespace
