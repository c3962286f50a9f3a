// The 3D edge and border effect's soft edge on llvmpipe (4 threads) through
// the host driver on an off-screen EGL surface of 1280 x 720: "VAW" with a
// soft edge of two steps (Taps 5, Softness 5) at its 384 x 384 target,
// drawn frame after frame by the scene's render pass as the editing view
// draws it (the template rendered into the target, four blur passes, one
// composite, the template itself) and glFinish. Target: under 5 ms a frame.
// The counters per frame: "blur_passes" (2 a step: 4), "composites" (1),
// and "gradient_draws" in all (1: a static edge draws its gradient once).
// Times are wall clock. Skipped when no EGL display can be opened.

#include "gl/DualGL.h"
#include "gl/GlewContext.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/template/Template3D.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class BenchContext
{
public:
    explicit BenchContext(benchmark::State& state)
    {
        setenv("LP_NUM_THREADS", "4", 0);
        if (!orvia::EglContext::Root()) {
            state.SkipWithError(("no EGL display: " + orvia::EglContext::RootError()).c_str());
            return;
        }
        CDualGL::Register();
        orvia::SetCurrentContextType(ContextTypeWin);
        std::string error;
        m_context = orvia::EglContext::Create(kWidth, kHeight, {}, &error);
        if (!m_context || !m_context->MakeCurrent()) {
            state.SkipWithError(("no EGL context: " + error).c_str());
            m_context.reset();
            return;
        }
        // The extension entries the programs and targets use.
        m_tables = std::make_unique<CGlewContext>();
        m_tables->MakeCurrent(true);
    }
    ~BenchContext()
    {
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        if (m_context)
            m_context->DoneCurrent();
        orvia::SetCurrentContextType(0);
    }
    bool Ok() const { return m_context != nullptr; }

private:
    std::unique_ptr<orvia::EglContext> m_context;
    std::unique_ptr<CGlewContext> m_tables;
};

void SetUpView()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.1, 1.1, -0.62, 0.62, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
}

void BM_SoftEdgeFrame384(benchmark::State& state)
{
    BenchContext context(state);
    if (!context.Ok())
        return;
    orvia::test::FakeSceneOutput output;
    {
        CSceneGraph scene(false);
        scene.SetDefaultFrameBuffer(&output);
        auto* made = new C3DTemplate;
        auto* owner = new CNode(made, &scene, true);
        scene.AddLink(owner, nullptr, -1, true);
        owner->SetEndFrame(100, false, false);
        made->SetAnimateElements(false);
        made->Editor().SetBox(-2.0, 2.0, 0.5, -0.5);
        made->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 VAW}");
        auto edge = std::make_unique<C3DEdgeBorder>(made);
        C3DEdgeBorder* effect = edge.get();
        effect->SetSteps(2);
        effect->SetTaps(5);
        effect->SetSoftness(5.0f);
        if (!effect->Initialize()) {
            state.SkipWithError("the edge's programs or target cannot be made");
            scene.Clear(CSceneGraph::kClearAll);
            scene.SetDefaultFrameBuffer(nullptr);
            return;
        }
        made->InsertObjectEffect(std::move(edge), -1);
        effect->CreateDefaultKeys(true);
        effect->SetKeys(orvia::edge::kAllGroups, 0);
        SetUpView();
        int frames = 0;
        for (auto _ : state) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene.Render(-1, 0, 0, 0, false);
            glFinish();
            ++frames;
        }
        const orvia::edge::GpuCounters& counters = effect->Gpu().counters;
        state.counters["blur_passes"] = frames ? static_cast<double>(counters.blurPasses) / frames : 0.0;
        state.counters["composites"] = frames ? static_cast<double>(counters.composites) / frames : 0.0;
        state.counters["gradient_draws"] = counters.gradientDraws;
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
    }
    CCharacterPrimitive::ClearDefaultFontData();
}
BENCHMARK(BM_SoftEdgeFrame384)
    ->Iterations(orvia::bench::SmokeOr(200, 5))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
