// The root object's playlist members called by name through its dispatch
// table, on playlist documents faked behind their port: found by path in
// other letter case, the first one taken, a new one opened, custom
// playlists found by moniker and made only from a definition; and the asset
// browser window's members on a browser faked behind its port.

#include "automation/ports/BrowserWindow.h"
#include "automation/ports/PlaylistDocuments.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A playlist document's automation object.
class FakePlaylist : public CDispatchObject
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map;
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "FakePlaylist"; }
};

class FakePlaylists : public IPlaylistDocuments
{
public:
    ~FakePlaylists() override
    {
        for (FakePlaylist* object : objects)
            object->Release();
    }
    std::vector<PlaylistDocumentInfo> OpenDocuments() const override { return open; }
    CDispatchObject* BringForward(size_t index) override
    {
        forward.push_back(index);
        return DocumentObject(index);
    }
    CDispatchObject* DocumentObject(size_t index) override
    {
        objects[index]->AddRef();
        return objects[index];
    }
    CDispatchObject* OpenDocument(const QString& name) override
    {
        opened.push_back(name);
        if (keepOld && !open.empty())
            return nullptr;
        return Add(PlaylistDocumentInfo{name, QString()});
    }
    CDispatchObject* OpenCustomDocument(const QString& moniker) override
    {
        return Add(PlaylistDocumentInfo{QString(), moniker});
    }
    void SetCustomDefinition(const QString& text) override { definition = text; }
    bool IsPlaylistPlaying() const override { return playing; }

    CDispatchObject* Add(const PlaylistDocumentInfo& info)
    {
        open.push_back(info);
        objects.push_back(new FakePlaylist);
        return DocumentObject(objects.size() - 1);
    }

    std::vector<PlaylistDocumentInfo> open;
    std::vector<FakePlaylist*> objects;
    std::vector<size_t> forward;
    std::vector<QString> opened;
    QString definition;
    bool keepOld = false;
    bool playing = false;
};

class PlaylistMembersTest : public ::testing::Test
{
protected:
    ~PlaylistMembersTest() override { root->Release(); }
    // The playlist a member gives: its position among the fake's objects, -1 for null.
    int Call(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        auto* object = static_cast<CDispatchObject*>(result.Dispatch());
        if (!object)
            return -1;
        object->Release();
        for (size_t i = 0; i < playlists.objects.size(); ++i)
            if (playlists.objects[i] == object)
                return static_cast<int>(i);
        return -2;
    }
    static Variant Text(const std::string& text) { return Variant::FromString(QString::fromStdString(text)); }

    FakePlaylists playlists;
    ScopedService<IPlaylistDocuments> installed{&playlists};
    COrviaObject* root = new COrviaObject;
};

TEST_F(PlaylistMembersTest, OpenPlaylistsAreFoundByPathOrTakenFirst)
{
    test::TempDir dir;
    const std::string path = dir.file("Show.opl");
    test::writeFile(path, "");
    EXPECT_EQ(Call("ActivePlaylist"), 0) << "none open: a new one";
    EXPECT_EQ(Call("OpenPlaylist", {Text(path)}), 1);
    EXPECT_EQ(Call("OpenPlaylist", {Text(dir.file("SHOW.OPL"))}), 1) << "the open one, letter case aside";
    EXPECT_EQ(Call("ActivePlaylist"), 0) << "the first open one";
    EXPECT_EQ(playlists.forward, (std::vector<size_t>{1, 0}));
    EXPECT_EQ(Call("CreatePlaylist"), 2) << "never one of the open ones";
    playlists.keepOld = true;
    EXPECT_EQ(Call("CreatePlaylist"), -1) << "the user kept the open one";
}

TEST_F(PlaylistMembersTest, CustomPlaylistsAreMadeOnlyFromADefinition)
{
    EXPECT_EQ(Call("CreateCustomPlaylist", {Text("Rundown"), Text(""), Variant()}), -1);
    EXPECT_EQ(Call("CreateCustomPlaylist", {Text("Rundown"), Text("<def/>"), Variant()}), 0);
    EXPECT_EQ(playlists.definition, QStringLiteral("<def/>"));
    EXPECT_EQ(Call("CreateCustomPlaylist", {Text("rundown"), Text(""), Variant()}), 0) << "found by its moniker";
    EXPECT_TRUE(playlists.forward.empty());
    Variant playing;
    root->InvokeByName(QStringLiteral("PlayListPlaying"), DISPATCH_PROPERTYGET, {}, &playing);
    EXPECT_EQ(playing, Variant::FromBool(false));
}

// A main frame that exists and nothing more.
class BrowserHost : public IRootObjectHost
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
    bool MainFrameExists() const override { return mainFrame; }

    bool mainFrame = true;
};

// The browser window: its document's two data sources, the defaults, and
// what the "New browser" command and the switches did.
class FakeBrowserWindow : public IBrowserWindow
{
public:
    void ForgetCachedWindow() override { ++forgotten; }
    bool HasDocument() const override { return open; }
    QString FontDataSource() const override { return open ? font : QString(); }
    QString MessageDataSource() const override { return open ? messages : QString(); }
    QString DefaultFontDataSource() const override { return QStringLiteral("Fonts"); }
    QString DefaultMessageDataSource() const override { return QStringLiteral("Messages"); }
    bool RunNewBrowserCommand() override
    {
        ++newBrowsers;
        if (!commandOpens)
            return false;
        if (!open) {
            open = true;
            font = DefaultFontDataSource();
            messages = DefaultMessageDataSource();
        }
        return true;
    }
    void SetFontDataSource(const QString& name) override
    {
        font = name;
        ++switches;
    }
    void SetMessageDataSource(const QString& name) override
    {
        messages = name;
        ++switches;
    }

    bool open = false;
    bool commandOpens = true;
    QString font;
    QString messages;
    int forgotten = 0;
    int newBrowsers = 0;
    int switches = 0;
};

class BrowserWindowMembersTest : public ::testing::Test
{
protected:
    ~BrowserWindowMembersTest() override { root->Release(); }
    Variant Get(const char* name)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    bool Open(std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("OpenBrowser"), DISPATCH_METHOD, std::move(arguments), &result),
                  S_OK);
        return result.Int64() != 0;
    }

    BrowserHost host;
    FakeBrowserWindow browser;
    ScopedService<IRootObjectHost> installedHost{&host};
    ScopedService<IBrowserWindow> installedBrowser{&browser};
    COrviaObject* root = new COrviaObject;
};

TEST_F(BrowserWindowMembersTest, TheNamesAreTheOpenDocumentsDataSources)
{
    EXPECT_EQ(Get("FontBrowser"), Variant::FromString(QString())) << "no browser window";
    browser.open = true;
    browser.font = QStringLiteral("Styles");
    browser.messages = QStringLiteral("Assets");
    EXPECT_EQ(Get("FontBrowser"), Variant::FromString(QStringLiteral("Styles")));
    EXPECT_EQ(Get("MessageBrowser"), Variant::FromString(QStringLiteral("Assets")));
    host.mainFrame = false;
    EXPECT_EQ(Get("MessageBrowser"), Variant::FromString(QString())) << "no main window";
}

TEST_F(BrowserWindowMembersTest, OpenBrowserOpensOnlyWhatIsNotShown)
{
    Variant missing = Variant::FromError(DISP_E_PARAMNOTFOUND);
    Variant named = Variant::FromString(QStringLiteral("Archive"));
    Variant byReference = Variant::FromByRef(&named);
    // Opened by the command on the defaults; then shown already: no command.
    EXPECT_TRUE(Open({missing}));
    EXPECT_EQ(browser.newBrowsers, 1);
    EXPECT_TRUE(Open({missing}));
    EXPECT_EQ(browser.newBrowsers, 1) << "the defaults are shown";
    EXPECT_EQ(browser.switches, 0);
    // A name (also by reference) switches both lists once, then is shown.
    EXPECT_TRUE(Open({byReference}));
    EXPECT_EQ(browser.font, QStringLiteral("Archive"));
    EXPECT_EQ(browser.messages, QStringLiteral("Archive"));
    EXPECT_EQ(browser.switches, 2);
    EXPECT_TRUE(Open({named}));
    EXPECT_EQ(browser.switches, 2);
    EXPECT_EQ(browser.newBrowsers, 2);
    EXPECT_EQ(browser.forgotten, 4) << "each call looks the window up afresh";
    // A number is no name: the defaults, which the browser no longer shows.
    browser.commandOpens = false;
    EXPECT_FALSE(Open({Variant::FromI4(7)})) << "the command failed";
    host.mainFrame = false;
    EXPECT_FALSE(Open({named})) << "no main window";
    EXPECT_EQ(browser.newBrowsers, 3);
}

} // namespace
