// The virtual output in real time (wall clock, not the main thread's CPU
// time: llvmpipe's worker threads do most of the drawing):
//
//   BM_VirtualOutputPacing: 600 frames at 1920 x 1080 and 59.94 frames a
//   second through the whole path (capture ring, copy into the shared frames,
//   paced display), 100 rendered ahead into the shared frames first. Counters: copy_mean_ms and copy_max_ms (one frame into
//   the shared memory), period_ms (the long-run time between shown frames),
//   rate_error_pct (against 1000 / 59.94 ms) and jitter_ms (the largest
//   distance of one interval from the period).
//
//   BM_LowerThirdFrames: frames a second of a reference lower third at
//   1920 x 1080 rendered and read back: a full-frame background picture (a
//   textured quad of its size), a translucent box, a two-row text window and
//   a 2,000-character crawl.

#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "output/ports/OutputPluginEvents.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using orvia::CFrameBufferVirtual;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

bool Prepare(benchmark::State& state)
{
    CDualGL::Register();
    if (!orvia::EglContext::Root()) {
        state.SkipWithError(("no OpenGL: " + orvia::EglContext::RootError()).c_str());
        return false;
    }
    CRegistryStore::Instance().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    return true;
}

// The times at which frames were shown.
class ShownTimes : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t kind, int32_t) override
    {
        if (kind != 1)
            return 0;
        std::lock_guard lock(m_lock);
        m_times.push_back(Clock::now());
        return 0;
    }
    void FireStatus(int32_t, const QString&) override {}
    std::vector<Clock::time_point> Take()
    {
        std::lock_guard lock(m_lock);
        return std::move(m_times);
    }

private:
    std::mutex m_lock;
    std::vector<Clock::time_point> m_times;
};

void BM_VirtualOutputPacing(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    constexpr int32_t kFrames = 600;
    constexpr int32_t kAhead = 100;
    CRegistryStore::Instance().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 100);
    constexpr double kRate = 60000.0 / 1001.0;
    ShownTimes shown;
    orvia::ScopedService<orvia::IOutputPluginEvents> events{&shown};
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetFrameRate(kRate);
    output.SetHidden(true); // headless: no window to draw into
    orvia::CFrameBuffer& buffer = output;
    const std::vector<orvia::CPlayItem*> nothing;
    double period = 0.0;
    double jitter = 0.0;
    for (auto _ : state) {
        const auto started = Clock::now();
        // As a play does, frames are rendered ahead (into the shared frames)
        // before the output starts, so the display never waits for the
        // renderer and the pacing alone is measured.
        if (!buffer.PrepareOutputBuffers(1)) {
            state.SkipWithError("the output cannot start");
            return;
        }
        int32_t frame = 0;
        for (; frame < kAhead; ++frame)
            buffer.RenderOutputFrame(frame, false, &nothing);
        buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
        for (; frame < kFrames; ++frame)
            buffer.RenderOutputFrame(frame, false, &nothing);
        buffer.FinishOutput(kFrames, 5);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        const std::vector<Clock::time_point> times = shown.Take();
        if (times.size() < 2)
            continue;
        period = std::chrono::duration<double, std::milli>(times.back() - times.front()).count() /
                 static_cast<double>(times.size() - 1);
        for (size_t i = 1; i < times.size(); ++i) {
            const double interval = std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count();
            jitter = std::max(jitter, std::fabs(interval - 1000.0 / kRate));
        }
    }
    state.counters["copy_mean_ms"] =
        output.GetCopiedCount() ? output.GetTotalCopyMicros() / 1000.0 / static_cast<double>(output.GetCopiedCount())
                                : 0.0;
    state.counters["copy_max_ms"] = output.GetLongestCopyMicros() / 1000.0;
    state.counters["period_ms"] = period;
    state.counters["rate_error_pct"] = (period - 1000.0 / kRate) / (1000.0 / kRate) * 100.0;
    state.counters["jitter_ms"] = jitter;
}
BENCHMARK(BM_VirtualOutputPacing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A quad the size of the picture with a texture of its size: the cost of a
// full-frame background picture.
class BackgroundPicture : public CPrimitive
{
public:
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        if (!m_texture) {
            std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
            for (size_t i = 0; i < pixels.size(); i += 4) {
                pixels[i] = static_cast<uint8_t>(i / 4 % 251);
                pixels[i + 1] = static_cast<uint8_t>(i / 4 / kWidth % 241);
                pixels[i + 2] = 96;
                pixels[i + 3] = 255;
            }
            glGenTextures(1, &m_texture);
            glBindTexture(GL_TEXTURE_2D, m_texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        CGL* gl = GL(ContextTypeCurrent);
        gl->Enable(GL_TEXTURE_2D, nullptr);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        DrawQuad(*gl, 0, 0, kWidth, kHeight, 1.0f);
        glBindTexture(GL_TEXTURE_2D, 0);
        return true;
    }
    static void DrawQuad(CGL& gl, float x, float y, float w, float h, float alpha)
    {
        gl.Color4f(1.0f, 1.0f, 1.0f, alpha);
        gl.Begin(GL_QUADS);
        gl.TexCoord2f(0, 0);
        gl.Vertex3f(x, y, 0.0f);
        gl.TexCoord2f(1, 0);
        gl.Vertex3f(x + w, y, 0.0f);
        gl.TexCoord2f(1, 1);
        gl.Vertex3f(x + w, y + h, 0.0f);
        gl.TexCoord2f(0, 1);
        gl.Vertex3f(x, y + h, 0.0f);
        gl.End();
    }

private:
    GLuint m_texture = 0;
};

class TranslucentBox : public CPrimitive
{
public:
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        BackgroundPicture::DrawQuad(*gl, 100, 60, 1720, 300, 0.6f);
        return true;
    }
};

void PrepareText(CWindow2D& window, int32_t width, int32_t height, const QString& text)
{
    window.SetSize(width, height);
    window.SetWindowRect({0, 0, width, height});
    window.LegacyWindow().Resize({0, 0, width, height});
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements())
        if (element->Kind() == 0)
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
}

CNode* AddNode(CSceneGraph& scene, CPrimitive* primitive, double x, double y, double z)
{
    auto* node = new CNode(primitive, &scene, true);
    node->AddRef();
    scene.AddLink(node, nullptr, -1, true);
    node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false);
    return node;
}

void BM_LowerThirdFrames(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    // Hidden and unpaced: the display takes frames as fast as they come, so
    // the rendering alone sets the rate.
    output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
    const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
    orvia::CFrameBufferTextView view{standard, kWidth, kHeight, orvia::CViewAngle(0, 0, kWidth, kHeight), true};
    view.SetDocumentView(false);
    orvia::COutputTextWindowHost host;
    host.AddOutput(output, view);
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};
    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    std::vector<CNode*> nodes;
    nodes.push_back(AddNode(scene, new BackgroundPicture, 0, 0, 0.5));
    nodes.push_back(AddNode(scene, new TranslucentBox, 0, 0, 0.6));
    auto* rows = new CWindow2D(CWindow2D::kText);
    nodes.push_back(AddNode(scene, rows, 160, 200, 1.0));
    auto* crawl = new CWindow2D(CWindow2D::kCrawl);
    nodes.push_back(AddNode(scene, crawl, 0, 80, 1.0));
    nodes.back()->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false);
    nodes.back()->SetKeyFrame(orvia::attr::EffectPct, 10000, 100.0, 0, 0, nullptr, false);

    orvia::CFrameBuffer& buffer = output;
    buffer.SetRunning(true);
    buffer.SetPlaying(true);
    if (!buffer.PrepareOutputBuffers(1)) {
        state.SkipWithError("the output cannot start");
        return;
    }
    PrepareText(*rows, 1400, 140, QStringLiteral("Orvia lower third\nSecond row of the window"));
    QString long_text;
    while (long_text.size() < 2000)
        long_text += QStringLiteral("A crawl of two thousand characters runs along the bottom. ");
    long_text.truncate(2000);
    PrepareText(*crawl, kWidth, 80, long_text);
    buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
    const std::vector<orvia::CPlayItem*> items{&item};
    int32_t frame = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = Clock::now();
        buffer.RenderOutputFrame(frame++, false, &items);
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    buffer.FinishOutput(frame, 5);
    buffer.SetPlaying(false);
    buffer.SetRunning(false);
    state.counters["frames_per_second"] = seconds > 0.0 ? static_cast<double>(frame) / seconds : 0.0;
    for (CNode* node : nodes)
        node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
    host.RemoveOutput(output);
}
BENCHMARK(BM_LowerThirdFrames)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
