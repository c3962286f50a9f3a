// Text windows rendered off-screen through the host driver and compared with
// their reference pictures (tests/data/text/window/*.png): a static window, a
// crawl at three positions, a roll and a type-on half way, and right-to-left
// text: a Hebrew window with numbers and parentheses and a crawl of Arabic
// mixed with Latin.
// Set ORVIA_UPDATE_REFERENCES=1 to write the reference anew; a mismatch
// writes the difference picture beside the build.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowOnScene.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include "support/ReferenceImage.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr int kTolerance = 3;

class WindowRenderImage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    WindowRenderImage() : HostGLSurfaceTest(kWidth, kHeight) {}

    void TearDown() override
    {
        HostGLSurfaceTest::TearDown();
        orvia::SetCurrentContextType(0);
    }

    void Compare(const std::string& name)
    {
        orvia::test::ExpectSurfaceMatchesReference("text/window/" + name, kTolerance);
    }

    orvia::test::ScopedHost m_host{720};
};

// Lays the text out, caches its glyphs and places the window at the
// output's top left, unscaled.
void Prepare(CWindow2D& window, const QString& text)
{
    window.LegacyWindow().Resize({0, 0, kWidth, kHeight});
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    // The placement of a window drawn at the output's top left, unscaled.
    window.SetWindowRect({0, 0, kWidth, kHeight});
    window.SetScissor({0, 0, kWidth, kHeight});
    window.SetViewport({0, 0, kWidth, kHeight});
    window.SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});
}

void ClearFrame()
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, kWidth, kHeight);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The texturing state the scene sets up for its primitives.
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl->ClearColor(0.1f, 0.1f, 0.3f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

TEST_F(WindowRenderImage, StaticWindow)
{
    CWindow2D window;
    Prepare(window, QStringLiteral("Orvia on air"));
    ClearFrame();
    const int32_t frame = 0;
    window.Render(nullptr, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    Compare("static_window");
}

TEST_F(WindowRenderImage, CrawlAtThreePositions)
{
    CWindow2D window(CWindow2D::kCrawl);
    Prepare(window, QStringLiteral("Crawl across the output"));
    const struct
    {
        double pct;
        const char* name;
    } positions[] = {{0.0, "crawl_0"}, {25.0, "crawl_25"}, {50.0, "crawl_50"}};
    for (const auto& p : positions) {
        SCOPED_TRACE(p.name);
        CAnimationState state;
        state.SetAttribute(orvia::attr::EffectPct, p.pct);
        ClearFrame();
        const int32_t frame = 0;
        window.Render(&state, &frame, 0);
        GL(ContextTypeCurrent)->Finish();
        Compare(p.name);
    }
}

TEST_F(WindowRenderImage, RollPartWay)
{
    CWindow2D window(CWindow2D::kRoll);
    Prepare(window, QStringLiteral("First line\rSecond line\rThird line\rFourth line"));
    CAnimationState state;
    state.SetAttribute(orvia::attr::EffectPct, 30.0);
    ClearFrame();
    const int32_t frame = 0;
    window.Render(&state, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    Compare("roll_30");
}

TEST_F(WindowRenderImage, TypeOnHalfWay)
{
    // An output that plays the scene: type-ons draw their blocks.
    orvia::test::FakeSceneOutput output;
    output.animating = true;
    output.playing = true;
    orvia::test::WindowOnScene on(new CWindow2D(CWindow2D::kTypeOn), output);
    ASSERT_GE(on.link, 0);
    auto* window = on.window;
    Prepare(*window, QStringLiteral("Typed on air"));
    ASSERT_TRUE(window->UsesTextBlocks());
    ASSERT_TRUE(window->RebuildTextBlocks(GL(ContextTypeCurrent)));
    CAnimationState state;
    state.SetAttribute(orvia::attr::EffectPct, 50.0);
    ClearFrame();
    const int32_t frame = 0;
    window->Render(&state, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    Compare("typeon_50");
    EXPECT_GT(window->GetTypeOnTotal(), 0);
    EXPECT_EQ(window->GetTypeOnPos(), window->GetTypeOnTotal() / 2);
    window->ReleaseTextBlocks(GL(ContextTypeCurrent));
}

// Hebrew with a number in parentheses and an amount: the row reads from
// the right, the numbers keep their order, and the parentheses are mirrored.
TEST_F(WindowRenderImage, HebrewWindowWithNumbersAndParentheses)
{
    CWindow2D window;
    Prepare(window, QString::fromUtf16(u"\u05DE\u05D7\u05D9\u05E8 (24): 1,5"));
    ClearFrame();
    const int32_t frame = 0;
    window.Render(nullptr, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    Compare("hebrew_window");
}

// An Arabic headline with a Latin name and a number, part way across.
TEST_F(WindowRenderImage, MixedArabicAndLatinCrawl)
{
    CWindow2D window(CWindow2D::kCrawl);
    Prepare(window, QString::fromUtf16(u"\u0623\u062E\u0628\u0627\u0631 Orvia News 24 \u0639\u0627\u062C\u0644"));
    CAnimationState state;
    state.SetAttribute(orvia::attr::EffectPct, 40.0);
    ClearFrame();
    const int32_t frame = 0;
    window.Render(&state, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
    Compare("crawl_arabic_latin_40");
}

} // namespace
