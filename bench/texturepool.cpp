// Texture pool costs on the machine's OpenGL (llvmpipe without a GPU):
// uploading a 1920 x 1080 RGBA picture into a texture, a pool hit (retrieve
// and release of a texture the pool holds) and the area-averaging rescale.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "render/PixelBlock.h"
#include "render/PooledImage.h"
#include "render/ResizePixels.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "render/TextureUploader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using orvia::EglContext;

std::unique_ptr<EglContext> CurrentContext(benchmark::State& state)
{
    CDualGL::Register();
    orvia::SetCurrentContextType(ContextTypeWin);
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::Create(64, 64, {}, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return nullptr;
    }
    return context;
}

// A width x height RGBA picture with some structure in it.
std::shared_ptr<orvia::PooledImage> Picture(int width, int height)
{
    auto image = std::make_shared<orvia::PooledImage>(PixelBlock::Create(width, height, 4));
    image->width = width;
    image->height = height;
    uint8_t* p = image->Block()->pBits;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    }
    return image;
}

// One upload into the same texture per iteration, finished before the clock
// stops. Argument 0: exact size (the picture as it is); 1: the power-of-two
// texture (2048 x 2048, rescaled); argument 1: 1 for BGRA pixels.
void BM_Upload1080(benchmark::State& state)
{
    std::unique_ptr<EglContext> context = CurrentContext(state);
    if (!context)
        return;
    const std::shared_ptr<orvia::PooledImage> image = Picture(1920, 1080);
    image->rgbOrder = state.range(1) == 0;
    CGL* gl = GL(ContextTypeCurrent);
    const uint32_t flags = orvia::kTexNoMipmaps | (state.range(0) == 0 ? orvia::kTexExactSize : 0);
    const orvia::TextureLayout layout =
        orvia::TextureUploader::Plan(1920, 1080, flags, orvia::TextureCaps::Query(gl));
    const TexParams params;
    uint32_t name = 0;
    std::string error;
    for (auto _ : state) {
        if (!orvia::TextureUploader::Upload(gl, &name, *image, layout, params, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        gl->Finish();
    }
    gl->DeleteTextures(1, &name);
    context->DoneCurrent();
    state.SetBytesProcessed(state.iterations() * 1920 * 1080 * 4);
}
BENCHMARK(BM_Upload1080)
    ->ArgNames({"pot", "bgra"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// Retrieving a texture the pool holds, and releasing it again, with the
// given number of other entries in the pool.
void BM_PoolHit(benchmark::State& state)
{
    std::unique_ptr<EglContext> context = CurrentContext(state);
    if (!context)
        return;
    CTextureManager pool;
    const uint32_t flags = orvia::kTexRGBOrder | orvia::kTexExactSize | orvia::kTexNoMipmaps;
    for (int64_t i = 0; i < state.range(0); ++i) {
        PixelBlock* block = PixelBlock::Create(8, 8, 4);
        pool.AddPixels(QStringLiteral("C:\\Graphics\\Stills\\picture %1.png").arg(i), block, flags, 0, 8, 8, nullptr,
                       false);
    }
    const QString name = QStringLiteral("C:\\Graphics\\Stills\\picture 0.png");
    TexData record;
    pool.RetrieveTexture(&record, name, flags);  // the holder that keeps it in the pool
    for (auto _ : state) {
        pool.RetrieveTexture(&record, name, flags);
        benchmark::DoNotOptimize(record.pTexId);
        pool.Release(name, flags);
    }
    pool.Release(name, flags);
    context->DoneCurrent();
}
BENCHMARK(BM_PoolHit)->Arg(1)->Arg(1000);

// Halving a 1080p picture by area averaging.
void BM_ResizeHalf1080(benchmark::State& state)
{
    const std::shared_ptr<orvia::PooledImage> image = Picture(1920, 1080);
    std::unique_ptr<uint8_t[]> target(new uint8_t[960 * 540 * 4]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResizePixelsRect(target.get(), 960, 540, image->Block()->pBits, 1920, 1080, 4));
}
BENCHMARK(BM_ResizeHalf1080)->Unit(benchmark::kMillisecond);

// A 1080p picture to an SD board's 720 x 486 raster (the width and the
// height made smaller by different steps).
void BM_Resize1080To486(benchmark::State& state)
{
    const std::shared_ptr<orvia::PooledImage> image = Picture(1920, 1080);
    std::unique_ptr<uint8_t[]> target(new uint8_t[720 * 486 * 4]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResizePixelsRect(target.get(), 720, 486, image->Block()->pBits, 1920, 1080, 4));
    state.SetBytesProcessed(state.iterations() * 1920 * 1080 * 4);
}
BENCHMARK(BM_Resize1080To486)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
