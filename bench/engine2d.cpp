// The 2D text engine with a 2,000-character text: building it through the
// engine's calls (with and without undo records), laying it out again (shaped;
// also with right-to-left and joined scripts mixed in), making display data,
// storing and loading its record, and drawing glyphs with effects into the
// glyph texture cache.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>
#include <vector>

namespace {

// 2,000 characters of words, a new row about every 80.
QString Text2000()
{
    static const char* words[] = {"Breaking", "news", "from", "the", "studio:", "results", "are", "in,",
                                  "markets", "close", "higher", "and", "weather", "turns", "cold."};
    QString text;
    int column = 0;
    for (int i = 0; text.size() < 2000; ++i) {
        const QString word = QString::fromLatin1(words[i % 15]);
        if (column + word.size() > 80) {
            text.append(u'\r');
            column = 0;
        }
        text.append(word).append(u' ');
        column += static_cast<int>(word.size()) + 1;
    }
    text.truncate(2000);
    return text;
}

std::unique_ptr<CPelmar2dCGWnd> Window()
{
    auto window = std::make_unique<CPelmar2dCGWnd>();
    window->Resize({0, 0, 1280, 720});
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = -24;
    orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
    window->SetFontEffectData(font, EFFPAR());
    return window;
}

void BuildText(benchmark::State& state)
{
    const QString text = Text2000();
    CPelmar2dCGWnd::M_bDisableUndo = state.range(0) ? 0 : 1;
    for (auto _ : state) {
        auto window = Window();
        window->DLObject().AddWideText(text);
        benchmark::DoNotOptimize(window->DisplayData().ElementList().GetCount());
    }
    CPelmar2dCGWnd::M_bDisableUndo = 0;
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BuildText)->Arg(0)->Arg(1)->ArgName("undo")->Unit(benchmark::kMillisecond);

void MeasureText(benchmark::State& state)
{
    auto window = Window();
    window->DLObject().AddWideText(Text2000());
    for (auto _ : state) {
        window->DisplayData().Touch();
        window->DisplayData().Layout();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(MeasureText)->Unit(benchmark::kMicrosecond);

void TypeText(benchmark::State& state)
{
    const QString text = Text2000().left(200);
    for (auto _ : state) {
        auto window = Window();
        for (QChar c : text)
            window->OnChar2DCG(c.unicode());
        benchmark::DoNotOptimize(window->DisplayData().ElementList().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(TypeText)->Unit(benchmark::kMillisecond);

void PublishDisplayData(benchmark::State& state)
{
    auto window = Window();
    window->DLObject().AddWideText(Text2000());
    for (auto _ : state)
        window->PublishDisplayData();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(PublishDisplayData)->Unit(benchmark::kMicrosecond);

void StoreAndLoad(benchmark::State& state)
{
    auto window = Window();
    window->DLObject().AddWideText(Text2000());
    auto copy = Window();
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            window->Serialize(ar);
            ar.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive ar(&file, CArchive::load);
        copy->Serialize(ar);
        state.counters["bytes"] = static_cast<double>(file.GetLength());
    }
}
BENCHMARK(StoreAndLoad)->Unit(benchmark::kMicrosecond);

// The same length of text with Hebrew and Arabic words between the Latin ones.
void LayoutMixedScripts(benchmark::State& state)
{
    auto window = Window();
    QString text;
    const QString words[] = {QStringLiteral("Results "), QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD "),
                             QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627 "), QStringLiteral("1234 ")};
    for (int i = 0; text.size() < 2000; ++i) {
        text.append(words[i % 4]);
        if (i % 12 == 11)
            text.append(u'\r');
    }
    text.truncate(2000);
    window->DLObject().AddWideText(text);
    for (auto _ : state) {
        window->DisplayData().Touch();
        window->DisplayData().Layout();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(LayoutMixedScripts)->Unit(benchmark::kMicrosecond);

// 62 glyphs at 40 pixels drawn into a fresh glyph texture cache, plain (0),
// with a border and a soft drop shadow (1), or with those, a ramp on the face,
// a sheared face and a rotation (2).
void CacheGlyphsWithEffects(benchmark::State& state)
{
    auto window = Window();
    EFFPAR effects;
    if (state.range(0)) {
        effects.edgeCount = 2;
        effects.edgeType[0] = EFFPAR::kEdgeBorder;
        effects.edgeSize[0] = 3;
        effects.edgeType[1] = EFFPAR::kEdgeDropShadow;
        effects.edgeSize[1] = 6;
        effects.edgeBlur[1] = 3;
    }
    if (state.range(0) == 2) {
        for (int corner : {0, 3, 6, 9}) {
            effects.faceRamp[corner].SetColor(corner == 0 || corner == 9 ? 0x0000FF : 0xFF0000);
            effects.faceRamp[corner].alpha = 255;
            effects.faceRamp[corner].inUse = 1;
        }
        effects.faceHasRamp = 1;
        effects.hShear = 0.3;
        effects.rotate = 15;
    }
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = -40;
    orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
    window->SetFontEffectData(font, effects);
    window->DLObject().AddWideText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    CMyDisplayData& data = window->DisplayData();
    std::vector<CCacheChar> keys;
    for (const auto& e : data.ElementList().Elements())
        keys.push_back(CCacheChar::For(static_cast<const CMyCharObj&>(*e), data));
    for (auto _ : state) {
        ROVUFontCache cache(&data.Measurer().Cache());
        const int32_t style = cache.StyleFor(effects);
        for (CCacheChar key : keys) {
            key.m_nStyle = style;
            benchmark::DoNotOptimize(cache.CacheChar(key));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(CacheGlyphsWithEffects)->Arg(0)->Arg(1)->Arg(2)->ArgName("effects")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
