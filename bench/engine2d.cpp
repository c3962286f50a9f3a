// The 2D text engine with a 2,000-character text: building it through the
// engine's calls (with and without undo records), laying it out again,
// making display data, and storing and loading its record.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/Pelmar2dCGWnd.h"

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

} // namespace

BENCHMARK_MAIN();
