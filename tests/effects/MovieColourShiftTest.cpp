// A colour shift on a movie object: the effect tints the frames the movie
// draws through its embedded 2D image, as it tints a still image. With the
// saturation bias at -240 every drawn pixel of the colourful test picture
// turns grey; without the effect the same frame shows its colours.

#include "support/media/MovieClips.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MoviePrimitive.h"

#include "effects/ObjectEffectFactory.h"
#include "effects/colorshift/ColorShiftShader.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"

#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvia::test::movie_colour_shift {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;

class MovieColourShift : public HostGLSurfaceTest<>
{
protected:
    MovieColourShift() : HostGLSurfaceTest(kWidth, kHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        ASSERT_TRUE(InitializeFFmpeg());
        CMoviePrimitive::RegisterType();
        CS standard;
        standard.frameRate = 29.97f;
        m_output.canvasStandard = standard;
        m_scene.SetOrderFlag(0, false);
        m_scene.SetDefaultFrameBuffer(&m_output);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        m_scene.Clear(CSceneGraph::kClearAll);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest::TearDown();
    }
    CMoviePrimitive* AddMovie()
    {
        auto* movie = new CMoviePrimitive();
        auto* node = new CNode(movie, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(movie->SetMovieFile(QString::fromStdString(MovieClipPath(MovieClip::Prores4444)), false, true,
                                        false));
        return movie;
    }
    // Frame 0 of the scene over black, 2 units in front of the eye.
    std::vector<uint8_t> DrawFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Translatef(0.0f, 0.0f, -2.0f);
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        m_scene.Render(-1, 0, 0, 0, false);
        gl->Finish();
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CObjectEffectFactory m_effectClasses;
    ScopedService<IObjectEffectFactory> m_effectService{&m_effectClasses};

private:
    std::unique_ptr<CGlewContext> m_tables;
};

struct Counts
{
    int lit = 0;      // any channel above 40
    int coloured = 0; // channels more than 24 apart
};

Counts Count(const std::vector<uint8_t>& pixels)
{
    Counts counts;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int high = std::max({pixels[i], pixels[i + 1], pixels[i + 2]});
        const int low = std::min({pixels[i], pixels[i + 1], pixels[i + 2]});
        counts.lit += high > 40 ? 1 : 0;
        counts.coloured += high - low > 24 ? 1 : 0;
    }
    return counts;
}

TEST_F(MovieColourShift, TheMoviesFramesTakeTheTint)
{
    if (!Ready())
        return;
    CMoviePrimitive* movie = AddMovie();
    ASSERT_TRUE(movie->HasImage());
    movie->GetEmbeddedImage()->SetPixelAspect(1.0);
    movie->Enable(0);
    movie->GetMovieMgr().SetIgnorePauses(true);
    const Counts plain = Count(DrawFrame());
    ASSERT_GT(plain.lit, 1000);
    ASSERT_GT(plain.coloured, 500);

    // The effect finds the movie's image and accepts the movie as its owner.
    auto shift = std::unique_ptr<CColorShiftShader>(
        dynamic_cast<CColorShiftShader*>(movie->CreateObjectEffect(orvia::effects::kColorShift)));
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(CColorShiftShader::GetImagePrimitive(movie), movie->GetEmbeddedImage());
    ASSERT_TRUE(shift->Initialize());
    shift->SetSaturationBias(-240);
    movie->InsertObjectEffect(std::move(shift), -1);
    movie->SetRunningFrame(0);
    const Counts tinted = Count(DrawFrame());
    EXPECT_GT(tinted.lit, 1000);
    EXPECT_EQ(tinted.coloured, 0);
}

// While the movie's texturing is off (a refraction attached to it clears
// it) the image that shows its frames draws no frame; on again, the frame
// shows with its colours.
TEST_F(MovieColourShift, TheFramesStayOffWhileTheMoviesTexturingIsOff)
{
    if (!Ready())
        return;
    CMoviePrimitive* movie = AddMovie();
    ASSERT_TRUE(movie->HasImage());
    movie->GetEmbeddedImage()->SetPixelAspect(1.0);
    movie->Enable(0);
    movie->GetMovieMgr().SetIgnorePauses(true);
    movie->SetTexturing(false);
    EXPECT_EQ(Count(DrawFrame()).coloured, 0);
    movie->SetTexturing(true);
    movie->SetRunningFrame(0);
    EXPECT_GT(Count(DrawFrame()).coloured, 500);
}

} // namespace
} // namespace orvia::test::movie_colour_shift
