// The timeline window rebuilding its rows when a message arrives (hint 18
// with a full rebuild): 500 nodes, each a row with its bar and one keyed
// attribute row, on an offscreen window 1000 pixels wide. The target is
// under 50 ms for the rebuild.

#include "OffscreenApplication.h"
#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "views/CanvasOutputs.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kTimelineRowsNodes = 500;

struct TimelineRowsCanvas
{
    TimelineRowsCanvas()
    {
        app = MakeOffscreenApplication();
        orvia::InstallService<CCurrentTime>(&time);
        document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        document->OnNewDocument();
        orvia::InstallService<orvia::ISceneDocument>(document.get());
        orvia::InstallService<CTimelineDoc>(document.get());
        document->GetFrameBufferMgr()->StartFrameBuffers();
        outputs = std::make_unique<orvia::CCanvasOutputs>(*document->GetFrameBufferMgr(),
                                                          CS(720, 486, 9, 10, 0, 0, 29.97f));
        outputs->Bind(nullptr);
        scene = outputs->CurrentFrameBuffer() ? outputs->CurrentFrameBuffer()->GetScene() : nullptr;
        if (!scene)
            return;
        for (int i = 0; i < kTimelineRowsNodes; ++i) {
            auto* node = new CNode(new CPrimitive(false), scene, true);
            node->SetName(QStringLiteral("Node %1").arg(i));
            node->AddRef();
            scene->AddLink(node, nullptr, -1, true);
            node->Release();
            node->SetEndFrame(99 + i % 50, false, true);
            node->SetKeyFrame(orvia::attr::XPosition, 20, 1.0 * i, -1, 0, nullptr, false);
        }
        frame = std::make_unique<orvia::timeline::CTimelineFrame>(*document);
        frame->resize(1000, 400);
        frame->show();
        frame->OnInitialUpdate();
        ready = frame->View().RowNodes().size() == static_cast<size_t>(kTimelineRowsNodes);
    }
    CCurrentTime time;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<orvia::CCanvasOutputs> outputs;
    CSceneGraph* scene = nullptr;
    std::unique_ptr<orvia::timeline::CTimelineFrame> frame;
    bool ready = false;
};

void BM_TimelineRowsRebuild(benchmark::State& state)
{
    static TimelineRowsCanvas* canvas = new TimelineRowsCanvas();
    if (!canvas->ready) {
        state.SkipWithError("the timeline has not its rows");
        return;
    }
    orvia::timeline::CTimelineView& view = canvas->frame->View();
    for (auto _ : state) {
        view.OnUpdate(nullptr, orvia::hint::kUpdatesSuspended, nullptr);
        view.OnUpdate(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), canvas->scene);
        benchmark::DoNotOptimize(view.BarCount());
    }
}
BENCHMARK(BM_TimelineRowsRebuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
