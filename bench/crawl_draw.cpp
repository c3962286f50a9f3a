// A crawl of 2,000 characters drawn at 1080p through the host driver on an
// off-screen EGL surface: every iteration lays the window out at the next
// crawl position, draws it and waits for the driver to finish, as a playout
// thread does every frame. Skipped when no EGL display can be opened.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCharacters = 2000;
// The crawl passes its text in this many frames (one step per iteration).
constexpr int kFramesPerPass = 600;

QString CrawlText()
{
    static const QString words = QStringLiteral("Markets close higher as news breaks across the region. ");
    QString text;
    while (text.size() < kCharacters)
        text += words;
    text.truncate(kCharacters);
    return text;
}

void ClearFrame(CGL& gl)
{
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Disable(GL_DEPTH_TEST, nullptr);
    gl.Disable(GL_LIGHTING, nullptr);
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

void BM_Crawl2000CharactersAt1080p(benchmark::State& state)
{
    if (!orvia::EglContext::Root()) {
        state.SkipWithError(("no EGL display: " + orvia::EglContext::RootError()).c_str());
        return;
    }
    CDualGL::Register();
    orvia::SetCurrentContextType(ContextTypeWin);
    std::string error;
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(kWidth, kHeight, {}, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(("no EGL context: " + error).c_str());
        orvia::SetCurrentContextType(0);
        return;
    }
    CGL& gl = *GL(ContextTypeCurrent);
    int64_t glyphs = 0;
    int64_t litPixels = 0;
    {
        CWindow2D window(CWindow2D::kCrawl);
        window.LegacyWindow().Resize({0, 0, kWidth, kHeight});
        window.LegacyWindow().DLObject().AddWideText(CrawlText());
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0 && window.CacheChar(static_cast<CMyCharObj*>(element.get())))
                ++glyphs;
        }
        // Drawn at the output's top left, unscaled.
        window.SetWindowRect({0, 0, kWidth, kHeight});
        window.SetScissor({0, 0, kWidth, kHeight});
        window.SetViewport({0, 0, kWidth, kHeight});
        window.SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});

        CAnimationState animation;
        int32_t frame = 0;
        for (auto _ : state) {
            animation.SetAttribute(orvia::attr::EffectPct, 100.0 * (frame % kFramesPerPass) / kFramesPerPass);
            ClearFrame(gl);
            window.Render(&animation, &frame, 0);
            gl.Finish();
            ++frame;
        }
        // The pixels the text covers at the start of the pass: 0 would mean
        // that nothing was drawn and the timing measured nothing.
        frame = 0;
        animation.SetAttribute(orvia::attr::EffectPct, 0.0);
        ClearFrame(gl);
        window.Render(&animation, &frame, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t i = 0; i < pixels.size(); i += 4)
            litPixels += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["lit_pixels"] = static_cast<double>(litPixels);
    state.SetItemsProcessed(state.iterations());
    context->DoneCurrent();
    orvia::SetCurrentContextType(0);
}
BENCHMARK(BM_Crawl2000CharactersAt1080p)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
