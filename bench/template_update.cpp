// The "Text" page of the template update window over a scene of 1,000 text
// templates shown in Alt+T: collecting them (the listing, the six rows'
// first page), paging through all of them, and an Apply without edits
// (every field compared, none written). Collection runs each time the
// window gains the focus, so it must stay well under a frame (16 ms).

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "templates3d/template/Template3D.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"
#include "xmltemplates/update/TemplateUpdateDiag.h"

#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTemplateUpdateBenchFields = 1000;

// The canvas view of a new document on its first output, whose scene
// holds the templates: the page lists and writes them through the view.
struct TemplateUpdateBenchScene
{
    TemplateUpdateBenchScene()
    {
        app = MakeOffscreenApplication();
        if (!orvia::EglContext::Root())
            return;
        CDualGL::Register();
        document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        document->OnNewDocument();
        orvia::InstallService<orvia::ISceneDocument>(document.get());
        orvia::InstallService<CTimelineDoc>(document.get());
        document->GetFrameBufferMgr()->StartFrameBuffers();
        outputs = std::make_unique<orvia::CCanvasOutputs>(*document->GetFrameBufferMgr(),
                                                          CS(720, 486, 9, 10, 0, 0, 29.97f));
        outputs->Bind(nullptr);
        orvia::CFrameBuffer* buffer = outputs->CurrentFrameBuffer();
        if (!buffer || !buffer->AddSceneToPlayMap(true, 0, true))
            return;
        CSceneGraph* scene = buffer->GetScene();
        if (!scene)
            return;
        view = std::make_unique<CMfcglView>(document.get());
        if (!view->OnCreate())
            return;
        outputs->Bind(view.get());
        view->AttachFrameBuffer(buffer);
        for (int i = 0; i < kTemplateUpdateBenchFields; ++i) {
            auto* textTemplate = new C3DTemplate;
            textTemplate->SetShowInAltT(true);
            auto* node = new CNode(textTemplate, scene, true);
            node->SetName(QStringLiteral("Field %1").arg(i + 1));
            scene->AddLink(node, nullptr, -1, true);
        }
        page = new orvia::xmltemplates::CTemplateUpdateDiag(document.get());
        window = std::make_unique<QWidget>();
        page->CreatePage(window.get());
        page->resize(400, 600);
        ready = true;
    }

    std::unique_ptr<QApplication> app;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<orvia::CCanvasOutputs> outputs;
    std::unique_ptr<CMfcglView> view;
    std::unique_ptr<QWidget> window;
    orvia::xmltemplates::CTemplateUpdateDiag* page = nullptr; // the window's child
    bool ready = false;
};

TemplateUpdateBenchScene* TemplateUpdateBench()
{
    static auto* bench = new TemplateUpdateBenchScene;
    return bench->ready ? bench : nullptr;
}

void BM_CollectThousandFields(benchmark::State& state)
{
    TemplateUpdateBenchScene* found = TemplateUpdateBench();
    if (!found) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    TemplateUpdateBenchScene& bench = *found;
    for (auto _ : state)
        bench.page->CollectEntries();
    if (bench.page->GetCount() != kTemplateUpdateBenchFields)
        state.SkipWithError("not every field was collected");
    state.SetItemsProcessed(state.iterations() * kTemplateUpdateBenchFields);
}

void BM_PageThroughThousandFields(benchmark::State& state)
{
    TemplateUpdateBenchScene* found = TemplateUpdateBench();
    if (!found) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    TemplateUpdateBenchScene& bench = *found;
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
    TemplateUpdateBenchScene* found = TemplateUpdateBench();
    if (!found) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    TemplateUpdateBenchScene& bench = *found;
    bench.page->CollectEntries();
    for (auto _ : state)
        bench.page->ApplyUpdates();
    if (bench.page->RefusedCount() != 0)
        state.SkipWithError("a field was refused");
    state.SetItemsProcessed(state.iterations() * kTemplateUpdateBenchFields);
}

} // namespace

BENCHMARK(BM_CollectThousandFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageThroughThousandFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyThousandUnchangedFields)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
