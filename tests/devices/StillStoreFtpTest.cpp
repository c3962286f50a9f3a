// The still store's FTP connection against a loopback FTP server: a failed
// connect's reason, the volume list and its summary, pages of a filtered
// still list, thumbnails and headers, and a still stored from a local file,
// with names that would leave the store's root refused.

#include "devices/stillstore/StillStoreFtpFile.h"
#include "devices/stillstore/StillStoreList.h"

#include "support/FtpTestServer.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using orvia::stillstore::CStillStoreFtpFile;
using orvia::stillstore::StillFilter;
using orvia::stillstore::StillHeader;
using orvia::test::FtpTestServer;

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Line(const std::string& id, const std::string& title, int kind, const std::string& owner = "ed")
{
    return id + "\t" + title + "\t" + owner + "\tNews\t" + std::to_string(kind) + "\t1700000000\t720\t576\tA still\n";
}

// A 1 x 1 still picture file.
std::string OnePixelVpb()
{
    return std::string("OVPB") + std::string{1, 0, 4, 0, 1, 0, 0, 0, 1, 0, 0, 0} + std::string{10, 20, 30, char(255)};
}

class StillStoreFtp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.Running())
            GTEST_SKIP() << "no loopback FTP server: " << server.Error();
        address = "127.0.0.1:" + std::to_string(server.Port());
    }
    FtpTestServer server;
    std::string address;
};

TEST_F(StillStoreFtp, TheVolumeListEndsWithASummaryOfTheCurrentVolume)
{
    server.MakeFile("0/stills.lst", Line("0.1.0", "Goal", 2) + Line("0.2.0", "Cut", 0) + Line("0.3.0", "Map", 2));
    server.MakeFolder("3");
    server.MakeFolder("notes");
    CStillStoreFtpFile store(address, FtpTestServer::kUser, FtpTestServer::kPassword);
    ASSERT_EQ(store.Connect(), 1) << store.LastError();
    ASSERT_EQ(store.DirList(StillFilter{}), 1) << store.LastError();
    ASSERT_EQ(store.FileListSize(), 3);
    std::string text;
    EXPECT_TRUE(store.FileListName(0, text));
    EXPECT_EQ(text, "0");
    EXPECT_TRUE(store.FileListName(1, text));
    EXPECT_EQ(text, "3");
    EXPECT_TRUE(store.FileListName(2, text));
    EXPECT_EQ(text, "2 file(s)") << "the pictures of volume 0";
    EXPECT_FALSE(store.FileListName(3, text));
}

TEST_F(StillStoreFtp, StillListsComeInPagesOfTheFilteredStills)
{
    std::string list;
    for (int i = 1; i <= 20; ++i)
        list += Line("4." + std::to_string(i) + ".0", i % 2 ? "Goal " + std::to_string(i) : "Map", 2);
    server.MakeFile("4/stills.lst", list);
    CStillStoreFtpFile store(address, FtpTestServer::kUser, FtpTestServer::kPassword);
    ASSERT_EQ(store.SetVolume(4), 1);
    EXPECT_EQ(store.SetVolume(10), 0) << "volumes are 0 to 9";
    EXPECT_EQ(store.Volume(), 4);
    ASSERT_EQ(store.GenerateFileList(15, 15, 0), 1) << store.LastError();
    EXPECT_EQ(store.FileListSize(), 5);
    std::string text;
    store.FileListName(0, text);
    EXPECT_EQ(text, "4.16.0\tMap");

    StillFilter goals;
    goals.title = "goal";
    store.SetFilter(goals);
    ASSERT_EQ(store.GenerateFileList(0, 15, 0), 1);
    EXPECT_EQ(store.FileListSize(), 10) << "the title filter ignores case";
    goals.kind = 0;
    store.SetFilter(goals);
    ASSERT_EQ(store.GenerateFileList(0, 15, 0), 1);
    EXPECT_EQ(store.FileListSize(), 0) << "no cutouts";
}

TEST_F(StillStoreFtp, AThumbnailComesAsALocalFileAndAHeaderFromTheList)
{
    server.MakeFile("0/stills.lst", Line("0.7.0", "Goal", 2, "sam"));
    server.MakeFile("0/0.7.0.png", "thumbnail bytes");
    CStillStoreFtpFile store(address, FtpTestServer::kUser, FtpTestServer::kPassword);
    std::string path;
    ASSERT_EQ(store.GetThumbnail("0.7.0", path), 1) << store.LastError();
    EXPECT_EQ(ReadFileText(path), "thumbnail bytes");
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(store.GetThumbnail("0.8.0", path), 0);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(store.GetThumbnail("../x", path), 0) << "not an identifier";

    StillHeader header;
    ASSERT_EQ(store.GetHeader("0.7.0", &header), 1);
    EXPECT_EQ(header.owner, "sam");
    EXPECT_EQ(header.width, 720);
    EXPECT_EQ(header.height, 576);
    EXPECT_EQ(store.GetHeader("0.9.0", &header), 0);
}

TEST_F(StillStoreFtp, AStillIsStoredUnderANewIdentifierAndBadNamesStoreNothing)
{
    orvia::test::TempDir local;
    const std::string file = local.file("N.vpb");
    orvia::test::writeFile(file, OnePixelVpb());
    CStillStoreFtpFile store(address, FtpTestServer::kUser, FtpTestServer::kPassword);
    ASSERT_EQ(store.SetVolume(2), 1);
    StillHeader header;
    for (const char* name : {"a/b/vpb", "../up/vpb", "x\r\nDELE y/vpb", "N"}) {
        header.description = "Score";
        EXPECT_EQ(store.ExportFile(name, file, &header), 0) << name;
    }
    header.description = "tab\there";
    EXPECT_EQ(store.ExportFile("N/vpb", file, &header), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(server.PathOf("2")))) << "nothing was stored";

    header.description = "Score";
    ASSERT_EQ(store.ExportFile("N/vpb", file, &header), 1) << store.LastError();
    EXPECT_EQ(header.id, "2.1.0");
    EXPECT_EQ(ReadFileText(server.PathOf("2/2.1.0.vpb")), OnePixelVpb());
    ASSERT_EQ(store.GenerateFileList(0, 15, 0), 1);
    std::string text;
    store.FileListName(0, text);
    EXPECT_EQ(text, "2.1.0\tN");
    ASSERT_EQ(store.ExportFile("N/vpb", file, &header), 1);
    EXPECT_EQ(header.id, "2.2.0") << "the next number";
    EXPECT_EQ(header.width, 1);
}

TEST(StillStoreFtpConnect, AFailedConnectKeepsItsReason)
{
    CStillStoreFtpFile store("127.0.0.1:1", "ftp", "secret-password");
    EXPECT_EQ(store.Connect(), 0);
    char buffer[260] = {};
    EXPECT_EQ(store.GetLastHWError(buffer, sizeof(buffer)), 1);
    EXPECT_NE(std::string(buffer), "");
    EXPECT_EQ(std::string(buffer).find("secret-password"), std::string::npos) << "no password in errors";
    CStillStoreFtpFile nowhere("", "ftp", "");
    EXPECT_EQ(nowhere.Connect(), 0);
}

TEST(StillStoreList, LinesAreReadStrictly)
{
    std::vector<StillHeader> stills;
    std::string error;
    EXPECT_TRUE(orvia::stillstore::ReadStillList(Line("1.2.3", "T", 1) + "\r\n\n", &stills, &error));
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_EQ(stills[0].volume, 1);
    EXPECT_EQ(orvia::stillstore::WriteStillList(stills), Line("1.2.3", "T", 1));
    for (const std::string& bad : {Line("1.2", "T", 1), Line("1.2.3x", "T", 1), Line("1.2.3", "T", 3),
                                   std::string("1.2.3\tT\n"), Line("1.2.3", "T\r\r", 1)}) {
        EXPECT_FALSE(orvia::stillstore::ReadStillList(bad, &stills, &error)) << bad;
        EXPECT_TRUE(stills.empty());
    }
    for (const char* id : {"1.2.3", "0.0.0", "123.4.56"})
        EXPECT_TRUE(orvia::stillstore::IsStillId(id)) << id;
    for (const char* id : {"1.2", "1.2.3.4", "a.b.c", "1..3", "", "1.2.3 "})
        EXPECT_FALSE(orvia::stillstore::IsStillId(id)) << id;
}

} // namespace
