// Object effects on a 1080p frame: an object drawn with a glow (softness 4
// and 20), and the same object with toon shading, through the object's own
// draw as a scene draws it. Compare with BM_ObjectAlone for the cost of
// each effect.
//
// BM_ParticlesFrame: 4,000 fire particles stepped and drawn, one frame per
// iteration, through the scene's post-scene pass.
//
// BM_TextEffectWindow: the advanced text effects generator writing the in
// and out keys of a 200-character text of 5 rows (a text window's walk),
// with its timing pass first.
//
// BM_TextAndWindowSecond: one second of frames (25) of a scene that holds a
// 3D text and a text window, drawn by the scene's render pass; the
// arguments give the 3D text a glow and the window a glowing edge ("glow:1/
// edge:1" is the load the effects must keep up with: a 1080i output needs
// it under 1 s). The text window has no view to lay it out in,
// so it covers the whole frame: its edge blurs 1920 x 1080 pixels, the most
// a window of this output can ask for.

#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/particles/ParticlePresets.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/textfx/AdvncdTextFX.h"
#include "effects/shading/ToonShader.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/ports/SceneOutput.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 25;

// A filled square in the middle of the frame.
class SquarePrimitive : public CPrimitive
{
public:
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        glColor4f(1.0f, 0.9f, 0.2f, 1.0f);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-0.3f, -0.2f);
        glVertex2f(0.3f, -0.2f);
        glVertex2f(0.3f, 0.2f);
        glVertex2f(-0.3f, 0.2f);
        glEnd();
    }
};

// A current 1080p context with its function tables.
class Frame
{
public:
    explicit Frame(benchmark::State& state)
    {
        orvia::EglContextOptions options;
        options.surface = orvia::EglSurfaceKind::Pbuffer;
        options.name = "bench effects";
        std::string error;
        m_context = orvia::EglContext::Create(kWidth, kHeight, options, &error);
        if (!m_context || !m_context->MakeCurrent()) {
            state.SkipWithError(("no OpenGL context: " + error).c_str());
            m_context.reset();
            return;
        }
        CDualGL::Register();
        m_tables.MakeCurrent(true);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        m_square = new SquarePrimitive;
        m_node = new CNode(m_square, nullptr, true);
        m_node->AddRef();
    }
    ~Frame()
    {
        if (m_node) {
            m_node->Release();
        }
        m_tables.MakeCurrent(false);
        if (m_context) {
            m_context->DoneCurrent();
        }
    }
    explicit operator bool() const { return m_context != nullptr; }
    CPrimitive& Object() { return *m_square; }
    void Draw()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        const int32_t frame = 0;
        m_square->Draw(nullptr, &frame, 0);
        glFinish();
    }

private:
    std::unique_ptr<orvia::EglContext> m_context;
    CGlewContext m_tables;
    CNode* m_node = nullptr;
    SquarePrimitive* m_square = nullptr;
};

void BM_ObjectAlone(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    for (auto _ : state)
        frame.Draw();
}
BENCHMARK(BM_ObjectAlone)->Unit(benchmark::kMillisecond);

void BM_Glow(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    auto glow = std::make_unique<CGLGlowShader>(&frame.Object());
    if (!glow->Initialize()) {
        state.SkipWithError("the glow does not initialise");
        return;
    }
    glow->SetSoftness(static_cast<int32_t>(state.range(0)));
    CGLGlowShader* attached = glow.get();
    frame.Object().InsertObjectEffect(std::move(glow), -1);
    attached->SetKey(CGLGlowShader::kAllGroups);
    for (auto _ : state)
        frame.Draw();
}
BENCHMARK(BM_Glow)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_Toon(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    auto toon = std::make_unique<CToonShader>(&frame.Object());
    if (!toon->Initialize()) {
        state.SkipWithError("the toon does not initialise");
        return;
    }
    frame.Object().InsertObjectEffect(std::move(toon), -1);
    for (auto _ : state)
        frame.Draw();
}
BENCHMARK(BM_Toon)->Unit(benchmark::kMillisecond);

// The output the scene shows through: on air, not playing, no filter pass
// and no object textures.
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
    orvia::IFilterResources* GetFilterResources() override { return nullptr; }
    orvia::IObjectTextureResources* GetObjectTextureResources() override { return nullptr; }
};

// A scene of a 3D headline and a text window below it, under a
// perspective projection, on the current context of a Frame.
class EffectScene
{
public:
    EffectScene(bool glow, bool edge)
    {
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_headline = new C3DTemplate;
        m_headlineNode = new CNode(m_headline, &m_scene, true);
        m_scene.AddLink(m_headlineNode, nullptr, -1, true);
        m_headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 Orvia news at ten}");
        m_headlineNode->SetKeyFrame(orvia::attr::XPosition, 0, -2.5, 0, 0, nullptr, false);
        m_headlineNode->SetKeyFrame(orvia::attr::ZPosition, 0, -8.0, 0, 0, nullptr, false);
        m_headlineNode->SetKeyFrame(orvia::attr::XScale, 0, 0.5, 0, 0, nullptr, false);
        m_headlineNode->SetKeyFrame(orvia::attr::YScale, 0, 0.5, 0, 0, nullptr, false);

        m_window = new CWindow2D;
        m_windowNode = new CNode(m_window, &m_scene, true);
        m_scene.AddLink(m_windowNode, nullptr, -1, true);
        m_window->LegacyWindow().Resize({0, 0, kWidth, kHeight});
        m_window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Lower third: live from the studio"));
        CMyDisplayData& data = m_window->LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0)
                m_window->CacheChar(static_cast<CMyCharObj*>(element.get()));
        }
        m_window->SetWindowRect({0, 0, kWidth, kHeight});
        m_window->SetScissor({0, 0, kWidth, kHeight});
        m_window->SetViewport({0, 0, kWidth, kHeight});
        m_window->SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});
        m_ready = (!glow || AttachGlow()) && (!edge || AttachEdge());
    }
    ~EffectScene()
    {
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
    }
    bool Ready() const { return m_ready; }
    void DrawFrame(int32_t frame)
    {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.28, 0.28, 1.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The scene's light: white, from the front.
        const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
        const GLfloat direction[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glEnable(GL_LIGHT0);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene.Render(-1, frame, 0, 0, false);
    }

private:
    bool AttachGlow()
    {
        auto glow = std::make_unique<CGLGlowShader>(m_headline);
        if (!glow->Initialize())
            return false;
        glow->SetSoftness(8);
        glow->SetColour(1.0f, 0.5f, 0.0f);
        CGLGlowShader* attached = glow.get();
        m_headline->InsertObjectEffect(std::move(glow), -1);
        attached->SetKey(CGLGlowShader::kAllGroups);
        return true;
    }
    bool AttachEdge()
    {
        auto edge = std::make_unique<CGlow2DWnd>(m_window);
        if (!edge->Initialize())
            return false;
        edge->SetOffset(4.0f, -4.0f);
        for (auto corner : {CGlow2DWnd::kBottomLeft, CGlow2DWnd::kTopLeft, CGlow2DWnd::kTopRight,
                            CGlow2DWnd::kBottomRight})
            edge->SetCornerColour(corner, {0.2f, 0.6f, 1.0f, 1.0f});
        m_window->InsertObjectEffect(std::move(edge), -1);
        return true;
    }

    BenchOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_headline = nullptr;
    CNode* m_headlineNode = nullptr;
    CWindow2D* m_window = nullptr;
    CNode* m_windowNode = nullptr;
    bool m_ready = true;
};

// Arguments: the glow on the headline (0 or 1), the edge on the window (0 or 1).
void BM_TextAndWindowSecond(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    const bool withGlow = state.range(0) != 0;
    const bool withEdge = state.range(1) != 0;
    EffectScene scene(withGlow, withEdge);
    if (!scene.Ready()) {
        state.SkipWithError("the effects do not initialise");
        return;
    }
    // The first frame makes the effects' buffers at the window's size.
    scene.DrawFrame(0);
    glFinish();
    // A smoke run draws two frames of the second: the same effects, both fields.
    const int32_t frames = orvia::bench::SmokeOr(kFramesPerSecond, 2);
    for (auto _ : state) {
        for (int32_t i = 0; i < frames; ++i)
            scene.DrawFrame(i % 2);
        glFinish();
    }
    state.counters["frames"] = frames;
}

BENCHMARK(BM_TextAndWindowSecond)
    ->ArgNames({"glow", "edge"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// An emitter that draws nothing of its own.
class EmitterPrimitive : public CPrimitive
{
public:
    EmitterPrimitive()
    {
        const float extents[6] = {-0.5f, 0.5f, -0.2f, 0.2f, 0.0f, 0.0f};
        SetExtents(extents);
    }
    void Render(CAnimationState*, const int32_t*, int32_t) override {}
};

constexpr int32_t kBenchParticles = 4000;

void BM_ParticlesFrame(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    BenchOutput output;
    CSceneGraph scene{false};
    scene.SetDefaultFrameBuffer(&output);
    auto* emitter = new EmitterPrimitive;
    auto* node = new CNode(emitter, &scene, true);
    scene.AddLink(node, nullptr, -1, true);
    node->ResizeTransformation(100000.0f, 0, 0);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, -4.0, 0, 0, nullptr, false);
    orvia::effects::ParticleSettings fire = orvia::effects::FillParticlePreset(orvia::effects::kPresetFire);
    fire.count = kBenchParticles;
    auto made = std::make_unique<CParticleSystem>(emitter, &fire);
    CParticleSystem* particles = made.get();
    particles->SeedRandom(1);
    emitter->InsertObjectEffect(std::move(made), -1);
    particles->SetKey(orvia::effects::kParticleAll);
    int32_t f = 0;
    for (auto _ : state) {
        node->GetActiveTransformation()->SetCurrentFrame(++f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.Render(-1, f, 0, 0, false);
        glFinish();
    }
    state.counters["drawn"] = particles->GetDrawnCount();
    orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    scene.Clear(CSceneGraph::kClearAll);
    scene.SetDefaultFrameBuffer(nullptr);
}
BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMillisecond);

constexpr int kBenchTextChars = 200;
constexpr int kBenchTextRows = 5;

void BM_TextEffectWindow(benchmark::State& state)
{
    std::vector<CNode*> nodes;
    for (int i = 0; i < kBenchTextChars; ++i) {
        auto* node = new CNode(new CPrimitive, nullptr, true);
        node->AddRef();
        node->ResizeTransformation(300.0f, 0, 0);
        nodes.push_back(node);
    }
    TextFXParams in;
    in.Reset();
    in.bDefined = 1;
    in.nDirection = TextFXParams::kLeftToRight;
    in.nOffset = 35;
    in.nFadeRate = 50;
    in.nCharDelay = 1;
    in.nRowDelay = 5;
    in.nDuration = 30;
    TextFXParams out = in;
    out.nDirection = TextFXParams::kTopToBottom;
    out.nRotate = 90;
    const int perRow = kBenchTextChars / kBenchTextRows;
    auto walk = [&](CAdvncdTextFX& fx) {
        for (int i = 0; i < kBenchTextChars; ++i) {
            const bool newRow = i % perRow == 0;
            if (newRow)
                fx.SetCharCount(perRow);
            fx.SetRestPosition(0.1 * (i % perRow), -0.2 * (i / perRow), -2.0);
            fx.ApplyToNode(nodes[static_cast<size_t>(i)], nullptr, newRow);
        }
    };
    for (auto _ : state) {
        CAdvncdTextFX fx(&in, &out, nullptr);
        fx.SetRowCount(kBenchTextRows);
        fx.SetTimingPass(true);
        walk(fx);
        fx.SetTimingPass(false);
        walk(fx);
    }
    for (CNode* node : nodes)
        node->Release();
}
BENCHMARK(BM_TextEffectWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
