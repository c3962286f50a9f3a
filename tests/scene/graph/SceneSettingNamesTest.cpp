// The names of the scene settings' values both ways, the time codes of the
// preload, the writer's stored build, and the registration of the settings
// with their kinds and defaults, and the application's own version text.

#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/ports/SceneSettingRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using orvia::ISceneSettingRegistry;

TEST(SceneSettingNames, ModeNamesBothWays)
{
    for (int32_t mode : {-1, 0, 1, 2, 4}) {
        EXPECT_EQ(orvia::ParseRenderingMode(orvia::GetRenderingModeName(mode)), mode) << mode;
    }
    EXPECT_EQ(orvia::GetRenderingModeName(3), QStringLiteral("Normal"));
    EXPECT_EQ(orvia::GetRenderingModeName(7), QString());
    EXPECT_EQ(orvia::ParseRenderingMode(QString()), -1);
    EXPECT_EQ(orvia::ParseRenderingMode(QStringLiteral("Quick")), -1);

    EXPECT_EQ(orvia::ParseTwoPassBlendMode(QStringLiteral("Legacy")), 1);
    for (const QString& other : {QString(), QStringLiteral("Standard"), QStringLiteral("Default")}) {
        EXPECT_EQ(orvia::ParseTwoPassBlendMode(other), 2);
    }
    EXPECT_EQ(orvia::GetTwoPassBlendModeName(1), QStringLiteral("Legacy"));
    EXPECT_EQ(orvia::GetTwoPassBlendModeName(2), QStringLiteral("Standard"));

    const std::map<QString, int32_t> masking = {
        {QString(), 1}, {QStringLiteral("Orvia 5"), 1}, {QStringLiteral("Orvia 6"), 2}, {QStringLiteral("Orvia 8"), 3},
        {QStringLiteral("Orvia 8.1"), 4}, {QStringLiteral("Enabled"), 1}, {QStringLiteral("Disabled"), 2},
        {QStringLiteral("other"), 1}};
    for (const auto& [name, mode] : masking) {
        EXPECT_EQ(orvia::ParseMaskingMode(name), mode) << name.toStdString();
    }
    EXPECT_EQ(orvia::GetMaskingModeName(9), QStringLiteral("Orvia 8.1"));
    EXPECT_EQ(orvia::GetEnabledName(1), QStringLiteral("Enabled"));
    EXPECT_EQ(orvia::GetEnabledName(2), QStringLiteral("Disabled"));
}

TEST(SceneSettingNames, TimeCodesCountFramesFromTheLastField)
{
    const struct
    {
        const char* text;
        int32_t rate;
        int32_t frames;
    } cases[] = {
        {"1:00", 25, 25},       {"1:00:00:00", 25, 90000}, {"0:00:00:01", 30, 1}, {"0:00:01:00", 30, 30},
        {"12", 25, 12},         {"", 25, 0},               {"x", 25, 0},          {"2:3", 25, 53},
        {"1:234", 25, 48},      {"99999999:00:00:00", 30, INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orvia::ParseTimeCode(QString::fromLatin1(c.text), c.rate), c.frames) << c.text;
    }
}

TEST(SceneSettingNames, StoredBuilds)
{
    float version = 0.0f;
    int32_t build = 0;
    int32_t date = -1;
    ASSERT_TRUE(orvia::ParseStoredBuild(QStringLiteral("Orvia 8.1 (Build 10.23.14)"), &version, &build, &date));
    EXPECT_FLOAT_EQ(version, 8.1f);
    EXPECT_EQ(build, 1000);
    EXPECT_EQ(date, 141023);
    date = -1;
    ASSERT_TRUE(orvia::ParseStoredBuild(QStringLiteral("Orvia 7.0 (Build 456)"), &version, &build, &date));
    EXPECT_EQ(build, 456);
    EXPECT_EQ(date, -1);
    EXPECT_FALSE(orvia::ParseStoredBuild(QStringLiteral("Orvia 7.0 (Build 4.5)"), &version, &build, &date));
    EXPECT_FALSE(orvia::ParseStoredBuild(QStringLiteral("nothing here"), &version, &build, &date));
}

class FakeSettingRegistry : public ISceneSettingRegistry
{
public:
    bool RegisterSetting(const QString& key, int32_t kind, const QString& choices, const orvia::Variant& fallback,
                         int32_t scope) override
    {
        if (refused.count(key)) {
            return false;
        }
        QString text;
        fallback.ChangeTypeToString(&text);
        settings[key] = {kind, choices, text, scope};
        return true;
    }
    struct Entry
    {
        int32_t kind;
        QString choices;
        QString fallback;
        int32_t scope;
    };
    std::map<QString, Entry> settings;
    std::set<QString> refused;
};

TEST(SceneSettingNames, RegisteredKeysKindsAndDefaults)
{
    FakeSettingRegistry registry;
    EXPECT_EQ(orvia::RegisterSceneSettings(registry), 26);
    ASSERT_EQ(registry.settings.size(), 26u);
    const auto& rendering = registry.settings.at(QStringLiteral("Rendering Mode"));
    EXPECT_EQ(rendering.kind, ISceneSettingRegistry::kChoice);
    EXPECT_EQ(rendering.choices, QStringLiteral("Default.Normal.Fast.Depth (2 Pass).Fast/Fix Key"));
    EXPECT_EQ(rendering.fallback, QStringLiteral("Default"));
    EXPECT_EQ(rendering.scope, 7);
    EXPECT_EQ(registry.settings.at(QStringLiteral("_OSG Scene Priority")).fallback, QStringLiteral("3"));
    EXPECT_EQ(registry.settings.at(QStringLiteral("FBXSceneBytes")).fallback, QStringLiteral("-1"));
    EXPECT_EQ(registry.settings.at(QStringLiteral("Group Priority Level")).fallback, QStringLiteral("Root"));
    EXPECT_EQ(registry.settings.at(QStringLiteral("_OSG Message Name")).kind, ISceneSettingRegistry::kText);
    EXPECT_EQ(registry.settings.at(QStringLiteral("_Preload")).kind, ISceneSettingRegistry::kInteger);
    EXPECT_EQ(registry.settings.count(QStringLiteral("_TransformEventMgrBlob")), 1u);

    FakeSettingRegistry partial;
    partial.refused = {QStringLiteral("Legacy Mask"), QStringLiteral("_TransformEventMgrBlob")};
    EXPECT_EQ(orvia::RegisterSceneSettings(partial), 24);
}

// The application's "_VersionAndBuild" is read from its own values of
// scope 7; a missing set, a missing value, a value of another scope and one
// that does not convert to text all answer false and leave the text alone.
TEST(SceneSettingNames, ApplicationVersionAndBuild)
{
    QString text = QStringLiteral("untouched");
    EXPECT_FALSE(orvia::ReadAppVersionAndBuild(&text)) << "no custom-property set";

    orvia::SceneSettingCatalogue catalogue;
    orvia::ScopedService<orvia::SceneSettingCatalogue> published(&catalogue);
    EXPECT_EQ(orvia::RegisterSceneSettings(catalogue), 26);
    EXPECT_FALSE(orvia::ReadAppVersionAndBuild(&text)) << "a registration holds no value";
    ASSERT_TRUE(catalogue.SetValue(QStringLiteral("_VersionAndBuild"),
                                   orvia::Variant::FromString(QStringLiteral("Orvia 8.1 (Build 10.23.14)")), 3));
    EXPECT_FALSE(orvia::ReadAppVersionAndBuild(&text)) << "a value of another scope";
    EXPECT_EQ(text, QStringLiteral("untouched"));

    struct Case
    {
        orvia::Variant value;
        bool read;
        const char* text;
    };
    const Case cases[] = {
        {orvia::Variant::FromString(QStringLiteral("Orvia 8.1 (Build 10.23.14)")), true, "Orvia 8.1 (Build 10.23.14)"},
        {orvia::Variant::FromI4(42), true, "42"},
        {orvia::Variant::FromDispatch(nullptr), false, "untouched"},
        {orvia::Variant::FromArray({orvia::Variant::FromI4(1)}), false, "untouched"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(catalogue.SetValue(QStringLiteral("_VersionAndBuild"), c.value));
        text = QStringLiteral("untouched");
        EXPECT_EQ(orvia::ReadAppVersionAndBuild(&text), c.read) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
    EXPECT_FALSE(catalogue.SetValue(QString(), orvia::Variant::FromI4(1)));
}

} // namespace
