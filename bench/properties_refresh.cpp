// The properties window's refresh for the selection (CStyleView::UpdatePages)
// over a scene of 5,000 nodes, the last of them a selected 3D template: the
// walk of the scene's active transform, the bevel and render pages' loads
// and the tabs' enabling that every canvas notification costs while the
// window is open. Budget: well under a frame (16 ms).

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/template/Template3D.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include "support/document/OneSceneFrameBuffers.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kPropertiesBenchNodes = 5000;

struct PropertiesBenchCanvas
{
    PropertiesBenchCanvas()
    {
        app = MakeOffscreenApplication();
        CNode* last = nullptr;
        for (int i = 0; i < kPropertiesBenchNodes; ++i) {
            CPrimitive* primitive = i + 1 == kPropertiesBenchNodes ? new C3DTemplate : new CPrimitive;
            last = new CNode(primitive, &scene, true);
            scene.AddLink(last, nullptr, -1, true);
        }
        scene.AddTimelineNode(last);
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        canvas->SetSelectedNode(last, &scene);
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
    }

    std::unique_ptr<QApplication> app;
    CSceneGraph scene{false};
    std::unique_ptr<CTimelineDoc> canvas;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
};

void BM_UpdatePagesOverFiveThousandNodes(benchmark::State& state)
{
    static PropertiesBenchCanvas* canvas = new PropertiesBenchCanvas;
    for (auto _ : state)
        canvas->view->UpdatePages(false, nullptr);
    state.SetItemsProcessed(state.iterations() * kPropertiesBenchNodes);
}
BENCHMARK(BM_UpdatePagesOverFiveThousandNodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
