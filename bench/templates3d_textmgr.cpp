// The 3D text manager on air: one frame of a crawl with five units of 200
// characters each (the text loaded and four updates behind it): the
// manager's start, fire, move and retire passes as the template's frame
// hooks run them (target: under 0.5 ms a frame). The counter "units" says
// how many units the frame walked.

#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/TextManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr uint32_t kSceneRunning = 0x4u;

std::string Headline(int characters)
{
    const std::string words = "Orvia news at ten tonight ";
    std::string body;
    while (static_cast<int>(body.size()) < characters)
        body += words;
    body.resize(static_cast<size_t>(characters));
    return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
}

void BM_CrawlFrameFiveUnits(benchmark::State& state)
{
    const int32_t units = static_cast<int32_t>(state.range(0));
    CSceneGraph scene(false);
    auto* made = new C3DTemplate;
    auto* owner = new CNode(made, &scene, true);
    scene.AddLink(owner, nullptr, -1, true);
    owner->SetEndFrame(100000, false, false);
    made->SetWorldPerPixel(0.002);
    made->Editor().SetBox(-2.0, 2.0, 1.0, -1.0);
    made->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
    // Slow enough that no unit leaves while the benchmark runs.
    made->Editor().SetRate(1e-9);
    made->SetAnimationMode(C3DTemplateEditor::kCrawl);
    const std::string rtf = Headline(200);
    made->ParseRtf(rtf.c_str());
    scene.SetPlayStateWord(kSceneRunning);
    C3DTextMgr& manager = *made->GetTextManager();
    manager.Load();
    for (int32_t u = 1; u < units; ++u) {
        made->ParseRtf(rtf.c_str());
        manager.Update(C3DTextMgr::kAppendUpdate, made->CopyCommandChain(true));
    }
    int32_t frame = 0;
    for (auto _ : state) {
        manager.Lock();
        manager.PreRender(frame, 0);
        manager.PostRender(frame, 0);
        manager.Unlock();
        ++frame;
    }
    state.counters["units"] = manager.GetRenderUnitCount();
    manager.Clear(C3DTextMgr::kClearWait | C3DTextMgr::kClearPending);
    orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    scene.Clear(CSceneGraph::kClearAll);
}
BENCHMARK(BM_CrawlFrameFiveUnits)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
