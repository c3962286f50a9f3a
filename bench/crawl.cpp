// A day-long crawl: the dynamic text manager of a crawl window moves its
// view field by field for 24 hours of 29.97 frames a second, with new text
// appended whenever the end of the content comes near, and reports what it
// holds at the end: the buffers in place, the largest offset reached (the
// coordinates are re-based as text scrolls out) and the growth of the
// process's resident memory over the run.

#include "render/2DTextVBO.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "text/window/2DTextMgr.h"
#include "text/window/Window2D.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

namespace {

constexpr int64_t kFieldsPerDay = static_cast<int64_t>(29.97 * 2 * 86400);
// A smoke run crawls for an hour: the same appends and releases, fewer of them.
constexpr int64_t kFieldsPerHour = kFieldsPerDay / 24;
constexpr float kTextLength = 2000.0f;
constexpr double kRate = 6.0;

int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

C2DTextVBO* MakeText(int32_t region)
{
    auto* vbo = new C2DTextVBO(nullptr, region);
    std::vector<orvia::TextQuad> quads(100);
    for (size_t i = 0; i < quads.size(); ++i) {
        quads[i].x0 = static_cast<float>(i) * kTextLength / 100.0f;
        quads[i].x1 = quads[i].x0 + 15.0f;
        quads[i].y1 = 40.0f;
    }
    vbo->SetQuads(quads);
    return vbo;
}

void BM_DayLongCrawl(benchmark::State& state)
{
    for (auto _ : state) {
        CSceneGraph scene(false);
        auto* window = new CWindow2D(CWindow2D::kCrawl);
        window->SetDynamic(true);
        window->SetProjectionRect({0.0f, 0.0f, 1920.0f, 1080.0f});
        auto* node = new CNode(window, &scene, true);
        scene.AddLink(node, nullptr, 1, true);
        node->GetActiveTransformation()->Resize(100.0f, false, true);
        scene.SetPlayStateWord(0x4u);
        C2DTextMgr& mgr = *window->EnsureTextMgr();
        mgr.GetProjection();
        mgr.Flush(true);
        mgr.SetRate(kRate);

        const int64_t before = ResidentBytes();
        size_t mostBuffers = 0;
        double largestOffset = 0.0;
        int32_t region = 0;
        const int64_t fields = orvia::bench::SmokeOr(kFieldsPerDay, kFieldsPerHour);
        for (int64_t field = 0; field < fields; ++field) {
            const int32_t frame = static_cast<int32_t>(field / 2) + 1;
            if (mgr.GetDynamicBox().x1 - mgr.GetOffset().x < 2 * 1920.0f) {
                const int32_t key = region % 8;
                mgr.Append(key, MakeText(key), nullptr);
                ++region;
            }
            mgr.Render(frame, static_cast<int32_t>(field % 2) + 1);
            mostBuffers = std::max(mostBuffers, mgr.CountBuffers());
            largestOffset = std::max(largestOffset, std::fabs(mgr.GetOffset().x));
        }
        state.counters["bytes_growth"] = static_cast<double>(ResidentBytes() - before);
        state.counters["buffers_held"] = static_cast<double>(mgr.CountBuffers());
        state.counters["buffers_most"] = static_cast<double>(mostBuffers);
        state.counters["largest_offset"] = largestOffset;
        state.counters["texts_appended"] = region;
    }
}

BENCHMARK(BM_DayLongCrawl)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
