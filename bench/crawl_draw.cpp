// Crawls drawn at 1080p through the host driver on an off-screen EGL surface:
// every iteration lays the window out at the next crawl position, draws it and
// waits for the driver to finish, as a playout thread does every frame. Times
// are real (wall clock): llvmpipe's worker threads do most of the drawing, so
// the main thread's CPU time says little. Skipped when no EGL display can be
// opened.
//
//   BM_Crawl2000CharactersAt1080p: 2,000 characters in the default font over
//   the whole frame, no read-back.
//
//   BM_AnchorCrawl/<mode>: the crawl that bench/anchor-crawl runs beside
//   FFmpeg's drawtext filter: DejaVu Sans at 48 px, the text of the file named
//   by ORVIA_CRAWL_TEXT_FILE (UTF-8; 1,795 characters of its own without
//   one), passing in 600 frames over 1920 x 1080 RGBA, each frame read back to
//   memory as an output must. Modes:
//     0 no read-back
//     1 the whole frame with glReadPixels as RGBA (swaps every pixel on a
//       surface kept as BGRA)
//     2 the whole frame with glReadPixels as BGRA
//     3 the whole frame as BGRA through two pixel-pack buffers, one frame late
//     4 damage-limited: the clear, the draw and the read-back cover only the
//       crawl's band, which is read through the pixel-pack buffers one frame
//       late into the persistent frame

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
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
#include <QString>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCharacters = 2000;
constexpr int kAnchorCharacters = 1795;
// The crawl passes its text in this many frames (one step per iteration).
constexpr int kFramesPerPass = 600;
// The anchor crawl's band: 48 px DejaVu Sans fits in 64 rows; it stands
// 80 rows above the bottom of the frame (GL rows count from the bottom).
constexpr int kBandHeight = 64;
constexpr int kBandBottom = 80;

QString RepeatedText(int characters)
{
    static const QString words = QStringLiteral("Markets close higher as news breaks across the region. ");
    QString text;
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    return text;
}

QString AnchorText()
{
    const char* path = std::getenv("ORVIA_CRAWL_TEXT_FILE");
    if (path && *path) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll()).trimmed();
    }
    return RepeatedText(kAnchorCharacters);
}

void ClearFrame(CGL& gl)
{
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Disable(GL_DEPTH_TEST, nullptr);
    gl.Disable(GL_LIGHTING, nullptr);
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

// A current 1080p context for the benchmark's scope.
class BenchContext
{
public:
    explicit BenchContext(benchmark::State& state)
    {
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

// Lays the text out in the window and caches its glyphs; answers how many.
int64_t PrepareCrawl(CWindow2D& window, const QString& text, const LOGFONTA* font)
{
    window.LegacyWindow().Resize({0, 0, kWidth, kHeight});
    if (font)
        window.LegacyWindow().DLObject().SetFont(*font);
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    int64_t glyphs = 0;
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0 && window.CacheChar(static_cast<CMyCharObj*>(element.get())))
            ++glyphs;
    }
    // Drawn at the output's top left, unscaled.
    window.SetWindowRect({0, 0, kWidth, kHeight});
    window.SetScissor({0, 0, kWidth, kHeight});
    window.SetViewport({0, 0, kWidth, kHeight});
    window.SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});
    return glyphs;
}

// Pixels with any colour in a BGRA or RGBA frame.
int64_t LitPixels(const std::vector<uint8_t>& pixels)
{
    int64_t lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    return lit;
}

void BM_Crawl2000CharactersAt1080p(benchmark::State& state)
{
    BenchContext context(state);
    if (!context.Ok())
        return;
    CGL& gl = *GL(ContextTypeCurrent);
    int64_t glyphs = 0;
    int64_t litPixels = 0;
    {
        CWindow2D window(CWindow2D::kCrawl);
        glyphs = PrepareCrawl(window, RepeatedText(kCharacters), nullptr);
        CAnimationState animation;
        int32_t frame = 0;
        for (auto _ : state) {
            animation.SetAttribute(orvia::attr::EffectPct, 100.0 * (frame % kFramesPerPass) / kFramesPerPass);
            ClearFrame(gl);
            window.Render(&animation, &frame, 0);
            gl.Finish();
            ++frame;
        }
        // The pixels the text covers at the start of the pass: 0 would mean
        // that nothing was drawn and the timing measured nothing.
        frame = 0;
        animation.SetAttribute(orvia::attr::EffectPct, 0.0);
        ClearFrame(gl);
        window.Render(&animation, &frame, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        litPixels = LitPixels(pixels);
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["lit_pixels"] = static_cast<double>(litPixels);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Crawl2000CharactersAt1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two pixel-pack buffers: a frame's rows are read into one while the other,
// read the frame before, is mapped and copied into the persistent frame.
class PackBuffers
{
public:
    PackBuffers()
    {
        m_gen(2, m_buffers.data());
        for (GLuint buffer : m_buffers) {
            m_bind(GL_PIXEL_PACK_BUFFER, buffer);
            m_data(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(kWidth) * kHeight * 4, nullptr, GL_STREAM_READ);
        }
        m_bind(GL_PIXEL_PACK_BUFFER, 0);
    }
    ~PackBuffers() { m_remove(2, m_buffers.data()); }
    PackBuffers(const PackBuffers&) = delete;
    PackBuffers& operator=(const PackBuffers&) = delete;

    // Starts reading rows [y, y + rows) (GL rows, from the bottom) as BGRA.
    void Start(int32_t y, int32_t rows)
    {
        Slot& slot = m_slots[m_next];
        m_bind(GL_PIXEL_PACK_BUFFER, m_buffers[m_next]);
        glReadPixels(0, y, kWidth, rows, GL_BGRA, GL_UNSIGNED_BYTE,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(y) * kWidth * 4));
        m_bind(GL_PIXEL_PACK_BUFFER, 0);
        slot = {y, rows, true};
        m_next ^= 1;
    }
    // Copies the rows read one frame ago into `frame` (the whole frame, BGRA,
    // bottom row first).
    void Take(std::vector<uint8_t>& frame)
    {
        Slot& slot = m_slots[m_next];
        if (!slot.pending)
            return;
        m_bind(GL_PIXEL_PACK_BUFFER, m_buffers[m_next]);
        if (const void* mapped = m_map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY)) {
            const size_t offset = static_cast<size_t>(slot.y) * kWidth * 4;
            std::memcpy(frame.data() + offset, static_cast<const uint8_t*>(mapped) + offset,
                        static_cast<size_t>(slot.rows) * kWidth * 4);
            m_unmap(GL_PIXEL_PACK_BUFFER);
        }
        m_bind(GL_PIXEL_PACK_BUFFER, 0);
        slot.pending = false;
    }

private:
    struct Slot
    {
        int32_t y = 0;
        int32_t rows = 0;
        bool pending = false;
    };
    PFNGLGENBUFFERSPROC m_gen = orvia::GetGLProcAs<PFNGLGENBUFFERSPROC>("glGenBuffers");
    PFNGLBINDBUFFERPROC m_bind = orvia::GetGLProcAs<PFNGLBINDBUFFERPROC>("glBindBuffer");
    PFNGLBUFFERDATAPROC m_data = orvia::GetGLProcAs<PFNGLBUFFERDATAPROC>("glBufferData");
    PFNGLDELETEBUFFERSPROC m_remove = orvia::GetGLProcAs<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    PFNGLMAPBUFFERPROC m_map = orvia::GetGLProcAs<PFNGLMAPBUFFERPROC>("glMapBuffer");
    PFNGLUNMAPBUFFERPROC m_unmap = orvia::GetGLProcAs<PFNGLUNMAPBUFFERPROC>("glUnmapBuffer");
    std::array<GLuint, 2> m_buffers{0, 0};
    std::array<Slot, 2> m_slots{};
    int m_next = 0;
};

enum AnchorMode : int64_t { kNoReadback = 0, kReadRgba = 1, kReadBgra = 2, kPackBuffers = 3, kDamageBand = 4 };

void BM_AnchorCrawl(benchmark::State& state)
{
    BenchContext context(state);
    if (!context.Ok())
        return;
    const auto mode = static_cast<AnchorMode>(state.range(0));
    CGL& gl = *GL(ContextTypeCurrent);
    LOGFONTA font{};
    font.lfHeight = -48;
    font.lfWeight = 400;
    orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
    std::vector<uint8_t> frameBytes(static_cast<size_t>(kWidth) * kHeight * 4);
    const QString text = AnchorText();
    int64_t glyphs = 0;
    double cpuMs = 0.0;
    {
        CWindow2D window(CWindow2D::kCrawl);
        glyphs = PrepareCrawl(window, text, &font);
        // The text's rows stand in the band: the window's projection puts
        // its top row at the band's top.
        const float bandTop = static_cast<float>(kHeight - kBandBottom - kBandHeight);
        window.SetProjectionRect({0.0f, -bandTop, float(kWidth), float(kHeight) - bandTop});
        std::unique_ptr<PackBuffers> pack;
        if (mode == kPackBuffers || mode == kDamageBand)
            pack = std::make_unique<PackBuffers>();
        CAnimationState animation;
        int32_t frame = 0;
        // The first frame is always whole (a take).
        bool whole = true;
        const double cpuStart = orvia::bench::ProcessCpuSeconds();
        for (auto _ : state) {
            animation.SetAttribute(orvia::attr::EffectPct, 100.0 * (frame % kFramesPerPass) / kFramesPerPass);
            if (mode == kDamageBand && !whole) {
                glScissor(0, kBandBottom, kWidth, kBandHeight);
                glEnable(GL_SCISSOR_TEST);
                window.SetScissor({0, kBandBottom, kWidth, kBandHeight});
            }
            ClearFrame(gl);
            window.Render(&animation, &frame, 0);
            glDisable(GL_SCISSOR_TEST);
            switch (mode) {
            case kNoReadback:
                gl.Finish();
                break;
            case kReadRgba:
                glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frameBytes.data());
                break;
            case kReadBgra:
                glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, frameBytes.data());
                break;
            case kPackBuffers:
            case kDamageBand:
                if (whole || mode == kPackBuffers)
                    pack->Start(0, kHeight);
                else
                    pack->Start(kBandBottom, kBandHeight);
                pack->Take(frameBytes);
                break;
            }
            whole = false;
            window.SetScissor({0, 0, kWidth, kHeight});
            ++frame;
        }
        if (pack) {
            glFinish();
            pack->Take(frameBytes);
        }
        cpuMs = (orvia::bench::ProcessCpuSeconds() - cpuStart) * 1000.0;
    }
    state.counters["cpu_ms_per_frame"] = state.iterations() > 0 ? cpuMs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["lit_pixels"] = static_cast<double>(mode == kNoReadback ? 0 : LitPixels(frameBytes));
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnchorCrawl)
    ->ArgName("mode")
    ->DenseRange(kNoReadback, kDamageBand)
    // A smoke run draws a tenth of the pass in each mode.
    ->Iterations(orvia::bench::SmokeOr(kFramesPerPass, kFramesPerPass / 10))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
