// The plug-in host through the program's own paths: plug-in libraries are
// copied into a "Plugins" folder beside a program folder, loaded by the
// folder walk, and reached through the services the rest of the program
// calls (events, output events, mouse, menus, commands).

#include "automation/ports/ObjectClasses.h"
#include "automation/ports/OutputChannelHost.h"
#include "document/ITVElementList.h"
#include "automation/root/OrviaObject.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "document/commands/CommandIds.h"
#include "platform/dispatch/Variant.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginHostOutputs.h"
#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/textures/PluginTextureSource.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "ui/ports/AutomationClients.h"
#include "views/ports/CanvasEventClients.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <thread>

namespace orvia::plugins {
namespace {

using test::LogCapture;
using test::TempDir;

// An automation client that records the events it gets.
class RecordingSink : public ui::IAutomationClientSink
{
public:
    bool FindEvent(const QString& name, int32_t* id) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_names.push_back(name);
        *id = static_cast<int32_t>(m_names.size());
        return true;
    }
    HRESULT InvokeEvent(int32_t, const std::vector<Variant>&) override { return answer.load(); }
    std::vector<QString> Names()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_names;
    }
    std::atomic<HRESULT> answer{S_OK};

private:
    std::mutex m_lock;
    std::vector<QString> m_names;
};

class FakeClients : public ui::IAutomationClients
{
public:
    std::vector<std::shared_ptr<ui::IAutomationClientSink>> ClientSinks() override { return {sink}; }
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

class PluginHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        m_plugins = m_program.path() + "/Plugins";
        ::mkdir(m_plugins.c_str(), 0755);
        orvia::ServiceOrDefault<PromptService>().SetLogSink([this](int32_t, const std::string& line) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_messages.push_back(line);
        });
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("AllowPluginMultiThread"),
                                                   0);
    }
    void TearDown() override { orvia::ServiceOrDefault<PromptService>().SetLogSink(nullptr); }

    std::string Add(const std::string& name, mode_t mode = 0755)
    {
        const std::string target = m_plugins + "/" + name + ".so";
        std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/" + name + ".so", target,
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(target.c_str(), mode);
        return target;
    }
    // The copy the host loaded, reached for its test controls.
    void* Library(const std::string& name)
    {
        char resolved[PATH_MAX];
        EXPECT_NE(::realpath((m_plugins + "/" + name + ".so").c_str(), resolved), nullptr);
        void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr);
        if (handle)
            ::dlclose(handle);
        return handle;
    }
    void Set(const std::string& name, const char* key, int value)
    {
        auto set = reinterpret_cast<void (*)(const char*, int)>(::dlsym(Library(name), "OrviaTestPluginSet"));
        ASSERT_NE(set, nullptr);
        set(key, value);
    }
    std::string Heard(const std::string& name)
    {
        auto heard = reinterpret_cast<const char* (*)()>(::dlsym(Library(name), "OrviaTestPluginHeard"));
        return heard ? heard() : "";
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_messages;
    }
    bool AnyMessageHas(const std::string& text)
    {
        for (const std::string& line : Messages()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Plug-ins a and b loaded by the folder walk, the host's services installed.
    void LoadBoth()
    {
        Add("plugin_a");
        Add("plugin_b");
        m_host.InstallServices();
        m_host.LoadPluginFolder();
        ASSERT_EQ(m_host.PluginCount(), 2u);
    }

    TempDir m_program;
    std::string m_plugins;
    CPluginHost m_host{m_program.path()};
    std::mutex m_lock;
    std::vector<std::string> m_messages;
};

TEST_F(PluginHostTest, LibrariesThatFailToRegisterOrInitialiseBindNothing)
{
    struct Case
    {
        const char* library;
        const char* message; // a message box that must show; null: none at all
    };
    const Case cases[] = {
        {"plugin_noreg", nullptr},
        {"plugin_sfalse", "(0x1)"},
        {"plugin_nosuccess", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        TempDir program;
        ::mkdir((program.path() + "/Plugins").c_str(), 0755);
        const std::string path = program.path() + "/Plugins/" + c.library + ".so";
        std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/" + c.library + ".so", path);
        ::chmod(path.c_str(), 0755);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_messages.clear();
        }
        CPluginHost host(program.path());
        host.LoadPluginFolder();
        EXPECT_EQ(host.PluginCount(), 0u);
        if (c.message) {
            EXPECT_TRUE(AnyMessageHas(std::string("Failure registering plugin ") + path)) << Messages().size();
            EXPECT_TRUE(AnyMessageHas(c.message));
        } else {
            EXPECT_TRUE(Messages().empty());
        }
    }
}

// The walk goes down every sub-folder, offers every file (whatever its
// name) to the object plug-in libraries first, loads what they do not take
// as COM plug-ins, and searches a folder that a link leads back to only once.
TEST_F(PluginHostTest, SubFoldersAreSearchedOnceEachAndEveryFileIsOffered)
{
    Add("plugin_a");
    const std::string deeper = m_plugins + "/deep/er";
    std::filesystem::create_directories(deeper);
    std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_b.so", deeper + "/plugin_b.so");
    // Another copy of a's class: taken as an object library, so never a duplicate.
    std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_a.so", m_plugins + "/deep/claimed.so");
    test::writeFile(deeper + "/notes.txt", "not a library");
    std::filesystem::create_directory_symlink("../..", deeper + "/up");
    std::filesystem::create_directory_symlink("er", m_plugins + "/deep/again");
    test::LogCapture log;

    std::vector<std::string> offered;
    m_host.LoadPluginFolder([&offered](const QString& path) {
        offered.push_back(QFileInfo(path).fileName().toStdString());
        return path.endsWith(QStringLiteral("claimed.so"));
    });

    EXPECT_EQ(m_host.PluginCount(), 2u);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"claimed.so", "notes.txt", "plugin_a.so", "plugin_b.so"}));
    EXPECT_FALSE(AnyMessageHas("Duplicate")) << "the object library's file is not loaded again";
    EXPECT_EQ(log.Count("Plugin", "was searched already"), 2u) << "the loop and the second link";
}

TEST_F(PluginHostTest, EveryPluginHearsOfACanvasSizeChange)
{
    LoadBoth();
    m_host.NotifyCanvasSize();
    EXPECT_NE(Heard("plugin_a").find("CanvasSize 0"), std::string::npos) << Heard("plugin_a");
    EXPECT_NE(Heard("plugin_b").find("CanvasSize 0"), std::string::npos) << Heard("plugin_b");
}

TEST_F(PluginHostTest, ClassWithTwoQualifyingInterfacesIsBoundOnceAndReportedAsDuplicate)
{
    Add("plugin_twice");
    m_host.LoadPluginFolder();
    EXPECT_EQ(m_host.PluginCount(), 1u);
    EXPECT_TRUE(AnyMessageHas("Duplicate KOVAlet detected while loading plugin_twice.so"));
    // Registration went to the user's own class store after the machine-wide one refused.
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetString(
                  QStringLiteral("Software\\Classes\\Orvia.TestE\\CLSID"), QString()),
              QStringLiteral("{55555555-5555-5555-5555-555555555555}"));
}

TEST_F(PluginHostTest, ListRunsNewestFirst)
{
    LoadBoth();
    COrviaPlugin* first = m_host.GetNextPlugin(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetProgID(), QStringLiteral("Orvia.TestB"));
    EXPECT_EQ(m_host.GetNextPlugin(first)->GetProgID(), QStringLiteral("Orvia.TestA"));
    EXPECT_EQ(m_host.GetNextPlugin(m_host.GetNextPlugin(first)), nullptr);
    EXPECT_EQ(m_host.FindPluginByTitle(QStringLiteral("Same Title")), first);
    EXPECT_EQ(m_host.FindPluginByProgID(QStringLiteral("Orvia.TestA"))->GetTitle(), QStringLiteral("Same Title"));
    EXPECT_EQ(m_host.FindPluginByFolder(QString::fromStdString(m_plugins).toUpper()), first);
}

// The output back-ends find a plug-in by the folder of their device
// library (any case, a trailing separator or not) and by title, as an
// identity; a folder or title nobody has gives a null identity.
TEST_F(PluginHostTest, OutputsFindPluginsByFolderAndTitle)
{
    LoadBoth();
    const CPluginHostOutputs outputs(m_host);
    const OutputPluginIdentity byFolder =
        outputs.FindPluginByFolder(QString::fromStdString(m_plugins).toUpper() + QLatin1Char('/'));
    EXPECT_EQ(byFolder.progId, QStringLiteral("Orvia.TestB")) << "the list runs newest first";
    EXPECT_TRUE(byFolder.fileName.endsWith(QStringLiteral("plugin_b.so")));
    EXPECT_EQ(outputs.FindPluginByTitle(QStringLiteral("Same Title")).progId, QStringLiteral("Orvia.TestB"));
    EXPECT_TRUE(outputs.FindPluginByFolder(QString::fromStdString(m_program.path())).IsNull());
    EXPECT_TRUE(outputs.FindPluginByTitle(QStringLiteral("Nobody")).IsNull());
}

// Scripts reach the loaded plug-ins through the root object's Plugins:
// positions in load order, ProgIDs and titles without regard to case.
TEST_F(PluginHostTest, ScriptsReachThePluginsThroughTheRootObject)
{
    LoadBoth();
    auto* root = new automation::COrviaObject;
    auto call = [](CDispatchObject* object, const char* name, std::vector<Variant> arguments, uint16_t flags) {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    };
    auto text = [](const char* value) { return Variant::FromString(QString::fromLatin1(value)); };
    // The ProgID of the plug-in object Plugins gives for `name`; "<null>" for none.
    auto progIdOf = [&](const Variant& name) {
        auto* plugin = static_cast<CDispatchObject*>(call(root, "Plugins", {name}, DISPATCH_METHOD).Dispatch());
        if (!plugin)
            return QStringLiteral("<null>");
        const QString progId = call(plugin, "ProgID", {}, DISPATCH_PROPERTYGET).String();
        plugin->Release();
        return progId;
    };
    EXPECT_EQ(progIdOf(text("")), QStringLiteral("Orvia.TestA")) << "the first loaded";
    EXPECT_EQ(progIdOf(text("1 ")), QStringLiteral("Orvia.TestB"));
    EXPECT_EQ(progIdOf(text("2")), QStringLiteral("<null>"));
    EXPECT_EQ(progIdOf(text("orvia.testa")), QStringLiteral("Orvia.TestA"));
    EXPECT_EQ(progIdOf(text(" Orvia.TestA")), QStringLiteral("<null>")) << "blanks are part of a ProgID";
    EXPECT_EQ(progIdOf(text("-1")), QStringLiteral("<null>"));

    // The plug-in's own object answers the functions its class describes.
    auto* first = static_cast<CDispatchObject*>(call(root, "Plugins", {text("Orvia.TestA")}, DISPATCH_METHOD).Dispatch());
    ASSERT_NE(first, nullptr);
    auto* own = static_cast<CDispatchObject*>(call(first, "PluginControl", {}, DISPATCH_METHOD).Dispatch());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(call(own, "Describe", {text("a"), Variant::FromBool(true)}, DISPATCH_METHOD), text("2:a,-1"));
    own->Release();
    first->Release();

    auto* plugins = static_cast<CDispatchObject*>(call(root, "Plugins", {Variant()}, DISPATCH_METHOD).Dispatch());
    ASSERT_NE(plugins, nullptr);
    EXPECT_EQ(call(plugins, "Count", {}, DISPATCH_METHOD), Variant::FromI4(2));
    auto* byTitle = static_cast<CDispatchObject*>(call(plugins, "PluginByTitle", {text("same title")}, DISPATCH_METHOD).Dispatch());
    ASSERT_NE(byTitle, nullptr);
    EXPECT_EQ(call(byTitle, "ProgID", {}, DISPATCH_PROPERTYGET), text("Orvia.TestB")) << "the list's head on equal titles";
    EXPECT_TRUE(call(byTitle, "Filename", {}, DISPATCH_PROPERTYGET).String().endsWith(QStringLiteral("plugin_b.so")));
    call(byTitle, "Execute", {text("OnMenuCapture"), text("from a script")}, DISPATCH_METHOD);
    call(byTitle, "Execute", {text("NoSuchMethod"), text("x")}, DISPATCH_METHOD);
    EXPECT_NE(Heard("plugin_b").find("Menu from a script"), std::string::npos) << Heard("plugin_b");
    // The plug-in made its texture source in its OnInitialize.
    CPluginTextureSource* source = m_host.FindPluginByProgID(QStringLiteral("Orvia.TestB"))->GetTextureSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(call(byTitle, "CreateTextureSource", {text("Again"), Variant()}, DISPATCH_METHOD), Variant::FromBool(false));
    EXPECT_EQ(call(byTitle, "SetTextureSourceProperty", {text("flipv"), Variant::FromBool(true)}, DISPATCH_METHOD),
              Variant::FromBool(true));
    EXPECT_EQ(source->GetFlags() & 1u, 1u);
    EXPECT_EQ(call(byTitle, "SetTextureSourceProperty", {text("Brightness"), Variant::FromI4(1)}, DISPATCH_METHOD),
              Variant::FromBool(false));
    call(byTitle, "InputTextureNames", {text("Left"), Variant::FromArray({text("one"), text("")})}, DISPATCH_METHOD);
    EXPECT_EQ(source->InputTextureNames(QStringLiteral("Left")), std::vector<QString>{QStringLiteral("one")});
    EXPECT_EQ(call(root, "RegisterMenuItem", {text("Late"), text("Tools|Late"), text("OnMenuCapture")}, DISPATCH_METHOD),
              Variant::FromI4(0)) << "outside OnInitialize nothing is registered";
    byTitle->Release();
    plugins->Release();
    root->Release();
}

// A client gets an object a plug-in's method gives (GetObject), calls its
// members by name and releases it: the plug-in gets its reference back then,
// or when it is unloaded first, after which the client's object only
// answers errors. Methods that give nothing, or only lend, give null.
TEST_F(PluginHostTest, ObjectsAPluginGivesLiveUntilTheClientOrTheUnloadLetsThemGo)
{
    LoadBoth();
    // Keeps plug-in a's code mapped past the unload, to read what it heard.
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath((m_plugins + "/plugin_a.so").c_str(), resolved), nullptr);
    void* keepMapped = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(keepMapped, nullptr);
    auto heard = reinterpret_cast<const char* (*)()>(::dlsym(keepMapped, "OrviaTestPluginHeard"));
    ASSERT_NE(heard, nullptr);
    auto heardHas = [&](const char* line) { return std::string(heard()).find(line) != std::string::npos; };

    auto* root = new automation::COrviaObject;
    auto call = [](CDispatchObject* object, const char* name, std::vector<Variant> arguments) {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    };
    auto text = [](const char* value) { return Variant::FromString(QString::fromLatin1(value)); };
    // Plug-in a, the first loaded, through the collection's Plugin.
    auto* plugins = static_cast<CDispatchObject*>(call(root, "Plugins", {Variant()}).Dispatch());
    ASSERT_NE(plugins, nullptr);
    auto* plugin = static_cast<CDispatchObject*>(call(plugins, "Plugin", {text("0")}).Dispatch());
    ASSERT_NE(plugin, nullptr);
    plugins->Release();
    auto getObject = [&](CDispatchObject* from, const char* method) {
        return static_cast<CDispatchObject*>(call(from, "GetObject", {text(method)}).Dispatch());
    };

    // What gives no object that can outlive the call.
    const struct
    {
        const char* plugin;
        const char* method;
        const char* why;
    } nulls[] = {
        {"Orvia.TestA", "NoSuchMethod", "the plug-in lacks the method"},
        {"Orvia.TestA", "LendCounter", "an object only lent for the call"},
        {"Orvia.TestA", "Title", "a text"},
        {"Orvia.TestB", "MakeCounter", "the other plug-in lacks the method"},
    };
    for (const auto& row : nulls) {
        auto* owner = static_cast<CDispatchObject*>(call(root, "Plugins", {text(row.plugin)}).Dispatch());
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(getObject(owner, row.method), nullptr) << row.why;
        owner->Release();
    }
    Set("plugin_a", "throwMakeCounter", 1);
    EXPECT_EQ(getObject(plugin, "MakeCounter"), nullptr) << "the method failed";
    EXPECT_TRUE(heardHas("counter 1 released at 0")) << "what a failing call gave goes back: " << heard();
    call(plugin, "Execute", {text("MakeCounter"), Variant::FromI4(5)});
    EXPECT_TRUE(heardHas("counter 2 released at 5")) << "a result Execute drops goes back: " << heard();

    // Given objects: counted by the plug-in, called by name, released by the client.
    CDispatchObject* counter = getObject(plugin, "MakeCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(call(counter, "Increment", {}), Variant::FromI4(1));
    EXPECT_EQ(call(counter, "increment", {Variant::FromI4(4)}), Variant::FromI4(5)) << "names without regard to case";
    Variant nothing;
    EXPECT_EQ(counter->InvokeByName(QStringLiteral("Reset"), DISPATCH_METHOD, {}, &nothing), DISP_E_UNKNOWNNAME);
    auto* spawned = static_cast<CDispatchObject*>(call(counter, "Spawn", {}).Dispatch());
    ASSERT_NE(spawned, nullptr) << "a member's given object is bridged too";
    EXPECT_EQ(call(spawned, "Increment", {}), Variant::FromI4(6));
    counter->AddRef();
    counter->Release();
    EXPECT_FALSE(heardHas("counter 3 released")) << "the client still holds it";
    counter->Release();
    EXPECT_TRUE(heardHas("counter 3 released at 5")) << heard();

    // The plug-in's own object gives objects the same way.
    auto* own = static_cast<CDispatchObject*>(call(plugin, "PluginControl", {}).Dispatch());
    ASSERT_NE(own, nullptr);
    auto* fromOwn = static_cast<CDispatchObject*>(call(own, "MakeCounter", {Variant::FromI4(20)}).Dispatch());
    ASSERT_NE(fromOwn, nullptr);
    EXPECT_EQ(call(fromOwn, "Increment", {}), Variant::FromI4(21));

    // Unloaded while the client holds them: given back, then errors.
    CDispatchObject* held = getObject(plugin, "MakeCounter");
    ASSERT_NE(held, nullptr);
    m_host.UnloadAllPlugins();
    for (const char* line : {"counter 4 released at 6", "counter 5 released at 21", "counter 6 released at 0"})
        EXPECT_TRUE(heardHas(line)) << line << " in " << heard();
    for (CDispatchObject* dead : {held, spawned, fromOwn}) {
        DispatchError error;
        EXPECT_EQ(dead->InvokeByName(QStringLiteral("Increment"), DISPATCH_METHOD, {}, &nothing, &error),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(error.code, E_UNEXPECTED);
        dead->Release();
    }
    own->Release();
    plugin->Release();
    root->Release();
    ::dlclose(keepMapped);
}

TEST_F(PluginHostTest, APluginsObjectClassesNumberFrom512AndItsObjectsTellItOfTheirEnd)
{
    CRegisteredObjectManager classes;
    CCustomObjectEvents events(classes);
    ScopedService<automation::IObjectClasses> classesService(&classes);
    ScopedService<ICustomPrimitiveHost> eventsService(&events);
    Add("plugin_objects");
    m_host.InstallServices();
    m_host.LoadPluginFolder();
    ASSERT_EQ(m_host.PluginCount(), 1u);
    // Registered from its OnInitialize through its root object.
    EXPECT_EQ(Heard("plugin_objects"), "class Ticker 0\nclass Weather 0\nclass OrviaGroup -1\nhandler 0\n");
    const auto idOf = [&classes](const char* name) {
        int32_t id = -2;
        return classes.LookupObject(QString::fromLatin1(name), &id) ? id : -2;
    };
    EXPECT_EQ(idOf("Ticker"), 512);
    EXPECT_EQ(idOf("Weather"), 513);
    EXPECT_EQ(idOf("OrviaGroup"), 0) << "the built-in class stays";
    EXPECT_TRUE(events.IsPluginLoaded(QString::fromLatin1(CCustomPrimitiveArray::kItvEngineProgId)));
    EXPECT_FALSE(events.IsPluginLoaded(QStringLiteral("Orvia.TestA")));

    const std::string registered = Heard("plugin_objects");
    {
        CCustomPrimitiveArray objects;
        objects.Add(std::make_unique<CCustomPrimitive>(QStringLiteral("Weather")), true);
        objects.Add(std::make_unique<CCustomPrimitive>(QStringLiteral("Ticker")), true);
        EXPECT_EQ(objects.At(0)->GetTypeId(), 513);
        EXPECT_EQ(objects.At(1)->GetTypeId(), 512);
        EXPECT_EQ(Heard("plugin_objects"), registered) << "no method for the created event";
        // The method reads the object through the proxy it is handed, so
        // the object is still whole; the Weather object has no method.
        EXPECT_TRUE(objects.Remove(1));
        EXPECT_EQ(Heard("plugin_objects"), registered + "gone Ticker 1\n");
    }
    EXPECT_EQ(Heard("plugin_objects"), registered + "gone Ticker 1\n") << "told once";
}

TEST_F(PluginHostTest, UnsafeLibrariesAreRefused)
{
    Add("plugin_a", 0757);
    TempDir elsewhere;
    const std::string outside = elsewhere.file("plugin_b.so");
    std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_b.so", outside);
    LogCapture log;
    m_host.LoadPluginFolder();
    m_host.LoadComPlugin(QString::fromStdString(outside));
    m_host.LoadComPlugin(QStringLiteral("plugin_b.so"));
    EXPECT_EQ(m_host.PluginCount(), 0u);
    EXPECT_EQ(log.Count("Plugin", "writable by everyone"), 1u);
    EXPECT_EQ(log.Count("Plugin", "not inside the plug-in folder"), 1u);
    EXPECT_EQ(log.Count("Plugin", "not an absolute path"), 1u);
}

TEST_F(PluginHostTest, EventExReachesEveryPluginAndTheClients)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    LogCapture log;
    Set("plugin_a", "throwEventEx", 1);
    Service<IPluginEvents>()->FireEventEx(7, Variant::FromI4(5));
    Service<IPluginEvents>()->FireEventEx(8, Variant::FromI4(6));
    // b has no OrviaEventEx: it hears OrviaEvent in its place.
    EXPECT_NE(Heard("plugin_b").find("Event 7\n"), std::string::npos);
    // a threw on the first, still hears the second.
    EXPECT_EQ(Heard("plugin_a").find("EventEx 7"), std::string::npos);
    EXPECT_NE(Heard("plugin_a").find("EventEx 8 6"), std::string::npos);
    EXPECT_EQ(log.Count("StatusText", "OrviaPlugin::EventEx(7) to Same Title caused exception"), 1u);
    EXPECT_EQ(log.Count("Plugin", "Begin OrviaPlugin::EventEx(8,6) to Same Title"), 1u);
    EXPECT_EQ(log.Count("Plugin", "End OrviaPlugin::EventEx(8,6) to Same Title"), 1u);
    EXPECT_EQ(clients.sink->Names(), (std::vector<QString>{QStringLiteral("EventEx"), QStringLiteral("EventEx")}));
}

// The canvas view's events reach the plug-ins that take them: a has
// "SetCursor" and "CaretPosition" and is the one sink, b has neither; an
// event a lacks ("CaretSize") calls nothing. With the host's services
// withdrawn the view has no subscribers.
TEST_F(PluginHostTest, TheCanvasViewsCursorAndCaretEventsReachThePluginsThatTakeThem)
{
    LoadBoth();
    views::ICanvasEventClients* clients = Service<views::ICanvasEventClients>();
    ASSERT_NE(clients, nullptr);
    EXPECT_TRUE(clients->CaretEventsOn());
    const std::vector<CDispatchObject*> sinks = clients->Sinks();
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(clients->Sinks(), sinks) << "the same sink each time";
    constexpr DISPID kCursorEvent = 2;
    constexpr DISPID kCaretSizeEvent = 3;
    constexpr DISPID kCaretPositionEvent = 4;
    EXPECT_GE(sinks[0]->Invoke(kCursorEvent, DISPATCH_METHOD, {Variant::FromI4(5)}, nullptr), 0);
    EXPECT_NE(Heard("plugin_a").find("SetCursor 5\n"), std::string::npos) << Heard("plugin_a");
    const std::vector<Variant> caret{Variant::FromI4(1), Variant::FromI4(2), Variant::FromI4(3), Variant::FromI4(4)};
    EXPECT_GE(sinks[0]->Invoke(kCaretPositionEvent, DISPATCH_METHOD, caret, nullptr), 0);
    EXPECT_NE(Heard("plugin_a").find("CaretPosition 1 2 3 4\n"), std::string::npos) << Heard("plugin_a");
    EXPECT_GE(sinks[0]->Invoke(kCaretSizeEvent, DISPATCH_METHOD, caret, nullptr), 0);
    EXPECT_EQ(Heard("plugin_b").find("SetCursor"), std::string::npos);
    m_host.WithdrawServices();
    EXPECT_EQ(Service<views::ICanvasEventClients>(), nullptr);
}

// A plain event (a text window's frame event) reaches every plug-in's
// OrviaEvent and the clients' "Event", each plug-in call in its own pair of
// log lines.
TEST_F(PluginHostTest, PlainEventsReachEveryPluginAndTheClients)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    LogCapture log;
    Service<IPluginEvents>()->FireEvent(31);
    EXPECT_NE(Heard("plugin_a").find("Event 31\n"), std::string::npos);
    EXPECT_NE(Heard("plugin_b").find("Event 31\n"), std::string::npos);
    EXPECT_EQ(log.Count("Plugin", "Begin OrviaPlugin::Event(31) to Same Title"), 2u);
    EXPECT_EQ(log.Count("PluginEvent", "Fired Event(31) to server"), 1u);
    EXPECT_EQ(clients.sink->Names(), std::vector<QString>{QStringLiteral("Event")});
}

TEST_F(PluginHostTest, HandledStatusStopsTheBroadcastBeforeTheClients)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    EXPECT_EQ(m_host.FireStatusKind(2, QStringLiteral("ready")), 0);
    EXPECT_EQ(clients.sink->Names().size(), 1u);
    Set("plugin_b", "statusHandled", 1);
    Service<IOutputPluginEvents>()->FireStatus(2, QStringLiteral("busy"));
    EXPECT_EQ(m_host.FireStatusKind(2, QStringLiteral("busy")), 1);
    EXPECT_EQ(clients.sink->Names().size(), 1u);
    // The first plug-in (b) took it: a never heard it.
    EXPECT_EQ(Heard("plugin_a").find("Status busy"), std::string::npos);
}

TEST_F(PluginHostTest, FrameEventsToOnePluginOrAllAndTheirFailures)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    COrviaPlugin* a = m_host.FindPluginByProgID(QStringLiteral("Orvia.TestA"));
    // The plug-in answers a failure code: its call still succeeds.
    EXPECT_EQ(m_host.FireFrameEventTo(1, 10, 4, a), S_OK);
    EXPECT_TRUE(clients.sink->Names().empty());
    EXPECT_EQ(Heard("plugin_b").find("Frame 10"), std::string::npos);
    Set("plugin_b", "throwFrame", 1);
    EXPECT_EQ(Service<IOutputPluginEvents>()->FireFrameEvent(1, 11, 4, 0), E_FAIL);
    EXPECT_NE(Heard("plugin_a").find("Frame 11"), std::string::npos);
    EXPECT_EQ(clients.sink->Names(), (std::vector<QString>{QStringLiteral("FrameEvent")}));
}

// A data-link update goes to the plug-ins newest first and stops at the
// first that takes it; a failure or an exception passes it on; the clients
// never hear it.
TEST_F(PluginHostTest, DataLinkUpdatesStopAtThePluginThatTakesThem)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    IMainFramePlugins* links = Service<IMainFramePlugins>();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->FireDBLink(2, 7), S_OK);
    EXPECT_NE(Heard("plugin_b").find("DBLink 2 7"), std::string::npos);
    EXPECT_EQ(Heard("plugin_a").find("DBLink 2 7"), std::string::npos) << "b took it first";
    Set("plugin_b", "dbLinkResult", E_FAIL);
    EXPECT_EQ(links->FireDBLink(2, 8), S_OK);
    EXPECT_NE(Heard("plugin_a").find("DBLink 2 8"), std::string::npos);
    Set("plugin_a", "dbLinkResult", E_FAIL);
    EXPECT_EQ(links->FireDBLink(2, 9), E_FAIL);
    Set("plugin_b", "throwDBLink", 1);
    Set("plugin_a", "dbLinkResult", 0);
    EXPECT_EQ(links->FireDBLink(3, 1), S_OK);
    EXPECT_NE(Heard("plugin_a").find("DBLink 3 1"), std::string::npos);
    EXPECT_TRUE(clients.sink->Names().empty());
}

// A remote insert record reaches every plug-in as one array of its words,
// each call logged in its pair of lines; one that throws stops no other.
TEST_F(PluginHostTest, InsertRecordsReachEveryPlugin)
{
    LoadBoth();
    LogCapture log;
    IMainFramePlugins::InsertRecord record{};
    const int32_t head[] = {1, 2, 5, 6, 7, 8, 2, 40, 50};
    std::copy(std::begin(head), std::end(head), record.begin());
    Set("plugin_b", "throwInsert", 1);
    Service<IMainFramePlugins>()->FireVLAdpInsert(record);
    EXPECT_NE(Heard("plugin_a").find("Insert 262 1 2 5 6 7 8 2 40 50\n"), std::string::npos) << Heard("plugin_a");
    EXPECT_EQ(Heard("plugin_b").find("Insert"), std::string::npos);
    EXPECT_EQ(log.Count("Plugin", "Begin OrviaPlugin::AdpEventEx to Same Title"), 2u);
    EXPECT_EQ(log.Count("Plugin", "End OrviaPlugin::AdpEventEx to Same Title"), 1u);
    Service<IMainFramePlugins>()->FireVLAdpInsert(record);
    EXPECT_NE(Heard("plugin_b").find("Insert 262"), std::string::npos) << "still hears the next";
}

// The record dialog's plug-in slots are the plug-ins that can record, in
// list order: b cannot, so slot 1 (kind 13) is a and slot 2 is empty.
TEST_F(PluginHostTest, RecordSlotsAreThePluginsThatCanRecord)
{
    LoadBoth();
    IRecordTargets* targets = Service<IRecordTargets>();
    ASSERT_NE(targets, nullptr);
    EXPECT_TRUE(targets->CanRecord(13));
    for (int32_t kind : {5, 12, 14, 18, 19})
        EXPECT_FALSE(targets->CanRecord(kind)) << kind;
    const QString path = QStringLiteral("/messages/00000012.orv");
    EXPECT_FALSE(targets->Record(13, path)) << "the plug-in did not say it recorded";
    Set("plugin_a", "recordHandled", 1);
    EXPECT_TRUE(targets->Record(13, path));
    EXPECT_FALSE(targets->Record(14, path));
    EXPECT_NE(Heard("plugin_a").find("Record /messages/00000012.orv"), std::string::npos);
}

// A plug-in message goes to the loaded plug-in of its ProgID; a plug-in
// that fails its read is reported.
TEST_F(PluginHostTest, PluginMessagesReachTheirOwnerOnly)
{
    LoadBoth();
    IMainFramePlugins* plugins = Service<IMainFramePlugins>();
    ASSERT_NE(plugins, nullptr);
    const QString path = QStringLiteral("/messages/owned.orv");
    EXPECT_EQ(plugins->ReadPluginMessage(QStringLiteral("Orvia.Nobody"), path), IMainFramePlugins::kNoPluginForMessage);
    EXPECT_EQ(plugins->ReadPluginMessage(QStringLiteral("Orvia.TestA"), path), IMainFramePlugins::kMessageNotRead);
    Set("plugin_a", "readHandled", 1);
    EXPECT_EQ(plugins->ReadPluginMessage(QStringLiteral("Orvia.TestA"), path), IMainFramePlugins::kMessageRead);
    EXPECT_NE(Heard("plugin_a").find("Read /messages/owned.orv"), std::string::npos);
    EXPECT_EQ(Heard("plugin_b").find("Read "), std::string::npos);
    Set("plugin_a", "throwRead", 1);
    EXPECT_EQ(plugins->ReadPluginMessage(QStringLiteral("Orvia.TestA"), path), IMainFramePlugins::kMessageNotRead);
    EXPECT_TRUE(AnyMessageHas("Plugin \"Same Title\" reported unknown error reading \"/messages/owned.orv\""));
}

TEST_F(PluginHostTest, EditingSystemAndAdvancedModeTogetherSuppressTheClients)
{
    LoadBoth();
    struct Case
    {
        bool editing;
        bool advanced;
        bool clientsHear;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, false}}) {
        FakeClients clients;
        ScopedService<ui::IAutomationClients> server(&clients);
        m_host.SetClientModes([c] { return c.editing; }, [c] { return c.advanced; });
        m_host.FireEvent(3);
        Service<IPluginEvents>()->FireTransitionEvent(1, 2, QStringLiteral("In"), 2);
        EXPECT_EQ(clients.sink->Names().size(), c.clientsHear ? 2u : 0u) << c.editing << c.advanced;
    }
}

TEST_F(PluginHostTest, WrongThreadClientEventIsPostedToTheFallback)
{
    LoadBoth();
    FakeClients clients;
    clients.sink->answer = CPluginHost::kWrongThread;
    ScopedService<ui::IAutomationClients> server(&clients);
    std::atomic<int> posted{0};
    MessageReceiver fallback([&](uint32_t msg, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        posted += msg == 1645u ? 1 : 0;
        return 0;
    });
    m_host.SetFallbackReceiver(fallback.Ref());
    std::thread worker([&] { m_host.FireEvent(4); });
    worker.join();
    EXPECT_TRUE(WaitPumping([&] { return posted.load() == 1; }, 5000));
}

TEST_F(PluginHostTest, WorkerThreadExceptionDisablesOrMarshalsByTheSetting)
{
    for (const int allow : {0, 1}) {
        SCOPED_TRACE(allow);
        TempDir program;
        ::mkdir((program.path() + "/Plugins").c_str(), 0755);
        const std::string path = program.path() + "/Plugins/plugin_b.so";
        std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_b.so", path);
        ::chmod(path.c_str(), 0755);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"),
                                                   QStringLiteral("AllowPluginMultiThread"), allow);
        CPluginHost host(program.path());
        host.LoadPluginFolder();
        ASSERT_EQ(host.PluginCount(), 1u);
        COrviaPlugin* b = host.GetNextPlugin(nullptr);
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr);
        ::dlclose(library);
        reinterpret_cast<void (*)(const char*, int)>(::dlsym(library, "OrviaTestPluginSet"))("throwEvent", 1);
        std::atomic<bool> done{false};
        bool heard = false;
        std::thread worker([&] {
            heard = b->Event(9);
            done = true;
        });
        EXPECT_TRUE(WaitPumping([&] { return done.load(); }, 10000));
        worker.join();
        EXPECT_EQ(heard, allow == 1);
        EXPECT_EQ(b->GetThreadingMode(), allow == 1 ? COrviaPlugin::kMarshalled : COrviaPlugin::kRefused);
        // A disabled plug-in still hears calls made on the user-interface thread.
        EXPECT_TRUE(b->Event(10));
    }
}

TEST_F(PluginHostTest, MenuCommandsAreCheckedMappedPlacedOnceAndCalled)
{
    LoadBoth();
    const std::string heard = Heard("plugin_a");
    EXPECT_NE(heard.find("menu Capture Now yes"), std::string::npos);
    EXPECT_NE(heard.find("menu Helper no"), std::string::npos);  // "Help..." is refused
    EXPECT_NE(heard.find("menu Nothing no"), std::string::npos); // no such method
    COrviaPlugin* a = m_host.FindPluginByProgID(QStringLiteral("Orvia.TestA"));
    ASSERT_EQ(a->MenuCommands().size(), 1u);
    EXPECT_EQ(a->MenuCommands()[0].location, QStringLiteral("Tools|Video Capture"));
    const uint32_t id = a->MenuCommands()[0].commandId;
    QMenu tools;
    tools.addAction(QStringLiteral("&Video Capture"));
    for (int open = 0; open < 2; ++open)
        Service<ui::IPluginMenuItems>()->AddPluginMenuItems(tools, QStringLiteral("&Tools"));
    ASSERT_EQ(tools.actions().size(), 2);
    EXPECT_EQ(tools.actions()[0]->text(), QStringLiteral("Capture Now"));
    EXPECT_EQ(Service<ui::IPluginCommandNames>()->MenuCommandOwner(id), QStringLiteral("Same Title"));
    tools.actions()[0]->trigger();
    EXPECT_NE(Heard("plugin_a").find("Menu Capture Now"), std::string::npos);
    QString name;
    EXPECT_TRUE(Service<IPluginCommands>()->OfferCommand(id, &name));
    EXPECT_EQ(name, QStringLiteral("Same Title"));
    EXPECT_FALSE(Service<IPluginCommands>()->OfferCommand(id + 1, &name));
}

TEST_F(PluginHostTest, MouseAndCommandsReachThePluginsAndTheirExceptionsAreCaught)
{
    LoadBoth();
    LogCapture log;
    views::IPluginMouseEvents* mouse = Service<views::IPluginMouseEvents>();
    EXPECT_FALSE(mouse->OnMouseDown(views::IPluginMouseEvents::kLeftButton, 1, 5, 6));
    EXPECT_NE(Heard("plugin_b").find("OnMouseDown 1 5"), std::string::npos);
    Set("plugin_a", "mouseHandled", 1);
    EXPECT_TRUE(mouse->OnMouseUp(views::IPluginMouseEvents::kRightButton, 2, 7, 8));
    EXPECT_NE(Heard("plugin_a").find("OnMouseUp 2 7"), std::string::npos);
    // Only the five mouse messages reach a plug-in.
    EXPECT_EQ(m_host.GetNextPlugin(nullptr)->OnMouseMessage(515, 0, 1, 1), 0);
    Set("plugin_b", "throwMouse", 1);
    EXPECT_TRUE(mouse->OnMouseMove(views::IPluginMouseEvents::kNoButton, 0, 9, 9));
    EXPECT_EQ(log.Count("StatusText", "caused exception"), 1u);
    Set("plugin_b", "throwCommand", 1);
    Set("plugin_a", "commandHandled", 1);
    // The canvas view offers its commands by their names.
    QString taken;
    EXPECT_TRUE(Service<IPluginCommands>()->OfferCommand(cmd::ID_EDIT_COPY, &taken));
    EXPECT_EQ(taken, QStringLiteral("Copy"));
    EXPECT_NE(Heard("plugin_a").find("Command Copy"), std::string::npos);
    // b threw on it: logged, and a (after b in the list) still took it.
    EXPECT_EQ(log.Count("StatusText", "OrviaPlugin::OnCommand(Copy) to Same Title caused exception"), 1u);
}

// The remote swap key's take and the remote "Transfer scene to output"
// reach the plug-ins' OnCommand under the commands' own names, as the menus'
// commands do.
TEST_F(PluginHostTest, TheRemoteTakesReachThePluginsUnderTheCommandsNames)
{
    using Offer = bool (IPluginCommands::*)(QString*);
    const struct {
        Offer offer;
        const char* name;
    } takes[] = {{&IPluginCommands::OfferSwapOutput, "Zarn Swap"},
                 {&IPluginCommands::OfferTransferSceneToOutput, "Zarn Transfer"}};
    LoadBoth();
    for (const auto& take : takes) {
        SCOPED_TRACE(take.name);
        Set("plugin_a", "commandHandled", 0);
        QString taken;
        EXPECT_FALSE((Service<IPluginCommands>()->*take.offer)(&taken));
        EXPECT_NE(Heard("plugin_a").find(std::string("Command ") + take.name), std::string::npos);
        EXPECT_NE(Heard("plugin_b").find(std::string("Command ") + take.name), std::string::npos);
        Set("plugin_a", "commandHandled", 1);
        EXPECT_TRUE((Service<IPluginCommands>()->*take.offer)(&taken));
        EXPECT_EQ(taken, QString::fromUtf8(take.name));
    }
}

// The canvas view's overlay list as the root object's DrawList reaches it.
class OverlayCanvas : public automation::IOutputChannelHost
{
public:
    int32_t FrameBufferRole(int32_t) const override { return 7; }
    int32_t HighestFrameBufferNumber() const override { return -1; }
    bool ReleaseAllPauses() override { return false; }
    bool SelectFrameBuffer(int32_t) override { return false; }
    bool IsHardwarePlaying(int32_t) const override { return false; }
    int32_t WaitForNextFrame(int32_t) override { return -1; }
    bool LoadChannelSetup(int32_t, automation::ChannelSetup*) override { return false; }
    void StoreChannelSetup(int32_t, const automation::ChannelSetup&) override {}
    CITVElementList* ActiveCanvasOverlay(int32_t* width, int32_t* height) override
    {
        *width = 320;
        *height = 180;
        return &overlay;
    }
    void RepaintActiveCanvas() override { ++repaints; }

    CITVElementList overlay;
    int repaints = 0;
};

// A plug-in draws over the canvas through its root object's DrawList: a
// stream handed by reference fills the overlay list; by value (what another
// process could send) it changes nothing.
TEST_F(PluginHostTest, APluginDrawsOverTheCanvasWithAStreamByReferenceOnly)
{
    LoadBoth();
    OverlayCanvas canvas;
    ScopedService<automation::IOutputChannelHost> host(&canvas);
    COrviaPlugin* plugin = m_host.FindPluginByProgID(QStringLiteral("Orvia.TestA"));
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->Execute(QStringLiteral("DrawOverlay")));
    EXPECT_EQ(canvas.overlay.Count(), 2);
    EXPECT_EQ(canvas.repaints, 1);
    EXPECT_NE(Heard("plugin_a").find("DrawOverlay 0"), std::string::npos);

    Set("plugin_a", "drawListByValue", 1);
    ASSERT_TRUE(plugin->Execute(QStringLiteral("DrawOverlay")));
    EXPECT_EQ(canvas.repaints, 1) << "a stream by value draws nothing";
    EXPECT_EQ(canvas.overlay.Count(), 2);
}

} // namespace
} // namespace orvia::plugins

namespace orvia::plugins {
namespace {

class PluginTextureTest : public PluginHostTest
{
};

TEST_F(PluginTextureTest, SourceMadeInTheHandshakeTakesSurfacesAndRenders)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    EXPECT_NE(Heard("plugin_a").find("source yes"), std::string::npos);
    // The scene finds it by name; a surface takes it, a render updates it.
    IPluginTextureSource* source = Service<IPluginTextureHost>()->FindPluginObjectByName(QStringLiteral("Feed"));
    ASSERT_NE(source, nullptr);
    const QString guid = QStringLiteral("{ABCDEFAB-0000-0000-0000-000000000001}");
    source->OnTextureSourceSet(QStringLiteral("Feed") + guid);
    Service<automation::IPluginTextureSources>()->Find(QStringLiteral("Feed"))
        ->SetInputTextureNames(QStringLiteral("Feed") + guid, {QStringLiteral("Logo"), QString(), QStringLiteral("Bug")});
    EXPECT_EQ(source->GetTextureNodeNames(guid), (QStringList{QStringLiteral("Logo"), QStringLiteral("Bug")}));
    PluginTextureUpdate update;
    update.guid = guid;
    update.texture = 12;
    update.frame = 3;
    update.nodeName = QStringLiteral("Box");
    source->UpdateTexture(update);
    const std::string heard = Heard("plugin_a");
    EXPECT_NE(heard.find("OnTexture 1 Feed{ABCDEFAB-0000-0000-0000-000000000001}"), std::string::npos) << heard;
    EXPECT_NE(heard.find("OnTexture 0 Feed{ABCDEFAB-0000-0000-0000-000000000001} 12"), std::string::npos) << heard;
    EXPECT_NE(heard.find(" Box "), std::string::npos) << heard;
    EXPECT_EQ(clients.sink->Names(), (std::vector<QString>{QStringLiteral("TextureEvent"), QStringLiteral("TextureEvent")}));
    // A second source for the same plug-in, or one outside a handshake, is refused.
    EXPECT_FALSE(Service<automation::IPluginTextureSources>()->CreateForInitializingPlugin(QStringLiteral("Other"), {-1, -1, -1}));
}

TEST_F(PluginTextureTest, HandlerIdsOfTheWrongKindLeaveTheSourceDeaf)
{
    LoadBoth();
    FakeClients clients;
    ScopedService<ui::IAutomationClients> server(&clients);
    EXPECT_NE(Heard("plugin_b").find("source yes"), std::string::npos);
    IPluginTextureSource* source = Service<IPluginTextureHost>()->FindPluginObjectByName(QStringLiteral("TextFeed"));
    ASSERT_NE(source, nullptr);
    source->OnTextureSourceSet(QStringLiteral("TextFeed{ABCDEFAB-0000-0000-0000-000000000003}"));
    EXPECT_EQ(Heard("plugin_b").find("OnTexture"), std::string::npos);
    EXPECT_TRUE(clients.sink->Names().empty());
}

TEST_F(PluginTextureTest, InstanceGuidIsReplacedOnceAndLaterSurfacesAreToldAsRenames)
{
    LoadBoth();
    const QString old = QStringLiteral("{ABCDEFAB-0000-0000-0000-000000000002}");
    const QString first = m_host.ResolvePluginTextureName(QStringLiteral("Feed") + old);
    ASSERT_TRUE(first.startsWith(QStringLiteral("Feed{")));
    EXPECT_NE(first, QStringLiteral("Feed") + old);
    EXPECT_EQ(m_host.ResolvePluginTextureName(QStringLiteral("Feed") + old), first);
    const std::string heard = Heard("plugin_a");
    const std::string rename = "OnTextureRename 3 " + old.toStdString();
    EXPECT_NE(heard.find(rename), std::string::npos) << heard;
    EXPECT_EQ(heard.find(rename), heard.rfind(rename)); // told once
    // Kind 1 now goes out as kind 3.
    Service<IPluginTextureHost>()->FindPluginObjectByName(QStringLiteral("Feed"))->OnTextureSourceSet(first);
    EXPECT_NE(Heard("plugin_a").find("OnTexture 3 " + first.toStdString()), std::string::npos);
    EXPECT_EQ(m_host.ResolvePluginTextureName(QStringLiteral("NoGuid")), QStringLiteral("NoGuid"));
    // A message read ends with the scene's load fix-ups, which start the
    // instance names anew: the next use is renamed again.
    CSceneGraph scene(false);
    scene.ApplyLoadFixups();
    EXPECT_FALSE(m_host.TextureNamesReplaced());
    const QString second = m_host.ResolvePluginTextureName(QStringLiteral("Feed") + old);
    EXPECT_NE(second, first);
    EXPECT_TRUE(m_host.TextureNamesReplaced());
}

} // namespace
} // namespace orvia::plugins

#include "plugins/customviews/CustomDocTemplate.h"

#include <QMdiArea>

namespace orvia::plugins {
namespace {

class CustomViewTest : public PluginHostTest
{
protected:
    CCustomMDIView* Open(const QString& progId, const CustomViewLimits& limits)
    {
        m_host.CustomDocuments().Set(progId, progId + QStringLiteral("::"), limits);
        m_frame = m_host.CustomDocuments().OpenFrame(m_area, QStringLiteral("Custom"));
        return static_cast<CCustomMDIView*>(m_frame->widget());
    }
    // Widgets need the application before they are made, whichever suite
    // of the process ran first.
    bool m_application = (test::WidgetApplication(), true);
    QMdiArea m_area;
    QMdiSubWindow* m_frame = nullptr;
};

TEST_F(CustomViewTest, ControlGetsItsRootObjectAndTheFrameKeepsTheLimits)
{
    LoadBoth();
    LogCapture log;
    m_area.resize(1000, 800);
    m_area.show();
    CCustomMDIView* view = Open(QStringLiteral("Orvia.TestA"), CustomViewLimits{300, 200, 50, 40});
    EXPECT_NE(Heard("plugin_a").find("SetOrvia"), std::string::npos);
    EXPECT_EQ(log.Count("KOVA", "SetOrvia successful for custom view for Orvia.TestA::"), 1u);
    m_frame->resize(700, 600);
    EXPECT_LE(view->width(), 300);
    EXPECT_LE(view->height(), 200);
    m_frame->resize(5, 5);
    EXPECT_GE(view->width(), 50);
    // The opener (its context) gets the control, ignoring case; another does not.
    EXPECT_NE(view->GetControlDispatch(QStringLiteral("orvia.testa::")), nullptr);
    EXPECT_EQ(view->GetControlDispatch(QStringLiteral("Other::")), nullptr);
    const int32_t window = m_host.CustomDocuments().FrameWindow(m_frame);
    EXPECT_EQ(m_host.CustomDocuments().FindFrameByWindow(window), m_frame);
    EXPECT_EQ(m_host.CustomDocuments().FindFrameByWindow(window + 1), nullptr);
}

// A controlling client opens a frame hosting a plug-in's control through
// the root object's MDIFrame: placed where asked, kept within its limits,
// found again by its caption.
TEST_F(CustomViewTest, TheRootObjectOpensAndFindsFramesByCaption)
{
    LoadBoth();
    m_area.resize(1000, 800);
    m_area.show();
    auto* root = new automation::COrviaObject;
    root->SetContext(QStringLiteral("Orvia.TestA"));
    auto frame = [&](const char* caption, int32_t x, int32_t width) {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("MDIFrame"), DISPATCH_METHOD,
                                     {Variant::FromString(QString::fromLatin1(caption)), Variant::FromI4(x),
                                      Variant::FromI4(20), Variant::FromI4(width), Variant::FromI4(150),
                                      Variant::FromI4(300), Variant::FromI4(200), Variant::FromI4(50),
                                      Variant::FromI4(40), Variant::FromString(QStringLiteral("Orvia.TestA"))},
                                     &result),
                  S_OK);
        return static_cast<int32_t>(result.Int64());
    };
    EXPECT_EQ(frame("Panel", 10, 250), 0) << "without a window area nothing opens";
    m_host.CustomDocuments().SetFrameArea(&m_area);
    const int32_t window = frame("Panel", 10, 250);
    ASSERT_NE(window, 0);
    QMdiSubWindow* opened = m_host.CustomDocuments().FindFrameByWindow(window);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Panel"));
    EXPECT_EQ(opened->pos(), QPoint(10, 20));
    auto* view = static_cast<CCustomMDIView*>(opened->widget());
    EXPECT_LE(view->width(), 300);
    EXPECT_NE(view->GetControlDispatch(QStringLiteral("Orvia.TestA::")), nullptr) << "the control is the caller's";
    EXPECT_EQ(frame("Panel", 400, 900), window) << "the open frame, its sizes not used";
    EXPECT_EQ(opened->pos(), QPoint(10, 20));
    EXPECT_EQ(m_area.subWindowList().size(), 1);
    EXPECT_EQ(frame("panel", 10, 250) == window, false) << "captions compare exactly";
    root->Release();
}

// A client reaches the control of a frame it opened through MDIFrameControl:
// the control's described functions with their arguments; another caller
// gets nothing, and a control whose frame closed is no longer called.
TEST_F(CustomViewTest, TheOpenerReachesTheControlOfItsFrameUntilTheFrameCloses)
{
    LoadBoth();
    m_host.CustomDocuments().SetFrameArea(&m_area);
    m_area.resize(1000, 800);
    m_area.show();
    auto rootFor = [](const char* context) {
        auto* root = new automation::COrviaObject;
        root->SetContext(QString::fromLatin1(context));
        return root;
    };
    auto call = [](CDispatchObject* object, const char* name, std::vector<Variant> arguments, HRESULT* hr = nullptr,
                   DispatchError* error = nullptr) {
        Variant result;
        const HRESULT answer = object->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments),
                                                    &result, error);
        if (hr)
            *hr = answer;
        else
            EXPECT_EQ(answer, S_OK) << name;
        return result;
    };
    automation::COrviaObject* opener = rootFor("Orvia.TestA");
    automation::COrviaObject* sameInOtherCase = rootFor("orvia.testa::");
    automation::COrviaObject* stranger = rootFor("Other");
    const int32_t window = static_cast<int32_t>(
        call(opener, "MDIFrame",
             {Variant::FromString(QStringLiteral("Panel")), Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(200),
              Variant::FromI4(150), Variant::FromI4(300), Variant::FromI4(200), Variant::FromI4(0), Variant::FromI4(0),
              Variant::FromString(QStringLiteral("Orvia.TestA"))})
            .Int64());
    ASSERT_NE(window, 0);
    auto controlOf = [&](automation::COrviaObject* root, int32_t number) {
        return DispatchOf(call(root, "MDIFrameControl", {Variant::FromI4(number)}));
    };
    EXPECT_EQ(controlOf(stranger, window), nullptr) << "the control is its opener's";
    EXPECT_EQ(controlOf(opener, window + 1), nullptr) << "no such frame";
    CDispatchObject* control = controlOf(opener, window);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(call(control, "describe", {Variant::FromI4(5), Variant::FromString(QStringLiteral("x"))}).String(),
              QStringLiteral("2:5,x"));
    EXPECT_EQ(call(control, "Describe", {}).String(), QStringLiteral("0:"));
    CDispatchObject* again = controlOf(sameInOtherCase, window);
    ASSERT_NE(again, nullptr) << "contexts compare without regard to case";
    again->Release();
    std::vector<DISPID> ids;
    EXPECT_EQ(control->GetIDsOfNames({QStringLiteral("OnRecord")}, &ids), DISP_E_UNKNOWNNAME)
        << "only the described functions are members";
    HRESULT hr = S_OK;
    DispatchError error;
    call(control, "Undescribed", {}, &hr, &error);
    EXPECT_EQ(hr, DISP_E_EXCEPTION) << "described but not answered by the control";
    EXPECT_EQ(error.code, DISP_E_MEMBERNOTFOUND);

    delete m_host.CustomDocuments().FindFrameByWindow(window);
    EXPECT_EQ(controlOf(opener, window), nullptr) << "the frame is gone";
    call(control, "Describe", {Variant::FromI4(1)}, &hr, &error);
    EXPECT_EQ(hr, DISP_E_EXCEPTION) << "the released control is not called";
    EXPECT_EQ(error.code, E_UNEXPECTED);
    control->Release();
    for (automation::COrviaObject* root : {opener, sameInOtherCase, stranger})
        root->Release();
}

TEST_F(CustomViewTest, ControlsWithoutSetOrviaFailingOrUnknownAreLogged)
{
    LoadBoth();
    LogCapture log;
    Open(QStringLiteral("Orvia.TestB"), CustomViewLimits{});
    EXPECT_EQ(log.Count("KOVA", "SetOrvia failed for custom view for Orvia.TestB::: Error 0x80004001"), 1u);
    Set("plugin_a", "setOrviaResult", -5);
    Open(QStringLiteral("Orvia.TestA"), CustomViewLimits{});
    EXPECT_EQ(log.Count("KOVA", "SetOrvia failed for custom view for Orvia.TestA::: Error 0xfffffffb"), 1u);
    Open(QStringLiteral("Orvia.Nobody"), CustomViewLimits{});
    EXPECT_EQ(log.Count("KOVA", "Could not retrieve CLSID from progID Orvia.Nobody"), 1u);
}

} // namespace
} // namespace orvia::plugins
