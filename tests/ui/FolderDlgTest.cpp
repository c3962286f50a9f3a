// The folder dialog: its caption, the sub-folder selected but not opened,
// folders on optical discs refused, and the path page's rows that open it.

#include "ui/PathPreferencesPage.h"
#include "ui/dialogs/FolderDlg.h"

#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace orvia;
using namespace orvia::test;

void WhenTheFolderDialogIsUp(std::function<void(CFolderDlg&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = dynamic_cast<CFolderDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no folder dialog is up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        answer(*dialog);
    });
}

class FolderDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        QDir(Path("")).mkpath(QStringLiteral("sub"));
        QDir(Path("")).mkpath(QStringLiteral("disc/inside"));
    }
    QString Path(const char* name) const { return QDir::cleanPath(QString::fromStdString(m_dir.file(name))); }

    TempDir m_dir;
};

TEST_F(FolderDlgTest, TheCaptionNamesTheSubjectOrAsksForARoot)
{
    CFolderDlg root(QString(), QString(), nullptr);
    EXPECT_EQ(root.windowTitle(), QStringLiteral("Select Root Directory"));
    EXPECT_EQ(root.labelText(QFileDialog::LookIn), QStringLiteral("Root -->"));
    CFolderDlg images(QStringLiteral("Images"), QString(), nullptr);
    EXPECT_EQ(images.windowTitle(), QStringLiteral("Choose a new directory for Images"));
    EXPECT_EQ(images.labelText(QFileDialog::LookIn), QStringLiteral("Dir.  "));
}

TEST_F(FolderDlgTest, OkTakesTheSelectedSubFolderElseTheOneShown)
{
    CFolderDlg dialog(QStringLiteral("Images"), Path(""), nullptr);
    WhenTheFolderDialogIsUp([](CFolderDlg& up) {
        up.selectFile(QStringLiteral("sub"));
        up.accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Folder(), Path("sub"));

    CFolderDlg shown(QStringLiteral("Images"), Path("sub"), nullptr);
    WhenTheFolderDialogIsUp([](CFolderDlg& up) { up.accept(); });
    ASSERT_EQ(shown.DoModal(), IDOK);
    EXPECT_EQ(shown.Folder(), Path("sub"));

    CFolderDlg cancelled(QStringLiteral("Images"), Path(""), nullptr);
    WhenTheFolderDialogIsUp([](CFolderDlg& up) { up.reject(); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.Folder().isEmpty());
}

TEST_F(FolderDlgTest, AFolderOnAnOpticalDiscIsRefusedAndTheDialogStaysUp)
{
    const QString table = Path("mounts");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/dev/sda1 / ext4 rw,relatime 0 0\n");
    file.write(("/dev/sr0 " + Path("disc").toUtf8() + " iso9660 ro,nosuid 0 0\n"));
    file.close();
    PromptCollector prompts;
    CFolderDlg dialog(QStringLiteral("Images"), Path("disc"), nullptr, table);
    bool stayedUp = false;
    WhenTheFolderDialogIsUp([&](CFolderDlg& up) {
        up.accept();
        stayedUp = up.isVisible();
        up.setDirectory(Path("sub"));
        up.accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedUp);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Can't write to a CDROM"));
    EXPECT_EQ(dialog.Folder(), Path("sub"));
}

TEST_F(FolderDlgTest, OpticalDiscsAreFoundByTheLongestMountPoint)
{
    const QByteArray table = "/dev/sda1 / ext4 rw 0 0\n"
                             "/dev/sr0 /media/cd\\040one iso9660 ro 0 0\n"
                             "/dev/sr1 /media/dvd udf ro 0 0\n"
                             "/dev/sdb1 /media/stick udf rw 0 0\n"
                             "/dev/sdc1 /media/cd\\040one/usb vfat rw 0 0\n"
                             "bad line\n";
    struct Case
    {
        const char* folder;
        bool optical;
    };
    for (const Case& c : {Case{"/media/cd one", true}, Case{"/media/cd one/pics", true}, Case{"/media/dvd/x", true},
                          Case{"/media/stick", false}, Case{"/media/cd one/usb/x", false}, Case{"/media/cd", false},
                          Case{"/home", false}}) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(CFolderDlg::IsOnOpticalDisc(QString::fromUtf8(c.folder), table), c.optical);
    }
}

TEST_F(FolderDlgTest, APathPageRowOpensTheFolderDialog)
{
    CPreferences preferences;
    CPathPreferencesPage page(preferences);
    QTreeWidget* list = page.List();
    ASSERT_NE(list, nullptr);
    QString caption;
    WhenTheFolderDialogIsUp([&](CFolderDlg& up) {
        caption = up.windowTitle();
        up.setDirectory(Path("sub"));
        up.accept();
    });
    list->itemDoubleClicked(list->topLevelItem(2), 1);
    EXPECT_EQ(caption, QStringLiteral("Choose a new directory for Images"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), Path("sub"));
}

} // namespace
