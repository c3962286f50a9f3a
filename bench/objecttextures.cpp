// The dynamic object-texture pass that the render pass runs before every
// frame, over a scene of 500 nodes of which none shows a dynamic texture:
// the pass should cost next to nothing then (the walk visits only the
// object-texture registry). Drawn on the recording CGL of the tests, with
// an output whose object-texture back end has a canvas view.

#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectTextureResources.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <benchmark/benchmark.h>

namespace {

class ImagePrimitive : public CPrimitive
{
public:
    ImagePrimitive()
    {
        SetTypeId(orvia::ptype::Image2D);
        SetRenderPassMask(orvia::ptype::kMaskVisual);
    }
};

class RecordingScope
{
public:
    RecordingScope()
    {
        orvia::RegisterGLObjects(&gl, &gl, &gl, &pbuffer, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
    }
    ~RecordingScope()
    {
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    orvia::test::RecordingGL gl;
    orvia::test::RecordingGL pbuffer;
};

class BenchResources : public orvia::IObjectTextureResources
{
public:
    bool HasCanvasView() const override { return true; }
    bool MakeViewContextCurrent() override { return true; }
    void ReleaseViewContext() override {}
    orvia::IObjectTextureTarget* FindTarget(int32_t, int32_t, int32_t) override { return nullptr; }
    orvia::IObjectTextureTarget* CreateTarget(int32_t, int32_t, int32_t, uint32_t) override { return nullptr; }
};

class BenchOutput : public orvia::ISceneOutput
{
public:
    orvia::ICanvasEditorView* GetEditorView() override { return nullptr; }
    int32_t GetNumber() const override { return 1; }
    orvia::ISceneManager* GetMainSceneManager() override { return nullptr; }
    bool IsFieldOneFirst() const override { return true; }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph&) const override { return true; }
    void ForgetScene(CSceneGraph&) override {}
    void ClearTrackedPrimitive() override {}
    void SetErrorMessage(const QString&) override {}
    int32_t GetCueFrame() const override { return 0; }
    int32_t GetDisplayFrame() const override { return 0; }
    bool IsClone() const override { return false; }
    bool IsPlayRequested() const override { return true; }
    bool IsOutputRunning() const override { return true; }
    bool IsRenderBusy() const override { return false; }
    bool IsInPlayRun() const override { return false; }
    int32_t GetFramePass() const override { return 0; }
    bool IsRelayoutRequested() const override { return false; }
    bool IsPlaying() const override { return true; }
    orvia::IObjectTextureResources* GetObjectTextureResources() override { return &resources; }
    orvia::IFilterResources* GetFilterResources() override { return nullptr; }
    BenchResources resources;
};

void BM_DynamicObjectTexturesNoneDynamic(benchmark::State& state)
{
    RecordingScope gl;
    BenchOutput output;
    CSceneGraph scene(false);
    scene.SetDefaultFrameBuffer(&output);
    for (int i = 0; i < 500; ++i) {
        auto* node = new CNode(new ImagePrimitive, &scene, true);
        node->SetName(QStringLiteral("Node %1").arg(i));
        scene.AddLink(node, nullptr, -1, true);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.GenerateObjectTextures(0, nullptr, 0));
        gl.gl.ClearCalls();
    }
    scene.SetDefaultFrameBuffer(nullptr);
}
BENCHMARK(BM_DynamicObjectTexturesNoneDynamic)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
