// 2D image primitive: converting a 2048 x 2048 RGBA bitmap into the image's
// own pixel block (LoadPixelsFromDib, as a pasted DIB or a still does), and
// uploading a 1080p picture held by the image into its own texture on the
// host driver (llvmpipe without a GPU). Targets: under 15 ms for the
// conversion; the upload is measured to watch for regressions.

#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "render/Dib.h"
#include "render/PixelBlock.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

CDib Picture(int width, int height)
{
    CDib dib;
    dib.Create(width, height, 32);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = dib.Row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 0xC0;
        }
    }
    return dib;
}

void BM_ImageLoadPixelsFromDib2048(benchmark::State& state)
{
    constexpr int kSide = 2048;
    const CDib dib = Picture(kSide, kSide);
    C2DObjectPrimitive image;
    for (auto _ : state) {
        const bool ok = image.LoadPixelsFromDib(dib, kSide, kSide, kSide, kSide, &image.m_dScaleX,
                                                &image.m_dScaleY, 0, false);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.m_pPixels->pBits);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSide} * kSide * 4);
}
BENCHMARK(BM_ImageLoadPixelsFromDib2048)->Unit(benchmark::kMillisecond);

// A 1920 x 1080 picture in its 2048 x 2048 block, uploaded with its mipmaps
// into a new texture of the image's own (the texture is deleted again).
void BM_ImageUpload1080p(benchmark::State& state)
{
    if (!orvia::EglContext::Root()) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    CDualGL::Register();
    orvia::SetCurrentContextType(ContextTypeWin);
    std::string error;
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(64, 64, {}, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const CDib dib = Picture(1920, 1080);
    C2DObjectPrimitive image;
    if (!image.LoadPixelsFromDib(dib, 1920, 1080, 2048, 2048, nullptr, nullptr, 0, false)) {
        state.SkipWithError("no pixels");
        return;
    }
    for (auto _ : state) {
        const bool ok = image.UploadPixels(false);
        if (!ok) {
            state.SkipWithError("the upload failed");
            break;
        }
        GL(ContextTypeCurrent)->Finish();
        state.PauseTiming();
        image.ReleaseImage(false, true);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{2048} * 2048 * 4);
    context->DoneCurrent();
}
BENCHMARK(BM_ImageUpload1080p)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
