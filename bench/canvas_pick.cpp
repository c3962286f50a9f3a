// Picking and dragging on the canvas view with 200 picture objects on a
// 720 x 486 canvas (llvmpipe without a GPU): the pick of a click, a press
// (pick, selection, the drag's undo event armed) followed by the redraw the
// operator sees, and one drag step with its redraw. The target for a press
// to its redraw is under 40 ms.

#include "OffscreenApplication.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kObjects = 200;

// The picture the objects show and its folder, removed when the program
// ends. The canvas itself is never destroyed (its GL objects would outlive
// the context at exit), so it cannot remove them.
struct TemporaryPicture
{
    std::string path;

    ~TemporaryPicture()
    {
        if (!path.empty()) {
            unlink(path.c_str());
            rmdir(path.substr(0, path.rfind('/')).c_str());
        }
    }
};

struct PickCanvas
{
    PickCanvas()
    {
        app = MakeOffscreenApplication();
        CDualGL::Register();
        orvia::RegisterImagePrimitive();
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
        char folder[] = "/tmp/orvia-bench-pick-XXXXXX";
        if (!mkdtemp(folder))
            return;
        picture = std::string(folder) + "/block.png";
        static TemporaryPicture removedAtExit;
        removedAtExit.path = picture;
        orvia::Image block(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                block.SetPixelRGBA(x, y, 0xF08020FF);
        if (!orvia::WritePng(picture, block))
            return;
        // 20 columns of 10 rows, 32 canvas pixels apart.
        for (int i = 0; i < kObjects; ++i) {
            if (!view->ScreenToInsertPoint(40.0 + (i % 20) * 32.0, 60.0 + (i / 20) * 40.0))
                return;
            auto* image = new C2DObjectPrimitive;
            const std::array<double, 3>& at = view->GetInsertPoint();
            CNode* node = view->CreateNode(image, QStringLiteral("Object"), at[0], at[1], 1.0, 1.0, false, 0, -1);
            node->AddRef();
            scene->AddLink(node, nullptr, -1, true);
            node->Release();
            image->SetImageFileA(picture, false);
        }
        view->RenderView(false);
        ready = true;
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<orvia::CCanvasOutputs> outputs;
    std::unique_ptr<CMfcglView> view;
    std::string picture;
    bool ready = false;
};

PickCanvas* Shared()
{
    if (!orvia::EglContext::Root())
        return nullptr;
    static PickCanvas* canvas = new PickCanvas();
    return canvas->ready ? canvas : nullptr;
}

// The pick of a click: the selection pass of an 8 x 8 rectangle and its hits.
void BM_PickAt(benchmark::State& state)
{
    PickCanvas* canvas = Shared();
    if (!canvas) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas->view->PickObjectAt(360, 240, 0));
}
BENCHMARK(BM_PickAt)->Unit(benchmark::kMillisecond);

// A press on an object, then the redraw of the canvas.
void BM_PressToRedraw(benchmark::State& state)
{
    PickCanvas* canvas = Shared();
    if (!canvas) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    for (auto _ : state) {
        canvas->view->OnLButtonDown(CMfcglView::kMouseLeft, QPoint(52, 72));
        canvas->view->RenderView(false);
        canvas->view->OnLButtonUp(0, QPoint(52, 72));
    }
}
BENCHMARK(BM_PressToRedraw)->Unit(benchmark::kMillisecond);

// One drag step of the selected object by a pixel, and the redraw.
void BM_DragStep(benchmark::State& state)
{
    PickCanvas* canvas = Shared();
    if (!canvas) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    canvas->view->OnLButtonDown(CMfcglView::kMouseLeft, QPoint(52, 72));
    int x = 52;
    int direction = 1;
    for (auto _ : state) {
        x += direction;
        if (x > 300 || x < 52)
            direction = -direction;
        canvas->view->OnMouseDrag(CMfcglView::kMouseLeft, QPoint(x, 72));
        canvas->view->RenderView(false);
    }
    canvas->view->OnLButtonUp(0, QPoint(x, 72));
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
