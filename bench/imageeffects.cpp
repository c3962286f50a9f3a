// Preparing the image effects that break up or wrap a picture: every field
// of a 2D image's 31 frames (62 fields) prepared by the effect's build, as
// the first draw after a change prepares them, on a 1080p context.
//
// BM_CrumblePrepare: a 30 x 30 Crumble, each field one glDrawArrays of its
// 900 quads (the target: all 62 fields under 300 ms).
// BM_BulgePrepare: a Bulge of a picture of about 2 x 1 units (its mesh of
// about 40 x 20 points pressed by the hemisphere in every field; the
// target: under 2 s). The counters give the picture's size in units.

#include "effects/image/CrumbleParams.h"
#include "effects/image/ImageEffect.h"
#include "gl/DualGL.h"
#include "gl/GlewContext.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/FakeSceneOutput.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int32_t kLastFrame = 30;
// A picture of 1304 x 652 pixels stands about 2 x 1 units at the image's
// depth under a 45 degree view of 1080 lines.
constexpr int kPictureWidth = 1304;
constexpr int kPictureHeight = 652;

class PreparedImage
{
public:
    PreparedImage(benchmark::State& state, int32_t kind)
    {
        orvia::EglContextOptions options;
        options.surface = orvia::EglSurfaceKind::Pbuffer;
        options.name = "bench image effects";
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
        const double top = 0.1 * std::tan(22.5 * 3.141592653589793 / 180.0);
        glFrustum(-top * kWidth / kHeight, top * kWidth / kHeight, -top, top, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        orvia::Image picture(kPictureWidth, kPictureHeight);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                picture.SetPixelRGBA(x, y, x < kPictureWidth / 2 ? 0xE02020FFu : 0x2040E0FFu);
        m_file = "/tmp/orvia-bench-imageeffects.png";
        orvia::WritePng(m_file, picture, &error);
        m_scene = std::make_unique<CSceneGraph>(false);
        m_scene->SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_image->SetPixelAspect(1.0);
        m_image->SetKeepSize(false);
        m_node = new CNode(m_image, m_scene.get(), true);
        m_scene->AddLink(m_node, nullptr, -1, true);
        QString path = QString::fromStdString(m_file);
        m_image->LoadImageFile(path, 0);
        m_node->SetEndFrame(kLastFrame, true, true);
        m_image->SetImageEffect(CImageEffect::CreateEffect(kind));
        m_effect = dynamic_cast<orvia::CImageEffect*>(m_image->GetImageEffect());
        m_image->Enable(0);
        // A first draw sizes the picture.
        m_scene->Render(-1, 0, 0, 0, false);
    }
    ~PreparedImage()
    {
        if (m_scene)
            m_scene->SetDefaultFrameBuffer(nullptr);
        m_scene.reset();
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        std::remove(m_file.c_str());
        m_tables.MakeCurrent(false);
        if (m_context)
            m_context->DoneCurrent();
    }
    explicit operator bool() const { return m_context && m_effect; }
    orvia::CImageEffect& Effect() { return *m_effect; }
    void Counters(benchmark::State& state)
    {
        state.counters["width"] = m_image->GetDisplayWidth();
        state.counters["height"] = m_image->GetQuadHeight();
        state.counters["fields"] = static_cast<double>(m_effect->GetPreparedCount());
    }

private:
    using CImageEffect = orvia::CImageEffect;
    std::unique_ptr<orvia::EglContext> m_context;
    CGlewContext m_tables;
    orvia::test::FakeSceneOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    C2DObjectPrimitive* m_image = nullptr;
    CNode* m_node = nullptr;
    orvia::CImageEffect* m_effect = nullptr;
    std::string m_file;
};

void Prepare(benchmark::State& state, PreparedImage& image)
{
    for (auto _ : state) {
        image.Effect().Reset();
        image.Effect().Build();
        glFinish();
    }
    image.Counters(state);
}

void BM_CrumblePrepare(benchmark::State& state)
{
    PreparedImage image(state, 15);
    if (!image)
        return;
    auto& params = static_cast<orvia::CCrumbleParams&>(image.Effect().Params());
    params.m_nRows = 30;
    params.m_nColumns = 30;
    Prepare(state, image);
}
BENCHMARK(BM_CrumblePrepare)->Unit(benchmark::kMillisecond);

void BM_BulgePrepare(benchmark::State& state)
{
    PreparedImage image(state, 21);
    if (!image)
        return;
    Prepare(state, image);
}
BENCHMARK(BM_BulgePrepare)->Unit(benchmark::kMillisecond)->Iterations(orvia::bench::SmokeOr(3, 1));

} // namespace

BENCHMARK_MAIN();
