// Where a node lies on screen and what a character looks like, as an
// automation client asks per object: ComputeNodeRect of a box and of a
// group of twenty boxes on the host driver (llvmpipe without a GPU), and a
// font's CharacterData, which types the character into a scratch window,
// draws its glyph and copies the picture. Targets: under 200 us a
// rectangle, under 2 ms a character.

#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using orvia::automation::IElementCanvas;

// A canvas view whose context is the benchmark's own, always current.
class PlacementBenchCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = rect[1] = 0;
        rect[2] = 720;
        rect[3] = 576;
        return true;
    }
    bool CanvasSize(int32_t* width, int32_t* height) const override
    {
        *width = 720;
        *height = 576;
        return true;
    }
    bool DragNode(CNode&, const orvia::automation::ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const orvia::LogFontA&, const EFFPAR&) override { return false; }
};

// An off-screen context of the canvas's size, current for one benchmark.
class PlacementBenchContext
{
public:
    explicit PlacementBenchContext(benchmark::State& state)
    {
        std::string error;
        m_context = orvia::EglContext::Create(720, 576, {}, &error);
        if (!m_context) {
            state.SkipWithError(("no OpenGL context: " + error).c_str());
            return;
        }
        CDualGL::Register();
        orvia::SetCurrentContextType(ContextTypeWin);
        if (!m_context->MakeCurrent())
            state.SkipWithError("the context cannot be made current");
    }
    ~PlacementBenchContext()
    {
        if (m_context)
            m_context->DoneCurrent();
    }
    explicit operator bool() const { return m_context != nullptr; }

private:
    std::unique_ptr<orvia::EglContext> m_context;
};

CNode* PlacementBenchBox(CSceneGraph& scene, CNode* parent, float x, float y)
{
    auto* primitive = new CPrimitive(false);
    const float extents[6] = {0.0f, 40.0f, 0.0f, 20.0f, 0.0f, 0.0f};
    primitive->SetExtents(extents);
    auto* node = new CNode(primitive, &scene, true);
    scene.AddLink(node, parent, -1, false);
    node->SetKeyFrame(orvia::attr::XPosition, 0, x, -1, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, y, -1, 0, nullptr, false);
    return node;
}

void BM_ComputeNodeRect(benchmark::State& state)
{
    PlacementBenchContext context(state);
    if (!context)
        return;
    PlacementBenchCanvas canvas;
    orvia::ScopedService<IElementCanvas> installed(&canvas);
    CSceneGraph scene(false);
    const int children = static_cast<int>(state.range(0));
    CNode* node = PlacementBenchBox(scene, nullptr, 10.0f, 10.0f);
    for (int i = 0; i < children; ++i)
        PlacementBenchBox(scene, node, 5.0f * i, 3.0f * i);
    for (auto _ : state) {
        const orvia::engine2d::Rect32 rect = orvia::automation::ComputeNodeRect(node, 1);
        benchmark::DoNotOptimize(rect);
    }
}

void BM_FontCharacterData(benchmark::State& state)
{
    PlacementBenchContext context(state);
    if (!context)
        return;
    PlacementBenchCanvas canvas;
    orvia::ScopedService<IElementCanvas> installed(&canvas);
    orvia::LogFontA font{};
    font.lfHeight = -48;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
    auto* proxy = new orvia::automation::CFontProxy(orvia::automation::CFontRecords::Copy(font, EFFPAR()));
    for (auto _ : state) {
        orvia::CDispatchObject* character = proxy->CharacterData('g');
        benchmark::DoNotOptimize(character);
        if (character)
            character->Release();
        else
            state.SkipWithError("no character data");
    }
    proxy->Release();
}

} // namespace

BENCHMARK(BM_ComputeNodeRect)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontCharacterData)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
