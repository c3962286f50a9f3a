// The lights: colours, the GL light each one takes, the spot and point
// set-ups, default keys, the single global light, the switch-off after a
// render and the stored record.

#include "CameraLightTestSupport.h"

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"
#include "models3d/cameras_lights/DirectionalLightPrimitive.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"
#include "models3d/ports/LightColorSource.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/PlainObjectEffect.h"
#include "support/scene/RecordingGLSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using namespace orvia::test::camlight;
using orvia::test::Hex;

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(LightColors, PackedColoursBecomeRedGreenBlueWithAlphaPointFour)
{
    struct Case
    {
        uint32_t packed;
        std::array<float, 4> rgba;
    };
    const Case cases[] = {
        {0x0000FF, {1.0f, 0.0f, 0.0f, 0.4f}},
        {0xFF0000, {0.0f, 0.0f, 1.0f, 0.4f}},
        {0x00FF00, {0.0f, 1.0f, 0.0f, 0.4f}},
        {0x808080, {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        const std::array<float, 4> rgba = CLightPrimitive::ColorToRGBA(c.packed);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(rgba[static_cast<size_t>(i)], c.rgba[static_cast<size_t>(i)]);
        }
    }
}

TEST(LightColors, LinkedColoursMoveTogether)
{
    struct Case
    {
        const char* name;
        bool linked;
        int index;
        std::array<uint32_t, 3> after;
    };
    const Case cases[] = {
        {"linked, index 0", true, 0, {0x102030, 0, 0x102030}},
        {"linked, index 2", true, 2, {0x102030, 0, 0x102030}},
        {"linked, index 1", true, 1, {0xFFFFFF, 0x102030, 0xFFFFFF}},
        {"unlinked, index 0", false, 0, {0x102030, 0, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPositionalLightPrimitive light(1, nullptr);
        light.SetLinkColors(c.linked);
        light.SetColor(0x102030, c.index);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(light.GetColor(i), c.after[static_cast<size_t>(i)]) << "index " << i;
        }
    }
    CGlobalLightPrimitive global;
    EXPECT_EQ(global.GetColor(0), 0x808080u);
    EXPECT_EQ(global.GetColor(2), 0x808080u);
}

class LightPass : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        scene.SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        scene.SetDefaultFrameBuffer(nullptr);
        RecordingGLSceneTest::TearDown();
    }
    template <class Light>
    CNode* AddLight(int32_t number, const QString& name)
    {
        auto* light = new Light(number, nullptr);
        CNode* node = AddNode(scene, light, name);
        if (node) {
            light->AddDefaultKeys();
        }
        return node;
    }
    CAnimationState* StateOf(CNode* node) { return node->GetAnimationState(0, 0); }

    CameraViewOutput m_output;
    CSceneGraph scene{false};
};

TEST_F(LightPass, GLLightsGoInTheOrderTheLightsAsk)
{
    CNode* one = AddLight<CPositionalLightPrimitive>(1, QStringLiteral("Light 1"));
    CNode* three = AddLight<CPositionalLightPrimitive>(3, QStringLiteral("Light 3"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    scene.ResetLightPass();
    static_cast<CLightPrimitive*>(three->GetPrimitive())->Enable(StateOf(three));
    static_cast<CLightPrimitive*>(one->GetPrimitive())->Enable(StateOf(one));
    EXPECT_EQ(static_cast<CLightPrimitive*>(three->GetPrimitive())->GetGLLight(), static_cast<uint32_t>(GL_LIGHT0));
    EXPECT_EQ(static_cast<CLightPrimitive*>(one->GetPrimitive())->GetGLLight(), static_cast<uint32_t>(GL_LIGHT1));
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_TRUE(Has(calls, "Enable(" + Hex(GL_LIGHT0) + ")"));

    // The enable pass of the light category asks in slot order.
    scene.EnableNodes(ptype::kMaskLight, 0, 0, true);
    EXPECT_EQ(static_cast<CLightPrimitive*>(one->GetPrimitive())->GetGLLight(), static_cast<uint32_t>(GL_LIGHT0));
    EXPECT_EQ(static_cast<CLightPrimitive*>(three->GetPrimitive())->GetGLLight(), static_cast<uint32_t>(GL_LIGHT1));

    CPositionalLightPrimitive loose(4, nullptr);
    EXPECT_EQ(loose.GetGLLight(), static_cast<uint32_t>(GL_LIGHT3)) << "without a scene: GL_LIGHT0 + number - 1";
}

TEST_F(LightPass, SpotAndPointLightsSetCutOffExponentAndDirection)
{
    CNode* spot = AddLight<CSpotLightPrimitive>(1, QStringLiteral("Spot"));
    ASSERT_NE(AddLight<CPositionalLightPrimitive>(2, QStringLiteral("Point")), nullptr);
    Key(spot, attr::Focus, 30.0);
    Key(spot, attr::Shine, 2.0);
    Key(spot, attr::XRotation, 90.0);
    spot->InvalidateStateCaches();
    m_gl.ClearCalls();
    scene.EnableNodes(ptype::kMaskLight, 0, 0, true);
    const std::vector<std::string> calls = m_gl.Calls();
    const std::string light0 = Hex(GL_LIGHT0);
    const std::string light1 = Hex(GL_LIGHT1);
    EXPECT_TRUE(Has(calls, "Lightf(" + light0 + ", " + Hex(GL_SPOT_CUTOFF) + ", 30)"));
    EXPECT_TRUE(Has(calls, "Lightf(" + light0 + ", " + Hex(GL_SPOT_EXPONENT) + ", 2)"));
    EXPECT_TRUE(Has(calls, "Rotatef(90, 1, 0, 0)"));
    EXPECT_TRUE(Has(calls, "Lightfv(" + light0 + ", " + Hex(GL_SPOT_DIRECTION) + ", [0, 0, -1, 0])"));
    EXPECT_TRUE(Has(calls, "Lightf(" + light1 + ", " + Hex(GL_SPOT_CUTOFF) + ", 180)"));
    EXPECT_TRUE(Has(calls, "Lightf(" + light1 + ", " + Hex(GL_SPOT_EXPONENT) + ", 0)"));
    // The light's colour: the white key of a new light, ambient black.
    EXPECT_TRUE(Has(calls, "Lightfv(" + light1 + ", " + Hex(GL_DIFFUSE) + ", [1, 1, 1, 0.4])"));
    EXPECT_TRUE(Has(calls, "Lightfv(" + light1 + ", " + Hex(GL_AMBIENT) + ", [0, 0, 0, 1])"));
}

TEST_F(LightPass, LightsThatAreOffAreCleared)
{
    CNode* node = AddLight<CDirectionalLightPrimitive>(1, QStringLiteral("Light 1"));
    static_cast<CLightPrimitive*>(node->GetPrimitive())->SetOn(false);
    m_gl.ClearCalls();
    scene.EnableNodes(ptype::kMaskLight, 0, 0, true);
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_TRUE(Has(calls, "Lightfv(" + Hex(GL_LIGHT0) + ", " + Hex(GL_DIFFUSE) + ", [0, 0, 0, 1])"));
    EXPECT_FALSE(m_gl.IsEnabled(GL_LIGHT0));
}

TEST_F(LightPass, GlobalLightSetsTheAmbientTerm)
{
    CGlobalLightPrimitive* global = new CGlobalLightPrimitive;
    CNode* node = AddNode(scene, global, QStringLiteral("Global Light"));
    ASSERT_NE(node, nullptr);
    global->AddDefaultKeys();
    node->InvalidateStateCaches();
    m_gl.ClearCalls();
    scene.EnableNodes(ptype::kMaskLight, 0, 0, true);
    const float grey = 128.0f / 255.0f;
    char expected[128];
    std::snprintf(expected, sizeof expected, "LightModelfv(%s, [%g, %g, %g, 0.4])",
                  Hex(GL_LIGHT_MODEL_AMBIENT).c_str(), grey, grey, grey);
    EXPECT_TRUE(Has(m_gl.Calls(), expected));
    EXPECT_EQ(scene.GetGlobalLight(), global);
    EXPECT_FALSE(global->IsVisible());
}

TEST_F(LightPass, OnlyOneGlobalLightPerScene)
{
    CGlobalLightPrimitive* first = new CGlobalLightPrimitive;
    ASSERT_NE(AddNode(scene, first, QStringLiteral("Global Light")), nullptr);
    ASSERT_TRUE(CGlobalLightPrimitive::GlobalLightExists());
    CGlobalLightPrimitive second(nullptr, &scene);
    EXPECT_FALSE(second.IsValid());
    CSceneGraph other(false);
    CGlobalLightPrimitive forOther(nullptr, &other);
    EXPECT_TRUE(forOther.IsValid()) << "a scene without one takes one";
    // Linked into the scene anyway, a second one is refused by the slot.
    auto* third = new CGlobalLightPrimitive;
    auto* node = new CNode(third, &scene, true);
    node->AddRef("test");
    EXPECT_LT(scene.AddLink(node, nullptr, -1, true), 0);
    node->Release("test");
    EXPECT_EQ(scene.GetGlobalLight(), first);
}

TEST_F(LightPass, PostRenderLeavesOnlyTheFirstGLLightOn)
{
    CNode* one = AddLight<CPositionalLightPrimitive>(1, QStringLiteral("Light 1"));
    CNode* two = AddLight<CPositionalLightPrimitive>(2, QStringLiteral("Light 2"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    scene.EnableNodes(ptype::kMaskLight, 0, 0, true);
    ASSERT_TRUE(m_gl.IsEnabled(GL_LIGHT0));
    ASSERT_TRUE(m_gl.IsEnabled(GL_LIGHT1));
    scene.Render(-1, 0, 0, 0, false);
    EXPECT_TRUE(m_gl.IsEnabled(GL_LIGHT0));
    EXPECT_FALSE(m_gl.IsEnabled(GL_LIGHT1));
}

TEST_F(LightPass, DefaultKeysOfEachKind)
{
    struct Case
    {
        const char* name;
        int32_t type;
        bool skip;
        std::set<int32_t> keyed;
    };
    const std::set<int32_t> rotation = {attr::XRotation,          attr::YRotation,          attr::ZRotation,
                                        attr::QuaternionRotation, attr::QuaternionRotationX, attr::QuaternionRotationY,
                                        attr::QuaternionRotationZ, attr::QuaternionRotationW, attr::QuaternionSpins};
    std::set<int32_t> spotAll = rotation;
    spotAll.insert({attr::XPosition, attr::YPosition, attr::ZPosition, attr::RGBADiffuse, attr::Shine, attr::Focus});
    std::set<int32_t> directional = rotation;
    directional.insert(attr::RGBADiffuse);
    const Case cases[] = {
        {"spot, skipped", ptype::SpotLight, true, {attr::Shine, attr::Focus}},
        {"spot", ptype::SpotLight, false, spotAll},
        {"point", ptype::PositionalLight, false, {attr::RGBADiffuse, attr::XPosition, attr::YPosition, attr::ZPosition}},
        {"point, skipped", ptype::PositionalLight, true, {}},
        {"directional", ptype::DirectionalLight, false, directional},
    };
    int32_t number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightPrimitive* light = nullptr;
        if (c.type == ptype::SpotLight) {
            light = new CSpotLightPrimitive(number, nullptr);
        } else if (c.type == ptype::PositionalLight) {
            light = new CPositionalLightPrimitive(number, nullptr);
        } else {
            light = new CDirectionalLightPrimitive(number, nullptr);
        }
        ++number;
        CNode* node = AddNode(scene, light, QStringLiteral("Light"));
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(light->SetDefaultLightKeys(c.skip, -1));
        const std::vector<int32_t> ids = node->GetActiveTransformation()->GetTrackIds();
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), c.keyed);
    }
    CSpotLightPrimitive loose(1, nullptr);
    EXPECT_FALSE(loose.SetDefaultLightKeys(false, -1)) << "without a node";
}

TEST(LightRecord, StoresItsSlotAndFlagsAndRefusesForeignNumbers)
{
    CSpotLightPrimitive light(3, nullptr);
    light.SetOn(false);
    light.SetColor(0x123456, 0);
    const Bytes bytes = Store([&light](CArchive& ar) { light.Serialize(ar); });
    const Bytes expected = RecordWriter().I32(1).I32(3).I32(3).I32(0).I32(1).I32(1).bytes;
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(Tail(bytes, bytes.size() - expected.size()), expected);

    CSpotLightPrimitive loaded(-1, nullptr);
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.GetLightNumber(), 3);
    EXPECT_FALSE(loaded.IsOn());
    EXPECT_EQ(loaded.GetColor(0), 0xFFFFFFu) << "colours live in the keys, not the record";
    EXPECT_EQ(Tail(Store([&loaded](CArchive& ar) { loaded.Serialize(ar); }), bytes.size() - expected.size()),
              expected);

    const size_t base = bytes.size() - expected.size();
    struct Case
    {
        const char* name;
        bool global;
        int32_t kind;
        int32_t number;
    };
    const Case cases[] = {
        {"number 8", false, 3, 8},   {"number -1", false, 3, -1}, {"number 0 of a spot", false, 3, 0},
        {"global numbered 2", true, 0, 2}, {"kind 4", false, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(base));
        const Bytes tail = RecordWriter().I32(1).I32(c.kind).I32(c.number).I32(1).I32(1).I32(1).bytes;
        damaged.insert(damaged.end(), tail.begin(), tail.end());
        if (c.global) {
            CGlobalLightPrimitive global;
            EXPECT_EQ(Load(damaged, [&global](CArchive& ar) { global.Serialize(ar); }), CArchiveException::badSchema);
        } else {
            CSpotLightPrimitive spot(-1, nullptr);
            EXPECT_EQ(Load(damaged, [&spot](CArchive& ar) { spot.Serialize(ar); }), CArchiveException::badSchema);
            EXPECT_EQ(spot.GetLightNumber(), -1);
        }
    }
    Bytes cut(bytes.begin(), bytes.end() - 6);
    CSpotLightPrimitive shortRecord(-1, nullptr);
    EXPECT_EQ(Load(cut, [&shortRecord](CArchive& ar) { shortRecord.Serialize(ar); }), CArchiveException::endOfFile);
}

TEST(LightRecord, ColladaSpotLightAppendsItsRotations)
{
    CColladaSpotLightPrimitive light(2, nullptr);
    light.Rotations().Append({0.0f, 0.0f, 1.0f, 90.0f});
    const Bytes bytes = Store([&light](CArchive& ar) { light.Serialize(ar); });
    const Bytes section = RecordWriter().I32(1).I32(1).I32(4).F32(0).F32(0).F32(1).F32(90).bytes;
    EXPECT_EQ(Tail(bytes, bytes.size() - section.size()), section);
    CColladaSpotLightPrimitive loaded;
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.Rotations().Entries().size(), 1u);
    EXPECT_EQ(loaded.GetTypeId(), ptype::ColladaSpotLight);
}

TEST(LightConversion, ConvertedLightsKeepSlotFlagsAndColours)
{
    CPositionalLightPrimitive point(5, nullptr);
    point.SetColor(0x00FF00, 0);
    point.SetVisible(false, 0);
    CSpotLightPrimitive spot(point);
    EXPECT_EQ(spot.GetLightNumber(), 5);
    EXPECT_EQ(spot.GetColor(0), 0x00FF00u);
    EXPECT_FALSE(spot.IsVisible());
    EXPECT_EQ(spot.GetTypeId(), ptype::SpotLight);
    EXPECT_EQ(spot.GetLightKind(), CLightPrimitive::kSpot);
    EXPECT_TRUE(spot.IsValid());
    CDirectionalLightPrimitive directional(spot);
    EXPECT_EQ(directional.GetTypeId(), ptype::DirectionalLight);
    EXPECT_EQ(directional.GetLightNumber(), 5);
}

} // namespace

namespace {

TEST_F(LightPass, SpotSymbolShowsItsConeUpToNinetyDegrees)
{
    struct Case
    {
        double focus;
        const char* sphereTop;
        bool cone;
    };
    const Case cases[] = {
        {30.0, "Vertex3f(0, 0, 0.01)", true},
        {120.0, "Vertex3f(0, 0, 0.03)", false},
    };
    CNode* node = AddLight<CSpotLightPrimitive>(1, QStringLiteral("Spot"));
    ASSERT_NE(node, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus " << c.focus);
        Key(node, attr::Focus, c.focus);
        node->InvalidateStateCaches();
        m_gl.ClearCalls();
        scene.Render(-1, 0, 0, 0, false);
        const std::vector<std::string> calls = m_gl.Calls();
        EXPECT_TRUE(Has(calls, c.sphereTop));
        EXPECT_EQ(Has(calls, "Color3f(1, 0, 0)"), c.cone);
        EXPECT_TRUE(Has(calls, "Enable(" + Hex(GL_LINE_SMOOTH) + ")")) << "the spot's drawing state";
    }
    // Hidden, the symbol is not drawn.
    node->GetPrimitive()->SetVisible(false, 0);
    m_gl.ClearCalls();
    scene.Render(-1, 0, 0, 0, false);
    EXPECT_FALSE(Has(m_gl.Calls(), "Vertex3f(0, 0, 0.03)"));
}

TEST_F(LightPass, CameraSymbolIsHiddenInTheCameraView)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    ASSERT_NE(AddNode(scene, camera, QStringLiteral("Camera")), nullptr);
    EXPECT_FALSE(camera->IsVisible()) << "the output shows the camera view";
    m_output.viewAngleKind = 1;
    EXPECT_TRUE(camera->IsVisible()) << "a front view shows the camera";
}

} // namespace

namespace {

TEST_F(LightPass, ImportedLightsTurnByTheirFileAxesBeforeTheirOwnRotation)
{
    auto* light = new CColladaSpotLightPrimitive(1, nullptr);
    light->Rotations().Append({1.0f, 0.0f, 0.0f, 30.0f});
    light->Rotations().Append({0.5f, 0.5f, 0.0f, 90.0f});
    light->Rotations().Append({1.0f, 1.0f, 0.0f, 20.0f});
    CNode* node = AddNode(scene, light, QStringLiteral("Imported spot"));
    ASSERT_NE(node, nullptr);
    light->AddDefaultKeys();
    Key(node, attr::XPosition, 2.0);
    Key(node, attr::YRotation, 15.0);
    node->InvalidateStateCaches();
    m_gl.ClearCalls();
    light->Transform(StateOf(node), 0, 0, true, true, true, true);
    const std::vector<std::string> calls = m_gl.Calls();
    const std::vector<std::string> expected = {
        "Translatef(2, 0, 1.14)", "Rotatef(30, 1, 0, 0)", "Rotatef(20, 1, 0, 0)", "Rotatef(20, 0, 1, 0)",
        "Rotatef(15, 0, 1, 0)",
    };
    size_t from = 0;
    for (const std::string& call : expected) {
        const auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
        ASSERT_NE(it, calls.end()) << call << " in order";
        from = static_cast<size_t>(it - calls.begin()) + 1;
    }
    EXPECT_FALSE(Has(calls, "Rotatef(90, 1, 0, 0)")) << "a slanted axis has no effect";
}

} // namespace

namespace {

// An object effect that may drive its light's colour, as the particle
// system does; it counts the updates the light asks for.
class ColorDrivingEffect : public orvia::test::PlainObjectEffect, public orvia::ILightColorSource
{
public:
    ColorDrivingEffect(bool drives, std::array<float, 3> rgb)
        : PlainObjectEffect(2, QStringLiteral("Fire")), m_drives(drives), m_rgb(rgb)
    {
    }

    bool DrivesLightColor() const override { return m_drives; }
    void UpdateLightColor() override { ++updates; }
    void GetLightColor(float rgb[3]) const override
    {
        for (size_t i = 0; i < 3; ++i) {
            rgb[i] = m_rgb[i];
        }
    }
    int updates = 0;

private:
    bool m_drives;
    std::array<float, 3> m_rgb;
};

// Makes the driving effects a test lines up, in order, as kind 2.
class QueuedEffectFactory : public orvia::IObjectEffectFactory
{
public:
    std::unique_ptr<orvia::IObjectEffect> Create(int32_t kind, CPrimitive*) override
    {
        if (kind != 2 || queue.empty()) {
            return nullptr;
        }
        std::unique_ptr<orvia::IObjectEffect> next = std::move(queue.front());
        queue.erase(queue.begin());
        return next;
    }
    std::vector<std::unique_ptr<orvia::IObjectEffect>> queue;
};

TEST_F(LightPass, TheFirstEffectThatDrivesTheLightGivesItsColour)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<bool, std::array<float, 3>>> effects; // drives, colour
        const char* diffuse;
        int updatedEffect; // -1: none asked
    };
    const Case cases[] = {
        {"no effect: the node's colour key", {}, "[1, 1, 1, 0.4]", -1},
        {"an effect that does not drive", {{false, {1.0f, 0.0f, 0.0f}}}, "[1, 1, 1, 0.4]", -1},
        {"the first driving effect wins",
         {{false, {1.0f, 0.0f, 0.0f}}, {true, {0.0f, 1.0f, 0.0f}}, {true, {0.0f, 0.0f, 1.0f}}},
         "[0, 1, 0, 0.4]",
         1},
        // 0.5 * 255 = 127.5 truncates to 127; out-of-range values are held.
        {"channels truncated and held to a byte", {{true, {0.5f, 1.5f, -0.25f}}}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph own{false};
        own.SetDefaultFrameBuffer(&m_output);
        auto* light = new CPositionalLightPrimitive(1, nullptr);
        CNode* node = AddNode(own, light, QStringLiteral("Light 1"));
        ASSERT_NE(node, nullptr);
        light->AddDefaultKeys();

        QueuedEffectFactory factory;
        std::vector<ColorDrivingEffect*> made;
        for (const auto& [drives, rgb] : c.effects) {
            auto effect = std::make_unique<ColorDrivingEffect>(drives, rgb);
            made.push_back(effect.get());
            factory.queue.push_back(std::move(effect));
        }
        {
            orvia::ScopedService<orvia::IObjectEffectFactory> installed(&factory);
            for (size_t i = 0; i < made.size(); ++i) {
                ASSERT_NE(light->AddObjectEffect(2), nullptr);
            }
        }
        node->InvalidateStateCaches();
        m_gl.ClearCalls();
        own.EnableNodes(ptype::kMaskLight, 0, 0, true);
        const std::vector<std::string> calls = m_gl.Calls();
        const std::string prefix = "Lightfv(" + Hex(GL_LIGHT0) + ", " + Hex(GL_DIFFUSE) + ", ";
        if (c.diffuse) {
            EXPECT_TRUE(Has(calls, prefix + c.diffuse + ")"));
        } else {
            char expected[96];
            std::snprintf(expected, sizeof expected, "[%g, %g, %g, 0.4])", 127.0f / 255.0f, 1.0f, 0.0f);
            EXPECT_TRUE(Has(calls, prefix + expected));
        }
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->updates, static_cast<int>(i) == c.updatedEffect ? 1 : 0) << "effect " << i;
        }
        own.SetDefaultFrameBuffer(nullptr);
    }
}

TEST(LightColors, EffectColoursPackAsRedGreenBlueBytes)
{
    const float rgb[3] = {1.0f, 0.5f, 0.0f};
    EXPECT_EQ(CLightPrimitive::PackEffectColor(rgb), 0x007FFFu);
    // Not a number is black, above 1 is full, and 0.999 * 255 = 254.7 truncates.
    const float odd[3] = {std::nanf(""), 2.0f, 0.999f};
    EXPECT_EQ(CLightPrimitive::PackEffectColor(odd), 0xFEFF00u);
}

} // namespace
