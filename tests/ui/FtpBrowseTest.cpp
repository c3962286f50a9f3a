// The FTP folder trees and the "Select Server Folder" dialogs against a
// loopback FTP server: the drive root and the descent along the start path,
// folders listed anew on every expand, files shown but not chosen, the
// multi-file choice, the "Show Files" setting, the still file names and the
// two transfers.

#include "ui/dialogs/ftp/FtpBrowseDialog.h"
#include "ui/dialogs/ftp/FtpBrowseExDialog.h"
#include "ui/dialogs/ftp/FtpStillFiles.h"
#include "ui/dialogs/ftp/FtpTreeCtrl.h"
#include "ui/dialogs/ftp/TreeCtrlEx.h"

#include "platform/ftp/FtpConnection.h"
#include "platform/ftp/InternetSession.h"
#include "platform/registry/RegistryStore.h"

#include "support/FtpTestServer.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

using orvia::test::FtpTestServer;

const QString kShowFilesSection = QStringLiteral("HTMLSaveOptions");
const QString kShowFilesValue = QStringLiteral("FTPBrowseShowFiles");

// The folders the session's connection listed, in order.
class ListingSession : public orvia::CInternetSession
{
public:
    ListingSession() : CInternetSession("OrviaFTP", 1, orvia::InternetAccessType::Direct) {}
    std::vector<std::string> listed;

protected:
    void OnStatusCallback(std::uint32_t, orvia::InternetStatus status, const std::string& text) override
    {
        const std::string marker = ": LIST ";
        const std::size_t at = text.find(marker);
        if (status == orvia::InternetStatus::SendingRequest && at != std::string::npos)
            listed.push_back(text.substr(at + marker.size()));
    }
};

QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    texts.sort();
    return texts;
}

QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& text)
{
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == text)
            return item->child(i);
    }
    return nullptr;
}

class FtpBrowse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kShowFilesSection);
        ASSERT_TRUE(server.Running()) << server.Error();
        // The drive root "D/" is listed from the login folder, the folders
        // below it from the server's root.
        server.MakeFolder("D/a");
        server.MakeFolder("D/other");
        server.MakeFolder("a/b/c");
        server.MakeFile("a/b/00012", "still");
        server.MakeFile("a/b/00012.TN", "thumb");
        server.MakeFile("a/b/notes.txt", "text");
        session.EnableStatusCallback();
        connection = session.GetFtpConnection("127.0.0.1", FtpTestServer::kUser, FtpTestServer::kPassword,
                                              server.Port());
        ASSERT_TRUE(connection);
    }

    FtpTestServer server;
    ListingSession session;
    std::unique_ptr<orvia::CFtpConnection> connection;
};

TEST_F(FtpBrowse, StartPathRootsAtItsDriveAndOpensEachFolder)
{
    CFTPTreeCtrl tree;
    tree.Populate(connection.get(), QStringLiteral("D/a/b"), false);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("D/"));
    EXPECT_EQ(session.listed, (std::vector<std::string>{"D/", "/a", "/a/b"}));
    EXPECT_EQ(ChildTexts(root), (QStringList{"a", "other"}));
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("b"));
    EXPECT_EQ(CFTPTreeCtrl::ChosenPathOf(tree.currentItem(), QStringLiteral("b")), QStringLiteral("D/a/b"));
    // Files stay out while "Show Files" is off.
    EXPECT_EQ(ChildTexts(tree.currentItem()), (QStringList{"c"}));
    EXPECT_TRUE(tree.rootIsDecorated());
}

TEST_F(FtpBrowse, RootOrEmptyPathListsTheRootOnly)
{
    for (const QString& path : {QStringLiteral("/"), QString()}) {
        session.listed.clear();
        CFTPTreeCtrl tree;
        tree.Populate(connection.get(), path, false);
        EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("C/")) << path.toStdString();
        EXPECT_EQ(session.listed.size(), 1u);
        EXPECT_EQ(tree.currentItem(), nullptr);
    }
    CFTPTreeCtrl plain;
    plain.SetDriveRoot(false);
    plain.Populate(connection.get(), QStringLiteral("/a"), false);
    EXPECT_EQ(plain.topLevelItem(0)->text(0), QStringLiteral("/"));
    ASSERT_TRUE(plain.currentItem());
    EXPECT_EQ(plain.currentItem()->text(0), QStringLiteral("a"));
    EXPECT_EQ(CFTPTreeCtrl::ChosenPathOf(plain.currentItem(), QStringLiteral("a")), QStringLiteral("/a"));
}

TEST_F(FtpBrowse, UnknownNameStopsAtTheDeepestFolderFound)
{
    CFTPTreeCtrl tree;
    tree.Populate(connection.get(), QStringLiteral("D/a/missing/deeper"), false);
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("a"));
}

TEST_F(FtpBrowse, ExpandingAgainListsAnew)
{
    CFTPTreeCtrl tree;
    tree.Populate(connection.get(), QStringLiteral("D/a"), false);
    QTreeWidgetItem* a = tree.currentItem();
    ASSERT_TRUE(a);
    EXPECT_EQ(ChildTexts(a), (QStringList{"b"}));
    server.MakeFolder("a/new");
    session.listed.clear();
    a->setExpanded(false);
    a->setExpanded(true);
    EXPECT_EQ(session.listed, (std::vector<std::string>{"/a", "/a"}));
    EXPECT_EQ(ChildTexts(a), (QStringList{"b", "new"}));
    // A folder not yet listed carries its placeholder.
    EXPECT_EQ(ChildTexts(Child(a, QStringLiteral("new"))), (QStringList{"1"}));
}

TEST_F(FtpBrowse, FileItemCannotBeChosen)
{
    CFTPTreeCtrl tree;
    tree.Populate(connection.get(), QStringLiteral("D/a/b"), true);
    QTreeWidgetItem* b = tree.currentItem();
    ASSERT_TRUE(b);
    EXPECT_EQ(ChildTexts(b), (QStringList{"00012", "00012.TN", "c", "notes.txt"}));
    QTreeWidgetItem* file = Child(b, QStringLiteral("00012"));
    EXPECT_EQ(CFTPTreeCtrl::ImageOf(file), CFTPTreeCtrl::kFileImage);
    EXPECT_EQ(file->childCount(), 0);
    tree.setCurrentItem(file);
    EXPECT_EQ(tree.currentItem(), b);
    tree.setCurrentItem(Child(b, QStringLiteral("c")));
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("c"));
}

TEST_F(FtpBrowse, FolderDialogGivesPathAndKeepsShowFilesOnOkOnly)
{
    const QString start = QStringLiteral("D/a/b");
    {
        CFTPBrowseDialog dialog(nullptr, connection.get(), &start);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Server Folder"));
        EXPECT_FALSE(dialog.ShowFilesBox()->isChecked());
        dialog.ShowFilesBox()->click();
        QTreeWidgetItem* b = dialog.Tree()->currentItem();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(0), QStringLiteral("b"));
        EXPECT_TRUE(Child(b, QStringLiteral("notes.txt")));
        dialog.reject();
        EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kShowFilesSection, kShowFilesValue, 0), 0);
    }
    CFTPBrowseDialog dialog(nullptr, connection.get(), &start);
    dialog.ShowFilesBox()->click();
    dialog.Tree()->setCurrentItem(Child(dialog.Tree()->currentItem(), QStringLiteral("c")));
    dialog.accept();
    EXPECT_EQ(dialog.ChosenPath(), QStringLiteral("D/a/b/c"));
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kShowFilesSection, kShowFilesValue, 0), 1);
    CFTPBrowseDialog next(nullptr, connection.get(), &start);
    EXPECT_TRUE(next.ShowFilesBox()->isChecked());
}

TEST_F(FtpBrowse, FilesDialogChoosesStillFilesOrAFolder)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(kShowFilesSection, kShowFilesValue, 1);
    const QString start = QStringLiteral("D/a/b");
    {
        CFTPBrowseExDialog dialog(nullptr, connection.get(), &start, {"00012.TN", "00012"});
        QTreeWidgetItem* first = dialog.Tree()->GetFirstSelectedItem();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->text(0), QStringLiteral("00012"));
        dialog.accept();
        EXPECT_EQ(dialog.ChosenPath(), QStringLiteral("D/a/b/"));
        EXPECT_EQ(dialog.FileNames(), (QStringList{"00012", "00012.TN"}));
    }
    CFTPBrowseExDialog dialog(nullptr, connection.get(), &start);
    EXPECT_EQ(dialog.Tree()->currentItem()->text(0), QStringLiteral("b"));
    dialog.Tree()->clearSelection();
    dialog.Tree()->currentItem()->setSelected(true);
    dialog.accept();
    EXPECT_EQ(dialog.ChosenPath(), QStringLiteral("D/a/b"));
    EXPECT_TRUE(dialog.FileNames().isEmpty());
}

TEST(FtpStillFileNames, DigitsWithDotAndThumbnailMark)
{
    for (const char* still : {"00012", ".00012", "00012.TN", "7"})
        EXPECT_TRUE(IsStillFileName(QString::fromLatin1(still))) << still;
    for (const char* other : {"", ".", "12a", "x00012", "news", "00012.TNX", ".TN", "00012.tn"})
        EXPECT_FALSE(IsStillFileName(QString::fromLatin1(other))) << other;
}

TEST_F(FtpBrowse, TransfersNeedALocalFolder)
{
    orvia::test::TempDir local;
    const QString target = QString::fromStdString(local.file("00012"));
    EXPECT_FALSE(FtpDownloadFile(connection.get(), QStringLiteral("00012"), QStringLiteral("/a/b/00012")));
    ASSERT_TRUE(FtpDownloadFile(connection.get(), target, QStringLiteral("/a/b/00012")))
        << connection->LastError();
    EXPECT_EQ(orvia::test::readFile(target.toStdString()), "still");
    EXPECT_FALSE(FtpUploadDotFile(connection.get(), QStringLiteral("/a"), QStringLiteral("file"),
                                  QStringLiteral("00013")));
    ASSERT_TRUE(FtpUploadDotFile(connection.get(), QStringLiteral("/a"), target, QStringLiteral("00013")));
    EXPECT_EQ(orvia::test::readFile(server.PathOf("a/.00013")), "still");
}

} // namespace
