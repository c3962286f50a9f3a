// One rotation step of the XYZ page ("+" of Y, the stored 45 degrees) over
// 500 nodes selected in the timeline: per node the state at the frame, one
// key and one undo step, and the views' notices. The undo history is
// emptied outside the timing. Budget: one frame (16 ms); the scene's own
// work per key (its auto-follow list) is most of it.

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "document/undo/UndoList.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/XYZParamPage.h"

#include "support/document/OneSceneFrameBuffers.h"

#include <QAbstractButton>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int kXYZStepBenchNodes = 500;
constexpr int32_t kXYZStepBenchLength = 100;

struct XYZStepBenchCanvas
{
    XYZStepBenchCanvas()
    {
        app = MakeOffscreenApplication();
        CNode* last = nullptr;
        for (int i = 0; i < kXYZStepBenchNodes; ++i) {
            last = new CNode(new CPrimitive, &scene, true);
            scene.AddLink(last, nullptr, -1, true);
            last->SetEndFrame(kXYZStepBenchLength, false, false);
            last->FindTransformation(QStringLiteral("Default"))->Resize(kXYZStepBenchLength, false, true);
        }
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        host.emplace(canvas.get());
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
        // The last node is the one shown; all of them are edited.
        canvas->SelectNode(last, true, false, false, &scene);
        for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
             node = scene.GetNextNodeInTransform(node, nullptr))
            scene.AddTimelineNode(node);
        view->UpdatePages(false, nullptr);
        plus = dynamic_cast<QAbstractButton*>(view->Pages()->XYZPage()->Control(CXYZParamPage::kStepYPlus));
    }

    std::unique_ptr<QApplication> app;
    CSceneGraph scene{false};
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> host;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
    QAbstractButton* plus = nullptr;
};

void BM_RotationStepOverFiveHundredNodes(benchmark::State& state)
{
    static XYZStepBenchCanvas* canvas = new XYZStepBenchCanvas;
    if (!canvas->plus || !canvas->plus->isEnabled()) {
        state.SkipWithError("the XYZ page's \"+\" cannot be pressed");
        return;
    }
    for (auto _ : state) {
        canvas->plus->click();
        state.PauseTiming();
        canvas->canvas->GetUndoList().Clear(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kXYZStepBenchNodes);
}
BENCHMARK(BM_RotationStepOverFiveHundredNodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
