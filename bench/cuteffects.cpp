// Cut transitions and page curls at 1080p.
//
// BM_CutPair: one transition frame of an effect out and an effect in (each
// kind for both), each drawing its 1920 x 1080 picture as the compositor
// has them draw; a GPU output needs a pair under 5 ms a frame (report the
// llvmpipe figure beside it).
//
// BM_PageTurnFields: 62 fields of a Page Turn image effect (a 31-frame
// node) prepared as the effect's build prepares them, one display list
// each, then each drawn with one glCallList; the preparation should stay
// under 200 ms.

#include "effects/PageCurlGeometry.h"
#include "effects/cuts/CutEffect.h"
#include "effects/image/ImageEffectDrawing.h"
#include "gl/DualGL.h"
#include "gl/GlewContext.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int32_t kHdStandard = 2;
constexpr int32_t kEffectFrames = 15;
constexpr int32_t kPageFields = 62;
constexpr double kPi = 3.14159265358979323846;
const char* const kKinds[] = {"Dissolve", "Static", "Push", "Wipe", "Hinge", "Page Turn"};

class Frame
{
public:
    explicit Frame(benchmark::State& state)
    {
        orvia::EglContextOptions options;
        options.surface = orvia::EglSurfaceKind::Pbuffer;
        options.name = "bench cut effects";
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
        // The compositor's effect projection: 45 degrees, aspect 1.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double top = 0.001 * std::tan(45.0 * kPi / 360.0);
        glFrustum(-top, top, -top, top, 0.001, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    ~Frame()
    {
        m_tables.MakeCurrent(false);
        if (m_context)
            m_context->DoneCurrent();
    }
    explicit operator bool() const { return m_context != nullptr; }

private:
    std::unique_ptr<orvia::EglContext> m_context;
    CGlewContext m_tables;
};

std::unique_ptr<orvia::CCutEffect> PreparedEffect(const char* kind, orvia::CFrameBuffer& output, bool incoming,
                                                  const std::vector<uint8_t>& picture)
{
    auto effect = orvia::CCutEffect::CreateEffect(QString::fromLatin1(kind), kEffectFrames, !incoming, nullptr);
    effect->Prepare(output, incoming);
    effect->SetPicture(picture.data(), kWidth, kHeight, GL_BGRA);
    const double extent = 2.0 * 2.0 * std::tan(45.0 * kPi / 360.0);
    effect->SetExtent(extent, extent);
    effect->AnimatePercent(incoming ? 100 : 0, incoming ? 0 : 100, kEffectFrames);
    effect->Arm();
    return effect;
}

void BM_CutPair(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    const char* kind = kKinds[state.range(0)];
    state.SetLabel(kind);
    orvia::CFrameBufferVirtual output(nullptr, kHdStandard);
    const std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 4, 0x80);
    auto out = PreparedEffect(kind, output, false, picture);
    auto in = PreparedEffect(kind, output, true, picture);
    int32_t step = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const int32_t at = step++ % (kEffectFrames + 1);
        out->Render(at, 0, true);
        in->Render(at, 0, false);
        glFinish();
    }
}
BENCHMARK(BM_CutPair)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_PageTurnFields(benchmark::State& state)
{
    Frame frame(state);
    if (!frame)
        return;
    std::vector<GLuint> lists(kPageFields, 0);
    for (auto _ : state) {
        for (int32_t f = 0; f < kPageFields; ++f) {
            const double p = 1.0 - static_cast<double>(f) / (kPageFields - 1);
            const auto grid = orvia::effects::CurlPage(orvia::effects::PageLift::LowerRight, p, 1.6, 0.9, -1.0);
            lists[f] = glGenLists(1);
            glNewList(lists[f], GL_COMPILE);
            orvia::image::DrawCurledPage(grid, 1.0, 1.0, 24);
            glEndList();
        }
        for (const GLuint list : lists)
            glCallList(list);
        glFinish();
        for (GLuint& list : lists) {
            glDeleteLists(list, 1);
            list = 0;
        }
    }
}
BENCHMARK(BM_PageTurnFields)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
