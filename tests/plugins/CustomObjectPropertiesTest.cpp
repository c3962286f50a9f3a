// The custom objects' custom properties through the program's paths: a
// plug-in's registrations (through its root object) reach the canvas
// document's custom objects of their classes with their defaults, at once
// and as objects are added or read; the hot spots of a version-14 message
// keep their corners and link through a save and an open, their container in
// the message's property block; and an object's plug-in method is handed a
// proxy made for the plug-in's root object and the scene of its active
// canvas.

#include "automation/appproxies/MemberTable.h"
#include "automation/elements/CustomPrimitiveProxy.h"
#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginList.h"
#include "automation/ports/PluginRegistrations.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "document/message/CustomPrimitive.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "document/ports/PluginProperties.h"
#include "output/FrameBufferManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/PluginPropertyService.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "automation/ports/CustomPropertyStore.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace custom_object_properties_test {

using namespace orvia;
using orvia::plugins::CCustomObjectEvents;
using orvia::plugins::CCustomProperties;
using orvia::plugins::CPluginPropertyService;
using orvia::plugins::CPropertyManager;
using orvia::plugins::CRegisteredObjectManager;

using Bytes = std::vector<uint8_t>;

const QString kItvNamespace = QString::fromLatin1(CCustomPrimitiveArray::kItvNamespace);

// The canvas document's one output, showing the test's scene.
class OneScene : public IFrameBufferManager
{
public:
    explicit OneScene(CSceneGraph* scene) : m_scene(scene) {}
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? m_scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

private:
    CSceneGraph* m_scene;
};

// The loaded plug-ins: the interactive-TV engine, or none.
class Plugins : public automation::IPluginList
{
public:
    size_t Count() const override { return 0; }
    automation::IAutomationPlugin* At(size_t) const override { return nullptr; }
    automation::IAutomationPlugin* FindByProgID(const QString& name) const override
    {
        return itvEngine && name == QLatin1String(CCustomPrimitiveArray::kItvEngineProgId) ? engine : nullptr;
    }
    automation::IAutomationPlugin* FindByTitle(const QString&) const override { return nullptr; }
    automation::IAutomationPlugin* InInitialization() const override { return nullptr; }
    bool RegisterMenuItem(const QString&, const QString&, const QString&) override { return false; }
    bool itvEngine = true;
    automation::IAutomationPlugin* engine = nullptr;
};

// A plug-in whose methods note what the object's proxy answers while they run.
class ProxyNotingPlugin : public automation::IAutomationPlugin
{
public:
    QString Title() const override { return QStringLiteral("Noting"); }
    QString ProgID() const override { return QString::fromLatin1(CCustomPrimitiveArray::kItvEngineProgId); }
    QString Vendor() const override { return {}; }
    QString Filename() const override { return {}; }
    QByteArray StoredKeyText() const override { return {}; }
    bool CreateTextureSource(const QString&, const std::array<int32_t, 3>&) override { return false; }
    automation::IPluginTextureSource* TextureSource() override { return nullptr; }
    CDispatchObject* RootObject() override
    {
        if (root)
            root->AddRef();
        return root;
    }
    void Execute(const QString& method, const Variant& argument) override
    {
        CDispatchObject* proxy = DispatchOf(argument);
        Variant scene;
        if (proxy)
            proxy->InvokeByName(QStringLiteral("Scene"), DISPATCH_PROPERTYGET, {}, &scene);
        CDispatchObject* sceneObject = DispatchOf(scene);
        heard.push_back(method.toStdString() + (sceneObject == expectedScene ? " with the scene expected" : " with another"));
        if (sceneObject)
            sceneObject->Release();
    }
    CDispatchObject* root = nullptr;
    CDispatchObject* expectedScene = nullptr;
    std::vector<std::string> heard;
};

// A dispatch object of read-only object properties: a root object with
// "ActiveCanvas", a canvas with "Scene", a scene with none.
class ObjectHolder : public CDispatchObject
{
public:
    ObjectHolder(const char* member, CDispatchObject* held) : m_map(MakeMap(member)), m_held(held) {}
    const CDispatchMap& DispatchMap() const override { return m_map; }
    const char* ClassName() const override { return "ObjectHolder"; }

protected:
    ~ObjectHolder() override
    {
        if (m_held)
            m_held->Release();
    }

private:
    static CDispatchMap MakeMap(const char* member)
    {
        CDispatchMap map;
        if (member) {
            automation::AddReadOnly<ObjectHolder>(map, member, VT_DISPATCH, [](ObjectHolder& holder) {
                if (holder.m_held)
                    holder.m_held->AddRef();
                return DispatchValue(holder.m_held);
            });
        }
        return map;
    }
    CDispatchMap m_map;
    CDispatchObject* m_held;
};

void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A version-14 message: its header, two hot spots (one linked by "href",
// one of another kind) and an empty scene.
Bytes Version14Message()
{
    Bytes out;
    Put32(out, 14);
    Put32(out, 100);
    Put32(out, 720);
    Put32(out, 576);
    const double aspect = 1.067;
    const float rate = 25.0f;
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&aspect), reinterpret_cast<const uint8_t*>(&aspect) + 8);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&rate), reinterpret_cast<const uint8_t*>(&rate) + 4);
    Put32(out, 0xFFFFFFFFu);
    for (uint16_t counter = 1; counter <= 7; ++counter) {
        out.push_back(static_cast<uint8_t>(counter));
        out.push_back(0);
    }
    Put32(out, 0); // no background
    Put32(out, 3); // the hot-spot block
    Put32(out, 2);
    int32_t corner = 0;
    for (const char* kind : {"href", "Flash"}) {
        PutText(out, "unused");
        PutText(out, std::string("http://orvia.tv/") + kind);
        PutText(out, kind);
        for (int i = 0; i < 4; ++i)
            Put32(out, static_cast<uint32_t>(corner += 10));
        Put32(out, 0);
    }
    CSceneGraph empty(false);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    empty.SerializeMessage(ar);
    ar.Close();
    out.insert(out.end(), file.GetData().begin(), file.GetData().end());
    return out;
}

class CustomObjectPropertiesTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        test::WidgetApplication();
        m_scene.SetPropertyManager(&m_manager);
        m_root->SetContext(QStringLiteral("MyPlugin"));
        m_plugins.engine = &m_plugin;
    }
    void TearDown() override
    {
        m_document.reset();
        m_scene.SetPropertyManager(nullptr);
        m_root->Release();
        SceneTest::TearDown();
    }
    Variant Call(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(m_root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }
    void RegisterProperty(const char* ns, const char* name, const char* value, const char* className)
    {
        Call("RegisterObjectProperty", {Text(ns), Text(name), Variant::FromI4(0), Text(value), Text(className), Text("")});
    }
    static std::unique_ptr<CCustomPrimitive> Object(const char* className)
    {
        return std::make_unique<CCustomPrimitive>(QString::fromLatin1(className));
    }
    // The object's value of the property as text; "-" when it has none.
    static std::string ValueOf(CCustomPrimitive* object, const QString& ns, const char* name)
    {
        Variant value;
        if (!object || !object->GetPropertyValue(ns, QString::fromLatin1(name), &value, -1))
            return "-";
        QString text;
        value.ChangeTypeToString(&text);
        return text.toStdString();
    }
    QString Path(const char* name) { return QString::fromStdString(m_dir.file(name)); }
    CCustomPrimitiveArray& Objects() { return m_document->GetCustomPrimitives(); }

    test::TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    CPropertyManager m_manager;
    CSceneGraph m_scene{false};
    std::unique_ptr<CTimelineDoc> m_document = std::make_unique<CTimelineDoc>(std::make_unique<OneScene>(&m_scene));
    ScopedService<CTimelineDoc> m_canvasService{m_document.get()};
    ScopedService<ISceneDocument> m_sceneDocumentService{m_document.get()};
    CRegisteredObjectManager m_classes;
    ScopedService<automation::IObjectClasses> m_classesService{&m_classes};
    CCustomProperties m_registry;
    ScopedService<automation::IPluginRegistrations> m_registryService{&m_registry};
    CCustomObjectEvents m_events{m_classes, &m_registry};
    ScopedService<ICustomPrimitiveHost> m_eventsService{&m_events};
    CPluginPropertyService m_store;
    ScopedService<IPluginProperties> m_storeService{&m_store};
    ProxyNotingPlugin m_plugin;
    Plugins m_plugins;
    ScopedService<automation::IPluginList> m_pluginsService{&m_plugins};
    automation::COrviaObject* m_root = new automation::COrviaObject;
};

TEST_F(CustomObjectPropertiesTest, ARegistrationReachesTheCustomObjectsOfItsClassWhenTheyAreMadeAddedAndRead)
{
    const QString look = QStringLiteral("MyPlugin::Look");
    ASSERT_EQ(Call("RegisterObject", {Text("Ticker")}).Int64(), 0);
    const int32_t first = m_document->AddCustomPrimitive(Object("Ticker"));
    const int32_t movie = m_document->AddCustomPrimitive(Object("OrviaMovie"));
    RegisterProperty("Look", "Colour", "red", "Ticker");
    EXPECT_TRUE(m_document->FindCustomPrimitive(movie)->GetPropertyKey().isEmpty())
        << "an object of no registered namespace is given no container";
    EXPECT_EQ(ValueOf(m_document->FindCustomPrimitive(first), look, "Colour"), "red") << "an object there at once";
    EXPECT_EQ(ValueOf(m_document->FindCustomPrimitive(movie), look, "Colour"), "-") << "another class";

    // An object added later gets it as it is made; an object's own value stays.
    const int32_t second = m_document->AddCustomPrimitive(Object("Ticker"));
    EXPECT_EQ(ValueOf(m_document->FindCustomPrimitive(second), look, "Colour"), "red");
    ASSERT_TRUE(m_document->FindCustomPrimitive(second)->SetPropertyValue(look, QStringLiteral("Colour"), Text("blue"), -1));

    // Saved and opened again, the values come back, and a property
    // registered meanwhile joins them with its default.
    const QString saved = Path("00000007.orv");
    ASSERT_TRUE(m_document->SaveMessage(saved));
    RegisterProperty("Look", "Size", "12", "Ticker");
    PromptCollector prompts;
    ASSERT_TRUE(m_document->OpenMessage(saved));
    ASSERT_EQ(Objects().GetSize(), 3u);
    EXPECT_EQ(ValueOf(Objects().At(0), look, "Colour"), "red");
    EXPECT_EQ(ValueOf(Objects().At(2), look, "Colour"), "blue");
    EXPECT_EQ(ValueOf(Objects().At(2), look, "Size"), "12");
    EXPECT_EQ(ValueOf(Objects().At(1), look, "Size"), "-");

    // A removed object takes its container out of the store.
    const QString key = Objects().At(2)->GetPropertyKey();
    ASSERT_TRUE(m_manager.HasContainer(key));
    ASSERT_TRUE(m_document->RemoveCustomPrimitive(Objects().At(2)->GetId()));
    EXPECT_FALSE(m_manager.HasContainer(key));
}

TEST_F(CustomObjectPropertiesTest, Version14HotSpotsKeepTheirCornersAndLinkThroughSaveAndOpen)
{
    const QString older = Path("00000014.orv");
    const Bytes message = Version14Message();
    std::ofstream(older.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(message.data()), static_cast<std::streamsize>(message.size()));
    PromptCollector prompts;
    ASSERT_TRUE(m_document->OpenMessage(older));
    ASSERT_EQ(Objects().GetSize(), 2u);
    const QString saved = Path("00000015.orv");
    ASSERT_TRUE(m_document->SaveMessage(saved));
    // Something else in between, so that nothing read comes from memory.
    ASSERT_TRUE(m_document->OpenMessage(older));
    Objects().RemoveAll();
    m_manager.RemoveAll();

    ASSERT_TRUE(m_document->OpenMessage(saved));
    ASSERT_EQ(Objects().GetSize(), 2u);
    const struct
    {
        const char* name;
        std::string linked;
        std::string other;
    } cases[] = {
        {"HotSpot.1.X1", "10", "50"},
        {"HotSpot.1.Y1", "20", "60"},
        {"HotSpot.1.X2", "30", "70"},
        {"HotSpot.1.Y2", "40", "80"},
        {"Link.Yes.HRef", "http://orvia.tv/href", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueOf(Objects().At(0), kItvNamespace, c.name), c.linked) << c.name;
        EXPECT_EQ(ValueOf(Objects().At(1), kItvNamespace, c.name), c.other) << c.name;
    }
    Variant corner;
    ASSERT_TRUE(Objects().At(0)->GetPropertyValue(kItvNamespace, QStringLiteral("HotSpot.1.X1"), &corner, -1));
    EXPECT_EQ(corner.Type(), VT_I4) << "the corners stay whole numbers";

    // The message stores only each object's key; the property block the container.
    CMemFile body;
    CArchive ar(&body, CArchive::store);
    ar.m_pDocument = m_document.get();
    Objects().Serialize(ar);
    ar.Close();
    const std::string stored(reinterpret_cast<const char*>(body.GetData().data()), body.GetData().size());
    const std::string key = Objects().At(0)->GetPropertyKey().toStdString();
    EXPECT_NE(stored.find(key), std::string::npos);
    EXPECT_EQ(stored.find("HotSpot.1.X1"), std::string::npos);
}

TEST_F(CustomObjectPropertiesTest, AnObjectsMethodGetsAProxyOfItsPluginsRootAndActiveScene)
{
    ASSERT_EQ(m_classes.RegisterObject(QStringLiteral("Ticker")), CRegisteredObjectManager::kFirstPluginClass);
    ASSERT_EQ(m_classes.RegisterEventHandler(QStringLiteral("Ticker"), CRegisteredObjectManager::kUpdate,
                                             QStringLiteral("OnUpdate"), &m_plugin),
              0);
    const int32_t id = m_document->AddCustomPrimitive(Object("Ticker"));
    CCustomPrimitive* ticker = m_document->FindCustomPrimitive(id);

    // A root whose active canvas shows a scene: the proxy carries that scene.
    auto* scene = new ObjectHolder(nullptr, nullptr);
    auto* root = new ObjectHolder("ActiveCanvas", new ObjectHolder("Scene", scene));
    scene->AddRef();
    m_plugin.root = root;
    m_plugin.expectedScene = scene;
    m_document->UpdateCustomPrimitives();
    // The plug-in's own root object, without an active canvas: no scene.
    m_plugin.root = m_root;
    m_plugin.expectedScene = nullptr;
    m_document->UpdateCustomPrimitives();
    // No root object at all: no scene either.
    m_plugin.root = nullptr;
    m_document->UpdateCustomPrimitives();
    EXPECT_EQ(m_plugin.heard, std::vector<std::string>(3, "OnUpdate with the scene expected"));
    root->Release();
    scene->Release();

    // A bare property name belongs to the namespace of the proxy's root object.
    class NotedStore : public automation::ICustomPropertyStore
    {
    public:
        CDispatchObject* FindOrAddProperty(const QString&, const QString& name, int32_t) override
        {
            asked.push_back(name.toStdString());
            return nullptr;
        }
        CDispatchObject* FindProperty(const QString&, const QString&) override { return nullptr; }
        std::vector<std::string> asked;
    } store;
    ScopedService<automation::ICustomPropertyStore> storeService(&store);
    for (CDispatchObject* owner : {static_cast<CDispatchObject*>(m_root), static_cast<CDispatchObject*>(nullptr)}) {
        auto* proxy = new automation::CCustomPrimitiveProxy(ticker, owner);
        Variant property;
        EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Properties"), DISPATCH_METHOD, {Text("Look")}, &property), S_OK);
        proxy->Release();
    }
    EXPECT_EQ(store.asked, (std::vector<std::string>{"MyPlugin::Look", "::Look"}));
}

} // namespace custom_object_properties_test
