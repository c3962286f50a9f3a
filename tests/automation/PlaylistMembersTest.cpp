// The root object's playlist members called by name through its dispatch
// table, on playlist documents faked behind their port: found by path in
// other letter case, the first one taken, a new one opened, custom
// playlists found by moniker and made only from a definition.

#include "automation/ports/PlaylistDocuments.h"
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

} // namespace
