// The canvas document's custom objects as their plug-ins hear of them: an
// added object and every object of a read message raise the created event
// of their class, a refresh and the canvas update the update event, each to
// the plug-in method bound to it with the object's automation proxy.

#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"

#include "automation/elements/CustomPrimitiveProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/ports/PluginList.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "document/message/CustomPrimitive.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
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

std::unique_ptr<CCustomPrimitive> Object(const char* className)
{
    return std::make_unique<CCustomPrimitive>(QString::fromUtf8(className));
}

TEST_F(CustomObjectEventsTest, TheDocumentsObjectsReachTheirClassesMethods)
{
    CTimelineDoc document;
    document.AddCustomPrimitive(Object("Ticker"));
    document.AddCustomPrimitive(Object("OrviaMovie"));
    document.AddCustomPrimitive(Object("Unregistered"));
    document.AddCustomPrimitive(nullptr);
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnCreated object"}) << "one Ticker added; the rest have no method";

    m_plugin.heard.clear();
    document.UpdateCustomPrimitives();
    EXPECT_EQ(m_plugin.heard, (std::vector<std::string>{"OnUpdate object"}));

    // After a read every object is told it was made.
    m_plugin.heard.clear();
    document.GetCustomPrimitives().NotifyCreated();
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnCreated object"});

    // A destroyed object is told once, before it goes: removed, or with the document.
    m_plugin.heard.clear();
    const int32_t second = document.AddCustomPrimitive(Object("Ticker"));
    m_plugin.heard.clear();
    EXPECT_TRUE(document.RemoveCustomPrimitive(second));
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnDestroyed object"});
}

TEST_F(CustomObjectEventsTest, TheDocumentsObjectsAreToldWhenTheDocumentGoes)
{
    {
        CTimelineDoc document;
        document.AddCustomPrimitive(Object("Ticker"));
        document.AddCustomPrimitive(Object("OrviaMovie"));
        m_plugin.heard.clear();
    }
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnDestroyed object"});
}

TEST_F(CustomObjectEventsTest, AnEventWithoutAMethodOrPluginCallsNothing)
{
    std::vector<std::string> calls;
    const auto fired = [&](int32_t event, const char* className) {
        CCustomPrimitive object(QString::fromLatin1(className));
        m_plugin.heard.clear();
        const bool called = m_classes.FireObjectEvent(event, object);
        calls.insert(calls.end(), m_plugin.heard.begin(), m_plugin.heard.end());
        return called;
    };
    EXPECT_TRUE(fired(CRegisteredObjectManager::kCreated, "Ticker"));
    EXPECT_FALSE(fired(CRegisteredObjectManager::kUpdate, "OrviaMovie"));
    EXPECT_FALSE(fired(CRegisteredObjectManager::kCreated, "OrviaMovie"));
    EXPECT_FALSE(fired(CRegisteredObjectManager::kCreated, "Nope"));
    EXPECT_EQ(calls, std::vector<std::string>{"OnCreated object"});
}

// A macro runs: members raise their script errors.
class MacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

// The array's stored objects as the message holds them.
std::vector<uint8_t> Stored(CCustomPrimitiveArray& objects)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    objects.Serialize(ar);
    ar.Close();
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void Read(CCustomPrimitiveArray& objects, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    objects.Serialize(ar);
}

TEST_F(CustomObjectEventsTest, ReadObjectsAnswerTheIdsTheRegistryGivesTheirClasses)
{
    CCustomPrimitiveArray objects;
    objects.Add(Object("OrviaMovie"), false);
    objects.Add(Object("Ticker"), false);
    objects.Add(Object("Unregistered"), false);
    objects.Add(std::make_unique<CCustomPrimitive>(), false);
    // Stored as Windows-1252 text, read back as it was.
    objects.Add(Object("Prix \u20AC"), false);
    const std::vector<uint8_t> bytes = Stored(objects);
    CCustomPrimitiveArray read;
    Read(read, bytes);
    ASSERT_EQ(read.GetSize(), 5u);
    const struct
    {
        const char* className;
        int32_t typeId;
    } cases[] = {{"OrviaMovie", 27}, {"Ticker", 512}, {"Unregistered", 25}, {"???", 25}, {"Prix \u20AC", 25}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(read.At(i)->GetClassName(), QString::fromUtf8(cases[i].className));
        EXPECT_EQ(read.At(i)->GetTypeId(), cases[i].typeId) << cases[i].className;
        EXPECT_EQ(read.At(i)->GetId(), static_cast<int32_t>(i));
    }
    // What a read array stores reads back to the same bytes.
    const std::vector<uint8_t> again = Stored(read);
    CCustomPrimitiveArray second;
    Read(second, again);
    EXPECT_EQ(Stored(second), again);
    m_plugin.heard.clear();
}

TEST_F(CustomObjectEventsTest, TheElementFactoryGivesACustomObjectItsOwnProxy)
{
    CCustomPrimitiveArray objects;
    objects.Add(Object("Ticker"), false);
    objects.Add(std::make_unique<CCustomPrimitive>(), false);
    // A movie's class id does not make it a movie element.
    objects.Add(Object("OrviaMovie"), false);
    const auto get = [](CDispatchObject* proxy, const char* member) {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QString::fromLatin1(member), DISPATCH_PROPERTYGET, {}, &result), S_OK) << member;
        return result;
    };
    const struct
    {
        std::size_t index;
        const char* className;
    } cases[] = {{0, "Ticker"}, {1, "???"}, {2, "OrviaMovie"}};
    for (const auto& c : cases) {
        CDispatchObject* proxy = automation::CreateElementObject(-1, objects.At(c.index), nullptr);
        ASSERT_NE(dynamic_cast<automation::CCustomPrimitiveProxy*>(proxy), nullptr) << c.className;
        EXPECT_EQ(get(proxy, "Class"), Variant::FromString(QString::fromLatin1(c.className)));
        EXPECT_EQ(get(proxy, "ID"), Variant::FromI4(static_cast<int32_t>(c.index)));
        EXPECT_EQ(get(proxy, "Type"), Variant::FromI4(automation::elementkind::kStatic));
        proxy->Release();
    }

    // Update asks the object's plug-in, not the canvas.
    CDispatchObject* proxy = automation::CreateElementObject(-1, objects.At(0), nullptr);
    m_plugin.heard.clear();
    Variant result;
    EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Update"), DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>{"OnUpdate object"});
    // A proxy kept past its object reads it gone.
    objects.RemoveAll();
    MacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    for (const char* member : {"Class", "ID", "Update"}) {
        DispatchError error;
        EXPECT_EQ(proxy->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result,
                                      &error),
                  DISP_E_EXCEPTION)
            << member;
        EXPECT_EQ(error.code, eorvErrInvalidItem) << member;
    }
    proxy->Release();
}

// Notes what the element proxies ask of the custom-property store.
class NotedStore : public automation::ICustomPropertyStore
{
public:
    CDispatchObject* FindOrAddProperty(const QString& key, const QString& name, int32_t kind) override
    {
        asked.push_back((key.isEmpty() ? "no key" : "key") + std::string(" ") + name.toStdString() + " "
                        + std::to_string(kind));
        return nullptr;
    }
    CDispatchObject* FindProperty(const QString&, const QString&) override { return nullptr; }
    std::vector<std::string> asked;
};

TEST_F(CustomObjectEventsTest, ACustomObjectsPropertiesAreAskedForByItsClassId)
{
    NotedStore store;
    ScopedService<automation::ICustomPropertyStore> storeService(&store);
    CCustomPrimitive ticker(QStringLiteral("Ticker"));
    CDispatchObject* proxy = automation::CreateElementObject(-1, &ticker, nullptr);
    for (const char* name : {"Colours", "Plugin.X::Colours"}) {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Properties"), DISPATCH_METHOD,
                                      {Variant::FromString(QString::fromLatin1(name))}, &result),
                  S_OK);
    }
    EXPECT_EQ(store.asked, (std::vector<std::string>{"key ::Colours 512", "key Plugin.X::Colours 512"}))
        << "a bare name in the client's own namespace";
    EXPECT_FALSE(ticker.GetPropertyKey().isEmpty()) << "the object keeps its identifier";
    proxy->Release();
    m_plugin.heard.clear();
}

} // namespace custom_object_events_test
