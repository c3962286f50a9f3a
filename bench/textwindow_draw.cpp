// Drawing a text window of 300 visible glyphs through the recording CGL: the
// element-list walk, the glyph look-ups in the cache and the quads of one
// batch, as a playout thread does every field.

#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A GL that only counts the drawing calls: the window's own cost without the
// recording CGL's formatting of every argument.
class CountingGL : public orvia::test::RecordingGL
{
public:
    int Begin(unsigned int) override { ++calls; return 0; }
    void End() override { ++calls; }
    void TexCoord2f(float, float) override { ++calls; }
    void Vertex2f(float, float) override { ++calls; }
    void BindTexture(unsigned int, unsigned int) override { ++calls; }
    void TexEnvi(unsigned int, unsigned int, int) override { ++calls; }
    int64_t calls = 0;
};

// 300 cached glyphs in 10 rows, drawn with the element-list walk.
template <class GLType>
void DrawGlyphs(benchmark::State& state)
{
    GLType gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    orvia::SetCurrentContextType(ContextTypeWin);
    CWindow2D window;
    window.SetWindowRect({0, 0, 1920, 1080});
    QString text;
    for (int row = 0; row < 10; ++row) {
        if (row)
            text += QLatin1Char('\r');
        for (int col = 0; col < 30; ++col)
            text += QChar(u'A' + (row * 30 + col) % 26);
    }
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.SetTextRect({0, 0, 1920, 1080});
    data.Layout();
    int64_t glyphs = 0;
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0 && window.CacheChar(static_cast<CMyCharObj*>(element.get())))
            ++glyphs;
    }
    const orvia::engine2d::Rect32 clip{0, 0, 1920, 1080};
    for (auto _ : state) {
        window.DrawElementList(nullptr, &clip, &gl);
        gl.ClearCalls();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.SetItemsProcessed(state.iterations() * glyphs);
    orvia::SetCurrentContextType(0);
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}
void BM_TextWindowDraw300Glyphs(benchmark::State& state)
{
    DrawGlyphs<orvia::test::RecordingGL>(state);
}
BENCHMARK(BM_TextWindowDraw300Glyphs)->Unit(benchmark::kMicrosecond);

void BM_TextWindowDraw300GlyphsWindowOnly(benchmark::State& state)
{
    DrawGlyphs<CountingGL>(state);
}
BENCHMARK(BM_TextWindowDraw300GlyphsWindowOnly)->Unit(benchmark::kMicrosecond);

// An on-air template update: from SetValueText on an automation thread to
// the first field that the playout thread draws with the new text. The
// playout thread enables and draws the window once per field (50 fields a
// second); each iteration's time is that latency, which must stay within one
// field (20 ms) plus the draw; updates come at spread points of a field.
// Counter "fields": the worst latency in fields.
void BM_OnAirValueTextReachesTheNextField(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kField = std::chrono::microseconds(20000);
    CountingGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    CSceneGraph scene(false);
    auto* window = new CWindow2D();
    CNode* node = new CNode(window, &scene, true);
    node->AddRef();
    scene.AddLink(node, nullptr, -1, true);
    tagTemplate0 settings;
    settings.placement = {10, 10, 610, 60};
    settings.number = 1;
    settings.text = QStringLiteral("Waiting");
    CLegacy2DElement* field = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    window->LegacyWindow().DisplayData().Layout();
    scene.SetPlayStateWord(0x4u);   // on air

    // The playout thread: one enable and draw per field; it notes when the
    // first field with the value it waits for was drawn.
    std::atomic<bool> stop{false};
    std::atomic<int64_t> shownAt{0};
    std::atomic<int32_t> wanted{-1};
    std::thread playout([&] {
        orvia::SetCurrentContextType(ContextTypeWin);
        const orvia::engine2d::Rect32 clip{0, 0, 1920, 1080};
        auto next = Clock::now();
        while (!stop.load()) {
            next += kField;
            std::this_thread::sleep_until(next);
            window->Enable(0);
            window->DrawElementList(nullptr, &clip, &gl);
            const int32_t value = wanted.load();
            if (value >= 0 && shownAt.load() == 0
                && window->GetTemplateText(0) == QStringLiteral("Value %1").arg(value))
                shownAt.store(Clock::now().time_since_epoch().count());
        }
        orvia::SetCurrentContextType(0);
    });

    double worst = 0.0;
    int32_t value = 0;
    for (auto _ : state) {
        // Updates arrive at any point of a field, not just after a draw.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds((value * 7919) % 20000));
        state.ResumeTiming();
        shownAt.store(0);
        wanted.store(value);
        const auto start = Clock::now();
        window->SetValueText(QStringLiteral("Value %1").arg(value), 1);
        while (shownAt.load() == 0)
            std::this_thread::yield();
        const auto shown = Clock::time_point(Clock::duration(shownAt.load()));
        const double seconds = std::chrono::duration<double>(shown - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        ++value;
    }
    stop.store(true);
    playout.join();
    state.counters["fields"] = worst / std::chrono::duration<double>(kField).count();
    (void)field;
    scene.SetPlayStateWord(0);
    node->Release();
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_OnAirValueTextReachesTheNextField)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
