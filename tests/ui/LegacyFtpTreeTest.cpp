// The multi-selection FTP tree that picks legacy messages on the machine:
// its drive roots, its descent along the start path, and what stays chosen.

#include "ui/dialogs/ftp/TreeCtrlEx.h"

#include "platform/ftp/FtpConnection.h"
#include "platform/ftp/InternetSession.h"

#include "support/FtpTestServer.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::FtpTestServer;

class LegacyFtpTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(server.Running()) << server.Error();
        // A drive root lists the folder of its name; the folders below it
        // are listed from the server's root.
        server.MakeFolder("C/x");
        server.MakeFolder("D");
        server.MakeFolder("E/x");
        server.MakeFile("C/.0001", "m");
        server.MakeFolder("x/y/z");
        server.MakeFile("x/.0042", "m");
        server.MakeFile("x/.0043", "m");
        connection = session.GetFtpConnection("127.0.0.1", FtpTestServer::kUser, FtpTestServer::kPassword,
                                              server.Port());
        ASSERT_TRUE(connection);
    }

    FtpTestServer server;
    orvia::CInternetSession session{"OrviaFTP", 1, orvia::InternetAccessType::Direct};
    std::unique_ptr<orvia::CFtpConnection> connection;
};

TEST_F(LegacyFtpTree, RootsFollowTheStartPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"D", "D/"}, {"/work", "C/"}, {"/", "C/"}, {"", "C/"}, {"E/x/y", "E/"},
    };
    for (const auto& [path, root] : cases) {
        CTreeCtrlEx tree;
        tree.Populate(connection.get(), QString::fromLatin1(path), false, {});
        ASSERT_EQ(tree.topLevelItemCount(), 1) << path;
        EXPECT_EQ(tree.topLevelItem(0)->text(0), QString::fromLatin1(root)) << path;
    }
}

TEST_F(LegacyFtpTree, TheStartPathOpensEachFolderInTurn)
{
    CTreeCtrlEx tree;
    tree.Populate(connection.get(), QStringLiteral("E/x/y"), true, {});
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("y"));
    EXPECT_TRUE(tree.currentItem()->parent()->isExpanded());
    EXPECT_EQ(tree.currentItem()->parent()->text(0), QStringLiteral("x"));
}

TEST_F(LegacyFtpTree, NamedFilesAreChosenAndAClosedFolderKeepsNone)
{
    CTreeCtrlEx tree;
    tree.Populate(connection.get(), QStringLiteral("C/x"), true, {QStringLiteral(".0042"), QStringLiteral(".0043")});
    QStringList chosen;
    for (QTreeWidgetItem* item = tree.GetFirstSelectedItem(); item; item = tree.GetNextSelectedItem(item))
        chosen << item->text(0);
    EXPECT_EQ(chosen, (QStringList{QStringLiteral(".0042"), QStringLiteral(".0043")}));
    QTreeWidgetItem* folder = tree.GetFirstSelectedItem()->parent();
    folder->setExpanded(false);
    EXPECT_EQ(tree.GetFirstSelectedItem(), nullptr);
}

TEST_F(LegacyFtpTree, AFileBelowTheRootHasTheCaret)
{
    CTreeCtrlEx tree;
    tree.Populate(connection.get(), QStringLiteral("C/.0001"), true, {});
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral(".0001"));
    EXPECT_TRUE(tree.currentItem()->isSelected());
    EXPECT_TRUE(tree.currentItem()->font(0).bold());
}

} // namespace
