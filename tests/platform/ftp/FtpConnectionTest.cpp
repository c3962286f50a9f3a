#include "platform/ftp/FtpConnection.h"
#include "platform/ftp/InternetSessionWithCallback.h"

#include "support/FtpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace orvia {
namespace {

using test::FtpTestServer;

// A session that keeps the steps its requests report.
class RecordingSession : public CInternetSession
{
public:
    RecordingSession() : CInternetSession(kStillStoreFtpAgent, 1, InternetAccessType::Direct) {}
    std::vector<InternetStatus> statuses;
    std::vector<std::string> texts;

protected:
    void OnStatusCallback(std::uint32_t, InternetStatus status, const std::string& text) override
    {
        statuses.push_back(status);
        texts.push_back(text);
    }
};

std::vector<std::string> EntryNames(const std::vector<FtpEntry>& entries)
{
    std::vector<std::string> names;
    for (const FtpEntry& entry : entries)
        names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

class FtpConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running()) << server.Error();
        session.EnableStatusCallback();
        std::string error;
        connection = session.GetFtpConnection("127.0.0.1", FtpTestServer::kUser, FtpTestServer::kPassword,
                                              server.Port(), true, &error);
        ASSERT_TRUE(connection) << error;
    }

    FtpTestServer server;
    RecordingSession session;
    std::unique_ptr<CFtpConnection> connection;
    test::TempDir local;
};

TEST_F(FtpConnectionTest, ListsFoldersFromRootAndEntryFolder)
{
    server.MakeFolder("stills/news");
    server.MakeFile("stills/00012", "pixels");
    server.MakeFile("stills/two words.TN", "t");
    std::vector<FtpEntry> entries;
    ASSERT_TRUE(connection->ListFolder("/stills", &entries)) << connection->LastError();
    EXPECT_EQ(EntryNames(entries), (std::vector<std::string>{"00012", "news/", "two words.TN"}));
    ASSERT_TRUE(connection->ListFolder("stills/", &entries)) << connection->LastError();
    EXPECT_EQ(entries.size(), 3u);
    ASSERT_TRUE(connection->ListFolder("/", &entries));
    EXPECT_EQ(EntryNames(entries), (std::vector<std::string>{"stills/"}));
    EXPECT_EQ(connection->EntryFolder(), "/");
}

TEST_F(FtpConnectionTest, ListingAgainSeesNewFiles)
{
    server.MakeFolder("a");
    std::vector<FtpEntry> entries;
    ASSERT_TRUE(connection->ListFolder("/a", &entries));
    EXPECT_TRUE(entries.empty());
    server.MakeFile("a/00001", "x");
    ASSERT_TRUE(connection->ListFolder("/a", &entries));
    EXPECT_EQ(EntryNames(entries), (std::vector<std::string>{"00001"}));
}

TEST_F(FtpConnectionTest, MissingFolderIsAnError)
{
    std::vector<FtpEntry> entries{{"left over", false, 0}};
    EXPECT_FALSE(connection->ListFolder("/no/such", &entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(connection->LastError().empty());
    EXPECT_EQ(connection->LastReplyCode(), 550);
}

TEST_F(FtpConnectionTest, GetFileReplacesLocalFileOnlyWhenWhole)
{
    server.MakeFile("s/00012", std::string(100000, 'p'));
    const std::string target = local.file("00012");
    test::writeFile(target, "older");
    ASSERT_TRUE(connection->GetFile("/s/00012", target)) << connection->LastError();
    EXPECT_EQ(test::readFile(target), std::string(100000, 'p'));

    test::writeFile(target, "older");
    EXPECT_FALSE(connection->GetFile("/s/00012", target, true));
    EXPECT_FALSE(connection->GetFile("/s/missing", target));
    EXPECT_EQ(test::readFile(target), "older");
    // Nothing of the failed transfers is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.path()), {}), 1);
}

TEST_F(FtpConnectionTest, PutFileWritesAndReplacesServerFile)
{
    server.MakeFolder("up");
    const std::string source = local.file("picture");
    test::writeFile(source, "first");
    ASSERT_TRUE(connection->PutFile(source, "/up/.00012")) << connection->LastError();
    test::writeFile(source, "second");
    ASSERT_TRUE(connection->PutFile(source, "up/.00012")) << connection->LastError();
    EXPECT_EQ(test::readFile(server.PathOf("up/.00012")), "second");
    EXPECT_FALSE(connection->PutFile(local.file("missing"), "/up/x"));
    EXPECT_FALSE(connection->PutFile(source, "/no/such/x"));
}

TEST_F(FtpConnectionTest, FolderAndFileOperations)
{
    ASSERT_TRUE(connection->CreateDirectory("/made")) << connection->LastError();
    EXPECT_TRUE(std::filesystem::is_directory(server.PathOf("made")));
    EXPECT_FALSE(connection->CreateDirectory("/made"));

    server.MakeFile("made/00001", "a");
    ASSERT_TRUE(connection->Rename("/made/00001", "/made/00002")) << connection->LastError();
    EXPECT_TRUE(std::filesystem::exists(server.PathOf("made/00002")));
    EXPECT_FALSE(connection->Rename("/made/00001", "/made/00003"));

    EXPECT_FALSE(connection->RemoveDirectory("/made"));
    ASSERT_TRUE(connection->Remove("/made/00002")) << connection->LastError();
    EXPECT_FALSE(connection->Remove("/made/00002"));
    ASSERT_TRUE(connection->RemoveDirectory("/made")) << connection->LastError();
    EXPECT_FALSE(std::filesystem::exists(server.PathOf("made")));
}

TEST_F(FtpConnectionTest, LineBreaksInNamesAreRefusedBeforeSending)
{
    server.MakeFile("keep", "k");
    const std::size_t reports = session.statuses.size();
    EXPECT_FALSE(connection->CreateDirectory("x\r\nDELE keep"));
    EXPECT_FALSE(connection->Rename("a", "b\nDELE keep"));
    std::vector<FtpEntry> entries;
    EXPECT_FALSE(connection->ListFolder(std::string("/\0x", 3), &entries));
    EXPECT_FALSE(connection->GetFile("keep\r\nDELE keep", local.file("k")));
    EXPECT_NE(connection->LastError().find("line break"), std::string::npos);
    EXPECT_EQ(session.statuses.size(), reports);
    EXPECT_TRUE(std::filesystem::exists(server.PathOf("keep")));
}

TEST_F(FtpConnectionTest, StatusReportsFollowTheCallbackSwitch)
{
    std::vector<FtpEntry> entries;
    session.statuses.clear();
    ASSERT_TRUE(connection->ListFolder("/", &entries));
    EXPECT_EQ(session.statuses, (std::vector<InternetStatus>{InternetStatus::SendingRequest,
                                                             InternetStatus::ResponseReceived,
                                                             InternetStatus::RequestComplete}));
    session.EnableStatusCallback(false);
    ASSERT_TRUE(connection->ListFolder("/", &entries));
    EXPECT_EQ(session.statuses.size(), 3u);
    session.EnableStatusCallback(true);
    connection->Close();
    EXPECT_EQ(session.statuses.back(), InternetStatus::ConnectionClosed);
    // A closed connection connects again for its next request.
    EXPECT_TRUE(connection->ListFolder("/", &entries)) << connection->LastError();
    for (const std::string& text : session.texts)
        EXPECT_EQ(text.find(FtpTestServer::kPassword), std::string::npos) << text;
}

TEST(FtpConnection, RefusedLoginAndBadServersAreErrors)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    CInternetSessionWithCallback session(kStillStoreFtpAgent, 1, InternetAccessType::Direct);
    std::string error;
    EXPECT_FALSE(session.GetFtpConnection("127.0.0.1", FtpTestServer::kUser, "wrong-secret", server.Port(), true,
                                          &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("wrong-secret"), std::string::npos);
    EXPECT_FALSE(session.GetFtpConnection("127.0.0.1/x", "u", "p", server.Port(), true, &error));
    EXPECT_FALSE(session.GetFtpConnection("127.0.0.1", "u", "p", 0, true, &error));
    EXPECT_FALSE(session.GetFtpConnection("127.0.0.1", "u\r\nDELE x", "p", server.Port(), true, &error));
}

TEST(FtpConnection, LostServerFailsRequestsWithoutHanging)
{
    auto server = std::make_unique<FtpTestServer>();
    ASSERT_TRUE(server->Running()) << server->Error();
    CInternetSessionWithCallback session(kStillStoreFtpAgent, 1, InternetAccessType::Direct);
    auto connection =
        session.GetFtpConnection("127.0.0.1", FtpTestServer::kUser, FtpTestServer::kPassword, server->Port());
    ASSERT_TRUE(connection);
    server.reset();
    std::vector<FtpEntry> entries;
    EXPECT_FALSE(connection->ListFolder("/", &entries));
    EXPECT_FALSE(connection->LastError().empty());
}

} // namespace
} // namespace orvia
