// Typing on the canvas view (llvmpipe without a GPU, 720 x 486): one
// character typed into the edited text window of 20 rows, through the
// view's character handler, its undo step and the redraw the operator sees.
// The target for a typed character to its redrawn canvas is under 40 ms.

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 20;

struct TypingCanvas
{
    TypingCanvas()
    {
        app = MakeOffscreenApplication();
        CDualGL::Register();
        CWindow2D::RegisterKinds();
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
        if (!scene->GetDefaultFrameBuffer())
            scene->SetDefaultFrameBuffer(buffer);
        view = std::make_unique<CMfcglView>(document.get());
        if (!view->OnCreate())
            return;
        outputs->Bind(view.get());
        view->AttachFrameBuffer(buffer);
        view->resize(720, 486);
        if (!view->EnsureContextCurrent())
            return;
        // A window of 20 rows of text, selected, its caret at the end.
        window = new CWindow2D(CWindow2D::kText);
        auto* node = new CNode(window, scene, true);
        node->SetName("Rows");
        window->SetSize(600, 440);
        window->SetWindowRect({0, 0, 600, 440});
        window->LegacyWindow().Resize({0, 0, 600, 440});
        node->AddRef();
        scene->AddLink(node, nullptr, -1, true);
        node->Release();
        QString text;
        for (int row = 0; row < kRows; ++row)
            text += QStringLiteral("Row %1 of the typing benchmark\r").arg(row);
        window->LegacyWindow().DLObject().AddWideText(text);
        document->SetSelectedNode(node);
        view->RenderView(false);
        ready = true;
    }

    std::unique_ptr<QApplication> app;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<orvia::CCanvasOutputs> outputs;
    std::unique_ptr<CMfcglView> view;
    CWindow2D* window = nullptr;
    bool ready = false;
};

TypingCanvas* Shared()
{
    if (!orvia::EglContext::Root())
        return nullptr;
    static TypingCanvas* canvas = new TypingCanvas();
    return canvas->ready ? canvas : nullptr;
}

// One character typed (and taken out again every other round, so that
// the window keeps its size), then the redraw.
void BM_TypedCharacterToRedraw(benchmark::State& state)
{
    TypingCanvas* canvas = Shared();
    if (!canvas) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    bool type = true;
    for (auto _ : state) {
        canvas->view->OnChar(type ? 'x' : 8, 1, 0);
        canvas->view->RenderView(false);
        type = !type;
    }
}
BENCHMARK(BM_TypedCharacterToRedraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
