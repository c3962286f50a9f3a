// The registrations a plug-in makes through its root object, called by
// name through the dispatch table, on the plug-in host's registries faked
// behind their port: object classes refused by name the second time,
// namespaces qualified by the plug-in's name, masks that are no texts
// raised as a script error, the registry emptied with its numbering
// starting again, and its namespaces and classes' custom properties handed
// out.

#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginRegistrations.h"
#include "automation/root/OrviaObject.h"
#include "document/ports/MacroEngine.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeClasses : public IObjectClasses
{
public:
    int32_t RegisterObject(const QString& name) override
    {
        if (!classes.insert(name).second)
            return -1;
        return nextClass++;
    }
    int32_t RegisterEventHandler(const QString& objectName, int32_t event, const QString&, IAutomationPlugin*) override
    {
        if (classes.count(objectName) == 0 || !handlers.insert({objectName, event}).second)
            return -1;
        return 0;
    }
    std::vector<int32_t> KindsFromMask(const std::vector<QString>& mask) const override
    {
        return std::vector<int32_t>(mask.size(), 5);
    }
    bool LookupObject(const QString& name, int32_t* classId) const override
    {
        *classId = 5;
        return classes.count(name) != 0;
    }
    QString ClassName(int32_t) const override { return {}; }

    std::set<QString> classes;
    std::set<std::pair<QString, int32_t>> handlers;
    int32_t nextClass = 512;
};

class FakeRegistrations : public IPluginRegistrations
{
public:
    static constexpr int32_t kFirstNamespace = 2330;

    explicit FakeRegistrations(const std::set<QString>& classes) : knownClasses(classes) {}
    ~FakeRegistrations() override { handed->Release(); }

    void RegisterProperty(const QString& ns, const QString& property, int32_t, const Variant& defaultValue,
                          const std::vector<int32_t>& kinds, const QString&) override
    {
        if (namespaces.count(ns) == 0)
            namespaces[ns] = nextNamespace++;
        properties.push_back(ns + QLatin1Char('/') + property + QLatin1Char('=') + defaultValue.String());
        lastKinds = kinds;
    }
    void AddPropertyEditor(const QString& ns, const QString& progId, const std::vector<int32_t>&) override
    {
        editors.insert(editors.begin(), ns + QLatin1Char('/') + progId);
    }
    void UnregisterAll() override
    {
        namespaces.clear();
        properties.clear();
        editors.clear();
        nextNamespace = kFirstNamespace;
    }
    int32_t NamespaceCount() const override { return static_cast<int32_t>(namespaces.size()); }
    CDispatchObject* NamespaceAt(int32_t index) override
    {
        asked.push_back(index);
        return Handed();
    }
    CDispatchObject* CustomPropertiesOf(const QString& objectClass) override
    {
        return knownClasses.count(objectClass) ? Handed() : nullptr;
    }
    CDispatchObject* Handed()
    {
        handed->AddRef();
        return handed;
    }

    // The object the registry hands out.
    class Handout : public CDispatchObject
    {
    public:
        const CDispatchMap& DispatchMap() const override
        {
            static const CDispatchMap map;
            return map;
        }
        const char* ClassName() const override { return "Handout"; }
    };

    // The object classes registered through the classes' fake.
    const std::set<QString>& knownClasses;
    std::map<QString, int32_t> namespaces;
    int32_t nextNamespace = kFirstNamespace;
    std::vector<QString> properties;
    std::vector<QString> editors;
    std::vector<int32_t> lastKinds;
    std::vector<int32_t> asked;
    Handout* handed = new Handout;
};

class PluginRegistrationsTest : public ::testing::Test
{
protected:
    PluginRegistrationsTest() { root->SetContext(QStringLiteral("MyPlugin")); }
    ~PluginRegistrationsTest() override { root->Release(); }
    Variant Call(const char* name, std::vector<Variant> arguments, HRESULT expected = S_OK)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), expected)
            << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }
    Variant Property(const char* ns, const char* name, const Variant& mask, HRESULT expected = S_OK)
    {
        return Call("RegisterObjectProperty", {Text(ns), Text(name), Variant::FromI4(8), Text("red"), mask, Text("")},
                    expected);
    }

    FakeClasses classes;
    ScopedService<IObjectClasses> classesInstalled{&classes};
    FakeRegistrations registry{classes.classes};
    ScopedService<IPluginRegistrations> installed{&registry};
    COrviaObject* root = new COrviaObject;
};

TEST_F(PluginRegistrationsTest, AnObjectClassIsRegisteredOnce)
{
    EXPECT_EQ(Call("RegisterObject", {Text("Ticker")}), Variant::FromI4(0));
    EXPECT_EQ(Call("RegisterObject", {Text("Ticker")}), Variant::FromI4(-1));
    EXPECT_EQ(Call("RegisterObjectEventHandler", {Text("Ticker"), Variant::FromI4(2), Text("OnUpdate")}), Variant::FromI4(0));
    EXPECT_EQ(Call("RegisterObjectEventHandler", {Text("Ticker"), Variant::FromI4(2), Text("Again")}), Variant::FromI4(-1));
    EXPECT_EQ(Call("RegisterObjectEventHandler", {Text("Nobody"), Variant::FromI4(2), Text("OnUpdate")}), Variant::FromI4(-1));
}

TEST_F(PluginRegistrationsTest, NamespacesAreThePluginsUnlessQualified)
{
    EXPECT_EQ(Property("Colors", "Fill", Variant::FromArray({Text("Image"), Text("Text")})), Variant::FromI4(0));
    EXPECT_EQ(Property("Other::Colors", "Fill", Text("Image")), Variant::FromI4(0));
    EXPECT_EQ(registry.properties,
              (std::vector<QString>{QStringLiteral("MyPlugin::Colors/Fill=red"), QStringLiteral("Other::Colors/Fill=red")}));
    EXPECT_EQ(registry.lastKinds.size(), 1u);
    Call("RegisterObjectPropertyEditor", {Text("Colors"), Text("My.Editor"), Text("Image")});
    EXPECT_EQ(registry.editors, std::vector<QString>{QStringLiteral("MyPlugin::Colors/My.Editor")});
    EXPECT_EQ(root->InvokeByName(QStringLiteral("NamespaceCount"), DISPATCH_PROPERTYGET, {}, nullptr), S_OK);
}

class RegistrationMacro : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

TEST_F(PluginRegistrationsTest, AMaskThatIsNoTextIsAScriptError)
{
    Property("Colors", "Fill", Variant::FromArray({Variant::FromDispatch(nullptr)}));
    EXPECT_TRUE(registry.properties.empty()) << "outside a macro the frame keeps the error to itself";
    RegistrationMacro macro;
    ScopedService<IMacroEngine> running{&macro};
    Property("Colors", "Fill", Variant::FromArray({Variant::FromDispatch(nullptr)}), DISP_E_EXCEPTION);
    Call("RegisterObjectPropertyEditor", {Text("Colors"), Text("My.Editor"), Variant::FromI4(3)}, DISP_E_EXCEPTION);
    EXPECT_TRUE(registry.properties.empty());
    EXPECT_TRUE(registry.editors.empty());
}

TEST_F(PluginRegistrationsTest, UnregisterAllStartsTheNumberingAgain)
{
    Property("First", "A", Text("Image"));
    Property("Second", "B", Text("Image"));
    EXPECT_EQ(registry.namespaces.at(QStringLiteral("MyPlugin::Second")), 2331);
    Variant count;
    root->InvokeByName(QStringLiteral("NamespaceCount"), DISPATCH_PROPERTYGET, {}, &count);
    EXPECT_EQ(count, Variant::FromI4(2));
    Call("UnregisterAll", {});
    Property("Third", "C", Text("Image"));
    EXPECT_EQ(registry.namespaces.at(QStringLiteral("MyPlugin::Third")), 2330);
}

TEST_F(PluginRegistrationsTest, NamespacesAndCustomPropertiesComeFromTheRegistry)
{
    Property("First", "A", Text("Image"));
    Property("Second", "B", Text("Image"));
    struct Case
    {
        int32_t index;
        bool handed;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        Variant result = Call("Namespace", {Variant::FromI4(c.index)});
        EXPECT_EQ(result.Dispatch() != nullptr, c.handed) << c.index;
        if (auto* object = static_cast<CDispatchObject*>(result.Dispatch()))
            object->Release();
    }
    EXPECT_EQ(registry.asked, (std::vector<int32_t>{0, 1})) << "the count bounds the index";
    Call("RegisterObject", {Text("Ticker")});
    Variant properties = Call("CustomProperties", {Text("Ticker")});
    EXPECT_NE(properties.Dispatch(), nullptr);
    if (auto* object = static_cast<CDispatchObject*>(properties.Dispatch()))
        object->Release();
    EXPECT_EQ(Call("CustomProperties", {Text("Nobody")}).Dispatch(), nullptr);
}

TEST(PluginRegistrationsAbsentTest, WithoutARegistryTheMembersAnswerNull)
{
    auto* root = new COrviaObject;
    Variant result;
    EXPECT_EQ(root->InvokeByName(QStringLiteral("Namespace"), DISPATCH_METHOD, {Variant::FromI4(0)}, &result), S_OK);
    EXPECT_EQ(result.Dispatch(), nullptr);
    EXPECT_EQ(root->InvokeByName(QStringLiteral("CustomProperties"), DISPATCH_METHOD,
                                 {Variant::FromString(QStringLiteral("Ticker"))}, &result),
              S_OK);
    EXPECT_EQ(result.Dispatch(), nullptr);
    root->Release();
}

} // namespace
