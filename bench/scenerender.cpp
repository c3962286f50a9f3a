// Scene benchmarks: the render order and render pass of 500 nodes drawn
// through the draw wrapper on the recording CGL of the tests (every GL call
// noted, the notes dropped after each pass), the pass with view-frustum
// culling, and storing and loading 2,000 nodes through the message stream
// in memory.

#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// A camera that finds every tenth primitive outside its view.
class BenchCamera : public CPrimitive, public orvia::IViewFrustumRole
{
public:
    BenchCamera()
    {
        SetTypeId(orvia::ptype::PerspectiveCamera);
        SetRenderPassMask(orvia::ptype::kMaskCamera);
    }
    bool IsInViewFrustum(CPrimitive&) override { return ++m_tests % 10 != 0; }

private:
    int m_tests = 0;
};

// The recording CGL as every context type of the calling thread.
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

class BenchOutput : public orvia::ISceneOutput
{
public:
    orvia::ICanvasEditorView* GetEditorView() override { return nullptr; }
    int32_t GetNumber() const override { return 1; }
    orvia::ISceneManager* GetMainSceneManager() override { return nullptr; }
    bool IsFieldOneFirst() const override { return true; }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph&) const override { return false; }
    void ForgetScene(CSceneGraph&) override {}
    void ClearTrackedPrimitive() override {}
    void SetErrorMessage(const QString&) override {}
    int32_t GetCueFrame() const override { return 0; }
    int32_t GetDisplayFrame() const override { return 0; }
    bool IsClone() const override { return false; }
    bool IsPlayRequested() const override { return false; }
    bool IsOutputRunning() const override { return false; }
    bool IsRenderBusy() const override { return false; }
    bool IsInPlayRun() const override { return false; }
    int32_t GetFramePass() const override { return 0; }
    bool IsRelayoutRequested() const override { return false; }
    bool IsPlaying() const override { return false; }
    // No filter pass and no object textures in this benchmark.
    orvia::IFilterResources* GetFilterResources() override { return nullptr; }
    orvia::IObjectTextureResources* GetObjectTextureResources() override { return nullptr; }
};

// Empty texture section, no background, no rules manager.
class EmptySections : public orvia::ISceneStreamSections
{
public:
    void SerializeTextures(CSceneGraph&, CArchive& ar, int32_t) override
    {
        uint32_t none = 0;
        if (ar.IsStoring()) {
            ar << none;
        } else {
            ar >> none;
        }
    }
    bool HasBackgroundImage(CSceneGraph&) override { return false; }
    void SerializeBackground(CSceneGraph&, CArchive&) override {}
    bool SerializeTransitionRules(CSceneGraph&, CArchive&) override { return false; }
};

void Fill(CSceneGraph& scene, int count, bool groups)
{
    scene.SetOrderFlag(0, groups);
    CNode* parent = nullptr;
    const float box[6] = {-1, 1, -1, 1, 0, 0};
    for (int i = 0; i < count; ++i) {
        auto* primitive = new ImagePrimitive;
        primitive->SetExtents(box);
        auto* node = new CNode(primitive, &scene, true);
        node->SetName(QStringLiteral("Node %1").arg(i));
        scene.AddLink(node, i % 10 == 0 ? nullptr : parent, -1, true);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, static_cast<double>(i % 37), 0, 0, nullptr, false);
        if (i % 10 == 0) {
            parent = node;
        }
    }
}

void BM_RenderOrder500(benchmark::State& state)
{
    RecordingScope gl;
    CSceneGraph scene(false);
    Fill(scene, 500, true);
    CSceneGraph::ZMap zmap;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.BuildRenderOrder(-1, zmap, 0, 0));
    }
    state.counters["nodes"] = static_cast<double>(zmap.size());
}
BENCHMARK(BM_RenderOrder500);

// The render pass: order, hooks, 500 draws through the draw wrapper and the
// end-of-pass bookkeeping; with state.range(0) the view-frustum culling.
void BM_RenderPass500(benchmark::State& state)
{
    RecordingScope gl;
    CSceneGraph scene(false);
    BenchOutput output;
    scene.SetDefaultFrameBuffer(&output);
    if (state.range(0)) {
        auto* camera = new CNode(new BenchCamera, &scene, true);
        scene.AddLink(camera, nullptr, -1, true);
        scene.SetViewFrustumCulling(true);
    }
    Fill(scene, 500, true);
    std::size_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Render(-1, 0, 0, 0, false));
        calls = gl.gl.Calls().size();
        gl.gl.ClearCalls();
    }
    state.counters["drawn"] = scene.GetDrawnCount();
    state.counters["gl calls"] = static_cast<double>(calls);
    scene.SetDefaultFrameBuffer(nullptr);
}
BENCHMARK(BM_RenderPass500)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
