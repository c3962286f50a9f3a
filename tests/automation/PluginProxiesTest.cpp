// The plug-in collection and plug-in objects as a script reaches them
// through the root object's Plugins, over a plug-in list faked behind its
// port; the key a plug-in keeps for its serialised records; and the file
// kinds plug-ins add to the export's table of file kinds.

#include "automation/ports/PluginList.h"
#include "automation/root/OrviaObject.h"
#include "document/export/ExportFileTypes.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakePlugin : public IAutomationPlugin
{
public:
    FakePlugin(const char* progId, const char* title) : progId(QString::fromLatin1(progId)), title(QString::fromLatin1(title)) {}
    QString Title() const override { return title; }
    QString ProgID() const override { return progId; }
    QString Vendor() const override { return QStringLiteral("Vendor"); }
    QString Filename() const override { return progId + QStringLiteral(".so"); }
    QByteArray StoredKeyText() const override { return key; }
    void Execute(const QString& method, const Variant& argument) override { calls.push_back({method, argument}); }
    bool CreateTextureSource(const QString&, const std::array<int32_t, 3>&) override { return false; }
    IPluginTextureSource* TextureSource() override { return nullptr; }

    QString progId;
    QString title;
    QByteArray key;
    std::vector<std::pair<QString, Variant>> calls;
};

class FakePluginList : public IPluginList
{
public:
    size_t Count() const override { return loaded.size(); }
    IAutomationPlugin* At(size_t position) const override
    {
        return position < loaded.size() ? loaded[position].get() : nullptr;
    }
    IAutomationPlugin* FindByProgID(const QString& name) const override
    {
        for (const auto& plugin : loaded)
            if (plugin->progId.compare(name, Qt::CaseInsensitive) == 0)
                return plugin.get();
        return nullptr;
    }
    IAutomationPlugin* FindByTitle(const QString& name) const override
    {
        for (const auto& plugin : loaded)
            if (plugin->title.compare(name, Qt::CaseInsensitive) == 0)
                return plugin.get();
        return nullptr;
    }
    IAutomationPlugin* InInitialization() const override { return initializing; }
    bool RegisterMenuItem(const QString&, const QString&, const QString&) override { return true; }

    std::vector<std::unique_ptr<FakePlugin>> loaded;
    IAutomationPlugin* initializing = nullptr;
};

class PluginProxiesTest : public ::testing::Test
{
protected:
    ~PluginProxiesTest() override { root->Release(); }
    static Variant Call(CDispatchObject* object, const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }
    CDispatchObject* Collection() { return static_cast<CDispatchObject*>(Call(root, "Plugins", {Variant()}).Dispatch()); }

    FakePluginList list;
    ScopedService<IPluginList> installed{&list};
    COrviaObject* root = new COrviaObject;
};

TEST_F(PluginProxiesTest, NoPluginsLoaded)
{
    CDispatchObject* plugins = Collection();
    ASSERT_NE(plugins, nullptr);
    EXPECT_EQ(Call(plugins, "Count"), Variant::FromI4(0));
    EXPECT_EQ(Call(plugins, "Plugin", {Text("0")}), Variant::FromDispatch(nullptr));
    EXPECT_EQ(Call(root, "Plugins", {Text("")}), Variant::FromDispatch(nullptr));
    plugins->Release();
}

TEST_F(PluginProxiesTest, TitlesAreOnlyTitlesAndMethodsGetTheirOneValue)
{
    list.loaded.push_back(std::make_unique<FakePlugin>("Orvia.Clock", "7"));
    list.loaded.push_back(std::make_unique<FakePlugin>("Orvia.Weather", "Weather"));
    CDispatchObject* plugins = Collection();
    auto* seven = static_cast<CDispatchObject*>(Call(plugins, "PluginByTitle", {Text("7")}).Dispatch());
    ASSERT_NE(seven, nullptr) << "a number is a title here";
    EXPECT_EQ(Call(plugins, "PluginByTitle", {Text("1")}), Variant::FromDispatch(nullptr)) << "no position is tried";
    Variant value = Variant::FromI4(12);
    Call(seven, "Execute", {Text("Show"), Variant::FromByRef(&value)});
    ASSERT_EQ(list.loaded[0]->calls.size(), 1u);
    EXPECT_EQ(list.loaded[0]->calls[0].second, Variant::FromI4(12)) << "the reference followed";
    EXPECT_EQ(Call(seven, "GetObject", {Text("Object")}), Variant::FromDispatch(nullptr));
    seven->Release();
    plugins->Release();
}

TEST_F(PluginProxiesTest, TrueAsTheKeyTakesTheCallingPluginsKey)
{
    list.loaded.push_back(std::make_unique<FakePlugin>("MyPlugin::", "Mine"));
    list.loaded[0]->key = "plugkey";
    root->SetContext(QStringLiteral("MyPlugin"));
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.file("data.bin"));
    const Variant guid = Text("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    const Variant bytes = Variant::FromTypedArray(VT_UI1, {Variant::FromUI1('o'), Variant::FromUI1('k')});
    ASSERT_EQ(Call(root, "SaveSerialized", {Variant::FromString(file), guid, bytes, Variant::FromBool(true)}),
              Variant::FromBool(true));
    Variant out;
    Call(root, "GetSerialized", {Variant::FromString(file), guid, Variant::FromByRef(&out), Text("plugkey")});
    ASSERT_EQ(out.Array().size(), 2u);
    EXPECT_EQ(out.Array()[0].Int64(), 'o') << "enciphered with the plug-in's key";
}

TEST_F(PluginProxiesTest, AFileKindBelongsToTheNamedOrInitialisingPlugin)
{
    auto register_ = [&](const char* extension, const char* description, const char* progId) {
        return Call(root, "RegisterFileType", {Text(extension), Text(description), Text(progId)});
    };
    EXPECT_EQ(register_("tkr", "Ticker data", "Ticker.Plugin"), Variant::FromBool(false)) << "no table";
    CExportFileTypes table;
    ScopedService<CExportFileTypes> installedTable{&table};
    EXPECT_EQ(register_("tkr", "Ticker data", "Ticker.Plugin"), Variant::FromBool(false))
        << "no such plug-in, none initialising";
    list.loaded.push_back(std::make_unique<FakePlugin>("Ticker.Plugin", "Ticker"));
    list.loaded.push_back(std::make_unique<FakePlugin>("Other.Plugin", "Other"));
    struct Case
    {
        const char* extension;
        const char* description;
        const char* progId;
        bool added;
    } cases[] = {
        {"tkr", "Ticker data", "ticker.plugin", true},
        {"TKR", "TICKER DATA", "Ticker.Plugin", false}, // the same kind again, letter case aside
        {"tkr", "Ticker data 2", "Ticker.Plugin", true},  // another description is another kind
        {"MOV", "quicktime movie", "Ticker.Plugin", false}, // one of the export's own
        {"", "Ticker data", "Ticker.Plugin", false},
        {"tkx", "", "Ticker.Plugin", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(register_(c.extension, c.description, c.progId), Variant::FromBool(c.added))
            << c.extension << " " << c.description;
    list.initializing = list.loaded[1].get();
    EXPECT_EQ(register_("oth", "Other data", "Unknown.Plugin"), Variant::FromBool(true))
        << "the plug-in whose OnInitialize runs";
    // Rows of the export's own kinds are appended whatever they repeat.
    EXPECT_TRUE(table.AddFileType(3, QStringLiteral("avi"), QStringLiteral("AVI Movie"), 0, nullptr));
}

} // namespace
