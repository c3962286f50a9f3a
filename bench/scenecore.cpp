// The scene core's hot paths, with registry locking on as in every mode:
//   - walking 5,000 top-level timeline nodes one step at a time (target: a
//     whole walk under 5 ms);
//   - AddLink and RemoveNode of 10,000 nodes, the node deletions included
//     and their construction left out (target: under 50 ms);
//   - asking an animated node for its state at a frame it answered last
//     (a cache hit; target: under 100 ns).

#include "core/lock/LockSettings.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void EnableLocking()
{
    orvia::LockSettings::SetForTesting(orvia::LockSettings::kReentrantKind, true);
}

CNode* NewNode()
{
    return new CNode(new CPrimitive(), nullptr, true);
}

void BM_WalkTimelineNodes(benchmark::State& state)
{
    EnableLocking();
    CSceneGraph scene(false);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        CNode* node = NewNode();
        scene.AddLink(node, nullptr, -1, false);
        scene.AddTimelineNode(node);
    }
    for (auto _ : state) {
        int visited = 0;
        for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node)) {
            ++visited;
        }
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WalkTimelineNodes)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_AddLinkAndRemoveNode(benchmark::State& state)
{
    EnableLocking();
    CSceneGraph scene(false);
    const int count = static_cast<int>(state.range(0));
    std::vector<CNode*> nodes(static_cast<size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        for (CNode*& node : nodes) {
            node = NewNode();
        }
        state.ResumeTiming();
        for (CNode* node : nodes) {
            scene.AddLink(node, nullptr, -1, true);
        }
        for (CNode* node : nodes) {
            scene.RemoveNode(node, false, false); // the scene's reference was the only one
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddLinkAndRemoveNode)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AnimatedStateCacheHit(benchmark::State& state)
{
    EnableLocking();
    CSceneGraph scene(false);
    CNode* node = NewNode();
    scene.AddLink(node, nullptr, -1, false);
    CTransformation* t = node->GetActiveTransformation();
    t->SetKey(orvia::attr::XPosition, 0, 0.0);
    t->SetKey(orvia::attr::XPosition, 100, 50.0);
    t->SetKey(orvia::attr::ZRotation, 50, 90.0);
    node->GetAnimationState(40, 0);
    for (auto _ : state) {
        CAnimationState* answer = node->GetAnimationState(40, 0);
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_AnimatedStateCacheHit);

} // namespace

BENCHMARK_MAIN();
