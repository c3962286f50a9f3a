// The undo history: adding events to a full history (each add past the cap
// drops the oldest event).
//
// Target: 10,000 adds well under 10 ms.

#include "document/undo/UndoList.h"

#include <benchmark/benchmark.h>

namespace {

class CountingEvent : public CUndoEvent
{
public:
    bool Undo() override { return true; }
    bool Redo() override { return true; }
};

void BM_UndoAdds(benchmark::State& state)
{
    const int adds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CUndoList history;
        for (int i = 0; i < adds; ++i)
            history.Add(new CountingEvent);
        benchmark::DoNotOptimize(history.Count());
    }
    state.SetItemsProcessed(state.iterations() * adds);
}
BENCHMARK(BM_UndoAdds)->Arg(10000)->Unit(benchmark::kMillisecond);

// Undo and redo steps over a full history.
void BM_UndoRedoSteps(benchmark::State& state)
{
    CUndoList history;
    for (int i = 0; i < CUndoList::kCapacity; ++i)
        history.Add(new CountingEvent);
    for (auto _ : state) {
        while (history.UndoStep()) {
        }
        while (history.RedoStep()) {
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * CUndoList::kCapacity);
}
BENCHMARK(BM_UndoRedoSteps);

} // namespace

BENCHMARK_MAIN();
