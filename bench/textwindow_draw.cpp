// Drawing a text window of 300 visible glyphs through the recording CGL: the
// element-list walk, the glyph look-ups in the cache and the quads of one
// batch, as a playout thread does every field.

#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
