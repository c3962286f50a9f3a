// The scene proxy's Element, the default member every script's node lookup
// goes through: a name found among 2,000 nodes (the last by id, matched by
// its path inside a group, so the walk tests every node's name, object
// name and path), with the node map's read lock held as in use. Target:
// under 1 ms a lookup, the new node proxy included.

#include "automation/sceneproxy/SceneProxy.h"
#include "core/lock/LockSettings.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <benchmark/benchmark.h>

namespace {

CNode* SceneProxyBenchNode(CSceneGraph& scene, const QString& name, CNode* parent)
{
    auto* node = new CNode(new CPrimitive(false), &scene, true);
    node->SetName(name);
    scene.AddLink(node, parent, -1, false);
    return node;
}

void BM_SceneProxyElementByPath(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(orvia::LockSettings::kReentrantKind, true);
    CSceneGraph scene(false);
    const int count = static_cast<int>(state.range(0));
    CNode* group = SceneProxyBenchNode(scene, QStringLiteral("Lower Third"), nullptr);
    for (int i = 1; i < count - 1; ++i)
        SceneProxyBenchNode(scene, QStringLiteral("Node %1").arg(i), nullptr);
    SceneProxyBenchNode(scene, QStringLiteral("Title"), group);
    auto* proxy = new orvia::automation::CSceneProxy(scene, static_cast<orvia::CDispatchObject*>(nullptr));
    const QString path = QStringLiteral("LOWER THIRD->title");
    for (auto _ : state) {
        orvia::CDispatchObject* node = proxy->GetElement(path);
        benchmark::DoNotOptimize(node);
        if (node)
            node->Release();
    }
    proxy->Release();
}

} // namespace

BENCHMARK(BM_SceneProxyElementByPath)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
