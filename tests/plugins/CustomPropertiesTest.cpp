// The registry of custom properties as plug-ins fill it through their root
// object: properties in namespaces qualified by the plug-in's context reach
// the current scene's objects of their classes at once, with their
// defaults; editors and namespaces give the objects' context-menu entries.

#include "plugins/properties/CustomProperties.h"

#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginRegistrations.h"
#include "automation/root/OrviaObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "platform/prompt/PromptCollector.h"
#include "plugins/properties/CustProps.h"
#include "plugins/properties/CustomPropertyContextDialog.h"
#include "plugins/properties/MasterCustProps.h"
#include "plugins/properties/PropertyContainer.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "macros/editor/TWScriptEdit.h"
#include "macros/editor/VBScriptEditDlg.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace custom_properties_test {

using namespace orvia;
using orvia::plugins::CCustomProperties;
using orvia::plugins::CCustomPropertyContextDialog;
using orvia::plugins::CPropertyManager;
using orvia::plugins::CRegisteredObjectManager;

const QString kColours = QStringLiteral("MyPlugin::Colours");

class CustomPropertiesTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        test::WidgetApplication();
        m_root->SetContext(QStringLiteral("MyPlugin"));
        m_scene.SetPropertyManager(&m_manager);
        m_document.currentScene = &m_scene;
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        m_scene.SetPropertyManager(nullptr);
        m_root->Release();
        SceneTest::TearDown();
    }
    Variant Call(const char* name, std::vector<Variant> arguments, uint16_t kind = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(m_root->InvokeByName(QString::fromLatin1(name), kind, std::move(arguments), &result), S_OK) << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }
    void RegisterProperty(const char* ns, const char* name, const char* value, const Variant& mask, int32_t type = 0)
    {
        Call("RegisterObjectProperty", {Text(ns), Text(name), Variant::FromI4(type), Text(value), mask, Text("")});
    }
    void RegisterEditor(const char* ns, const char* progId, const Variant& mask)
    {
        Call("RegisterObjectPropertyEditor", {Text(ns), Text(progId), mask});
    }
    CPrimitive* AddObject(int32_t type)
    {
        CNode* node = test::MakeNode(type);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
        return node->GetPrimitive();
    }
    // The object's value of the property, as text; "-" when it has none.
    static std::string ValueOf(CPrimitive* object, const QString& ns, const char* name)
    {
        Variant value;
        if (!object->GetPropertyValue(ns, QString::fromLatin1(name), &value, -1))
            return "-";
        return value.String().toStdString();
    }
    // The texts and command ids of a menu's items ("-" a separator).
    static std::vector<std::string> Items(QMenu& menu)
    {
        std::vector<std::string> items;
        for (QAction* action : menu.actions())
            items.push_back(action->isSeparator()
                                ? std::string("-")
                                : action->text().toStdString() + " " + std::to_string(action->data().toInt()));
        return items;
    }

    CRegisteredObjectManager m_classes;
    ScopedService<automation::IObjectClasses> m_classesService{&m_classes};
    CCustomProperties m_registry;
    ScopedService<automation::IPluginRegistrations> m_registryService{&m_registry};
    test::FakeSceneDocument m_document;
    ScopedService<ISceneDocument> m_documentService{&m_document};
    CPropertyManager m_manager;
    CSceneGraph m_scene{false};
    automation::COrviaObject* m_root = new automation::COrviaObject;
};

TEST_F(CustomPropertiesTest, ARegistrationReachesTheSceneObjectsOfItsClassAtOnce)
{
    CPrimitive* first = AddObject(ptype::Image2D);
    CPrimitive* second = AddObject(ptype::Image2D);
    CPrimitive* other = AddObject(ptype::Character3D);
    RegisterProperty("Colours", "Fill", "red", Text("Orvia2DObject"));
    EXPECT_EQ(ValueOf(first, kColours, "Fill"), "red");
    EXPECT_EQ(ValueOf(second, kColours, "Fill"), "red");
    EXPECT_EQ(ValueOf(other, kColours, "Fill"), "-");

    // An object's own value stays when more properties come.
    ASSERT_TRUE(first->SetPropertyValue(kColours, QStringLiteral("Fill"), Text("blue"), -1));
    RegisterProperty("Colours", "Edge", "thin", Text("Orvia2DObject"));
    EXPECT_EQ(ValueOf(first, kColours, "Fill"), "blue");
    EXPECT_EQ(ValueOf(first, kColours, "Edge"), "thin");
    EXPECT_EQ(ValueOf(second, kColours, "Edge"), "thin");

    // Registered again for text windows: the class is added, the default stays.
    RegisterProperty("Colours", "Fill", "green", Text("OrviaWindow2DObject"));
    const CMasterCustProps* props = m_registry.FindNamespace(kColours);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->GetCount(), 2);
    const CCustPropVal* fill = props->Find(QStringLiteral("Fill"));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetValue().String(), QStringLiteral("red"));
    EXPECT_EQ(props->GetClassIds(), (std::vector<int32_t>{4, 4, 11}));
    EXPECT_EQ(Call("NamespaceCount", {}, DISPATCH_PROPERTYGET), Variant::FromI4(1));

    // "AllOrvia" names the built-in classes only.
    RegisterProperty("Everything", "Tag", "", Variant::FromArray({Text("AllOrvia"), Text("Orvia2DObject")}));
    EXPECT_EQ(m_registry.FindNamespace(QStringLiteral("MyPlugin::Everything"))->GetClassIds().size(), 28u);
    EXPECT_EQ(ValueOf(other, QStringLiteral("MyPlugin::Everything"), "Tag"), "");
}

TEST_F(CustomPropertiesTest, NamespacesGiveMenuEntriesByTheirLastNameAndNumberAgainAfterUnregisterAll)
{
    RegisterProperty("Plugin.X::Colours", "Fill", "red", Text("Orvia2DObject"));
    RegisterProperty("Sizes", "Width", "3", Text("Orvia2DObject"));
    RegisterProperty("Sounds", "Volume", "9", Text("OrviaMovie"));
    QMenu menu;
    menu.addSeparator();
    m_registry.BuildContextMenu(menu, ptype::Image2D, true);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Sizes 2331", "Colours 2330"}))
        << "a separator alone before the first entry goes";
    m_registry.BuildContextMenu(menu, ptype::Image2D, false);
    EXPECT_TRUE(menu.actions().isEmpty());

    Call("UnregisterAll", {});
    EXPECT_EQ(Call("NamespaceCount", {}, DISPATCH_PROPERTYGET), Variant::FromI4(0));
    RegisterProperty("Again", "Fill", "red", Text("Orvia2DObject"));
    m_registry.BuildContextMenu(menu, ptype::Image2D, true);
    EXPECT_EQ(Items(menu), std::vector<std::string>{"Again 2330"});
}

TEST_F(CustomPropertiesTest, AnEditorWithoutProgIdHidesItsOwnNamespaceOnly)
{
    RegisterProperty("A", "Fill", "red", Text("Orvia2DObject"));
    RegisterProperty("B", "Width", "3", Text("Orvia2DObject"));
    RegisterEditor("A", "", Text("Orvia2DObject"));
    QMenu menu;
    m_registry.BuildContextMenu(menu, ptype::Image2D, true);
    EXPECT_EQ(Items(menu), std::vector<std::string>{"B 2331"}) << "the namespaces after it keep their entries";

    // A later registration with a ProgID takes over.
    RegisterEditor("A", "Colour.Editor.1", Text("Orvia2DObject"));
    menu.clear();
    m_registry.BuildContextMenu(menu, ptype::Image2D, true);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"A 2330", "B 2331"}));
}

TEST_F(CustomPropertiesTest, TheNewestEditorOfTheClassIsFoundAndTextWindowsTakeAny)
{
    RegisterEditor("Colours", "Old.Editor", Text("Orvia2DObject"));
    RegisterEditor("Colours", "New.Editor", Text("Orvia2DObject"));
    RegisterEditor("Colours", "Movie.Editor", Text("OrviaMovie"));
    const struct
    {
        int32_t classId;
        const char* ns;
        const char* progId;
    } cases[] = {
        {ptype::Image2D, "MyPlugin::Colours", "New.Editor"},
        {27, "MyPlugin::Colours", "Movie.Editor"},
        {CCustomProperties::kTextWindowClass, "MyPlugin::Colours", "Movie.Editor"},
        {ptype::Character3D, "MyPlugin::Colours", nullptr},
        {ptype::Image2D, "MyPlugin::colours", nullptr},
    };
    for (const auto& c : cases) {
        const CCustomProperties::EditorRegistration* editor =
            m_registry.FindEditor(c.classId, QString::fromLatin1(c.ns));
        const std::string found = editor ? editor->progId.toStdString() : std::string("none");
        EXPECT_EQ(found, c.progId ? c.progId : "none") << c.classId << " " << c.ns;
    }
}

// The built-in editor of a namespace, opened by its context-menu command.
class CustomPropertyDialogTest : public CustomPropertiesTest
{
protected:
    void SetUp() override
    {
        CustomPropertiesTest::SetUp();
        m_object = AddObject(ptype::Image2D);
        Register("Show", "0", 3, "");
        Register("Show.1.Speed", "5", 1, "");
        Register("Level", "Low", 3, "Low.Medium. High");
        Register("Code", "sub OnAirTickerUpdateForEvening()\nend sub", 4, "");
        Register("_Hidden", "x", 0, "");
        Register("Raw", "y", 10, "");
    }
    void Register(const char* name, const char* value, int32_t type, const char* options)
    {
        Call("RegisterObjectProperty",
             {Text("Ticker"), Text(name), Variant::FromI4(type), Text(value), Text("Orvia2DObject"), Text(options)});
    }
    int32_t Command() const
    {
        return m_registry.FindNamespace(QStringLiteral("MyPlugin::Ticker"))->GetCommandId();
    }
    // Runs the object's editor with `act` on the open dialog.
    bool RunEditor(std::function<void(CCustomPropertyContextDialog&)> act)
    {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CCustomPropertyContextDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            acted = true;
            act(*dialog);
            dialog->close();
        });
        const bool ran = m_registry.RunEditorCommand(*m_object, Command(), ptype::Image2D, nullptr);
        EXPECT_EQ(acted, ran);
        return ran;
    }
    static std::vector<std::string> Rows(QTableWidget& grid)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < grid.rowCount(); ++row)
            rows.push_back(grid.item(row, 0)->text().toStdString() + "=" + grid.item(row, 1)->text().toStdString());
        return rows;
    }
    static int RowOf(QTableWidget& grid, const char* shown)
    {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.item(row, 0)->text() == QString::fromLatin1(shown))
                return row;
        return -1;
    }
    static QTableWidget& GridOf(CCustomPropertyContextDialog& dialog) { return *dialog.findChild<QTableWidget*>(); }
    static void Click(CCustomPropertyContextDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        dialog.findChild<QDialogButtonBox*>()->button(which)->click();
    }

    CPrimitive* m_object = nullptr;
};

TEST_F(CustomPropertyDialogTest, GroupsOpenChoicesListAndOkWritesTheEditedValuesButNotTheSwitch)
{
    const QString ns = QStringLiteral("MyPlugin::Ticker");
    ASSERT_TRUE(RunEditor([&](CCustomPropertyContextDialog& dialog) {
        QTableWidget& grid = GridOf(dialog);
        EXPECT_EQ(dialog.windowTitle(), ns);
        EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Property"));
        EXPECT_EQ(Rows(grid), (std::vector<std::string>{"Code=sub OnAirTickerUpdat", "Level=Low", "Show=[]"}))
            << "a script shows its first 20 characters; hidden names and types and closed groups are absent";
        auto* level = qobject_cast<QComboBox*>(grid.cellWidget(RowOf(grid, "Level"), 1));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->count(), 3);
        EXPECT_EQ(level->itemText(2), QStringLiteral("High"));

        // The switch opens its group right below it.
        Q_EMIT grid.cellDoubleClicked(RowOf(grid, "Show"), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(Rows(grid), (std::vector<std::string>{"Code=sub OnAirTickerUpdat", "Level=Low", "Show=[Show]",
                                                        "  Speed=5"}));
        grid.item(RowOf(grid, "  Speed"), 1)->setText(QStringLiteral("7"));
        level->setCurrentIndex(1);
        Q_EMIT level->textActivated(level->currentText());
        QCoreApplication::processEvents();
        EXPECT_EQ(ValueOf(m_object, ns, "Show.1.Speed"), "5") << "nothing written before OK";
        Click(dialog, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(ValueOf(m_object, ns, "Show.1.Speed"), "7") << "a number typed is written as text";
    EXPECT_EQ(ValueOf(m_object, ns, "Level"), "Medium");
    EXPECT_EQ(ValueOf(m_object, ns, "Show"), "0") << "a group's open state is not written";
    EXPECT_EQ(ValueOf(m_object, ns, "Code"), "sub OnAirTickerUpdateForEvening()\nend sub");
}

TEST_F(CustomPropertyDialogTest, ADoubleClickOnAScriptEditsItInTheColouringEditor)
{
    const QString ns = QStringLiteral("MyPlugin::Ticker");
    QString shown;
    ASSERT_TRUE(RunEditor([&](CCustomPropertyContextDialog& dialog) {
        QTableWidget& grid = GridOf(dialog);
        QTimer::singleShot(0, [&shown] {
            auto* editor = dynamic_cast<orvia::macros::CCVBScriptEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr) << "the script editor is up";
            shown = editor->Edit()->toPlainText();
            editor->Edit()->setPlainText(QStringLiteral("sub Go()\nend sub"));
            editor->accept();
        });
        Q_EMIT grid.cellDoubleClicked(RowOf(grid, "Code"), 0);
        QCoreApplication::processEvents();
        Click(dialog, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(shown, QStringLiteral("Sub OnAirTickerUpdateForEvening()\nEnd Sub")) << "keywords in their spelling";
    EXPECT_EQ(ValueOf(m_object, ns, "Code"), "Sub Go()\nEnd Sub");
}

TEST_F(CustomPropertyDialogTest, CancelWritesNothing)
{
    ASSERT_TRUE(RunEditor([&](CCustomPropertyContextDialog& dialog) {
        GridOf(dialog).item(RowOf(GridOf(dialog), "Level"), 1)->setText(QStringLiteral("High"));
        QCoreApplication::processEvents();
        Click(dialog, QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(ValueOf(m_object, QStringLiteral("MyPlugin::Ticker"), "Level"), "Low");
}

TEST_F(CustomPropertyDialogTest, ANamespaceWithNothingVisibleOpensAnEmptyGrid)
{
    Call("RegisterObjectProperty",
         {Text("Quiet"), Text("_x"), Variant::FromI4(0), Text("a"), Text("Orvia2DObject"), Text("")});
    const int32_t quiet = m_registry.FindNamespace(QStringLiteral("MyPlugin::Quiet"))->GetCommandId();
    CCustomPropertyContextDialog dialog(m_object, &m_registry, quiet);
    EXPECT_EQ(GridOf(dialog).rowCount(), 0);
    EXPECT_EQ(GridOf(dialog).columnCount(), 0);
    CCustomPropertyContextDialog none(m_object, &m_registry, 9999);
    EXPECT_EQ(GridOf(none).rowCount(), 0);
    EXPECT_TRUE(none.windowTitle().isEmpty());
}

TEST_F(CustomPropertyDialogTest, ARegisteredEditorComponentThatCannotBeMadeIsReported)
{
    RegisterEditor("Ticker", "Ticker.Editor.1", Text("Orvia2DObject"));
    PromptCollector prompts;
    EXPECT_FALSE(RunEditor([](CCustomPropertyContextDialog&) {}));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Run Custom Editor Failed: 0x80040154"));
    EXPECT_FALSE(m_registry.RunEditorCommand(*m_object, 9999, ptype::Image2D, nullptr)) << "no namespace's command";
}

// A member of an automation object by name, with the caller's reference
// on an object it answers.
Variant Member(CDispatchObject* object, const char* name, std::vector<Variant> arguments = {},
               uint16_t kind = DISPATCH_METHOD | DISPATCH_PROPERTYGET)
{
    Variant result;
    EXPECT_NE(object, nullptr) << name;
    if (object) {
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), kind, std::move(arguments), &result), S_OK) << name;
    }
    return result;
}

// The objects the registrations describe, as the root object hands them out:
// a class's namespaces, each with its name, command and properties, and the
// registry's namespaces by position.
TEST_F(CustomPropertiesTest, TheRootDescribesAClasssRegisteredNamespacesAndProperties)
{
    RegisterProperty("Colours", "Fill", "red", Text("Orvia2DObject"));
    RegisterProperty("Colours", "Edge", "thin", Text("Orvia2DObject"), 1);
    RegisterProperty("Sizes", "Width", "3", Text("Orvia3DCharacter"));

    auto* collection = DispatchOf(Call("CustomProperties", {Text("Orvia2DObject")}));
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(Member(collection, "Count").Int64(), 1);
    EXPECT_EQ(DispatchOf(Member(collection, "Get", {Variant::FromI4(99)})), nullptr);
    auto* context = DispatchOf(Member(collection, "Get", {Variant::FromI4(0)}));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(Member(context, "Name").String(), kColours);
    EXPECT_EQ(Member(context, "CommandID").Int64(), m_registry.FindNamespace(kColours)->GetCommandId());
    EXPECT_EQ(Member(context, "PropertyCount").Int64(), 2);
    EXPECT_EQ(DispatchOf(Member(context, "Property", {Variant::FromI4(2)})), nullptr);
    auto* edge = DispatchOf(Member(context, "Property", {Variant::FromI4(0)}));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Member(edge, "Name").String(), QStringLiteral("Edge"));
    EXPECT_EQ(Member(edge, "Type").Int64(), 1);
    EXPECT_EQ(Member(edge, "Default").String(), QStringLiteral("thin"));
    EXPECT_EQ(Member(edge, "Value").String(), QStringLiteral("thin"));
    EXPECT_EQ(Member(edge, "ObjectCount").Int64(), 1);
    EXPECT_EQ(Member(edge, "ObjectName", {Variant::FromI4(0)}).String(), QStringLiteral("Orvia2DObject"));
    // A class-list position out of range raises the invalid-argument error,
    // which the member's frame logs (no macro runs to take it).
    EXPECT_EQ(Member(edge, "ObjectName", {Variant::FromI4(1)}).String(), QString());

    // The registry's namespaces by position; a class name not registered gives nothing.
    EXPECT_EQ(Call("NamespaceCount", {}, DISPATCH_PROPERTYGET).Int64(), 2);
    auto* first = DispatchOf(Call("Namespace", {Variant::FromI4(0)}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Member(first, "Name").String(), kColours);
    EXPECT_EQ(Member(first, "PropertyCount").Int64(), 2);
    EXPECT_EQ(DispatchOf(Call("Namespace", {Variant::FromI4(2)})), nullptr);
    EXPECT_EQ(DispatchOf(Call("CustomProperties", {Text("NoSuchClass")})), nullptr);

    // What a client holds outlives the registry's clearing; a property gone reads as none.
    Call("UnregisterAll", {});
    EXPECT_EQ(Member(first, "Name").String(), kColours);
    EXPECT_EQ(Member(edge, "Name").String(), QStringLiteral("Edge"));
    EXPECT_EQ(Member(collection, "Count").Int64(), 0);
    for (CDispatchObject* held : {first, edge, context, collection})
        held->Release();
}

// An object whose rebuilds are counted.
class RebuildingObject : public test::TestPrimitive
{
public:
    RebuildingObject() : TestPrimitive(ptype::Image2D) {}
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

// The editor component a namespace registered: a loaded plug-in of that
// ProgID, run from the canvas's namespace command with the root object and
// the object's properties; it sets a value and has the object rebuilt.
TEST_F(CustomPropertyDialogTest, TheRegisteredEditorPluginEditsTheObjectAndHasItRebuilt)
{
    test::TempDir program;
    const std::string plugins = program.path() + "/Plugins";
    ::mkdir(plugins.c_str(), 0755);
    std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_editor.so", plugins + "/plugin_editor.so");
    ::chmod((plugins + "/plugin_editor.so").c_str(), 0755);
    plugins::CPluginHost host(program.path());
    host.InstallServices();
    host.LoadPluginFolder();
    ASSERT_EQ(host.PluginCount(), 1u);

    auto* object = new RebuildingObject;
    auto* node = new CNode(object, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    Register("Speed", "5", 1, "");
    RegisterEditor("Ticker", "Ticker.Editor.1", Text("Orvia2DObject"));
    m_document.viewUpdates.clear();
    EXPECT_TRUE(m_registry.RunEditorCommand(*object, Command(), ptype::Image2D, nullptr));
    const QString ns = QStringLiteral("MyPlugin::Ticker");
    EXPECT_EQ(ValueOf(object, ns, "Speed"), "9");
    EXPECT_EQ(object->refreshes, 1);
    EXPECT_EQ(m_document.HintCount(2), 1);
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath((plugins + "/plugin_editor.so").c_str(), resolved), nullptr);
    void* library = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    ::dlclose(library);
    auto heard = reinterpret_cast<const char* (*)()>(::dlsym(library, "OrviaTestPluginHeard"));
    ASSERT_NE(heard, nullptr);
    EXPECT_NE(std::string(heard()).find("Execute MyPlugin::Ticker 7 set rebuilt"), std::string::npos) << heard();
}

} // namespace custom_properties_test
