// The soft mask on a 1080p frame: a group of three objects masked at 50 %
// progress, drawn by the scene's render pass (the masked nodes into the
// thread's frame-buffer object, then one composite). On a GPU it must stay
// under 3 ms; llvmpipe is far slower and is reported as it is.

#include "effects/ObjectEffectFactory.h"
#include "effects/softmask/SoftMaskEffect.h"
#include "gl/DualGL.h"
#include "gl/GlewContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneOutput.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class Band : public CPrimitive
{
public:
    Band(float left, float right) : m_left(left), m_right(right) { SetTypeId(orvia::ptype::Image2D); }
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        glColor4f(0.2f, 0.6f, 0.9f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(m_left, -0.8f);
        glVertex2f(m_right, -0.8f);
        glVertex2f(m_right, 0.8f);
        glVertex2f(m_left, 0.8f);
        glEnd();
    }

private:
    float m_left;
    float m_right;
};

void BM_SoftMaskOverThreeObjects(benchmark::State& state)
{
    orvia::EglContextOptions options;
    options.surface = orvia::EglSurfaceKind::Pbuffer;
    options.name = "bench soft mask";
    std::string error;
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(kWidth, kHeight, options, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    CDualGL::Register();
    CGlewContext tables;
    tables.MakeCurrent(true);
    glViewport(0, 0, kWidth, kHeight);
    CObjectEffectFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed(&factory);
    {
        orvia::test::FakeSceneOutput output;
        CSceneGraph scene(false);
        scene.SetDefaultFrameBuffer(&output);
        auto* group = new CPrimitive;
        auto* groupNode = new CNode(group, &scene, true);
        scene.AddLink(groupNode, nullptr, -1, true);
        for (int i = 0; i < 3; ++i) {
            auto* child = new CNode(new Band(-0.9f + 0.6f * i, -0.4f + 0.6f * i), &scene, true);
            scene.AddLink(child, groupNode, -1, true);
        }
        std::unique_ptr<orvia::IObjectEffect> made(group->CreateObjectEffect(orvia::effects::kSoftMask));
        auto* mask = dynamic_cast<CSoftMaskEffect*>(made.get());
        if (!mask || !made->Initialize()) {
            state.SkipWithError("no soft mask programs");
            return;
        }
        group->AddEffect(std::move(made));
        CSoftMaskEffect::Values values;
        values.progress = 50.0f;
        values.width = 0.2f;
        mask->SetValues(values);
        mask->SetKey(0, groupNode->GetStartFrame());
        for (auto _ : state) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene.Render(-1, 0, 0, 0, false);
            glFinish();
        }
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
    }
    tables.MakeCurrent(false);
    context->DoneCurrent();
}
BENCHMARK(BM_SoftMaskOverThreeObjects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
