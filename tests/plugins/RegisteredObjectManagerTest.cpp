// The registry of object classes as plug-ins reach it through their root
// object: built-in classes with their type ids, the plug-ins' own from 512
// on, one method per class event, and the class names of a registration's
// mask turned into class ids ("AllOrvia" for the built-in classes).

#include "plugins/objects/RegisteredObjectManager.h"

#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginRegistrations.h"
#include "automation/root/OrviaObject.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace registered_objects_test {

using namespace orvia;
using orvia::plugins::CRegisteredObjectManager;

// Keeps the kinds a property registration was given.
class KindsHeard : public automation::IPluginRegistrations
{
public:
    void RegisterProperty(const QString&, const QString&, int32_t, const Variant&, const std::vector<int32_t>& kinds,
                          const QString&) override
    {
        heard = kinds;
    }
    void AddPropertyEditor(const QString&, const QString&, const std::vector<int32_t>&) override {}
    void UnregisterAll() override {}
    int32_t NamespaceCount() const override { return 0; }
    std::vector<int32_t> heard;
};

class RegisteredObjectManagerTest : public ::testing::Test
{
protected:
    RegisteredObjectManagerTest() { m_root->SetContext(QStringLiteral("MyPlugin")); }
    ~RegisteredObjectManagerTest() override { m_root->Release(); }
    Variant Call(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(m_root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }
    int32_t IdOf(const char* name) const
    {
        int32_t id = -2;
        return m_classes.LookupObject(QString::fromLatin1(name), &id) ? id : -2;
    }
    // The kinds a property registration with the mask reaches.
    std::vector<int32_t> KindsOf(const Variant& mask)
    {
        Call("RegisterObjectProperty", {Text("Colours"), Text("Fill"), Variant::FromI4(8), Text("red"), mask, Text("")});
        return m_kinds.heard;
    }

    CRegisteredObjectManager m_classes;
    ScopedService<automation::IObjectClasses> m_classesService{&m_classes};
    KindsHeard m_kinds;
    ScopedService<automation::IPluginRegistrations> m_kindsService{&m_kinds};
    automation::COrviaObject* m_root = new automation::COrviaObject;
};

TEST_F(RegisteredObjectManagerTest, PluginClassesNumberFrom512AndNamesAreTakenOnce)
{
    EXPECT_EQ(IdOf("OrviaMovie"), 27);
    EXPECT_EQ(IdOf("OrviaGeneric"), -1);
    EXPECT_EQ(Call("RegisterObject", {Text("Ticker")}), Variant::FromI4(0));
    EXPECT_EQ(Call("RegisterObject", {Text("Weather")}), Variant::FromI4(0));
    EXPECT_EQ(IdOf("Ticker"), 512);
    EXPECT_EQ(IdOf("Weather"), 513);
    EXPECT_EQ(Call("RegisterObject", {Text("OrviaGroup")}), Variant::FromI4(-1)) << "a built-in name";
    EXPECT_EQ(IdOf("OrviaGroup"), 0) << "the first registration stays";
    EXPECT_EQ(IdOf("ticker"), -2) << "names are case-sensitive";
    EXPECT_EQ(m_classes.RegisterObject(QStringLiteral("Ticker")), CRegisteredObjectManager::kNoClass);
    EXPECT_EQ(m_classes.RegisterObject(QStringLiteral("Clock")), 514) << "a refused name uses no id";
}

TEST_F(RegisteredObjectManagerTest, EachEventOfAClassTakesOneMethod)
{
    Call("RegisterObject", {Text("Ticker")});
    const struct
    {
        const char* className;
        int32_t event;
        int32_t result;
    } cases[] = {
        {"Ticker", 3, 0}, {"Ticker", 3, -1}, {"Ticker", 1, 0}, {"Nobody", 1, -1}, {"OrviaMovie", 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call("RegisterObjectEventHandler", {Text(c.className), Variant::FromI4(c.event), Text("OnEvent")}),
                  Variant::FromI4(c.result))
            << c.className << " " << c.event;
}

TEST_F(RegisteredObjectManagerTest, AMaskGivesTheIdsOfItsRegisteredNames)
{
    Call("RegisterObject", {Text("Ticker")});
    EXPECT_EQ(KindsOf(Variant::FromArray({Text("OrviaMovie"), Text("Nope"), Text("Ticker")})),
              (std::vector<int32_t>{27, 512}));
    EXPECT_EQ(KindsOf(Text("Orvia2DObject")), std::vector<int32_t>{4});
    const std::vector<int32_t> all = KindsOf(Variant::FromArray({Text("AllOrvia"), Text("Ticker")}));
    ASSERT_EQ(all.size(), 28u) << "the built-in classes only";
    EXPECT_EQ(all.front(), 4);
    EXPECT_EQ(all.back(), 41);
    EXPECT_TRUE(KindsOf(Variant::FromArray({Text("Nope")})).empty());
}

} // namespace registered_objects_test
