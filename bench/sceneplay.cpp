// One frame of a play item on air: ten start triggers and one end trigger
// recorded (as the render pass records them) and fired, and the per-frame
// play-state step of the scene elements. Target: under 20 microseconds a
// frame, the recording included.

#include "core/lock/LockSettings.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PlayItemOutput.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/FakeSceneOutput.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class OnAir : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return true; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
};

// An output whose play never reaches its end.
class PlayingOutput : public orvia::test::FakeSceneOutput, public orvia::IPlayItemOutput
{
public:
    bool IsPlayAtEnd(CSceneElements&) override { return false; }
};

void BM_FireTriggersAndStepPlayState(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(orvia::LockSettings::kReentrantKind, true);
    PlayingOutput output;
    OnAir manager;
    auto scene = std::make_unique<CSceneGraph>(false);
    scene->SetDefaultFrameBuffer(&output);
    std::vector<CNode*> nodes;
    for (int i = 0; i < 20; ++i) {
        CNode* node = new CNode(new CPrimitive(), scene.get(), true);
        scene->AddLink(node, nullptr, -1, false);
        nodes.push_back(node);
    }
    CSceneElements item(std::move(scene), CS(), CS(), nullptr);
    item.SetSceneManager(&manager);
    item.SetPlayState(CSceneElements::kRunning, true);
    CSceneGraph& playing = *item.GetScene();
    int32_t frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            playing.RecordTrigger(playing.GetStartTriggers(), frame, nodes[static_cast<std::size_t>(i)]);
        }
        playing.RecordTrigger(playing.GetEndTriggers(), frame, nodes[10]);
        benchmark::DoNotOptimize(playing.FireTriggers(frame));
        benchmark::DoNotOptimize(item.StepPlayState(true));
        ++frame;
    }
}
BENCHMARK(BM_FireTriggersAndStepPlayState);

} // namespace

BENCHMARK_MAIN();
