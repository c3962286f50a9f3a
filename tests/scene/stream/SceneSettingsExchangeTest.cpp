// The scene settings that travel as internal properties of the global light.

#include "support/scene/SceneTestSupport.h"
#include "StreamTestSupport.h"
#include "support/scene/FakePropertyManager.h"
#include "support/LogCapture.h"

#include "platform/dispatch/Variant.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/ParameterList.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/SurfaceTexturePool.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <set>
#include <tuple>

namespace {

using orvia::Variant;
using namespace orvia::test::stream;

using ValueManager = orvia::test::FakePropertyManager;

class SettingsExchange : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene.SetPropertyManager(&m_manager);
        ASSERT_GE(m_scene.AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1, true),
                  0);
        ASSERT_NE(m_scene.GetGlobalLight(), nullptr);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }
    void Exchange(CSceneGraph& scene, bool storing)
    {
        if (storing) {
            Store([&](CArchive& ar) { scene.ExchangeSettings(ar); });
        } else {
            Load(Bytes{}, [&](CArchive& ar) { scene.ExchangeSettings(ar); });
        }
    }

    ValueManager m_manager;
    CSceneGraph m_scene{false};
};

TEST_F(SettingsExchange, StoringWritesTheSceneSettings)
{
    m_scene.SetMessageName(QStringLiteral("Election"));
    m_scene.SetPersistent(true);
    m_scene.SetActiveTransformName(QStringLiteral("Effect In"));
    m_scene.SetOrderFlag(4, true);
    Exchange(m_scene, true);
    EXPECT_EQ(m_manager.Text("_OSG Message Name"), QStringLiteral("Election"));
    EXPECT_EQ(m_manager.Text("_OSG Persistant"), QStringLiteral("1"));
    EXPECT_EQ(m_manager.Text("_OSG Scene Priority"), QStringLiteral("3"));
    EXPECT_EQ(m_manager.Text("_Active Transition"), QStringLiteral("Effect In"));
    EXPECT_EQ(m_manager.Text("_Use Polygon Offset"), QStringLiteral("1"));
}

TEST_F(SettingsExchange, LoadingTakesTheValuesOrTheirDefaults)
{
    struct Case
    {
        const char* name;
        std::map<QString, Variant> values;
        int32_t maskingMode;
        int32_t renderVersion;
        bool group;
        bool nested;
    };
    const Case cases[] = {
        {"nothing stored", {}, 1, 0, false, false},
        {"render version 5 with Orvia 6",
         {{"Masking Mode", Variant::FromString("Orvia 6")}, {"Render Version", Variant::FromI4(5)}}, 2, 0, false,
         false},
        {"render version 5 with Orvia 8.1",
         {{"Masking Mode", Variant::FromString("Orvia 8.1")}, {"Render Version", Variant::FromI4(5)}}, 4, 1, false,
         false},
        {"legacy mask", {{"Masking Mode", Variant::FromString("Default")}, {"Legacy Mask", Variant::FromString("Disabled")}},
         2, 0, false, false},
        {"nested groups",
         {{"Use Group Priority", Variant::FromI4(1)}, {"Group Priority Level", Variant::FromString("Nested")}}, 1, 0,
         true, true},
        {"group flag as text 2", {{"Use Group Priority", Variant::FromString("2")}}, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.values = c.values;
        m_scene.SetOrderFlag(0, true);
        m_scene.SetOrderFlag(1, true);
        Exchange(m_scene, false);
        EXPECT_EQ(m_scene.GetMaskingMode(), c.maskingMode);
        EXPECT_EQ(m_scene.GetRenderVersion(), c.renderVersion);
        EXPECT_EQ(m_scene.GetOrderFlag(0), c.group);
        EXPECT_EQ(m_scene.GetOrderFlag(1), c.nested);
        EXPECT_EQ(m_scene.GetMessageName(), QStringLiteral("Untitled"));
        // Absent order flags take their defaults and are written back.
        EXPECT_TRUE(m_scene.GetOrderFlag(2));
        EXPECT_EQ(m_manager.Text("_Positive PushBack"), QStringLiteral("1"));
        EXPECT_EQ(m_manager.Text("Render Version"), QString::number(c.renderVersion));
    }
    m_manager.values = {{"_OSG Message Name", Variant::FromString("News")},
                        {"_OSG Persistant", Variant::FromI4(1)},
                        {"View Frustum Culling", Variant::FromString("1")},
                        {"_OSG Scene Priority", Variant::FromI4(7)}};
    Exchange(m_scene, false);
    EXPECT_EQ(m_scene.GetMessageName(), QStringLiteral("News"));
    EXPECT_TRUE(m_scene.IsPersistent());
    EXPECT_TRUE(m_scene.GetViewFrustumCulling());
    EXPECT_EQ(m_scene.GetScenePriority(), 7);
}

TEST_F(SettingsExchange, FlatDepthTravelsAndDefaultsToOn)
{
    const struct
    {
        const char* name;
        std::map<QString, Variant> values;
        bool flat;
    } cases[] = {
        {"a message from before the setting", {}, true},
        {"turned off", {{"_Flat Depth", Variant::FromI4(0)}}, false},
        {"on as text", {{"_Flat Depth", Variant::FromString("1")}}, true},
        {"unreadable text keeps it on", {{"_Flat Depth", Variant::FromString("deep")}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.values = c.values;
        m_scene.SetFlatDepth(!c.flat);
        Exchange(m_scene, false);
        EXPECT_EQ(m_scene.UsesFlatDepth(), c.flat);
    }
    m_scene.SetFlatDepth(false);
    Exchange(m_scene, true);
    EXPECT_EQ(m_manager.Text("_Flat Depth"), QStringLiteral("0"));
}

TEST_F(SettingsExchange, AMessageWithoutGlobalLightKeepsItsSettings)
{
    CSceneGraph bare(false);
    bare.SetPropertyManager(&m_manager);
    m_manager.values = {{"Masking Mode", Variant::FromString("Orvia 6")}};
    Exchange(bare, false);
    EXPECT_EQ(bare.GetMaskingMode(), 4);
    EXPECT_EQ(bare.GetMessageName(), QStringLiteral("Untitled"));
}

} // namespace

TEST_F(SettingsExchange, OrderFlagsReadTheirSettingsOrWriteTheDefaults)
{
    EXPECT_TRUE(m_scene.GetPositivePushBack(true));
    EXPECT_EQ(m_manager.Text("_Positive PushBack"), QStringLiteral("1"));
    EXPECT_TRUE(m_scene.GetCoplanarFix(true));
    EXPECT_EQ(m_manager.Text("_Coplanar Fix"), QStringLiteral("1"));
    EXPECT_FALSE(m_scene.GetUsePolygonOffset(true));
    EXPECT_EQ(m_manager.Text("_Use Polygon Offset"), QStringLiteral("0"));
    m_scene.SetCoplanarFix(false, true);
    EXPECT_FALSE(m_scene.GetCoplanarFix(true));

    m_scene.SetOrderFlag(1, true);
    m_scene.SetGroupPriority(true, true);
    EXPECT_EQ(m_manager.Text("Use Group Priority"), QStringLiteral("1"));
    EXPECT_EQ(m_manager.Text("Group Priority Level"), QStringLiteral("Nested"));
    m_scene.SetGroupPriority(false, true);
    EXPECT_EQ(m_manager.Text("Group Priority Level"), QStringLiteral("Off"));
    EXPECT_FALSE(m_scene.GetGroupPriority(true));
}

TEST_F(SettingsExchange, RenderingModeThreeIsStoredAsNormal)
{
    const std::vector<std::pair<int32_t, QString>> cases = {
        {3, QStringLiteral("Normal")}, {0, QStringLiteral("Normal")}, {2, QStringLiteral("Depth (2 Pass)")},
        {4, QStringLiteral("Fast/Fix Key")}, {-1, QStringLiteral("Default")}};
    for (const auto& [mode, name] : cases) {
        EXPECT_TRUE(m_scene.SetRenderingMode(mode));
        EXPECT_EQ(m_scene.GetRenderingMode(), mode == 3 ? 0 : mode);
        EXPECT_EQ(m_scene.GetTwoPassDepth(), mode == 2);
        EXPECT_EQ(m_manager.Text("Rendering Mode"), name);
    }
}

TEST_F(SettingsExchange, PreloadIsATimeCodeOfAtLeastTwoFrames)
{
    const std::vector<std::pair<QString, int32_t>> cases = {
        {QStringLiteral("0:00:00:01"), 2}, {QStringLiteral("0:00:01:00"), 30}, {QStringLiteral("15"), 15},
        {QStringLiteral("none"), 2}};
    for (const auto& [text, frames] : cases) {
        m_manager.values[QStringLiteral("_Preload")] = Variant::FromString(text);
        EXPECT_EQ(m_scene.GetPreloadFrames(), frames) << text.toStdString();
    }
    EXPECT_FALSE(m_scene.SetPreload(0));
    EXPECT_TRUE(m_scene.SetPreload(45));
    EXPECT_EQ(m_scene.GetPreloadFrames(), 45);
}

TEST_F(SettingsExchange, TheStoredBuildComesFromTheVersionText)
{
    m_manager.values[QStringLiteral("_VersionAndBuild")] = Variant::FromString(QStringLiteral("Orvia 8.1 (Build 10.23.14)"));
    float version = 0.0f;
    int32_t build = 0;
    int32_t date = 0;
    ASSERT_TRUE(m_scene.GetStoredBuild(&version, &build, &date));
    EXPECT_FLOAT_EQ(version, 8.1f);
    EXPECT_EQ(build, 1000);
    EXPECT_EQ(date, 141023);
}

TEST_F(SettingsExchange, NewScenesWriteTheirDefaults)
{
    CSceneGraph::SetDefaultRenderingMode(3);
    m_scene.ApplyNewSceneDefaults();
    CSceneGraph::SetDefaultRenderingMode(-1);
    EXPECT_EQ(m_manager.Text("Rendering Mode"), QStringLiteral("Normal"));
    EXPECT_EQ(m_manager.Text("Masking Mode"), QStringLiteral("Orvia 8.1"));
    EXPECT_EQ(m_manager.Text("Legacy Mask"), QStringLiteral("Disabled"));
    EXPECT_EQ(m_manager.Text("TwoPassBlendMode"), QStringLiteral("Standard"));
    EXPECT_EQ(m_manager.Text("Use Group Priority"), QStringLiteral("1"));
    EXPECT_EQ(m_manager.Text("_Positive PushBack"), QStringLiteral("1"));
    EXPECT_EQ(m_manager.Text("_Coplanar Fix"), QStringLiteral("1"));
    EXPECT_EQ(m_manager.Text("Render Version"), QStringLiteral("1"));
    EXPECT_EQ(m_scene.GetMaskingMode(), 4);
    EXPECT_NE(m_manager.Text("_VersionAndBuild"), QStringLiteral("<none>"));
}

TEST_F(SettingsExchange, OlderSettingsAreUpgradedOnLoad)
{
    orvia::SceneSettingCatalogue catalogue;
    orvia::ScopedService<orvia::SceneSettingCatalogue> published(&catalogue);
    m_manager.values = {{QStringLiteral("Render Mode"), Variant::FromI4(2)},
                        {QStringLiteral("New Masking"), Variant::FromI4(1)},
                        {QStringLiteral("KOr Preload"), Variant::FromI4(12)}};
    Exchange(m_scene, false);
    EXPECT_EQ(m_scene.GetRenderingMode(), 2);
    EXPECT_EQ(m_manager.Text("Render Mode"), QStringLiteral("<none>"));
    EXPECT_EQ(m_manager.Text("New Masking"), QStringLiteral("<none>"));
    EXPECT_EQ(m_manager.Text("Masking Mode"), QStringLiteral("Orvia 8"));
    EXPECT_EQ(m_scene.GetMaskingMode(), 3);
    EXPECT_EQ(m_manager.Text("TwoPassBlendMode"), QStringLiteral("Legacy"));
    EXPECT_EQ(m_scene.GetTwoPassBlendMode(), 1);
    EXPECT_EQ(m_manager.Text("_Preload"), QStringLiteral("12"));

    m_manager.values = {{QStringLiteral("Legacy Mask"), Variant::FromString(QStringLiteral("Enabled"))},
                        {QStringLiteral("TwoPassBlendMode"), Variant::FromString(QStringLiteral("Standard"))}};
    Exchange(m_scene, false);
    EXPECT_EQ(m_manager.Text("Masking Mode"), QStringLiteral("Orvia 5"));
    EXPECT_EQ(m_scene.GetMaskingMode(), 1);
    EXPECT_EQ(m_scene.GetTwoPassBlendMode(), 2);
    const std::optional<orvia::SceneSettingCatalogue::Entry> entry = catalogue.Find(QStringLiteral("Masking Mode"));
    ASSERT_TRUE(entry.has_value()) << "the old choices are offered again";
    EXPECT_EQ(entry->choices, QStringList({QStringLiteral("Default"), QStringLiteral("Orvia 5"),
                                           QStringLiteral("Orvia 6"), QStringLiteral("Orvia 8")}));
}

TEST_F(SettingsExchange, WithoutTheCatalogueALegacyMaskIsNotConverted)
{
    m_manager.values = {{QStringLiteral("Legacy Mask"), Variant::FromString(QStringLiteral("Enabled"))}};
    Exchange(m_scene, false);
    EXPECT_EQ(m_manager.Text("Masking Mode"), QStringLiteral("<none>"));
}

namespace {

namespace attr = orvia::attr;

// One setting from its text, as automation and the property pages set it:
// the scene's member follows and the setting is stored on the global light.
TEST_F(SettingsExchange, SettingsFromTextChangeTheSceneAndAreStored)
{
    struct Case
    {
        const char* key;
        const char* text;
        bool handled;
        const char* stored; // the stored text of the key afterwards
    };
    const Case cases[] = {
        {"Rendering Mode", "Depth (2 Pass)", true, "Depth (2 Pass)"},
        {"Rendering Mode", "nonsense", true, "Default"},
        {"Masking Mode", "Orvia 6", true, "Orvia 6"},
        {"Masking Mode", "Enabled", true, "Orvia 5"},
        {"Use Group Priority", "1", true, "1"},
        {"View Frustum Culling", "1", true, "1"},
        {"View Frustum Culling", "yes", true, "0"},
        {"Use Quaternions", "1", true, "1"},
        {"Something Else", "1", false, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        EXPECT_EQ(m_scene.SetSceneSetting(QString::fromLatin1(c.key), QString::fromLatin1(c.text)), c.handled);
        EXPECT_EQ(m_manager.Text(c.key), QString::fromLatin1(c.stored));
    }
    EXPECT_EQ(m_scene.GetMaskingMode(), 1);
    EXPECT_EQ(m_scene.GetRenderingMode(), -1);
    EXPECT_FALSE(m_scene.GetViewFrustumCulling());
    EXPECT_TRUE(m_scene.UsesQuaternions());
    // Any other key re-reads the order flags, writing the missing defaults.
    EXPECT_EQ(m_manager.Text("_Positive PushBack"), QStringLiteral("1"));

    EXPECT_TRUE(m_scene.SetSceneSetting(QStringLiteral("Group Priority Level"), QStringLiteral("Nested")));
    EXPECT_TRUE(m_scene.GetOrderFlag(1));
    EXPECT_TRUE(m_scene.SetSceneSetting(QStringLiteral("Group Priority Level"), QStringLiteral("nested")));
    EXPECT_FALSE(m_scene.GetOrderFlag(1)) << "only the exact name counts";
}

class RotationKeys : public SettingsExchange
{
protected:
    void SetUp() override
    {
        SettingsExchange::SetUp();
        m_node = orvia::test::MakeNode(0, QStringLiteral("Spinner"), &m_scene);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_transformation = m_node->GetActiveTransformation();
        ASSERT_NE(m_transformation, nullptr);
    }
    double KeyValue(int32_t attribute, int32_t frame)
    {
        KeyFrame key;
        return m_transformation->GetKeyData(attribute, frame, key) ? key.value : -99999.0;
    }

    CNode* m_node = nullptr;
    CTransformation* m_transformation = nullptr;
};

// Keys from 0 to a turned angle become quaternion keys whose spins keep the
// whole turns, and come back as the same angle.
TEST_F(RotationKeys, WholeTurnsSurviveTheSwitchBothWays)
{
    struct Case
    {
        int32_t axis;
        double angle;
        double spins;
    };
    const Case cases[] = {
        {attr::XRotation, 725.0, 2.0},
        {attr::YRotation, 30.0, 0.0},
        {attr::ZRotation, -725.0, -2.0},
        {attr::XRotation, 1085.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        m_transformation->ClearKeys();
        m_scene.LoadUseQuaternions(false);
        ASSERT_TRUE(m_transformation->SetKey(c.axis, 0, 0.0, 0));
        ASSERT_TRUE(m_transformation->SetKey(c.axis, 10, c.angle, 0));

        EXPECT_TRUE(m_scene.SetSceneSetting(QStringLiteral("Use Quaternions"), QStringLiteral("1")));
        EXPECT_EQ(m_manager.Text("Use Quaternions"), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(KeyValue(attr::QuaternionSpins, 0), 0.0);
        EXPECT_DOUBLE_EQ(KeyValue(attr::QuaternionSpins, 10), c.spins);
        EXPECT_DOUBLE_EQ(KeyValue(attr::QuaternionRotation, 10), 1.0);
        const double w = KeyValue(attr::QuaternionRotationW, 10);
        const double x = KeyValue(attr::QuaternionRotationX, 10);
        EXPECT_NEAR(w * w + x * x + KeyValue(attr::QuaternionRotationY, 10) * KeyValue(attr::QuaternionRotationY, 10)
                        + KeyValue(attr::QuaternionRotationZ, 10) * KeyValue(attr::QuaternionRotationZ, 10),
                    1.0, 1e-5);

        // Back to Euler angles: the Euler keys are written from the quaternions.
        ASSERT_TRUE(m_transformation->SetKey(c.axis, 10, 0.0, 0));
        m_scene.SetUseQuaternions(false);
        EXPECT_EQ(m_manager.Text("Use Quaternions"), QStringLiteral("0"));
        EXPECT_NEAR(KeyValue(c.axis, 10), c.angle, 1e-3);
    }
}

TEST_F(RotationKeys, TheSameFormConvertsNothingAndALoadOnlyTakesTheFlag)
{
    ASSERT_TRUE(m_transformation->SetKey(attr::XRotation, 10, 90.0, 0));
    m_scene.SetUseQuaternions(true);
    ASSERT_TRUE(m_transformation->HasKeyTrack(attr::QuaternionSpins));
    ASSERT_TRUE(m_transformation->RemoveKeyTrack(attr::QuaternionSpins));
    m_scene.SetSceneSetting(QStringLiteral("Use Quaternions"), QStringLiteral("1"));
    EXPECT_FALSE(m_transformation->HasKeyTrack(attr::QuaternionSpins)) << "no conversion for an unchanged form";

    // A message read back states its form; its keys are already in that form.
    m_transformation->ClearKeys();
    ASSERT_TRUE(m_transformation->SetKey(attr::XRotation, 10, 90.0, 0));
    m_scene.LoadUseQuaternions(false);
    m_manager.values = {{"Use Quaternions", Variant::FromI4(1)}};
    Exchange(m_scene, false);
    EXPECT_TRUE(m_scene.UsesQuaternions());
    EXPECT_FALSE(m_transformation->HasKeyTrack(attr::QuaternionRotation));
}

TEST_F(RotationKeys, EulerKeysComeOnlyFromACompleteSetOfQuaternionTracks)
{
    m_scene.LoadUseQuaternions(true);
    for (int32_t attribute = attr::QuaternionRotation; attribute <= attr::QuaternionSpins; ++attribute) {
        ASSERT_TRUE(m_transformation->SetKey(attribute, 5, attribute == attr::QuaternionRotationW ? 1.0 : 0.0, 0));
    }
    ASSERT_TRUE(m_transformation->SetKey(attr::QuaternionRotationX, 8, 0.0, 0)); // one track has a key more
    m_scene.SetUseQuaternions(false);
    EXPECT_FALSE(m_transformation->HasKeyTrack(attr::XRotation));
}

} // namespace

namespace {

// The fix-ups of a message just read, by the version that wrote it.
TEST_F(RotationKeys, LoadFixupsFollowTheWritersVersion)
{
    struct Case
    {
        const char* version; // nullptr: no version text
        bool legacy;
        uint8_t drawOrder;
    };
    const Case cases[] = {
        {"Orvia 8.1 (Build 1500)", true, 255},
        {"Orvia 8.5 (Build 1200)", true, 1},
        {"Orvia 8.5 (Build 1702)", false, 255},
        {"Orvia 9.0 (Build 1500)", false, 255},
        {"Orvia 9.0 (Build 10.23.14)", false, 1},
        {nullptr, true, 1},
        // This program's own text ("<version> (<platform>)") is no older writer's.
        {"0.1.0 (Linux)", false, 255},
        {"Version 5.0", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no version");
        m_manager.values.erase(QStringLiteral("_VersionAndBuild"));
        if (c.version) {
            m_manager.values[QStringLiteral("_VersionAndBuild")] = Variant::FromString(QString::fromLatin1(c.version));
        }
        m_scene.SetDrawOrderByte(255);
        CAutoFollowSettings settings;
        settings.referenceName = QStringLiteral("Other");
        settings.scale = {false, true, false};
        settings.flags = 0;
        ASSERT_TRUE(m_node->SetAutoFollow(&settings));
        CPrimitive* primitive = m_node->GetPrimitive();
        ASSERT_TRUE(primitive->SetBoolProperty(30, 0, true));

        m_scene.ApplyLoadFixups();
        const CAutoFollowSettings* fixed = m_node->GetAutoFollowSettings();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ((fixed->flags & 1) != 0, c.legacy);
        EXPECT_NE(fixed->flags & 8, 0u);
        EXPECT_FALSE(primitive->GetBoolProperty30()) << "a scaling follower drops it once";
        EXPECT_EQ(m_scene.GetDrawOrderByte(), c.drawOrder);

        // Fixed up once: a second pass keeps the property.
        ASSERT_TRUE(primitive->SetBoolProperty(30, 0, true));
        m_scene.ApplyLoadFixups();
        EXPECT_TRUE(primitive->GetBoolProperty30());
    }
}

} // namespace

namespace {

// The plug-in host and the texture pool as the load fix-ups reach them.
class CountingPluginEvents : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t, const Variant&) override {}
    void ClearObjectMap() override { ++clears; }
    int clears = 0;
};

class CountingTexturePool : public orvia::ISurfaceTexturePool
{
public:
    bool MakeGradientTexture(const QString&, const AnchorRamp&, DrawingCasesDef, const CPrimitive&, int32_t, int32_t,
                             int32_t*, int32_t*) override
    {
        return false;
    }
    bool ReleaseNamedTextures(const QString&) override { return false; }
    size_t PurgeUnused() override
    {
        ++purges;
        return 0;
    }
    int purges = 0;
};

TEST_F(SettingsExchange, LoadFixupsForgetThePluginObjectsAndPurgeTheTexturePool)
{
    CountingPluginEvents plugins;
    CountingTexturePool pool;
    orvia::ScopedService<orvia::IPluginEvents> pluginScope(&plugins);
    orvia::ScopedService<orvia::ISurfaceTexturePool> poolScope(&pool);
    m_scene.ApplyLoadFixups();
    EXPECT_EQ(plugins.clears, 1);
    EXPECT_EQ(pool.purges, 1);
}

// Without a stored version text the writer version the document read from
// the file decides; a full clear forgets it.
TEST_F(RotationKeys, WithoutAStoredVersionTheWritersVersionDecides)
{
    const struct
    {
        const char* writer;
        bool legacy;
    } cases[] = {{"Orvia 8.0 (Build 1200)", true}, {"0.1.0 (Linux)", false}, {"Orvia 9.0 (Build 1805)", false}};
    m_manager.values.erase(QStringLiteral("_VersionAndBuild"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        m_scene.SetVersionAndBuild(QString::fromLatin1(c.writer));
        CAutoFollowSettings settings;
        settings.referenceName = QStringLiteral("Other");
        settings.flags = 0;
        ASSERT_TRUE(m_node->SetAutoFollow(&settings));
        m_scene.ApplyLoadFixups();
        ASSERT_NE(m_node->GetAutoFollowSettings(), nullptr);
        EXPECT_EQ((m_node->GetAutoFollowSettings()->flags & 1) != 0, c.legacy);
    }
    CSceneGraph cleared(false);
    cleared.SetVersionAndBuild(QStringLiteral("0.1.0 (Linux)"));
    cleared.Clear(CSceneGraph::kClearAll);
    EXPECT_TRUE(cleared.GetVersionAndBuild().isEmpty());
}

TEST_F(SettingsExchange, PreviewFrameIsATimeCodeWithinTheAnimation)
{
    CNode* node = orvia::test::MakeNode(0, QStringLiteral("Title"), &m_scene);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetEndFrame(300, false, false));
    ASSERT_EQ(m_scene.GetMaxEndFrame(), 300);
    struct Case
    {
        const char* text; // nullptr: no "Preview Frame"
        float rate;       // 0: no default output
        int32_t frame;
        bool found;
        bool usedDefault;
    };
    const Case cases[] = {
        {nullptr, 0.0f, 300, false, true},     {"1:00", 0.0f, 30, true, false},   {"1:00", 25.0f, 25, true, false},
        {"0:00:03:00", 0.0f, 90, true, false}, {"20:00", 0.0f, 300, true, false}, {"-5", 0.0f, 300, true, true},
        {"0", 0.0f, 0, true, false},
    };
    orvia::test::FakeSceneOutput output;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "absent") + " at " + std::to_string(c.rate));
        m_manager.values.erase(QStringLiteral("Preview Frame"));
        if (c.text) {
            m_manager.values[QStringLiteral("Preview Frame")] = Variant::FromString(QString::fromLatin1(c.text));
        }
        CS standard;
        standard.frameRate = c.rate;
        output.canvasStandard = standard;
        m_scene.SetDefaultFrameBuffer(c.rate > 0.0f ? &output : nullptr);
        bool found = !c.found;
        bool usedDefault = !c.usedDefault;
        EXPECT_EQ(m_scene.GetPreviewFrame(&found, &usedDefault), c.frame);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(usedDefault, c.usedDefault);
    }
    m_scene.SetDefaultFrameBuffer(nullptr);
}

// Crossing between the mask layers (4) and the stencil modes drops every
// primitive's mask state; a change within either side keeps it.
TEST_F(SettingsExchange, AMaskingModeChangeAcrossModeFourDropsTheMasks)
{
    struct Case
    {
        int32_t from;
        int32_t to;
        bool dropped;
        const char* name;
        const char* legacy;
    };
    const Case cases[] = {
        {4, 2, true, "Orvia 6", "Disabled"}, {2, 3, false, "Orvia 8", "Disabled"},
        {1, 4, true, "Orvia 8.1", "Disabled"}, {4, 4, false, "Orvia 8.1", "Disabled"},
        {3, 1, false, "Orvia 5", "Enabled"},
    };
    CNode* node = orvia::test::MakeNode(0, QStringLiteral("Mask"), &m_scene);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    CPrimitive* mask = node->GetPrimitive();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        m_scene.SetMaskingMode(c.from);
        mask->SetMaskObject(true);
        mask->SetMaskInverted(true);
        mask->SetRenderLayerBits(0x5);
        mask->SetDepthTest(false);
        mask->SetDepthWrite(true);
        m_scene.ChangeMaskingMode(c.to);
        EXPECT_EQ(m_scene.GetMaskingMode(), c.to);
        EXPECT_EQ(m_manager.Text("Masking Mode"), QString::fromLatin1(c.name));
        EXPECT_EQ(m_manager.Text("Legacy Mask"), QString::fromLatin1(c.legacy));
        EXPECT_EQ(mask->IsMaskObject(), !c.dropped);
        EXPECT_EQ(mask->IsMaskInverted(), !c.dropped);
        EXPECT_EQ(mask->GetRenderLayerBits(), c.dropped ? 0 : 0x5);
        if (c.dropped && c.from == 4) {
            EXPECT_FALSE(mask->GetDepthWrite()) << "no depth test: no depth write";
        }
    }
}

} // namespace

namespace {

// A parameter list that keeps its XML text as it was given; "<bad" is a
// text it cannot read.
class TextParameterList : public orvia::IParameterList
{
public:
    QString ToXml() const override { return xml; }
    bool FromXml(const QString& text) override
    {
        if (text.startsWith(QLatin1String("<bad"))) {
            return false;
        }
        xml = text;
        return true;
    }
    void Clear() override { xml = QStringLiteral("<Parameters/>"); }
    QString xml = QStringLiteral("<Parameters/>");
};

class TextParameterLists : public orvia::IParameterListFactory
{
public:
    std::unique_ptr<orvia::IParameterList> Create() override
    {
        if (fail) {
            throw std::runtime_error("no data provider");
        }
        auto list = std::make_unique<TextParameterList>();
        last = list.get();
        return list;
    }
    bool fail = false;
    TextParameterList* last = nullptr;
    orvia::ScopedService<orvia::IParameterListFactory> service{this};
};

// A scene made while the data provider's lists are at hand.
class SceneParameters : public SettingsExchange
{
protected:
    void SetUp() override
    {
        SettingsExchange::SetUp();
        m_withList = std::make_unique<CSceneGraph>(false);
        m_withList->SetPropertyManager(&m_manager);
        ASSERT_GE(m_withList->AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1, true),
                  0);
        m_list = m_lists.last;
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override
    {
        m_withList->Clear(CSceneGraph::kClearAll);
        m_withList.reset();
        SettingsExchange::TearDown();
    }
    TextParameterLists m_lists;
    std::unique_ptr<CSceneGraph> m_withList;
    TextParameterList* m_list = nullptr;
};

TEST_F(SceneParameters, ANewScenesParametersAreStoredWithItsDefaults)
{
    ASSERT_EQ(m_withList->GetParameterList(), m_list);
    m_list->xml = QStringLiteral("<Parameters><P Key=\"Team\">Home</P></Parameters>");
    m_withList->ApplyNewSceneDefaults();
    EXPECT_EQ(m_manager.Text("MessageParameters"), m_list->xml);
}

TEST_F(SceneParameters, ALoadedMessageGivesItsListItsParameters)
{
    const struct
    {
        const char* stored;
        const char* list;
    } cases[] = {
        {"<Parameters><P Key=\"Score\">3</P></Parameters>", "<Parameters><P Key=\"Score\">3</P></Parameters>"},
        {"<bad", "<Parameters><P Key=\"Score\">3</P></Parameters>"}, // refused: the list stays
        {"", "<Parameters/>"},                                      // an empty text clears it
    };
    for (const auto& c : cases) {
        m_manager.values = {{QStringLiteral("MessageParameters"), Variant::FromString(QString::fromUtf8(c.stored))}};
        Exchange(*m_withList, false);
        EXPECT_EQ(m_list->xml, QString::fromUtf8(c.list)) << c.stored;
    }
    QString out = QStringLiteral("left over");
    EXPECT_TRUE(m_withList->LoadParameterList(out).isEmpty());
}

TEST_F(SceneParameters, WithoutADataProviderAListIsNeitherMadeNorStored)
{
    EXPECT_EQ(m_scene.GetParameterList(), nullptr) << "made before the provider was there";
    EXPECT_FALSE(m_scene.StoreParameterList());
    EXPECT_FALSE(m_scene.SetParameterListText(QStringLiteral("<Parameters/>")));
    m_scene.ApplyNewSceneDefaults();
    EXPECT_EQ(m_manager.Text("MessageParameters"), QStringLiteral("<none>"));

    orvia::test::LogCapture log;
    m_lists.fail = true;
    CSceneGraph failed(false);
    EXPECT_EQ(failed.GetParameterList(), nullptr);
    EXPECT_EQ(log.Count("Main", "CSceneGraph could not create IParameterList"), 1u);
}

} // namespace
