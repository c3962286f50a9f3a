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
//   BM_LowerThirdFrames/damage:<0|1>: frames a second of a reference lower
//   third at 1920 x 1080 rendered and read back: a full-frame background
//   picture, a translucent box, a two-row text window and a 2,000-character
//   crawl, with damage tracking off (every frame whole) or on.
//
//   BM_SampleLowerThirdFrames/damage:<0|1>: the sample lower third (message
//   1: a plate and two text lines) at 1920 x 1080, damage tracking off or on.
//
//   BM_ClockOnAir/damage:<0|1>: the sample clock ("hh:mm:ss") shown and
//   running at the top right, damage tracking off or on.
//
//   BM_AnchorCrawlOnAir/damage:<0|1>: the crawl that bench/anchor-crawl runs
//   beside FFmpeg, played on the virtual output, damage tracking off or on.
//
// Both count rows_read_per_frame: the rows read back per frame on average.

#include "output/OutputChannel.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
#include "gl/GLSelect.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "output/ports/OutputPluginEvents.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include "ProcessCpu.h"
#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using orvia::CFrameBufferVirtual;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The play state of an item on air.
constexpr uint32_t kItemPlaying = 0x4;

bool Prepare(benchmark::State& state)
{
    CDualGL::Register();
    if (!orvia::EglContext::Root()) {
        state.SkipWithError(("no OpenGL: " + orvia::EglContext::RootError()).c_str());
        return false;
    }
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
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
    // A smoke run paces 150 frames (the same 100 ahead): two and a half seconds.
    const int32_t kFrames = orvia::bench::SmokeOr(600, 150);
    constexpr int32_t kAhead = 100;
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 100);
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
            buffer.OutputChannel().RunFrame({frame, false, &nothing});
        buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
        for (; frame < kFrames; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &nothing});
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

// A picture of the given size written as PNG: a gradient of opaque pixels,
// or one translucent colour.
std::string WritePicture(const QTemporaryDir& dir, const char* name, int32_t width, int32_t height, uint8_t alpha)
{
    orvia::Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            const bool gradient = alpha == 255;
            p[0] = gradient ? static_cast<uint8_t>(x % 251) : 20;
            p[1] = gradient ? static_cast<uint8_t>(y % 241) : 40;
            p[2] = gradient ? 96 : 90;
            p[3] = alpha;
        }
    }
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    orvia::WritePng(path, image);
    return path;
}

void PrepareText(CWindow2D& window, int32_t width, int32_t height, const QString& text, const LOGFONTA* font = nullptr)
{
    window.SetSize(width, height);
    window.SetWindowRect({0, 0, width, height});
    window.LegacyWindow().Resize({0, 0, width, height});
    if (font)
        window.LegacyWindow().DLObject().SetFont(*font);
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements())
        if (element->Kind() == 0)
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
}

// A 1080 virtual output playing one item, hidden and unpaced: the display
// takes frames as fast as they come, so the rendering (with its read-back)
// alone sets the rate.
class OnAirScene
{
public:
    explicit OnAirScene(bool damageTracking) : m_output(nullptr, 2), m_item(std::make_unique<CSceneGraph>(false))
    {
        m_output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
        m_output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
        m_output.SetDamageTracking(damageTracking);
        m_view.SetDocumentView(false);
        m_host.AddOutput(m_output, m_view);
        m_item.GetScene()->SetDefaultFrameBuffer(&m_output);
    }
    ~OnAirScene()
    {
        Finish();
        for (CNode* node : m_nodes)
            node->Release();
        m_item.GetScene()->SetDefaultFrameBuffer(nullptr);
        m_host.RemoveOutput(m_output);
    }
    OnAirScene(const OnAirScene&) = delete;
    OnAirScene& operator=(const OnAirScene&) = delete;

    CNode* Add(CPrimitive* primitive, double x, double y, double z)
    {
        CSceneGraph& scene = *m_item.GetScene();
        auto* node = new CNode(primitive, &scene, true);
        node->AddRef();
        scene.AddLink(node, nullptr, -1, true);
        node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false);
        m_nodes.push_back(node);
        return node;
    }
    // A picture from a PNG file.
    void AddImage(const std::string& path, double x, double y, double z)
    {
        auto* image = new C2DObjectPrimitive();
        image->SetPixelAspect(1.0);
        image->SetKeepSize(false);
        Add(image, x, y, z);
        QString file = QString::fromStdString(path);
        image->LoadImageFile(file, 0);
        image->Enable(0);
    }
    // A crawl whose text passes in `frames` frames.
    CWindow2D* AddCrawl(int32_t width, int32_t height, const QString& text, double y, int32_t frames,
                        const LOGFONTA* font = nullptr)
    {
        auto* crawl = new CWindow2D(CWindow2D::kCrawl);
        CNode* node = Add(crawl, 0, y, 1.0);
        node->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::EffectPct, frames, 100.0, 0, 0, nullptr, true);
        m_deferred.push_back({crawl, width, height, text, font});
        return crawl;
    }
    void AddText(int32_t width, int32_t height, const QString& text, double x, double y,
                 const LOGFONTA* font = nullptr)
    {
        auto* rows = new CWindow2D(CWindow2D::kText);
        Add(rows, x, y, 1.0);
        m_deferred.push_back({rows, width, height, text, font});
    }
    // A clock of the time of day in `format`, shown and running, its digits'
    // glyphs laid out first (as a read clock has them).
    CClockTimer* AddClock(int32_t width, int32_t height, const char* format, double x, double y, const LOGFONTA* font)
    {
        auto* clock = new CClockTimer(CWindow2D::kClock);
        Add(clock, x, y, 1.0);
        m_deferred.push_back({clock, width, height, QStringLiteral("0123456789:"), font});
        clock->SetFormat(format);
        return clock;
    }

    // Prepares the output (the text is laid out in its context) and starts.
    bool Start()
    {
        orvia::CFrameBuffer& buffer = m_output;
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        if (!buffer.PrepareOutputBuffers(1))
            return false;
        for (const Deferred& text : m_deferred)
            PrepareText(*text.window, text.width, text.height, text.text, text.font);
        // As a play has it: the windows refreshed as a loaded scene's are,
        // and the item playing (a playing crawl takes its text's extent from
        // its laid-out blocks; it still measures its elements once a frame
        // for the rate that passes the text in the node's length, as on air).
        for (const Deferred& text : m_deferred)
            text.window->Refresh();
        m_item.SetPlayState(kItemPlaying, true);
        buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
        m_started = true;
        return true;
    }
    // Renders one frame; answers its wall time in seconds.
    double RenderFrame()
    {
        const auto started = Clock::now();
        static_cast<orvia::CFrameBuffer&>(m_output).OutputChannel().RunFrame({m_frame++, false, &m_items});
        return std::chrono::duration<double>(Clock::now() - started).count();
    }
    // Ends the play once its frames are shown.
    void Finish()
    {
        if (!m_started)
            return;
        orvia::CFrameBuffer& buffer = m_output;
        buffer.FinishOutput(m_frame, 5);
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        m_started = false;
    }
    // The rows the output read back over the run, a frame's worth each.
    CFrameBufferVirtual& Output() { return m_output; }

private:
    struct Deferred
    {
        CWindow2D* window;
        int32_t width;
        int32_t height;
        QString text;
        const LOGFONTA* font;
    };
    CFrameBufferVirtual m_output;
    orvia::CFrameBufferTextView m_view{CS(kWidth, kHeight, 1, 1, 0, 0, 29.97f), kWidth, kHeight,
                                      orvia::CViewAngle(0, 0, kWidth, kHeight), true};
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    orvia::CPlayItem m_item;
    std::vector<orvia::CPlayItem*> m_items{&m_item};
    std::vector<CNode*> m_nodes;
    std::vector<Deferred> m_deferred;
    int32_t m_frame = 0;
    bool m_started = false;
};

// The frames each on-air case plays: 600 (ten seconds at 59.94), 32 in a
// smoke run (two past the 30 start frames, so every counter is still made).
int64_t OnAirFrames()
{
    return orvia::bench::SmokeOr<int64_t>(600, 32);
}

// Frames played, their wall time and the rows read back, as counters; also
// the rate after the first frames of the play (the first touch of the
// shared frames, the first whole copies into them).
void RunFrames(benchmark::State& state, OnAirScene& scene)
{
    constexpr int64_t kStartFrames = 30;
    double seconds = 0.0;
    double steadySeconds = 0.0;
    int64_t frames = 0;
    int64_t rows = 0;
    const double cpuStart = orvia::bench::ProcessCpuSeconds();
    for (auto _ : state) {
        const double elapsed = scene.RenderFrame();
        seconds += elapsed;
        if (frames >= kStartFrames)
            steadySeconds += elapsed;
        state.SetIterationTime(elapsed);
        rows += scene.Output().GetLastReadRows();
        ++frames;
    }
    // The last frames shown and copied belong to the run's cost too.
    scene.Finish();
    const double cpu = orvia::bench::ProcessCpuSeconds() - cpuStart;
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpu * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["frames_per_second"] = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["steady_frames_per_second"] =
        steadySeconds > 0.0 ? static_cast<double>(frames - kStartFrames) / steadySeconds : 0.0;
    state.counters["rows_read_per_frame"] = frames > 0 ? static_cast<double>(rows) / static_cast<double>(frames) : 0.0;
}

// The reference lower third: a full-frame background picture, a translucent
// box, a two-row text window and a 2,000-character crawl. Argument: damage
// tracking off (0, every frame whole) or on (1).
void BM_LowerThirdFrames(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    QTemporaryDir dir;
    const std::string background = WritePicture(dir, "background.png", kWidth, kHeight, 255);
    const std::string box = WritePicture(dir, "box.png", 1720, 300, 153);
    OnAirScene scene(state.range(0) != 0);
    scene.AddImage(background, 0, 0, 0.5);
    scene.AddImage(box, 100, 720, 0.6);
    scene.AddText(1400, 140, QStringLiteral("Orvia lower third\nSecond row of the window"), 160, 740);
    QString text;
    while (text.size() < 2000)
        text += QStringLiteral("A crawl of two thousand characters runs along the bottom. ");
    text.truncate(2000);
    scene.AddCrawl(kWidth, 80, text, 940, 10000);
    if (!scene.Start()) {
        state.SkipWithError("the output cannot start");
        return;
    }
    RunFrames(state, scene);
}
BENCHMARK(BM_LowerThirdFrames)
    ->ArgName("damage")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(OnAirFrames())
    ->Unit(benchmark::kMillisecond);

// The sample lower third (samples/messages/00000001.orv) as the 1080-row
// output shows it, drawn again and again: its plate (samples/images/
// orvia-plate.png: a see-through navy band with an orange bar down its left
// side) at the size the output shows it, 1333 x 276, behind the name
// "Orvia Evening News" in bold Arial of 120 pixels and the title line "Live
// from the studio" in Arial of 67 pixels (its 54- and 30-pixel canvas text
// on the 1080-row output). Argument: damage tracking off (0: every frame
// whole, drawn and read back in full, what the still's one frame costs) or
// on (1).
void BM_SampleLowerThirdFrames(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    constexpr int32_t kPlateWidth = 1333;
    constexpr int32_t kPlateHeight = 276;
    constexpr int32_t kBarWidth = 27;
    orvia::Image plate(kPlateWidth, kPlateHeight);
    for (int32_t y = 0; y < kPlateHeight; ++y) {
        for (int32_t x = 0; x < kPlateWidth; ++x) {
            uint8_t* p = plate.pixels.data() + (static_cast<size_t>(y) * kPlateWidth + x) * 4;
            const bool bar = x < kBarWidth;
            p[0] = bar ? 0xF0 : 0x14;
            p[1] = bar ? 0x80 : 0x28;
            p[2] = bar ? 0x20 : 0x5A;
            p[3] = bar ? 0xFF : 0xE0;
        }
    }
    QTemporaryDir dir;
    const std::string platePath = dir.filePath(QStringLiteral("plate.png")).toStdString();
    orvia::WritePng(platePath, plate);
    LOGFONTA name = orvia::engine2d::DefaultLogFont();
    name.lfHeight = 120;
    name.lfWeight = 700;
    LOGFONTA title = orvia::engine2d::DefaultLogFont();
    title.lfHeight = 67;
    OnAirScene scene(state.range(0) != 0);
    scene.AddImage(platePath, 373, 724, 0.5);
    scene.AddText(1200, 133, QStringLiteral("Orvia Evening News"), 427, 733, &name);
    scene.AddText(1200, 80, QStringLiteral("Live from the studio"), 431, 880, &title);
    if (!scene.Start()) {
        state.SkipWithError("the output cannot start");
        return;
    }
    RunFrames(state, scene);
}
BENCHMARK(BM_SampleLowerThirdFrames)
    ->ArgName("damage")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(OnAirFrames())
    ->Unit(benchmark::kMillisecond);

// The sample clock (samples/messages/00000004.orv) on air: "hh:mm:ss" in
// bold Arial of 71 pixels (its 32 canvas pixels on the 1080-row output) at
// the top right of the 1920 x 1080 output, shown and running, its text new
// once a second. Argument: damage tracking off (0) or on (1).
void BM_ClockOnAir(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    LOGFONTA font{};
    font.lfHeight = -71;
    font.lfWeight = 700;
    orvia::engine2d::SetFaceName(font, QStringLiteral("Arial"));
    OnAirScene scene(state.range(0) != 0);
    CClockTimer* clock = scene.AddClock(333, 89, "hh:mm:ss", 1440, 70, &font);
    if (!scene.Start()) {
        state.SkipWithError("the output cannot start");
        return;
    }
    clock->Show(true);
    clock->Start(0.0);
    RunFrames(state, scene);
}
BENCHMARK(BM_ClockOnAir)
    ->ArgName("damage")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(OnAirFrames())
    ->Unit(benchmark::kMillisecond);

// The crawl of bench/anchor-crawl on air: DejaVu Sans at 48 px, the text of
// the file named by ORVIA_CRAWL_TEXT_FILE (1,795 characters of its own
// without one), passing in 600 frames in a band 80 rows above the bottom of a
// 1920 x 1080 output, each frame rendered by the virtual output as a play
// does (drawn, read back, copied into the shared frames). Argument: damage
// tracking off (0) or on (1).
void BM_AnchorCrawlOnAir(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    constexpr int32_t kFrames = 600;
    constexpr int32_t kBandHeight = 64;
    constexpr int32_t kBandBottom = 80;
    QString text;
    if (const char* path = std::getenv("ORVIA_CRAWL_TEXT_FILE"); path && *path) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll()).trimmed();
    }
    if (text.isEmpty()) {
        while (text.size() < 1795)
            text += QStringLiteral("Markets close higher as news breaks across the region. ");
        text.truncate(1795);
    }
    LOGFONTA font{};
    font.lfHeight = -48;
    font.lfWeight = 400;
    orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
    OnAirScene scene(state.range(0) != 0);
    scene.AddCrawl(kWidth, kBandHeight, text, kHeight - kBandBottom - kBandHeight, kFrames, &font);
    if (!scene.Start()) {
        state.SkipWithError("the output cannot start");
        return;
    }
    RunFrames(state, scene);
}
BENCHMARK(BM_AnchorCrawlOnAir)
    ->ArgName("damage")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(OnAirFrames())
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
