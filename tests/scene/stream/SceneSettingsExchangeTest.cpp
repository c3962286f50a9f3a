// The scene settings that travel as internal properties of the global light.

#include "support/scene/SceneTestSupport.h"
#include "StreamTestSupport.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PropertyManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace {

using orvia::Variant;
using namespace orvia::test::stream;

// Keeps every value of every container (one namespace is enough here).
class ValueManager : public orvia::IPropertyManager
{
public:
    void RemoveContainer(const QString& key, uint32_t) override { containers.erase(key); }
    bool HasContainer(const QString& key) const override { return containers.count(key) != 0; }
    QString CreateContainer() override
    {
        const QString key = QStringLiteral("{C%1}").arg(++made);
        containers.insert(key);
        return key;
    }
    bool GetPropertyValue(const QString&, int32_t, const QString&, const QString& name, Variant* value) const override
    {
        const auto it = values.find(name);
        if (it == values.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
    bool SetPropertyValue(const QString& key, int32_t, const QString&, const QString& name,
                          const Variant& value) override
    {
        if (!HasContainer(key)) {
            return false;
        }
        values[name] = value;
        return true;
    }
    bool RemoveProperty(const QString&, int32_t, const QString&, const QString& name) override
    {
        return values.erase(name) != 0;
    }
    QString Text(const char* name) const
    {
        const auto it = values.find(QString::fromLatin1(name));
        QString text;
        if (it == values.end() || it->second.ChangeTypeToString(&text) < 0) {
            return QStringLiteral("<none>");
        }
        return text;
    }
    std::set<QString> containers;
    std::map<QString, Variant> values;
    int made = 0;
};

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
}
