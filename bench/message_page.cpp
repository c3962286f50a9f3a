// The "Message" page's refresh over a scene of 2,000 nodes, half of them in
// the active transition and 100 selected: both node lists refilled, the
// selection's flag summary and the transition's values, which every canvas
// notification costs while the page shows. Budget: well under a frame (16 ms).

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/properties/MessagePropPage.h"

#include "support/document/OneSceneFrameBuffers.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMessageBenchNodes = 2000;
constexpr int kMessageBenchSelectEvery = 20;

struct MessageBenchCanvas
{
    MessageBenchCanvas()
    {
        app = MakeOffscreenApplication();
        const QString transition = QStringLiteral("Effect In");
        for (int i = 0; i < kMessageBenchNodes; ++i) {
            auto* node = new CNode(new CPrimitive, &scene, true);
            node->SetName(QStringLiteral("Node %1").arg(i));
            scene.AddLink(node, nullptr, -1, true);
            if (i % 2 == 0) {
                node->AddTransformation(transition, true, nullptr, -1);
            }
            if (i % kMessageBenchSelectEvery == 0) {
                scene.AddTimelineNode(node);
            }
        }
        scene.SetActiveTransformName(transition);
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        page = std::make_unique<CMessagePropPage>(canvas.get());
    }

    std::unique_ptr<QApplication> app;
    CSceneGraph scene{false};
    std::unique_ptr<CTimelineDoc> canvas;
    std::unique_ptr<CMessagePropPage> page;
};

void BM_MessagePageOverTwoThousandNodes(benchmark::State& state)
{
    static MessageBenchCanvas* canvas = new MessageBenchCanvas;
    for (auto _ : state)
        canvas->page->UpdatePage(&canvas->scene);
    state.SetItemsProcessed(state.iterations() * kMessageBenchNodes);
}
BENCHMARK(BM_MessagePageOverTwoThousandNodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
