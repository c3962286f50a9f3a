// The export engine at 1080p: 300 frames of a message with a moving box,
// drawn off screen, read back and written, per iteration. Rate counter
// "frames/s" (wall clock; measure on 2 cores with taskset -c 0,1, as CI's
// machine has). Skipped when no EGL display can be opened.
//
//   BM_Export1080p/<kind>:
//     0 PNG stills through FreeImage (24-bit)
//     1 Targa stills through ImageMagick
//     2 an uncompressed AVI movie
//     3 a QuickTime movie (the Animation codec with its key)

#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

constexpr int kExportBenchWidth = 1920;
constexpr int kExportBenchHeight = 1080;
constexpr float kExportBenchBox = 200.0f;
const char* const kExportBenchKinds[] = {"png", "tga", "avi", "mov"};

class ExportBenchBox : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.2f, 0.6f, 1.0f, 0.8f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(kExportBenchBox, 0.0f, 0.0f);
        gl->Vertex3f(kExportBenchBox, kExportBenchBox, 0.0f);
        gl->Vertex3f(0.0f, kExportBenchBox, 0.0f);
        gl->End();
        return true;
    }
};

void BM_Export1080p(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_export";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    orvia::UiThread::Initialize();
    if (!orvia::EglContext::Root()) {
        state.SkipWithError("no EGL display");
        return;
    }
    CDualGL::Register();
    orvia::SetCurrentContextType(ContextTypeWin);
    std::string error;
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(64, 64, {}, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    const int frames = orvia::bench::SmokeOr(300, 3);
    CSceneGraph scene(false);
    orvia::CFrameBuffer buffer(nullptr);
    buffer.SetPictureSize(kExportBenchWidth, kExportBenchHeight);
    scene.SetDefaultFrameBuffer(&buffer);
    auto* node = new CNode(new ExportBenchBox, &scene, true);
    scene.AddLink(node, nullptr, -1, true);
    node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::XPosition, frames - 1, 1700.0, 0, 0, nullptr, false);
    const char* extension = kExportBenchKinds[state.range(0)];
    orvia::ExportFileType row;
    orvia::ExportFileTypesOrDefault().FindFileTypeByExtension(QString::fromLatin1(extension), &row);
    QTemporaryDir dir;
    for (auto _ : state) {
        orvia::AnimationSaveParams request;
        request.path = QDir(dir.path()).filePath(QStringLiteral("bench"));
        request.extension = QString::fromLatin1(extension);
        request.startFrame = 0;
        request.endFrame = frames - 1;
        request.codec = 0;
        orvia::CAnimationSaver saver(scene, buffer);
        if (!saver.SaveAnimation(row, request)) {
            state.SkipWithError(("the export failed: " + saver.LastError().toStdString()).c_str());
            break;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    scene.Clear(CSceneGraph::kClearAll);
    scene.SetDefaultFrameBuffer(nullptr);
    context->DoneCurrent();
    orvia::SetCurrentContextType(0);
}
BENCHMARK(BM_Export1080p)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
