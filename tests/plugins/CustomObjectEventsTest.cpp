// The canvas document's custom objects as their plug-ins hear of them: an
// added object and every object of a read message raise the created event
// of their class, a refresh and the canvas update the update event, each to
// the plug-in method bound to it with the object's automation proxy.

#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"

#include "automation/ports/PluginList.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/Primitive.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace custom_object_events_test {

using namespace orvia;
using orvia::plugins::CCustomObjectEvents;
using orvia::plugins::CRegisteredObjectManager;

// A plug-in that notes each method called and whether it got an object.
class NotingPlugin : public automation::IAutomationPlugin
{
public:
    QString Title() const override { return QStringLiteral("Noting"); }
    QString ProgID() const override { return QStringLiteral("Noting.Plugin.1"); }
    QString Vendor() const override { return {}; }
    QString Filename() const override { return {}; }
    QByteArray StoredKeyText() const override { return {}; }
    void Execute(const QString& method, const Variant& argument) override
    {
        const bool object = argument.Type() == VT_DISPATCH && argument.Dispatch() != nullptr;
        heard.push_back(method.toStdString() + (object ? " object" : " nothing"));
    }
    bool CreateTextureSource(const QString&, const std::array<int32_t, 3>&) override { return false; }
    automation::IPluginTextureSource* TextureSource() override { return nullptr; }
    std::vector<std::string> heard;
};

class CustomObjectEventsTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_GE(m_classes.RegisterObject(QStringLiteral("Ticker")), CRegisteredObjectManager::kFirstPluginClass);
        ASSERT_EQ(m_classes.RegisterEventHandler(QStringLiteral("Ticker"), CRegisteredObjectManager::kCreated,
                                                 QStringLiteral("OnCreated"), &m_plugin),
                  0);
        ASSERT_EQ(m_classes.RegisterEventHandler(QStringLiteral("Ticker"), CRegisteredObjectManager::kUpdate,
                                                 QStringLiteral("OnUpdate"), &m_plugin),
                  0);
        ASSERT_EQ(m_classes.RegisterEventHandler(QStringLiteral("Ticker"), CRegisteredObjectManager::kDestroyed,
                                                 QStringLiteral("OnDestroyed"), &m_plugin),
                  0);
        // A class whose handler has no plug-in behind it.
        ASSERT_EQ(m_classes.RegisterEventHandler(QStringLiteral("OrviaMovie"), CRegisteredObjectManager::kCreated,
                                                 QStringLiteral("Orphan"), nullptr),
                  0);
    }

    NotingPlugin m_plugin;
    CRegisteredObjectManager m_classes;
    CCustomObjectEvents m_events{m_classes};
    ScopedService<ICustomPrimitiveHost> m_installed{&m_events};
};

TEST_F(CustomObjectEventsTest, TheDocumentsObjectsReachTheirClassesMethods)
{
    CTimelineDoc document;
    document.AddCustomPrimitive(QStringLiteral("Ticker"), std::make_unique<CPrimitive>(false));
    document.AddCustomPrimitive(QStringLiteral("OrviaMovie"), std::make_unique<CPrimitive>(false));
    document.AddCustomPrimitive(QStringLiteral("Unregistered"), std::make_unique<CPrimitive>(false));
    document.AddCustomPrimitive(QStringLiteral("Ticker"), nullptr);
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnCreated object"}) << "one Ticker added; the rest have no method";

    m_plugin.heard.clear();
    document.RefreshCustomPrimitives();
    document.UpdateCustomPrimitives();
    EXPECT_EQ(m_plugin.heard, (std::vector<std::string>{"OnUpdate object", "OnUpdate object"}));

    // After a read every object is told it was made.
    m_plugin.heard.clear();
    m_events.OnObjectsLoaded(document.GetCustomPrimitives());
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnCreated object"});

    // A destroyed object is told once, before it goes: removed, or with the document.
    m_plugin.heard.clear();
    const int32_t second = document.AddCustomPrimitive(QStringLiteral("Ticker"), std::make_unique<CPrimitive>(false));
    m_plugin.heard.clear();
    EXPECT_TRUE(document.RemoveCustomPrimitive(second));
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnDestroyed object"});
}

TEST_F(CustomObjectEventsTest, TheDocumentsObjectsAreToldWhenTheDocumentGoes)
{
    {
        CTimelineDoc document;
        document.AddCustomPrimitive(QStringLiteral("Ticker"), std::make_unique<CPrimitive>(false));
        document.AddCustomPrimitive(QStringLiteral("OrviaMovie"), std::make_unique<CPrimitive>(false));
        m_plugin.heard.clear();
    }
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnDestroyed object"});
}

TEST_F(CustomObjectEventsTest, AnEventWithoutAMethodOrPluginCallsNothing)
{
    CPrimitive object(false);
    EXPECT_TRUE(m_classes.FireObjectEvent(CRegisteredObjectManager::kCreated, QStringLiteral("Ticker"), object));
    EXPECT_FALSE(m_classes.FireObjectEvent(CRegisteredObjectManager::kUpdate, QStringLiteral("OrviaMovie"), object));
    EXPECT_FALSE(m_classes.FireObjectEvent(CRegisteredObjectManager::kCreated, QStringLiteral("OrviaMovie"), object));
    EXPECT_FALSE(m_classes.FireObjectEvent(CRegisteredObjectManager::kCreated, QStringLiteral("Nope"), object));
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnCreated object"});
}

} // namespace custom_object_events_test
