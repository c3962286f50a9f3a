// Masks within a render pass: the mask pass of masking mode 4 into the
// output's mask target and the composite of a masked primitive through it,
// the stencil masks drawn before the first node they cut, and the inverted
// mask query.

#include "../draw/DrawTestSupport.h"
#include "support/scene/RecordingGLSceneTest.h"

#include "gl/GLSelect.h"
#include "OutputTargetFakes.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MaskResources.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
namespace attr = orvia::attr;
using orvia::test::EventLog;
using Events = std::vector<std::string>;
using orvia::test::Ints;
using orvia::test::NotingProgram;
using orvia::test::NotingTarget;

class NotingResources : public orvia::IMaskResources
{
public:
    explicit NotingResources(EventLog* log) : m_log(log), m_target(log) {}
    orvia::IOutputTarget* GetMaskTarget() override { return hasTarget ? &m_target : nullptr; }
    orvia::IOutputProgram* GetProgram(const char* name) override
    {
        auto& program = m_programs[name];
        if (!program) {
            program = std::make_unique<NotingProgram>(m_log, name);
        }
        return program.get();
    }
    bool hasTarget = true;

private:
    EventLog* m_log;
    NotingTarget m_target;
    std::map<std::string, std::unique_ptr<NotingProgram>> m_programs;
};

// Notes "<label> render" from its own drawing, so that the draw wrapper and
// its mask step run around it.
class LayerPrimitive : public orvia::test::TestPrimitive
{
public:
    LayerPrimitive(EventLog* log, std::string label) : TestPrimitive(ptype::Image2D), m_log(log), m_label(std::move(label)) {}
    void Render(CAnimationState*, const int32_t*, int32_t) override { m_log->Note(m_label + " render"); }
    uint32_t GetFlags() const override { return flags; }
    uint32_t flags = 0;

private:
    EventLog* m_log;
    std::string m_label;
};

class SceneMaskPass : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        orvia::test::OrderByDepthAlone(m_scene);
        m_output.maskResources = &m_resources;
        m_scene.SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        RecordingGLSceneTest::TearDown();
    }

    LayerPrimitive* Place(const char* label, double z, uint8_t layers, bool mask)
    {
        auto* primitive = new LayerPrimitive(&m_log, label);
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QString::fromLatin1(label));
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
        primitive->SetRenderLayerBits(layers);
        primitive->SetMaskObject(mask);
        return primitive;
    }
    Events Renders() const
    {
        Events renders;
        for (const std::string& event : m_log.Events()) {
            if (event.find(" render") != std::string::npos) {
                renders.push_back(event);
            }
        }
        return renders;
    }
    bool Logged(const std::string& event) const { return m_log.IndexOf(event) >= 0; }

    EventLog m_log;
    NotingResources m_resources{&m_log};
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
};

TEST_F(SceneMaskPass, ModeFourDrawsMasksIntoTheTargetThenCompositesTheMasked)
{
    LayerPrimitive* mask = Place("mask", -1.0, 0x02, true);
    mask->SetMaskInverted(true);
    Place("masked", 0.0, 0x02, false);
    m_scene.Render(-1, 0, 0, 0, false);

    // The mask pass first: the mask drawn once into attachments 0 and 1 with
    // its layer key; its in-order draw leaves it undrawn.
    const Events expectedStart{"target bind", "target draw 3", "MaskSource use", "MaskSource hasTexture=1",
                               "MaskSource layer_1to4_key=1,0,1,1", "MaskSource layer_5to8_key=1,1,1,1",
                               "mask render", "MaskSource stop", "target restore", "target unbind",
                               "target draw 4", "MaskTarget use", "MaskTarget inverts_1to4=0,1,0,0",
                               "MaskTarget inverts_5to8=0,0,0,0", "MaskTarget stop"};
    const Events& events = m_log.Events();
    ASSERT_GE(events.size(), expectedStart.size());
    EXPECT_EQ(Events(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(expectedStart.size())),
              expectedStart);
    EXPECT_EQ(Renders(), (Events{"mask render", "masked render"}));
    EXPECT_EQ(mask->GetMaskPass(), 1);

    // The masked primitive: drawn into attachment 2, copied, composited.
    const int from = m_log.IndexOf("masked render");
    ASSERT_GT(from, 0);
    EXPECT_EQ(events[static_cast<size_t>(from) - 2], "target bind");
    EXPECT_EQ(events[static_cast<size_t>(from) - 1], "target draw 4");
    const Events tail(events.begin() + from + 1, events.end());
    EXPECT_EQ(tail, (Events{"target copy 0,0,64,32", "target unbind", "MaskTarget use", "MaskTarget layer=2",
                            "unit 0 colour 0 clamped", "unit 1 depth", "unit 2 colour 1", "unit 3 colour 2",
                            "MaskTarget stop", "release 3", "release 2", "release 1", "release 0"}));
    const auto calls = m_gl.Calls();
    EXPECT_EQ(orvia::test::CountOf(calls, "BlendEquation(0x8007)"), 1u); // GL_MIN for the mask pass
    EXPECT_EQ(orvia::test::CountOf(calls, "Ortho(0, 64, 0, 32, -100, 100)"), 1u);
    EXPECT_EQ(orvia::test::CountOf(calls, "Vertex3f(64, 32, -10)"), 1u);
    EXPECT_EQ(orvia::test::CountOf(calls, "Color4f(1, 1, 1, 0)"), 1u);
}

TEST_F(SceneMaskPass, NoMaskPassWithoutMasksTargetOrWhenShowingAll)
{
    struct Case
    {
        const char* name;
        bool withMask;
        bool hasTarget;
        uint32_t options;
        Events renders;
    };
    const Case cases[] = {
        {"no masks", false, true, 0, {"masked render"}},
        {"no target", true, false, 0, {"mask render", "masked render"}},
        {"show all", true, true, CSceneGraph::kShowAll, {"mask render", "masked render"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph scene{false};
        orvia::test::OrderByDepthAlone(scene);
        EventLog log;
        NotingResources resources(&log);
        resources.hasTarget = c.hasTarget;
        orvia::test::FakeSceneOutput output;
        output.maskResources = &resources;
        scene.SetDefaultFrameBuffer(&output);
        scene.SetRenderOptions(c.options);
        const auto add = [&](const char* label, double z, bool mask) {
            auto* primitive = new LayerPrimitive(&log, label);
            auto* node = new CNode(primitive, &scene, true);
            ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
            node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
            primitive->SetRenderLayerBits(0x02);
            primitive->SetMaskObject(mask);
        };
        if (c.withMask) {
            add("mask", -1.0, true);
        }
        add("masked", 0.0, false);
        scene.Render(-1, 0, 0, 0, false);
        EXPECT_EQ(log.IndexOf("target bind"), -1);
        EXPECT_EQ(log.Events(), c.renders);
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST_F(SceneMaskPass, AMaskShowsItsSourceWhenAsked)
{
    LayerPrimitive* mask = Place("mask", -1.0, 0x02, true);
    mask->flags = 0x10;
    Place("masked", 0.0, 0x02, false);
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(Renders(), (Events{"mask render", "mask render", "masked render"}));
    const int ghost = m_log.IndexOf("ShowMaskSource use");
    ASSERT_GE(ghost, 0);
    EXPECT_EQ(m_log.Events()[static_cast<size_t>(ghost) + 1], "ShowMaskSource hasTexture=1");
    EXPECT_TRUE(Logged("ShowMaskSource stop"));

    // Not while the scene plays its range.
    m_log = EventLog{};
    m_scene.SetPlayStateWord(0x4);
    m_scene.Render(-1, 0, 0, 0, false);
    m_scene.SetPlayStateWord(0);
    EXPECT_EQ(Renders(), (Events{"mask render", "masked render"}));
}

TEST_F(SceneMaskPass, LumaMasksSwitchTheSourceProgram)
{
    LayerPrimitive* luma = Place("luma", -2.0, 0x02, true);
    luma->flags = 0x08;
    Place("plain", -1.0, 0x20, true);
    Place("masked", 0.0, 0x22, false);
    m_scene.Render(-1, 0, 0, 0, false);
    const int lumaUse = m_log.IndexOf("MaskSourceLuma use");
    const int plainUse = m_log.IndexOf("MaskSource use");
    ASSERT_GE(lumaUse, 0);
    ASSERT_GE(plainUse, 0);
    EXPECT_LT(m_log.IndexOf("luma render"), m_log.IndexOf("MaskSourceLuma stop"));
    EXPECT_LT(m_log.IndexOf("MaskSourceLuma stop"), plainUse);
    EXPECT_TRUE(Logged("MaskSource layer_5to8_key=1,0,1,1"));
}

TEST_F(SceneMaskPass, StencilModesDrawTheMasksOfATargetBeforeItsFirstMaskedNode)
{
    m_scene.SetMaskingMode(3);
    LayerPrimitive* mask = Place("mask", -3.0, 0x02, true);
    Place("other mask", -2.0, 0x04, true);
    Place("a", 0.0, 0x02, false);
    Place("b", 1.0, 0x02, false);
    m_scene.Render(-1, 0, 0, 0, false);
    // In order, then again before "a" (only testing the stencil now); the
    // mask of the other target and the second masked node draw none.
    EXPECT_EQ(Renders(), (Events{"mask render", "other mask render", "mask render", "a render", "b render"}));
    EXPECT_EQ(m_log.IndexOf("target bind"), -1);
    const auto calls = m_gl.Calls();
    // The mask's writing draw, then "a" and "b" testing their layer:
    // reference 0x50, mask 0xF0; the mask's second draw only tests.
    EXPECT_EQ(orvia::test::CountOf(calls, "StencilFunc(0x204, 80, 0xF0)"), 3u);
    EXPECT_EQ(orvia::test::CountOf(calls, "StencilFunc(0x206, 80, 0xF0)"), 1u);
    EXPECT_EQ(mask->GetMaskPass(), 0); // written, then tested: back to its first draw

    // Render options bit 8: no stencil masks drawn.
    m_log = EventLog{};
    m_scene.SetRenderOptions(0x8);
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(Renders(), (Events{"mask render", "other mask render", "a render", "b render"}));
}

TEST_F(SceneMaskPass, InvertedMaskDataByLayer)
{
    LayerPrimitive* mask = Place("mask", -1.0, 0x02, true);
    Place("masked", 0.0, 0x02, false);
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_FALSE(m_scene.InvertMaskData(0));
    mask->SetMaskInverted(true);
    EXPECT_TRUE(m_scene.InvertMaskData(0));
    EXPECT_TRUE(m_scene.InvertMaskData(2));
    EXPECT_FALSE(m_scene.InvertMaskData(3));
}

} // namespace
