// The movie upload of one drawn frame: a 1080p BGRA frame into its texture
// through the grabber's pixel-unpack buffer (re-specified and mapped each
// frame), and the movie manager's draw of a frame it already uploaded,
// which uploads nothing. Runs on the EGL context of the machine (llvmpipe
// without a GPU).

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A movie of 1080p BGRA frames held in memory.
class MemoryGrabber : public orvia::CGrabber
{
public:
    MemoryGrabber() : CGrabber(QStringLiteral("memory.mov"))
    {
        SetShape(kWidth, kHeight, 32);
        SetFrameCount(250);
        SetFrameRate(25.0f);
        m_pixels.assign(GetImageSize(), 0x80);
    }
    const uint8_t* Fetch(int32_t frame) override
    {
        m_pixels[0] = static_cast<uint8_t>(frame);
        return m_pixels.data();
    }
    bool Release(const uint8_t*) override { return true; }

private:
    std::vector<uint8_t> m_pixels;
};

std::unique_ptr<orvia::CGrabber> MakeMemory(const QString&, const QString&)
{
    auto grabber = std::make_unique<MemoryGrabber>();
    grabber->Open();
    return grabber;
}

std::unique_ptr<orvia::EglContext> MakeContext(benchmark::State& state)
{
    std::string error;
    auto context = orvia::EglContext::Create(64, 64, {}, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return nullptr;
    }
    return context;
}

void BM_UploadThroughUnpackBuffer(benchmark::State& state)
{
    auto context = MakeContext(state);
    if (!context)
        return;
    MemoryGrabber grabber;
    grabber.Open();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    int32_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grabber.GetData(texture, frame++ % 250, 0));
        glFinish();
    }
    state.counters["unpack buffer"] = grabber.UsesUnpackBuffer() ? 1 : 0;
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_UploadThroughUnpackBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepeatedFrameUploadsNothing(benchmark::State& state)
{
    auto context = MakeContext(state);
    if (!context)
        return;
    orvia::CMovieMgr::SetGrabberMaker(&MakeMemory);
    {
        orvia::CMovieMgr manager(true, nullptr);
        manager.SetFileName(QStringLiteral("memory.mov"));
        manager.LoadMovie(false, false, false);
        manager.UpdateTexture(10, 0, 0, false);
        for (auto _ : state) {
            benchmark::DoNotOptimize(manager.UpdateTexture(10, 0, 0, false));
            glFinish();
        }
    }
    orvia::CMovieMgr::SetGrabberMaker(nullptr);
}
BENCHMARK(BM_RepeatedFrameUploadsNothing)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
