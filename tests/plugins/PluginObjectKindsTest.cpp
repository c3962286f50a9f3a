// A plug-in's own object kind: the plug-in registers "AcmeTicker" and its
// two properties while it initialises, the host finds the plug-in for a
// proxy-based primitive of that kind, the plug-in's object takes the
// primitive's calls with the access object it was lent, and the primitive's
// container gets the kind's defaults.

#include "automation/ports/AlternatePropertyManager.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginRegistrations.h"
#include "automation/root/OrviaObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace orvia::plugins::object_kinds_test {
namespace {

// New root objects for the plug-in's objects, as the application's factory makes them.
class KindRoots : public IAutomationRootFactory
{
public:
    CDispatchObject* NewRootObject() override { return new automation::COrviaObject(); }
    bool IsMacroExecuting() override { return false; }
};

class PluginObjectKindsTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        test::WidgetApplication();
        const std::string plugins = m_program.path() + "/Plugins";
        ::mkdir(plugins.c_str(), 0755);
        m_library = plugins + "/plugin_acme.so";
        std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_acme.so", m_library,
                                   std::filesystem::copy_options::overwrite_existing);
        m_host.InstallServices();
        m_host.LoadPluginFolder();
        m_scene.SetPropertyManager(&m_manager);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        m_scene.SetPropertyManager(nullptr);
        m_host.WithdrawServices();
        m_host.UnloadAllPlugins();
        SceneTest::TearDown();
    }
    std::string Heard()
    {
        char resolved[PATH_MAX];
        if (!::realpath(m_library.c_str(), resolved))
            return "";
        void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
        auto heard = handle ? reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaTestPluginHeard")) : nullptr;
        const std::string text = heard ? heard() : "";
        if (handle)
            ::dlclose(handle);
        return text;
    }

    CRegisteredObjectManager m_classes;
    ScopedService<automation::IObjectClasses> m_classesService{&m_classes};
    CCustomProperties m_registry;
    ScopedService<automation::IPluginRegistrations> m_registrationsService{&m_registry};
    ScopedService<CCustomProperties> m_registryService{&m_registry};
    KindRoots m_roots;
    ScopedService<IAutomationRootFactory> m_rootsService{&m_roots};
    test::TempDir m_program;
    std::string m_library;
    CPluginHost m_host{m_program.path()};
    CPropertyManager m_manager;
    CSceneGraph m_scene{false};
};

TEST_F(PluginObjectKindsTest, APluginsKindFindsItsPluginAndTakesThePrimitivesCalls)
{
    ASSERT_EQ(m_host.PluginCount(), 1u);
    IPluginHost* host = Service<IPluginHost>();
    ASSERT_NE(host, nullptr) << "installed with the host's services";
    EXPECT_EQ(host->LookupObjectType(QStringLiteral("AcmeTicker")), CRegisteredObjectManager::kFirstPluginClass);
    EXPECT_EQ(host->LookupObjectType(QStringLiteral("NoSuchKind")), -1);
    EXPECT_TRUE(host->HasCustomPropertyDefinitions());
    ASSERT_NE(host->FindPluginByProgID(QStringLiteral("Acme.Ticker.1")), nullptr);
    EXPECT_EQ(host->FindPluginByProgID(QStringLiteral("acme.ticker.1")), nullptr) << "exact text";
    EXPECT_EQ(host->FindPluginByTitle(QStringLiteral("Acme Ticker")),
              host->FindPluginByProgID(QStringLiteral("Acme.Ticker.1")));

    auto* ticker = new CProxyBasedPrimitive();
    auto* node = new CNode(ticker, &m_scene, true);
    node->SetName(QStringLiteral("Ticker"));
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    ticker->Attach(QStringLiteral("Acme.Ticker.1"), QStringLiteral("AcmeTicker"));
    ASSERT_TRUE(ticker->IsAttached());
    EXPECT_NE(Heard().find("CustomPrimitive AcmeTicker with root"), std::string::npos) << Heard();
    ticker->Dispose();
    EXPECT_NE(Heard().find("Ticker Dispose AcmeTicker"), std::string::npos)
        << "the access object lent at the making still answers: " << Heard();

    Variant colour;
    ASSERT_TRUE(m_manager.GetPropertyValue(ticker->GetPropertyKey(), -1, QStringLiteral("Acme::Look"),
                                           QStringLiteral("Colour"), &colour));
    EXPECT_EQ(colour.String(), QStringLiteral("red"));
    EXPECT_EQ(ticker->UpdateProperties(), 0) << "the defaults come once";

    // A kind whose plug-in is not loaded stays unattached.
    CProxyBasedPrimitive stray;
    stray.Attach(QStringLiteral("Missing.Plugin.1"), QStringLiteral("AcmeTicker"));
    EXPECT_FALSE(stray.IsAttached());
}

// The plug-in serves a clip device too: its objects are clips, and their
// clip is the device's (the name the plug-in answers, its numbers back by
// reference, the plug-in's title as the device); a clip handed to the
// object reaches the device. An unattached object has no clip.
TEST_F(PluginObjectKindsTest, AKindOfAClipPluginIsAClipOfItsDevice)
{
    auto* ticker = new CProxyBasedPrimitive();
    auto* node = new CNode(ticker, &m_scene, true);
    node->SetName(QStringLiteral("Ticker"));
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    ticker->Attach(QStringLiteral("Acme.Ticker.1"), QStringLiteral("AcmeTicker"));
    ASSERT_TRUE(ticker->IsAttached());
    EXPECT_TRUE(ticker->IsClip());

    CClipData clip;
    clip.SetFlags(CClipData::kVideo, true);
    ASSERT_TRUE(ticker->GetClipData(&clip));
    EXPECT_EQ(clip.GetClipName(), "deck.avi");
    EXPECT_EQ(clip.GetPort(), 101);
    EXPECT_EQ(clip.GetDeviceName(), "Acme Ticker");
    EXPECT_TRUE(clip.GetVideo()) << "the flags set before stay";
    EXPECT_TRUE(clip.GetAudio()) << "and the device's are added";
    EXPECT_FALSE(ticker->GetClipData(nullptr));

    CClipData handed;
    handed.SetClip(3, "Acme Ticker", 10, 90, 0);
    handed.SetClipName("promo.mov");
    EXPECT_TRUE(ticker->SetClipData(&handed));
    EXPECT_NE(Heard().find("deck SetClipData promo.mov 3 "), std::string::npos) << Heard();

    CProxyBasedPrimitive stray;
    stray.Attach(QStringLiteral("Missing.Plugin.1"), QStringLiteral("AcmeTicker"));
    EXPECT_FALSE(stray.IsClip());
    EXPECT_FALSE(stray.GetClipData(&clip));
    EXPECT_FALSE(stray.SetClipData(&handed));
    ticker->Dispose();
}

TEST_F(PluginObjectKindsTest, WithdrawnServicesLeaveNoHostBehind)
{
    m_host.WithdrawServices();
    EXPECT_EQ(Service<IPluginHost>(), nullptr);
    EXPECT_EQ(Service<automation::ICustomPropertyStore>(), nullptr);
    EXPECT_EQ(Service<automation::IAlternatePropertyManager>(), nullptr);
}

} // namespace
} // namespace orvia::plugins::object_kinds_test
