// A plug-in object with a still built mesh of 100,000 vertices (the tests'
// grid library), drawn for 300 frames: the library builds it once and the
// buffers are uploaded once; every later frame only draws. The counters
// "rebuilds" and "uploads" report it (both 1 per 300 frames).

#include "BenchPaths.h"

#include "gl/GLSelect.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/PluginExObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/gl/RecordingGL.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kPluginObjectFrames = 300;

// Hands out buffer names, notes nothing (the frames' calls are not kept).
class PluginObjectBenchGL : public orvia::test::RecordingGL
{
public:
    void GenBuffers(int n, unsigned int* buffers) override
    {
        for (int i = 0; i < n; ++i)
            buffers[i] = m_next++;
    }

private:
    unsigned int m_next = 1;
};

void BM_PluginObjectStillMesh300Frames(benchmark::State& state)
{
    PluginObjectBenchGL gl;
    gl.SetRecording(false);
    int context = 0;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    gl.MakeCurrent(&context, nullptr);
    const std::string folder = orvia::bench::ObjectLibraryFolder();
    orvia::plugins::CPluginExObjManager manager(folder);
    if (!manager.LoadObjectLibrary(QString::fromStdString(folder + "/object_grid.so"))) {
        state.SkipWithError("the tests' grid library is not built");
        return;
    }
    orvia::ScopedService<orvia::plugins::CPluginExObjManager> installed(&manager);
    int64_t rebuilds = 0;
    int64_t uploads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gl.ClearCalls();
        auto scene = std::make_unique<CSceneGraph>(false);
        CNode* node = manager.MakePluginObject(*scene, QStringLiteral("Grid"));
        auto* grid = static_cast<orvia::plugins::CPluginExObject*>(node->GetPrimitive());
        state.ResumeTiming();
        for (int frame = 0; frame < kPluginObjectFrames; ++frame) {
            const int32_t at = grid->GetCurrentFrame();
            grid->DrawContent(nullptr, &at, 0);
        }
        state.PauseTiming();
        rebuilds += grid->GetRebuildCount();
        uploads += grid->GetUploadCount();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["rebuilds"] = benchmark::Counter(static_cast<double>(rebuilds), benchmark::Counter::kAvgIterations);
    state.counters["uploads"] = benchmark::Counter(static_cast<double>(uploads), benchmark::Counter::kAvgIterations);
    gl.MakeCurrent(nullptr, nullptr);
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_PluginObjectStillMesh300Frames)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
