// The root object's members for controlling clients, called by name
// through its dispatch table: the playlist lock shared by clients (also
// across the automation server's bus clients), the version object, how far
// start-up has come, error values as numbers, a plug-in's own log lines and
// settings kept under the application's key.

#include "automation/appproxies/OrviaVersion.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "automation/root/PlaylistLock.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

class RootCallsTest : public ::testing::Test
{
protected:
    ~RootCallsTest() override
    {
        for (COrviaObject* root : roots)
            root->Release();
    }
    COrviaObject* NewRoot(const char* context = nullptr)
    {
        auto* root = new COrviaObject;
        if (context)
            root->SetContext(QString::fromLatin1(context));
        roots.push_back(root);
        return root;
    }
    static Variant Call(CDispatchObject* object, const char* name, std::vector<Variant> arguments = {},
                        uint16_t flags = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }

    std::vector<COrviaObject*> roots;
};

class PlaylistLockTest : public RootCallsTest
{
protected:
    CPlaylistLock lock;
    ScopedService<CPlaylistLock> installed{&lock};
};

TEST_F(PlaylistLockTest, ClientsTakeTurnsInArrivalOrder)
{
    COrviaObject* a = NewRoot();
    COrviaObject* b = NewRoot();
    const int64_t idA = Call(a, "GetNextIDForCS").Int64();
    const int64_t idB = Call(b, "GetNextIDForCS").Int64();
    EXPECT_EQ(idA, 2);
    EXPECT_EQ(idB, 3);
    EXPECT_EQ(Call(a, "GetPlaylistLock"), Variant::FromI4(0));
    EXPECT_EQ(Call(a, "AcquirePlaylistCS", {Variant::FromI4(2)}), Variant::FromBool(true));
    EXPECT_EQ(Call(a, "AcquirePlaylistCS", {Variant::FromI4(2)}), Variant::FromBool(true)) << "the holder again";
    EXPECT_EQ(Call(b, "AcquirePlaylistCS", {Variant::FromI4(3)}), Variant::FromBool(false));
    EXPECT_EQ(Call(b, "GetPlaylistLock"), Variant::FromI4(2));
    EXPECT_EQ(Call(a, "ReleasePlaylistCS"), Variant::FromI4(2));
    EXPECT_EQ(Call(b, "GetPlaylistLock"), Variant::FromI4(3));
    EXPECT_EQ(Call(b, "ReleasePlaylistCS"), Variant::FromI4(3));
    EXPECT_EQ(Call(b, "ReleasePlaylistCS"), Variant::FromI4(0)) << "an empty queue";
}

TEST_F(PlaylistLockTest, AWaiterThatAsksAgainStandsTwice)
{
    COrviaObject* a = NewRoot();
    Call(a, "AcquirePlaylistCS", {Variant::FromI4(2)});
    Call(a, "AcquirePlaylistCS", {Variant::FromI4(3)});
    Call(a, "AcquirePlaylistCS", {Variant::FromI4(3)});
    EXPECT_EQ(Call(a, "ReleasePlaylistCS"), Variant::FromI4(2));
    EXPECT_EQ(Call(a, "ReleasePlaylistCS"), Variant::FromI4(3));
    EXPECT_EQ(Call(a, "GetPlaylistLock"), Variant::FromI4(3));
}

TEST_F(PlaylistLockTest, ABusClientThatLeavesTakesItsPlacesWithIt)
{
    COrviaObject* gone = NewRoot();
    gone->SetBusClient(QStringLiteral(":1.42"));
    COrviaObject* stays = NewRoot();
    stays->SetBusClient(QStringLiteral(":1.43"));
    const int32_t goneId = static_cast<int32_t>(Call(gone, "GetNextIDForCS").Int64());
    const int32_t staysId = static_cast<int32_t>(Call(stays, "GetNextIDForCS").Int64());
    Call(gone, "AcquirePlaylistCS", {Variant::FromI4(goneId)});
    Call(stays, "AcquirePlaylistCS", {Variant::FromI4(staysId)});
    Call(gone, "AcquirePlaylistCS", {Variant::FromI4(goneId)});
    lock.ForgetOwner(QStringLiteral(":1.42"));
    EXPECT_EQ(Call(stays, "GetPlaylistLock"), Variant::FromI4(staysId));
    EXPECT_EQ(lock.QueueLength(), 1u);
}

TEST_F(RootCallsTest, WithoutTheLockServiceNothingIsHeld)
{
    COrviaObject* a = NewRoot();
    EXPECT_EQ(Call(a, "GetNextIDForCS"), Variant::FromI4(0));
    EXPECT_EQ(Call(a, "AcquirePlaylistCS", {Variant::FromI4(2)}), Variant::FromBool(false));
}

TEST(VersionNumbers, ReadFromTheVersionAndCommentTexts)
{
    const struct
    {
        const char* version;
        const char* comment;
        int32_t major, minor, build;
    } cases[] = {
        {"Version 5.2", "Build 417", 5, 2, 417},
        {"Version 5.2 beta", "", 5, 2, 692},
        {"Server Version 5.2", "Build417", 5, 2, 692},
        {"Version 5", "Build x", 0, 0, 692},
        {"5.2 Version", "", 0, 2, 692},
        {"Version x.y", "Build 1", 0, 0, 1},
        {"x 9.2.1", "y 1234", 9, 2, 1234},
    };
    for (const auto& c : cases) {
        const VersionNumbers numbers =
            ParseVersionNumbers(QString::fromLatin1(c.version), QString::fromLatin1(c.comment));
        EXPECT_EQ(numbers.major, c.major) << c.version;
        EXPECT_EQ(numbers.minor, c.minor) << c.version;
        EXPECT_EQ(numbers.build, c.build) << c.comment;
    }
}

class ClientHost : public IRootObjectHost
{
public:
    CPreferences* MainWindowPreferences() override { return nullptr; }
    void SetStatusText(const QString&) override {}
    void ToggleLogging() override {}
    bool IsModalSuppressorOn() const override { return false; }
    void EnableModalSuppressor(bool) override {}
    bool FlexibleTemplates() const override { return false; }
    void SetFlexibleTemplates(bool) override {}
    bool EmbeddedCommands() const override { return false; }
    void SetEmbeddedCommands(bool) override {}
    void SetTouchLiftoff(bool) override {}
    bool HasCanvasDocument() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    void SetMessageNumber(int32_t) override {}
    void SetMessageDescription(const QString&) override {}
    bool ReadCurrentMessage(bool) override { return false; }
    void ReadNextMessage(bool) override {}
    void NameCanvas(const QString&) override {}
    bool ActiveCanvasFrameRate(float*) const override { return false; }
    bool IsModalDialogOpen() const override { return false; }
    bool OpenFile(const QString&, bool) override { return false; }
    void PromptAndOpenFile() override {}
    QString ChooseFile(const FileChoice&) override { return {}; }
    bool CloseChildWindow(const QString&) override { return false; }
    QString VersionPrefix() const override { return server ? QStringLiteral("Server ") : QString(); }
    bool MainFrameExists() const override { return mainFrame; }
    bool HasActiveCanvasView() const override { return canvasView; }

    bool server = false;
    bool mainFrame = false;
    bool canvasView = false;
};

TEST_F(RootCallsTest, TheVersionObjectReadsThisBuild)
{
    ClientHost host;
    ScopedService<IRootObjectHost> installed{&host};
    COrviaObject* root = NewRoot();
    auto* version = static_cast<CDispatchObject*>(Call(root, "Version").Dispatch());
    ASSERT_NE(version, nullptr);
    const QString text = Call(version, "Version", {}, DISPATCH_PROPERTYGET).String();
    EXPECT_EQ(text, QStringLiteral("Version " ORVIA_VERSION_STRING));
    const VersionNumbers expected = ParseVersionNumbers(text, QString());
    EXPECT_EQ(Call(version, "MajorVersion", {}, DISPATCH_PROPERTYGET), Variant::FromI4(expected.major));
    EXPECT_EQ(Call(version, "MinorVersion", {}, DISPATCH_PROPERTYGET), Variant::FromI4(expected.minor));
    // The object's value is its VersionInfo: the version, a blank and the comment.
    const QString info = Call(version, "VersionInfo", {}, DISPATCH_PROPERTYGET).String();
    EXPECT_TRUE(info.startsWith(text + QLatin1Char(' '))) << info.toStdString();
    Variant value;
    EXPECT_EQ(version->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value.String(), info);
    EXPECT_TRUE(Call(version, "InstallationPath", {}, DISPATCH_PROPERTYGET).String().endsWith(QLatin1Char('/')));
    host.server = true;
    EXPECT_EQ(Call(version, "Version", {}, DISPATCH_PROPERTYGET).String(),
              QStringLiteral("Server Version " ORVIA_VERSION_STRING));
    version->Release();
}

TEST_F(RootCallsTest, StartUpStatusFollowsTheMainFrameAndItsCanvas)
{
    COrviaObject* root = NewRoot();
    EXPECT_EQ(Call(root, "StartUpStatus", {}, DISPATCH_PROPERTYGET), Variant::FromI4(0)) << "no host";
    ClientHost host;
    ScopedService<IRootObjectHost> installed{&host};
    EXPECT_EQ(Call(root, "StartUpStatus", {}, DISPATCH_PROPERTYGET), Variant::FromI4(0));
    host.mainFrame = true;
    EXPECT_EQ(Call(root, "StartUpStatus", {}, DISPATCH_PROPERTYGET), Variant::FromI4(1));
    host.canvasView = true;
    EXPECT_EQ(Call(root, "StartUpStatus", {}, DISPATCH_PROPERTYGET), Variant::FromI4(3));
    EXPECT_EQ(Call(root, "ServerProcess", {}, DISPATCH_PROPERTYGET), Variant::FromI4(static_cast<int32_t>(::getpid())));
}

TEST_F(RootCallsTest, TranslateErrorGivesACode)
{
    COrviaObject* root = NewRoot();
    Variant twelve = Text("12");
    const struct
    {
        const char* what;
        Variant value;
        int32_t code;
    } cases[] = {
        {"E_FAIL", Variant::FromError(static_cast<HRESULT>(0x80004005u)), -2147467259},
        {"a text holding 12", Text("12"), 12},
        {"a text that is no number", Text("twelve"), 0},
        {"a real", Variant::FromR8(2.5), 2},
        {"a reference to a text", Variant::FromByRef(&twelve), 12},
        {"an array", Variant::FromArray({Variant::FromI4(1)}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call(root, "TranslateError", {c.value}), Variant::FromI4(c.code)) << c.what;
}

TEST_F(RootCallsTest, LogMessageWritesOnTheCallersChannel)
{
    test::LogCapture log;
    Call(NewRoot("MyPlugin"), "LogMessage", {Text("from the plug-in"), Variant::FromI4(1)});
    Call(NewRoot(), "LogMessage", {Text("from a script"), Variant::FromI4(1)});
    EXPECT_EQ(log.Count("MyPlugin", "from the plug-in"), 1u);
    EXPECT_EQ(log.Count("Plugin", "from a script"), 1u) << "the context \"::\" leaves no name";
}

TEST_F(RootCallsTest, RegistryValuesStayUnderTheApplicationsKey)
{
    COrviaObject* root = NewRoot();
    Call(root, "SetRegistry", {Text("MyPlugin"), Text("Count"), Variant::FromI4(7)});
    Call(root, "SetRegistry", {Text("MyPlugin"), Text("Name"), Text("seven")});
    EXPECT_EQ(Call(root, "GetRegistry", {Text("MyPlugin"), Text("Count"), Variant::FromI4(5)}), Variant::FromI4(7));
    EXPECT_EQ(Call(root, "GetRegistry", {Text("MyPlugin"), Text("Missing"), Variant::FromI2(5)}), Variant::FromI4(5));
    EXPECT_EQ(Call(root, "GetRegistry", {Text("MyPlugin"), Text("Name"), Text("5")}), Text("seven"));
    EXPECT_EQ(Call(root, "GetRegistry", {Text("MyPlugin"), Text("Missing"), Text("5")}), Text("5"));

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Secret"), QStringLiteral("inside"));
    for (const char* key : {"MyPlugin\\..\\Settings", "..\\Settings", "\\Software\\Other", "HKEY_LOCAL_MACHINE\\X",
                            "MyPlugin/../Settings"}) {
        EXPECT_EQ(Call(root, "GetRegistry", {Text(key), Text("Secret"), Text("default")}), Text("default")) << key;
        Call(root, "SetRegistry", {Text(key), Text("Secret"), Text("changed")});
    }
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Secret")), QStringLiteral("inside"));
}

} // namespace
