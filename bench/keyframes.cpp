// The key-frames list as automation clients use it to animate without the
// timeline: AddMany of 10,000 position keys in one call (target: under
// 50 ms), and the list built over a node with 3,000 keyed frames on 20
// tracks, 60,000 entries (target: under 20 ms), both in a scene with its
// locks on as in use.

#include "automation/nodeproxy/KeyFramesProxy.h"
#include "core/lock/LockSettings.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

CNode* KeyFramesBenchNode(CSceneGraph& scene, int32_t length)
{
    auto* node = new CNode(new CPrimitive(false), &scene, true);
    node->SetName(QStringLiteral("Logo"));
    scene.AddLink(node, nullptr, -1, true);
    CTransformation* transformation = node->GetTransformation();
    transformation->ClearKeys();
    transformation->Resize(static_cast<float>(length - 1), false, true);
    return node;
}

void BM_KeyFramesAddMany(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(orvia::LockSettings::kReentrantKind, true);
    const int32_t count = static_cast<int32_t>(state.range(0));
    std::vector<orvia::Variant> frames, attributes, values;
    for (int32_t i = 0; i < count; ++i) {
        frames.push_back(orvia::Variant::FromI4(i / 2));
        attributes.push_back(orvia::Variant::FromI4(i % 2));
        values.push_back(orvia::Variant::FromR8(i * 0.5));
    }
    const orvia::Variant frameArray = orvia::Variant::FromArray(frames);
    const orvia::Variant attributeArray = orvia::Variant::FromArray(attributes);
    const orvia::Variant valueArray = orvia::Variant::FromArray(values);
    for (auto _ : state) {
        state.PauseTiming();
        CSceneGraph scene(false);
        CNode* node = KeyFramesBenchNode(scene, count / 2 + 1);
        auto* keys = new orvia::automation::CKeyFramesProxy(*node, nullptr, false);
        state.ResumeTiming();
        const int32_t added = keys->AddMany(frameArray, attributeArray, valueArray, orvia::Variant());
        benchmark::DoNotOptimize(added);
        state.PauseTiming();
        if (added != count)
            state.SkipWithError("not every key was added");
        keys->Release();
        state.ResumeTiming();
    }
}

void BM_KeyFramesList(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(orvia::LockSettings::kReentrantKind, true);
    const int32_t frames = static_cast<int32_t>(state.range(0));
    const int32_t tracks = static_cast<int32_t>(state.range(1));
    CSceneGraph scene(false);
    CNode* node = KeyFramesBenchNode(scene, frames);
    CTransformation* transformation = node->GetTransformation();
    for (int32_t track = 0; track < tracks; ++track) {
        for (int32_t frame = 0; frame < frames; ++frame)
            transformation->SetKey(track, frame, frame * 0.25 + track, 0);
    }
    for (auto _ : state) {
        auto* keys = new orvia::automation::CKeyFramesProxy(*node, nullptr, false);
        benchmark::DoNotOptimize(keys->Entries().size());
        keys->Release();
    }
}

} // namespace

BENCHMARK(BM_KeyFramesAddMany)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyFramesList)->Args({3000, 20})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
