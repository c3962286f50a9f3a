// The canvas view's paint of a 1080p canvas on the host driver (llvmpipe
// without a GPU): the scene of the editor channel (a title and a lower third
// text window) rendered into the view's canvas object, read back and drawn
// into the view; and the render alone, without the paint.

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/DualGL.h"
#include "output/OutputTextWindowHost.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "output/manager/FrameBufferMgr.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void AddText(CSceneGraph& scene, const QString& text, double x, double y, int width, int height)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, &scene, true);
    node->AddRef();
    scene.AddLink(node, nullptr, -1, true);
    node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    window->SetSize(width, height);
    window->SetWindowRect({0, 0, width, height});
    window->LegacyWindow().Resize({0, 0, width, height});
    window->LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window->CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    node->Release();
}

// The editor's canvas at 1920 x 1080 with its view, made once.
struct Canvas1080
{
    Canvas1080()
    {
        app = MakeOffscreenApplication();
        CDualGL::Register();
        orvia::InstallService<orvia::ITextWindowHost>(&host);
        document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        document->OnNewDocument();
        document->GetFrameBufferMgr()->StartFrameBuffers();
        outputs = std::make_unique<orvia::CCanvasOutputs>(*document->GetFrameBufferMgr(),
                                                          CS(1920, 1080, 1, 1, 0, 0, 29.97f));
        view = std::make_unique<CMfcglView>(document.get());
        ready = view->OnCreate();
        if (!ready)
            return;
        outputs->Bind(view.get());
        view->AttachFrameBuffer(outputs->CurrentFrameBuffer());
        view->SetWorkArea(QSize(3840, 2160));
        view->ApplyBackgroundSettings();
        view->resize(1920, 1080);
        view->EnsureContextCurrent();
        AddText(*document->GetCurrentScene(), QStringLiteral("Orvia on air tonight"), 160.0, 760.0, 1200, 160);
        AddText(*document->GetCurrentScene(), QStringLiteral("Lower third: the news at ten"), 120.0, 120.0, 1680, 120);
    }

    std::unique_ptr<QApplication> app;
    orvia::COutputTextWindowHost host;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<orvia::CCanvasOutputs> outputs;
    std::unique_ptr<CMfcglView> view;
    bool ready = false;
};

Canvas1080* Shared()
{
    if (!orvia::EglContext::Root())
        return nullptr;
    static Canvas1080* canvas = new Canvas1080();
    return canvas->ready ? canvas : nullptr;
}

// Render, read back and paint into the view's window image: one paint.
void BM_CanvasPaint1080(benchmark::State& state)
{
    Canvas1080* canvas = Shared();
    if (!canvas) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    QImage window(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        canvas->view->render(&window);
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["renders"] = canvas->view->GetRenderCount();
}
BENCHMARK(BM_CanvasPaint1080)->Unit(benchmark::kMillisecond);

// The render into the canvas object and the read-back alone.
void BM_CanvasRender1080(benchmark::State& state)
{
    Canvas1080* canvas = Shared();
    if (!canvas) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    for (auto _ : state) {
        canvas->view->RenderView(false);
        benchmark::DoNotOptimize(canvas->view->GetLastFrame().constBits());
    }
}
BENCHMARK(BM_CanvasRender1080)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
