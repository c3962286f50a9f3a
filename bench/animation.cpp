// Cost of evaluating a node's animation: every attribute animated, read at
// one frame and field (the render pass does this for every node of every
// field it draws), and a repeated question answered from the node's cached
// states (picking, bounds and property pages ask again and again).
// Targets: a full evaluation under 20 us, a cache hit under 100 ns.

#include "scene/animation/AnimationState.h"
#include "scene/animation/AnimationStateCache.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"

#include <benchmark/benchmark.h>

namespace
{

// A transformation of 300 frames with all 54 shared attributes keyed every
// 50 frames, the keys cycling through the interpolation kinds.
void FillAllAttributes(CTransformation& t)
{
    t.Resize(299.0f, false, true);
    for (int32_t id = 0; id < orvia::attr::kSharedCount; ++id)
    {
        for (int32_t frame = 0, n = 0; frame < 300; frame += 50, ++n)
        {
            const int32_t kind = (id + n) % 7;
            t.SetKey(id, frame, id * 10.0 + (n % 3) * 25.0, kind);
            t.SetKeyParams(frame, id, 12, -1, false);
        }
    }
}

void EvaluateNodeAtField(benchmark::State& state)
{
    CTransformation t("Default", nullptr);
    FillAllAttributes(t);
    CAnimationState out;
    CTransformation::EvaluationOptions options;
    options.useQuaternions = state.range(0) != 0;
    int32_t frame = 0;
    for (auto _ : state)
    {
        // A different frame each time: nothing is answered from a cache.
        benchmark::DoNotOptimize(t.Evaluate(out, frame, 2, options));
        frame = (frame + 7) % 300;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EvaluateNodeAtField)->Arg(0)->Arg(1)->ArgName("quaternions");

void CacheHit(benchmark::State& state)
{
    CTransformation t("Default", nullptr);
    FillAllAttributes(t);
    CAnimationStateCache cache;
    auto evaluate = [&](CAnimationState& s) { return t.Evaluate(s, 120, 1, {}); };
    cache.Get(&t, 120, 1, false, evaluate);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cache.Get(&t, 120, 1, false, evaluate));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CacheHit);

} // namespace

BENCHMARK_MAIN();
