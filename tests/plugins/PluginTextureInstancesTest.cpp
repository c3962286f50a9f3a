// Plug-in texture instances as a message read meets them: while the scene
// graph builds the current scene from a message stream, its surfaces share
// a source's instances once the scene uses as many as the source's
// "MaxTextures"; after the load a surface gets an instance of its own.

#include "automation/ports/PluginTextureSources.h"
#include "platform/archive/Archive.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLoadPhase.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginTextures.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TextureProperties.h"
#include "scene/stream/StreamTestSupport.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

namespace orvia::plugins {
namespace {

// A stand-in for a 3D object (the kind whose texture layers name plug-in
// textures): one surface showing a plug-in texture, whose stored name takes
// the host's instance name when it is read, as the objects' layers do.
constexpr int32_t kPluginSurfaceType = ptype::WavefrontObject;

class PluginSurface : public test::TestPrimitive
{
public:
    explicit PluginSurface(QString name = {}) : TestPrimitive(kPluginSurfaceType), textureName(std::move(name)) {}

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << textureName;
            return;
        }
        ar >> textureName;
        textureName = Service<IPluginTextureHost>()->ResolvePluginTextureName(textureName);
        phaseWhenRead = CSceneLoadPhase::Current();
    }
    int32_t GetSurfaceCount() const override { return 1; }
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override
    {
        if (property != texprop::kSourceKind || surface != 1 || channel != 0)
            return false;
        *value = texprop::kPluginTexture;
        return true;
    }
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value) override
    {
        if (property != texprop::kSourceName || surface != 1 || channel != 0)
            return false;
        *value = textureName.toStdString();
        return true;
    }

    QString textureName;
    int32_t phaseWhenRead = -1;
};

std::unique_ptr<CPrimitive> MakePluginSurface(int32_t, int32_t)
{
    return std::make_unique<PluginSurface>();
}

class PluginTextureInstances : public test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("AllowPluginMultiThread"),
                                                   0);
        orvia::ServiceOrDefault<PrimitiveFactory>().Register(kPluginSurfaceType, &MakePluginSurface);
        const std::string plugins = m_program.path() + "/Plugins";
        ::mkdir(plugins.c_str(), 0755);
        std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_a.so", plugins + "/plugin_a.so");
        ::chmod((plugins + "/plugin_a.so").c_str(), 0755);
        m_host.InstallServices();
        m_host.LoadPluginFolder();
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PrimitiveFactory>().Register(kPluginSurfaceType, nullptr);
        SceneTest::TearDown();
    }

    // A message of three surfaces, each naming its own stored instance of "Feed".
    static test::stream::Bytes ThreeSurfaceMessage()
    {
        CSceneGraph stored(false);
        for (int i = 1; i <= 3; ++i) {
            auto* node = new CNode(
                new PluginSurface(QStringLiteral("Feed{ABCDEFAB-0000-0000-0000-00000000000%1}").arg(i)), &stored, true);
            node->SetName(QStringLiteral("Surface %1").arg(i));
            EXPECT_GE(stored.AddLink(node, nullptr, -1, true), 0);
        }
        return test::stream::Store([&stored](CArchive& ar) { stored.SerializeMessage(ar); });
    }
    static PluginSurface* SurfaceOf(CSceneGraph& scene, int i)
    {
        CNode* node = scene.FindNodeW(QStringLiteral("Surface %1").arg(i), nullptr);
        return node ? dynamic_cast<PluginSurface*>(node->GetPrimitive()) : nullptr;
    }

    test::stream::MarkerSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    test::TempDir m_program;
    CPluginHost m_host{m_program.path()};
};

TEST_F(PluginTextureInstances, AMessageReadIntoTheCurrentSceneSharesASourcesInstancesUpToItsMaxTextures)
{
    automation::IPluginTextureSource* feed = Service<automation::IPluginTextureSources>()->Find(QStringLiteral("Feed"));
    ASSERT_NE(feed, nullptr);
    feed->SetMaxTextures(2);
    const test::stream::Bytes message = ThreeSurfaceMessage();

    CSceneGraph scene(false);
    test::FakeSceneDocument document;
    document.currentScene = &scene;
    ScopedService<ISceneDocument> documentService(&document);
    ASSERT_EQ(test::stream::Load(message, [&](CArchive& ar) { scene.LoadScene(ar, -1); }), -1);
    EXPECT_EQ(CSceneLoadPhase::Current(), CSceneLoadPhase::kNone);

    PluginSurface* first = SurfaceOf(scene, 1);
    PluginSurface* second = SurfaceOf(scene, 2);
    PluginSurface* third = SurfaceOf(scene, 3);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->phaseWhenRead, CSceneLoadPhase::kMessage);
    EXPECT_TRUE(first->textureName.startsWith(QStringLiteral("Feed{")));
    EXPECT_NE(first->textureName, QStringLiteral("Feed{ABCDEFAB-0000-0000-0000-000000000001}"));
    EXPECT_NE(second->textureName, first->textureName);
    EXPECT_EQ(third->textureName, second->textureName) << "two instances: the third surface shares the second";

    // After the load a new surface gets an instance of its own.
    const QString later =
        Service<IPluginTextureHost>()->ResolvePluginTextureName(QStringLiteral("Feed{ABCDEFAB-0000-0000-0000-000000000004}"));
    EXPECT_NE(later, first->textureName);
    EXPECT_NE(later, second->textureName);
}

TEST_F(PluginTextureInstances, WithoutALimitOrOutsideTheCurrentSceneEverySurfaceHasItsOwnInstance)
{
    const test::stream::Bytes message = ThreeSurfaceMessage();
    struct Case
    {
        const char* what;
        bool current;
    };
    for (const Case c : {Case{"no limit set", true}, Case{"a scene that is not the current one", false}}) {
        SCOPED_TRACE(c.what);
        Service<automation::IPluginTextureSources>()->Find(QStringLiteral("Feed"))->SetMaxTextures(c.current ? 0x7FFFFFFF : 2);
        CSceneGraph scene(false);
        CSceneGraph other(false);
        test::FakeSceneDocument document;
        document.currentScene = c.current ? &scene : &other;
        ScopedService<ISceneDocument> documentService(&document);
        m_host.ClearTextureInstanceNames();
        ASSERT_EQ(test::stream::Load(message, [&](CArchive& ar) { scene.LoadScene(ar, -1); }), -1);
        PluginSurface* first = SurfaceOf(scene, 1);
        PluginSurface* second = SurfaceOf(scene, 2);
        PluginSurface* third = SurfaceOf(scene, 3);
        ASSERT_TRUE(first && second && third);
        EXPECT_NE(first->textureName, second->textureName);
        EXPECT_NE(second->textureName, third->textureName);
        EXPECT_NE(first->textureName, third->textureName);
    }
}

} // namespace
} // namespace orvia::plugins
