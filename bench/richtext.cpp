// Paragraph layout speed: 1,000 characters of Latin text shaped and broken
// into lines (target: under 1 ms), the same text in three scripts, and a
// longer paragraph that changes direction often.

#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextPara.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

orvia::CharFormat2A Format()
{
    orvia::CharFormat2A format = orvia::DefaultCharFormat();
    format.SetFaceName("DejaVu Sans");
    return format;
}

QString Repeat(const QString& piece, int length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

void LayoutText(benchmark::State& state, const QString& text)
{
    CGlyphFontCache& cache = orvia::ServiceOrDefault<CGlyphFontCache>();
    CRichTextPara para(text, Format());
    para.Layout(600.0, &cache);   // fonts opened before timing
    for (auto _ : state) {
        para.Layout(600.0, &cache);
        benchmark::DoNotOptimize(para.GetGlyphCount());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}

void BM_LayoutLatin1000(benchmark::State& state)
{
    LayoutText(state, Repeat(QStringLiteral("The quick brown fox jumps over the lazy dog. "), 1000));
}
BENCHMARK(BM_LayoutLatin1000)->Unit(benchmark::kMicrosecond);

void BM_LayoutMixed1000(benchmark::State& state)
{
    LayoutText(state, Repeat(QString::fromUtf16(u"News مرحبا بالعالم שלום עולם Ωμέγα 2024 "), 1000));
}
BENCHMARK(BM_LayoutMixed1000)->Unit(benchmark::kMicrosecond);

// A caption of 2,000 characters that changes direction often: Arabic and
// Hebrew with Latin names, numbers, brackets and punctuation between them.
void BM_LayoutMixedDirection2000(benchmark::State& state)
{
    LayoutText(state, Repeat(QString::fromUtf16(u"\u0642\u0627\u0644 (Reuters) \u0625\u0646 2,500 \u0634\u062E\u0635 "
                                                u"\u05D1\u05EA\u05DC-\u05D0\u05D1\u05D9\u05D1 [CNN: 12.5%] "
                                                u"\u05D4\u05D5\u05D3\u05E2\u05D4, "),
                             2000));
}
BENCHMARK(BM_LayoutMixedDirection2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
