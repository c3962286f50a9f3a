// The "Text" page of the template update window over a scene of 1,000 text
// templates shown in Alt+T: collecting them (the listing, the six rows'
// first page), paging through all of them, and an Apply without edits
// (every field compared, none written). Collection runs each time the
// window gains the focus, so it must stay well under a frame (16 ms).

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "xmltemplates/update/TemplateUpdateDiag.h"

#include "support/document/OneSceneFrameBuffers.h"

#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTemplateUpdateBenchFields = 1000;

struct TemplateUpdateBenchScene
{
    TemplateUpdateBenchScene()
    {
        app = MakeOffscreenApplication();
        for (int i = 0; i < kTemplateUpdateBenchFields; ++i) {
            auto* textTemplate = new C3DTemplate;
            textTemplate->SetShowInAltT(true);
            auto* node = new CNode(textTemplate, &scene, true);
            node->SetName(QStringLiteral("Field %1").arg(i + 1));
            scene.AddLink(node, nullptr, -1, true);
        }
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        page = new orvia::xmltemplates::CTemplateUpdateDiag(canvas.get());
        window = std::make_unique<QWidget>();
        page->CreatePage(window.get());
        page->resize(400, 600);
    }

    std::unique_ptr<QApplication> app;
    CSceneGraph scene{false};
    std::unique_ptr<CTimelineDoc> canvas;
    std::unique_ptr<QWidget> window;
    orvia::xmltemplates::CTemplateUpdateDiag* page = nullptr; // the window's child
};

TemplateUpdateBenchScene& TemplateUpdateBench()
{
    static auto* bench = new TemplateUpdateBenchScene;
    return *bench;
}

void BM_CollectThousandFields(benchmark::State& state)
{
    TemplateUpdateBenchScene& bench = TemplateUpdateBench();
    for (auto _ : state)
        bench.page->CollectEntries();
    if (bench.page->GetCount() != kTemplateUpdateBenchFields)
        state.SkipWithError("not every field was collected");
    state.SetItemsProcessed(state.iterations() * kTemplateUpdateBenchFields);
}

void BM_PageThroughThousandFields(benchmark::State& state)
{
    TemplateUpdateBenchScene& bench = TemplateUpdateBench();
    bench.page->CollectEntries();
    for (auto _ : state) {
        bench.page->ShowFirstPage();
        for (int page = 0; page < kTemplateUpdateBenchFields / 6 + 1; ++page)
            bench.page->PageDown(bench.page->ScrollBar()->sliderPosition() + 5);
    }
    state.SetItemsProcessed(state.iterations() * kTemplateUpdateBenchFields);
}

void BM_ApplyThousandUnchangedFields(benchmark::State& state)
{
    TemplateUpdateBenchScene& bench = TemplateUpdateBench();
    bench.page->CollectEntries();
    for (auto _ : state)
        bench.page->ApplyUpdates();
    if (bench.page->WrittenCount() != kTemplateUpdateBenchFields)
        state.SkipWithError("a field was refused");
    state.SetItemsProcessed(state.iterations() * kTemplateUpdateBenchFields);
}

} // namespace

BENCHMARK(BM_CollectThousandFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageThroughThousandFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyThousandUnchangedFields)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
