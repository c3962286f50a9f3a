// The data provider's parameters as scripts reach them through the root
// object (GetParameterList, ParameterList, Parameter) and the list and
// parameter objects it hands out, on a small library faked behind the
// automation layer's port.

#include "automation/ports/ParameterLists.h"
#include "automation/root/OrviaObject.h"
#include "automation/sceneproxy/SceneParameterList.h"
#include "scene/safety/LivenessToken.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeParameter : public IAutomationParameter
{
public:
    QString Name() const override { return name; }
    bool SetName(const QString& text) override
    {
        name = text;
        return true;
    }
    QString Value() const override { return value; }
    bool SetValue(const QString& text) override
    {
        value = text;
        return true;
    }
    QString name;
    QString value;
};

// Parameters in the order added; a key given twice replaces its value.
class FakeList : public IAutomationParameterList
{
public:
    int32_t Count() const override { return counts ? static_cast<int32_t>(items.size()) : -1; }
    bool AddParameter(const QString& key, const QString& value) override
    {
        if (key.isEmpty())
            return false;
        Put(key, value);
        return true;
    }
    void DeleteParameter(const QString& key) override { std::erase_if(items, [&](const auto& i) { return i.first == key; }); }
    bool Exists(const QString& key) const override { return Find(key) != nullptr; }
    QString GetParameter(const QString& key) const override { return Find(key) ? *Find(key) : QString(); }
    bool SetParameter(const QString& key, const QString& value) override { return AddParameter(key, value); }
    QString ToXml() const override
    {
        QString xml;
        for (const auto& [key, value] : items)
            xml += key + QLatin1Char('=') + value + QLatin1Char(';');
        return xml;
    }
    bool FromXml(const QString& xml) override
    {
        items.clear();
        for (const QString& pair : xml.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype at = pair.indexOf(QLatin1Char('='));
            if (at <= 0)
                return false;
            Put(pair.left(at), pair.mid(at + 1));
        }
        return true;
    }
    bool SaveToXmlFile(const QString&) const override { return false; }
    bool LoadFromXmlFile(const QString&) override { return false; }
    bool KeyAt(int32_t index, QString* key) const override
    {
        if (index < 0 || index >= static_cast<int32_t>(items.size()))
            return false;
        *key = items[static_cast<size_t>(index)].first;
        return true;
    }
    QString ValueAt(int32_t index) const override
    {
        QString key;
        return KeyAt(index, &key) ? items[static_cast<size_t>(index)].second : QString();
    }
    QString ExecuteXml(const QString& xml) override { return QStringLiteral("answered ") + xml; }
    void AddItem(const IAutomationParameter& parameter) override { Put(parameter.Name(), parameter.Value()); }
    void GetItem(const QString& key, IAutomationParameter& parameter) const override
    {
        parameter.SetName(key);
        parameter.SetValue(GetParameter(key));
    }
    void AddRange(const IAutomationParameterList& other) override
    {
        for (const auto& [key, value] : static_cast<const FakeList&>(other).items)
            Put(key, value);
    }
    void SetRange(const IAutomationParameterList& other) override
    {
        for (const auto& [key, value] : static_cast<const FakeList&>(other).items) {
            if (Exists(key))
                Put(key, value);
        }
    }
    void RemoveRange(const IAutomationParameterList& other) override
    {
        for (const auto& item : static_cast<const FakeList&>(other).items)
            DeleteParameter(item.first);
    }
    void RemoveRangeByKeys(const QStringList& keys) override
    {
        for (const QString& key : keys)
            DeleteParameter(key);
    }
    void GetRange(const QStringList& keys, IAutomationParameterList& into) const override
    {
        for (const QString& key : keys) {
            if (Exists(key))
                into.AddParameter(key, GetParameter(key));
        }
    }

    const QString* Find(const QString& key) const
    {
        for (const auto& item : items) {
            if (item.first == key)
                return &item.second;
        }
        return nullptr;
    }
    void Put(const QString& key, const QString& value)
    {
        for (auto& item : items) {
            if (item.first == key) {
                item.second = value;
                return;
            }
        }
        items.emplace_back(key, value);
    }
    std::vector<std::pair<QString, QString>> items;
    bool counts = true;
};

class FakeLibrary : public IParameterLibrary
{
public:
    std::shared_ptr<IAutomationParameterList> ApplicationList() override { return application; }
    std::shared_ptr<IAutomationParameterList> CreateList() override { return std::make_shared<FakeList>(); }
    std::shared_ptr<IAutomationParameter> CreateParameter() override { return std::make_shared<FakeParameter>(); }
    std::shared_ptr<IAutomationParameterList> SceneList(IParameterList&) override { return nullptr; }
    std::shared_ptr<FakeList> application = std::make_shared<FakeList>();
};

class ParameterListsTest : public ::testing::Test
{
protected:
    ~ParameterListsTest() override
    {
        for (CDispatchObject* object : made)
            object->Release();
        root->Release();
    }
    Variant Call(CDispatchObject* object, const char* name, std::vector<Variant> arguments = {},
                 uint16_t flags = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    }
    // An object a member returned, released with the fixture.
    CDispatchObject* Object(CDispatchObject* from, const char* name, std::vector<Variant> arguments = {})
    {
        CDispatchObject* object = DispatchOf(Call(from, name, std::move(arguments)));
        if (object)
            made.push_back(object);
        return object;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }
    // A new list of the root object filled with `pairs` ("key=value;...").
    CDispatchObject* ListOf(const char* pairs)
    {
        CDispatchObject* list = Object(root, "ParameterList");
        EXPECT_EQ(Call(list, "FromXML", {Text(pairs)}), Variant::FromBool(true));
        return list;
    }
    static QString Xml(const std::shared_ptr<FakeList>& list) { return list->ToXml(); }

    FakeLibrary library;
    ScopedService<IParameterLibrary> installed{&library};
    COrviaObject* root = new COrviaObject;
    std::vector<CDispatchObject*> made;
};

TEST_F(ParameterListsTest, TheApplicationsListIsSharedAndNewOnesAreEmpty)
{
    CDispatchObject* application = Object(root, "GetParameterList");
    ASSERT_NE(application, nullptr);
    // A value given as a number is stored as its text and read back as one.
    EXPECT_EQ(Call(application, "AddParameter", {Text("n"), Variant::FromI4(5)}), Variant::FromBool(true));
    EXPECT_EQ(library.application->GetParameter(QStringLiteral("n")), QStringLiteral("5")) << "the application's own list";
    EXPECT_EQ(Call(Object(root, "GetParameterList"), "GetParameter", {Text("n")}), Text("5"));
    EXPECT_EQ(Call(application, "AddParameter", {Text(""), Text("x")}), Variant::FromBool(false)) << "refused";
    EXPECT_EQ(Call(application, "Count", {}, DISPATCH_PROPERTYGET), Variant::FromI4(1));
    EXPECT_EQ(Call(Object(root, "ParameterList"), "Count", {}, DISPATCH_PROPERTYGET), Variant::FromI4(0));
    library.application->counts = false;
    EXPECT_EQ(Call(application, "Count", {}, DISPATCH_PROPERTYGET), Variant::FromI4(-1)) << "a list that does not tell";

    EXPECT_EQ(Call(application, "Exists", {Text("n")}), Variant::FromBool(true));
    EXPECT_EQ(Call(application, "DeleteParameter", {Text("n")}), Variant::FromBool(true));
    EXPECT_EQ(Call(application, "Exists", {Text("n")}), Variant::FromBool(false));
    EXPECT_EQ(Call(application, "SetParameter", {Text("k"), Variant::FromR8(1.5)}), Variant::FromBool(true));
    EXPECT_EQ(Call(application, "KeyAt", {Variant::FromI4(0)}), Text("k"));
    EXPECT_EQ(Call(application, "ValueAt", {Variant::FromI4(0)}), Text("1.5"));
    EXPECT_EQ(Call(application, "KeyAt", {Variant::FromI4(1)}), Text("")) << "past the end";
    EXPECT_EQ(Call(application, "ToXML"), Text("k=1.5;"));
    EXPECT_EQ(Call(application, "ExecuteXML", {Variant::FromI4(7)}), Text("answered 7"));
}

// The list stays while a proxy holds it, also after the library let it go.
TEST_F(ParameterListsTest, AProxyKeepsItsList)
{
    CDispatchObject* application = Object(root, "GetParameterList");
    Call(application, "AddParameter", {Text("kept"), Text("yes")});
    library.application = std::make_shared<FakeList>();
    EXPECT_EQ(Call(application, "GetParameter", {Text("kept")}), Text("yes"));
}

TEST_F(ParameterListsTest, ItemsByNameOrPositionOnly)
{
    CDispatchObject* list = ListOf("a=1;b=2;");
    test::LogCapture log;
    struct Case
    {
        const char* what;
        Variant index;
        const char* name; // null: no parameter
    };
    const Case cases[] = {
        {"a name", Text("b"), "b"},
        {"a 32-bit position", Variant::FromI4(0), "a"},
        {"a 16-bit position", Variant::FromI2(1), "b"},
        {"a name the list lacks", Text("c"), nullptr},
        {"a position past the end", Variant::FromI4(2), nullptr},
        {"a double is no position", Variant::FromR8(1.0), nullptr},
    };
    int invalid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDispatchObject* item = Object(list, "Item", {c.index});
        if (!c.name) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(log.Count("KOVA", "Invalid parameter"), static_cast<size_t>(++invalid));
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Call(item, "Name", {}, DISPATCH_PROPERTYGET), Text(c.name));
    }
    // An item is a copy: a new value changes it, not the list.
    CDispatchObject* a = Object(list, "Item", {Text("a")});
    Call(a, "Value", {Variant::FromI4(9)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(Call(a, "Value", {}, DISPATCH_PROPERTYGET), Text("9"));
    EXPECT_EQ(Call(list, "GetParameter", {Text("a")}), Text("1"));
}

TEST_F(ParameterListsTest, RangesTakeListsNamesOrArraysAndIgnoreOtherObjects)
{
    CDispatchObject* list = ListOf("a=1;b=2;c=3;");
    CDispatchObject* range = Object(list, "GetRange", {Text("b")});
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(Call(range, "ToXML"), Text("b=2;"));
    EXPECT_EQ(Object(list, "GetRange", {Variant::FromArray({})}), nullptr) << "no names";
    CDispatchObject* two = Object(list, "GetRange", {Variant::FromArray({Text("a"), Text("c"), Text("z")})});
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(Call(two, "ToXML"), Text("a=1;c=3;"));

    // Removed by another list, by one name, by an array of names.
    Call(list, "RemoveRange", {DispatchValue(range)});
    EXPECT_EQ(Call(list, "ToXML"), Text("a=1;c=3;"));
    Call(list, "RemoveRange", {Text("a")});
    EXPECT_EQ(Call(list, "ToXML"), Text("c=3;"));
    Call(list, "RemoveRange", {Variant::FromArray({Text("c")})});
    EXPECT_EQ(Call(list, "ToXML"), Text(""));

    // Add takes a parameter or a whole list; a foreign object changes nothing.
    CDispatchObject* parameter = Object(root, "Parameter");
    Call(parameter, "Name", {Text("p")}, DISPATCH_PROPERTYPUT);
    Call(parameter, "Value", {Variant::FromI4(4)}, DISPATCH_PROPERTYPUT);
    Call(list, "Add", {DispatchValue(parameter)});
    Call(list, "Add", {DispatchValue(two)});
    Call(list, "Add", {DispatchValue(root)});
    Call(list, "AddRange", {DispatchValue(root)});
    Call(list, "SetRange", {DispatchValue(parameter)});
    EXPECT_EQ(Call(list, "ToXML"), Text("p=4;a=1;c=3;"));
    // SetRange changes only what the list has.
    Call(list, "SetRange", {DispatchValue(ListOf("a=7;q=8;"))});
    EXPECT_EQ(Call(list, "ToXML"), Text("p=4;a=7;c=3;"));
}

TEST_F(ParameterListsTest, WithoutTheLibraryTheRootObjectHandsOutNothing)
{
    ScopedService<IParameterLibrary> none{nullptr};
    for (const char* member : {"GetParameterList", "ParameterList", "Parameter"}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(Object(root, member), nullptr);
    }
}

// A scene's own list, as its scene object hands it out: the scene's while
// it lives; once the scene is gone the script's list answers empty and
// never reaches the list the scene had.
TEST_F(ParameterListsTest, AScenesListAnswersEmptyOnceTheSceneIsGone)
{
    auto token = std::make_shared<LivenessToken>();
    auto own = std::make_shared<FakeList>();
    CSceneParameterList list(token, own);
    EXPECT_TRUE(list.AddParameter(QStringLiteral("Team"), QStringLiteral("Reds")));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetParameter(QStringLiteral("Team")), QStringLiteral("Reds"));

    token->Detach();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Exists(QStringLiteral("Team")));
    EXPECT_EQ(list.GetParameter(QStringLiteral("Team")), QString());
    EXPECT_FALSE(list.AddParameter(QStringLiteral("Score"), QStringLiteral("3")));
    EXPECT_FALSE(list.FromXml(QStringLiteral("a=1;")));
    list.DeleteParameter(QStringLiteral("Team"));
    QString key;
    EXPECT_FALSE(list.KeyAt(0, &key));
    EXPECT_EQ(Xml(own), QStringLiteral("Team=Reds;")) << "nothing reached the scene's list";
}

} // namespace
