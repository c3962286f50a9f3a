// Object effects on a 1080p frame: an object drawn with a glow (softness 4
// and 20), and the same object with toon shading, through the object's own
// draw as a scene draws it. Compare with BM_ObjectAlone for the cost of
// each effect.

#include "effects/glow/GLGlowShader.h"
#include "effects/shading/ToonShader.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLHeaders.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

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

} // namespace

BENCHMARK_MAIN();
