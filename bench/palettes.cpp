// The palette set's seven palettes written to the settings store and read
// back (what the font bar does at start and when it goes, and a palette
// file recall), and the "Palettes" key exported as a palette file.

#include "platform/registry/RegistryStore.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

struct PaletteBenchStore
{
    QTemporaryDir dir;
    CRegistryStore store{dir.filePath(QStringLiteral("settings.reg")).toStdString()};
    ROVUColorGradient palettes;
    PaletteBenchStore() { orvia::CPaletteRegistry(store).ProcessAllPalettes(palettes, false); }
};

void BM_PalettesWritten(benchmark::State& state)
{
    PaletteBenchStore bench;
    orvia::CPaletteRegistry registry(bench.store);
    uint32_t colour = 0;
    for (auto _ : state) {
        // A changed entry, so that every write stores the tree again.
        bench.palettes.SetPaletteEntryColor(0, 0, ++colour & 0xFFFFFFu);
        benchmark::DoNotOptimize(registry.ProcessAllPalettes(bench.palettes, false));
    }
}
BENCHMARK(BM_PalettesWritten)->Unit(benchmark::kMillisecond);

void BM_PalettesRead(benchmark::State& state)
{
    PaletteBenchStore bench;
    orvia::CPaletteRegistry registry(bench.store);
    ROVUColorGradient read;
    for (auto _ : state)
        benchmark::DoNotOptimize(registry.ProcessAllPalettes(read, true));
}
BENCHMARK(BM_PalettesRead)->Unit(benchmark::kMillisecond);

void BM_PalettesExported(benchmark::State& state)
{
    PaletteBenchStore bench;
    const std::string file = bench.dir.filePath(QStringLiteral("palettes.reg")).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.ExportKey(QStringLiteral("Palettes"), file));
}
BENCHMARK(BM_PalettesExported)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
