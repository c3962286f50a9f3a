// A 3D crawl drawn to air at 1080p through the host driver on an off-screen
// EGL surface, llvmpipe with 4 threads: a template of 200 characters (the
// glyphs' default extrusion, with their bevels and sides) crawling through
// its text manager, drawn from its batched vertex buffer field by field as
// the playout thread draws it: the before-frame hook, the draw, the
// after-frame hook and glFinish. Target: within a 16.68 ms field. The
// counters: "uploads" (buffer builds, 1: no rebuild while it crawls) and
// "records" (draw calls of one field). Times are wall clock. Skipped when
// no EGL display can be opened.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/TextManager.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCharacters = 200;
constexpr uint32_t kSceneRunning = 0x4u;
constexpr int kFrames = 600;
// The frames of a smoke run (bench/SmokeSize.h): every field of them drawn,
// as in a measured run.
constexpr int kSmokeFrames = 10;

std::string Headline(int characters)
{
    const std::string words = "Markets close higher as news breaks across the region ";
    std::string body;
    while (static_cast<int>(body.size()) < characters)
        body += words;
    body.resize(static_cast<size_t>(characters));
    return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
}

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
        }
    }
    ~BenchContext()
    {
        if (m_context)
            m_context->DoneCurrent();
        orvia::SetCurrentContextType(0);
    }
    bool Ok() const { return m_context != nullptr; }

private:
    std::unique_ptr<orvia::EglContext> m_context;
};

void SetUpView(CGL& gl)
{
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Enable(GL_DEPTH_TEST, nullptr);
    gl.Enable(GL_LIGHTING, nullptr);
    gl.Enable(GL_LIGHT0, nullptr);
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void BM_BevelledCrawlField1080p(benchmark::State& state)
{
    BenchContext context(state);
    if (!context.Ok())
        return;
    CGL& gl = *GL(ContextTypeCurrent);
    orvia::test::FakeSceneOutput output;
    output.fieldPlay = true;
    {
        CSceneGraph scene(false);
        scene.SetDefaultFrameBuffer(&output);
        auto* made = new C3DTemplate;
        auto* owner = new CNode(made, &scene, true);
        scene.AddLink(owner, nullptr, -1, true);
        owner->SetEndFrame(100000, false, false);
        made->SetWorldPerPixel(0.002);
        made->Editor().SetBox(-1.8, 1.8, 0.3, -0.3);
        made->Editor().SetFrameRate(29.97f);
        made->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
        made->Editor().SetRate(0.004);
        made->ParseRtf(Headline(kCharacters).c_str());
        made->SetAnimationMode(C3DTemplateEditor::kCrawl);
        scene.SetPlayStateWord(kSceneRunning);
        made->Enable(1);
        CPrimitive* primitive = made;
        SetUpView(gl);
        const int frames = orvia::bench::SmokeOr(kFrames, kSmokeFrames);
        int32_t frame = 0;
        int32_t field = 1;
        for (auto _ : state) {
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            primitive->PreRenderEffects(owner, frame, field);
            primitive->DrawContent(nullptr, &frame, field);
            primitive->PostRenderEffects(owner, frame, field);
            gl.Finish();
            if (field == 2)
                frame = (frame + 1) % frames;
            field = field == 1 ? 2 : 1;
        }
        const ThreeDTemplateVBO* buffer = made->GetVBO();
        state.counters["uploads"] = buffer ? buffer->GetUploadCount() : 0;
        state.counters["records"] = buffer ? static_cast<double>(buffer->Records().size()) : 0.0;
        made->GetTextManager()->Clear(C3DTextMgr::kClearWait | C3DTextMgr::kClearPending);
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
    }
    CCharacterPrimitive::ClearDefaultFontData();
}
BENCHMARK(BM_BevelledCrawlField1080p)->Iterations(2 * orvia::bench::SmokeOr(kFrames, kSmokeFrames))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
