// What every element proxy hands a script beside its names and moves: its
// anti-aliasing (always, never, or as its output channel says), its
// continuous-update switch, its custom-property objects (from the plug-in
// host's store, keyed by the element's identifier), the image object built
// on it, and a still in place of a movie, which no other element takes.
// Reached through the element factory and the members by name.

#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/ports/ImageObjects.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace element_switches_test {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::TestPrimitive;

// A dispatch object that says what it was made for.
class MadeObject : public CDispatchObject
{
public:
    explicit MadeObject(QString what) : what(std::move(what)) {}
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map;
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "MadeObject"; }
    QString what;
};

// The custom-property store: notes each request and answers with an object.
class NotingPropertyStore : public ICustomPropertyStore
{
public:
    struct Request
    {
        QString key;
        QString name;
        int32_t kind;
    };
    CDispatchObject* FindOrAddProperty(const QString& key, const QString& name, int32_t kind) override
    {
        requests.push_back({key, name, kind});
        return new MadeObject(name);
    }
    CDispatchObject* FindProperty(const QString&, const QString&) override { return nullptr; }
    std::vector<Request> requests;
};

// Image objects built on an element know which element.
class ElementImages : public IImageObjects
{
public:
    CDispatchObject* NewImageObject() override { return nullptr; }
    CDispatchObject* NewImageObjectOfElement(CDispatchObject& element) override
    {
        return new MadeObject(QString::fromLatin1(element.ClassName()));
    }
};

// Node proxies of a factory: plain objects the test owns.
class PlainNodeProxy : public IAutomationProxy
{
public:
    void Release() override { ++releases; }
    int releases = 0;
};
class PlainNodeProxies : public INodeProxyFactory
{
public:
    IAutomationProxy* CreateNodeProxy(CNode&) override
    {
        made.push_back(std::make_unique<PlainNodeProxy>());
        return made.back().get();
    }
    std::vector<std::unique_ptr<PlainNodeProxy>> made;
};

Variant Get(CDispatchObject& object, const char* name)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
    return result;
}

void Put(CDispatchObject& object, const char* name, Variant value)
{
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr), S_OK)
        << name;
}

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
        << name;
    return result;
}

// What an object-valued member answered, kept for the test's end.
class Keeper
{
public:
    ~Keeper()
    {
        for (CDispatchObject* object : m_objects)
            object->Release();
    }
    MadeObject* Keep(const Variant& value)
    {
        CDispatchObject* object = DispatchOf(value);
        if (!object)
            return nullptr;
        m_objects.push_back(object);
        return dynamic_cast<MadeObject*>(object);
    }

private:
    std::vector<CDispatchObject*> m_objects;
};

class ElementSwitches : public ::testing::Test
{
protected:
    void SetUp() override { m_scene.SetDefaultFrameBuffer(&m_output); }
    void TearDown() override
    {
        for (CDispatchObject* proxy : m_proxies)
            proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
    }
    CNode* AddNode(int32_t typeId)
    {
        auto* node = new CNode(new TestPrimitive(typeId), &m_scene, true);
        EXPECT_EQ(m_scene.AddLink(node, nullptr, m_nextId, true), m_nextId);
        ++m_nextId;
        return node;
    }
    CElementProxy& ProxyOf(CNode* node)
    {
        CElementProxy* proxy = CreateElementProxy(-1, node->GetPrimitive(), nullptr);
        m_proxies.push_back(proxy);
        return *proxy;
    }

    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    // Outlives the element proxies that hold its node proxies.
    PlainNodeProxies m_nodeProxies;
    std::vector<CDispatchObject*> m_proxies;
    int32_t m_nextId = 1;
};

TEST_F(ElementSwitches, AntiAliasFollowsTheOutputUntilAScriptSetsIt)
{
    CNode* node = AddNode(ptype::TextWindow);
    CPrimitive& primitive = *node->GetPrimitive();
    CElementProxy& proxy = ProxyOf(node);
    ASSERT_EQ(primitive.GetAntiAliasMode(), CPrimitive::kAntiAliasAsOutput);
    struct Step
    {
        const char* what;
        bool outputOn;
        int set; // -1: nothing set
        bool reads;
        int32_t mode;
    };
    const Step steps[] = {
        {"as the output: off", false, -1, false, CPrimitive::kAntiAliasAsOutput},
        {"as the output: on", true, -1, true, CPrimitive::kAntiAliasAsOutput},
        {"set off, the output on", true, 0, false, CPrimitive::kAntiAliasNever},
        {"set on, the output off", false, 1, true, CPrimitive::kAntiAliasAlways},
    };
    for (const Step& step : steps) {
        m_output.antialiased = step.outputOn;
        if (step.set >= 0)
            Put(proxy, "AntiAlias", Variant::FromBool(step.set != 0));
        EXPECT_EQ(Get(proxy, "AntiAlias").Bool() != 0, step.reads) << step.what;
        EXPECT_EQ(primitive.GetAntiAliasMode(), step.mode) << step.what;
    }

    // Following the output with no output: not anti-aliased.
    primitive.SetAntiAliasMode(CPrimitive::kAntiAliasAsOutput);
    m_scene.SetDefaultFrameBuffer(nullptr);
    EXPECT_FALSE(Get(proxy, "AntiAlias").Bool());
}

TEST_F(ElementSwitches, ContinuousIsThePrimitivesOwnSwitch)
{
    CNode* clock = AddNode(ptype::ClockTimer);
    CNode* other = AddNode(ptype::ClockTimer);
    CElementProxy& proxy = ProxyOf(clock);
    EXPECT_FALSE(Get(proxy, "Continuous").Bool());
    Put(proxy, "continuous", Variant::FromBool(true));
    EXPECT_TRUE(clock->GetPrimitive()->GetContinuous());
    EXPECT_TRUE(Get(proxy, "Continuous").Bool());
    EXPECT_FALSE(other->GetPrimitive()->GetContinuous()) << "another element keeps its own";
    Put(proxy, "Continuous", Variant::FromBool(false));
    EXPECT_FALSE(clock->GetPrimitive()->GetContinuous());
}

TEST_F(ElementSwitches, PropertiesComeFromTheStoreUnderTheElementsIdentifier)
{
    CNode* node = AddNode(ptype::Image2D);
    CElementProxy& proxy = ProxyOf(node);
    Keeper kept;
    EXPECT_EQ(kept.Keep(Call(proxy, "Properties", {Variant::FromString(QStringLiteral("Score"))})), nullptr)
        << "without the plug-in host's store there are no property objects";

    NotingPropertyStore store;
    ScopedService<ICustomPropertyStore> installed(&store);
    const MadeObject* property = kept.Keep(Call(proxy, "Properties", {Variant::FromString(QStringLiteral("Score"))}));
    ASSERT_NE(property, nullptr);
    ASSERT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(store.requests[0].key, Get(proxy, "UniqueID").String()) << "the container is the element's";
    EXPECT_EQ(store.requests[0].name, QStringLiteral("::Score")) << "no client context: the bare prefix";
    EXPECT_EQ(store.requests[0].kind, ptype::Image2D);

    // With a node proxy a bare name is the application's own namespace;
    // a qualified one stays as it is.
    ScopedService<INodeProxyFactory> proxies(&m_nodeProxies);
    CElementProxy& withNode = ProxyOf(node);
    struct Case
    {
        const char* asked;
        const char* stored;
    };
    const Case cases[] = {{"Score", "::Score"}, {"Sport::Score", "Sport::Score"}};
    for (const Case& c : cases) {
        kept.Keep(Call(withNode, "Properties", {Variant::FromString(QString::fromLatin1(c.asked))}));
        EXPECT_EQ(store.requests.back().name, QString::fromLatin1(c.stored)) << c.asked;
        EXPECT_EQ(store.requests.back().key, store.requests[0].key);
    }
}

TEST_F(ElementSwitches, ImageIsAnImageObjectBuiltOnTheElement)
{
    CElementProxy& proxy = ProxyOf(AddNode(ptype::DirectionalLight));
    Keeper kept;
    EXPECT_EQ(kept.Keep(Get(proxy, "Image")), nullptr) << "without the image objects there is none";
    ElementImages images;
    ScopedService<IImageObjects> installed(&images);
    for (const char* member : {"Image", "RGBAImage"}) {
        const MadeObject* image = kept.Keep(Get(proxy, member));
        ASSERT_NE(image, nullptr) << member;
        EXPECT_EQ(image->what, QStringLiteral("CElementProxy")) << member;
    }
}

TEST_F(ElementSwitches, TheIdentifierHandedOutIsLoggedForThePlugIns)
{
    test::LogCapture log;
    CNode* node = AddNode(ptype::Image2D);
    node->SetName(QStringLiteral("Logo"));
    const QString id = Get(ProxyOf(node), "UniqueID").String();
    ASSERT_FALSE(id.isEmpty());
    // A proxy of the node without a primitive of its own: none to hand out.
    auto* bare = new CElementProxy(nullptr, node);
    m_proxies.push_back(bare);
    EXPECT_EQ(Get(*bare, "UniqueID").String(), QString());
    const auto lines = log.LevelLines("Plugin");
    const std::pair<int, std::string> expected[] = {
        {1, "UniqueID " + id.toStdString() + " returned for element Logo"},
        {3, "UniqueID  not avail for element Logo"},
    };
    for (const auto& line : expected) {
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const auto& got) {
                                   return got.first == line.first && got.second.find(line.second) != std::string::npos;
                               }),
                  lines.end())
            << line.second;
    }
}

TEST_F(ElementSwitches, OnlyAMovieTakesAStill)
{
    CElementProxy& proxy = ProxyOf(AddNode(ptype::Image2D));
    EXPECT_FALSE(Call(proxy, "ThumbnailImage", {Variant::FromString(QStringLiteral("/stills/a.png"))}).Bool());
    EXPECT_FALSE(Call(proxy, "ThumbnailImage", {Variant::FromI4(3)}).Bool());
}

} // namespace element_switches_test
