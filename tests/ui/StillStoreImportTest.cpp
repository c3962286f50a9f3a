// The still import dialog against a loopback FTP server: a failed connect's
// message, the volume list and its summary, pages of stills, the thumbnail
// preview (none for a damaged one), a still's header, and the settings kept
// on closing.

#include "ui/clipdevices/StillStoreImportDlg.h"

#include "devices/stillstore/StillStoreFtpFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include "support/AnsweringPresenter.h"
#include "support/FtpTestServer.h"
#include "support/WidgetApplication.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::test::FtpTestServer;

const QString kImportSection = QStringLiteral("Quantel");
const QString kImportSearch = QStringLiteral("Quantel\\Search");

std::string StillLine(int number, const std::string& title)
{
    return "0." + std::to_string(number) + ".0\t" + title + "\ted\tNews\t2\t1700000000\t720\t576\tA still\n";
}

std::string PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class StillStoreImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kImportSection);
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
        if (!server.Running())
            GTEST_SKIP() << "no loopback FTP server: " << server.Error();
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kImportSection);
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server.Port()); }
    std::unique_ptr<CStillStoreImportDlg> Dialog(const QString& host)
    {
        auto dialog = std::make_unique<CStillStoreImportDlg>(nullptr);
        dialog->Hosts()->setEditText(host);
        dialog->UserName()->setText(QString::fromLatin1(FtpTestServer::kUser));
        dialog->Password()->setText(QString::fromLatin1(FtpTestServer::kPassword));
        return dialog;
    }
    bool m_wasHeadless = false;
    std::shared_ptr<orvia::test::AnsweringPresenter> presenter =
        std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    FtpTestServer server;
};

TEST_F(StillStoreImport, AFailedConnectShowsItsReasonAndForgetsTheConnection)
{
    auto dialog = Dialog(QStringLiteral("127.0.0.1:1"));
    dialog->OnConnect();
    ASSERT_EQ(presenter->texts.size(), 1);
    EXPECT_FALSE(presenter->texts[0].isEmpty());
    EXPECT_EQ(dialog->Status()->text(), QStringLiteral("Cannot connect to 127.0.0.1:1"));
    EXPECT_EQ(dialog->Connection(), nullptr);
    EXPECT_EQ(dialog->ListStart(), -1);

    dialog->OnListNext();
    EXPECT_EQ(presenter->texts.size(), 2) << "every action that needs the store tries again";
    EXPECT_EQ(dialog->Stills()->topLevelItemCount(), 0);
}

TEST_F(StillStoreImport, AStoredVolumeOfTenGivesVolumeZeroAndAVolumeListWithTheSummary)
{
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(kImportSearch, QStringLiteral("Volume"), 10);
    server.MakeFile("0/stills.lst", StillLine(1, "Goal") + StillLine(2, "Map"));
    server.MakeFolder("3");
    auto dialog = Dialog(Address());
    EXPECT_EQ(dialog->CurrentVolume(), 0);
    EXPECT_TRUE(dialog->GenerateVolumes()->isChecked());
    dialog->OnConnect();
    ASSERT_NE(dialog->Connection(), nullptr) << presenter->texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialog->Location()->count(), 2);
    EXPECT_EQ(dialog->Location()->currentText(), QStringLiteral("0"));
    EXPECT_EQ(dialog->Summary(), QStringLiteral("2 file(s)"));
    EXPECT_FALSE(dialog->GenerateVolumes()->isChecked()) << "made once";
    EXPECT_EQ(dialog->Hosts()->findText(Address()), 0) << "a typed host joins the list once it connects";
}

TEST_F(StillStoreImport, PagesStartAtZeroMoveByTheMaximumAndNeverGoBelowZero)
{
    std::string list;
    for (int i = 1; i <= 20; ++i)
        list += StillLine(i, "Still " + std::to_string(i));
    server.MakeFile("0/stills.lst", list);
    auto dialog = Dialog(Address());
    dialog->GenerateVolumes()->setChecked(false);
    dialog->OnListNext();
    EXPECT_EQ(dialog->ListStart(), 0);
    EXPECT_EQ(dialog->Stills()->topLevelItemCount(), 15);
    EXPECT_EQ(dialog->Status()->text(), QStringLiteral("15 (1 thru 15) listed"));
    dialog->OnListNext();
    EXPECT_EQ(dialog->ListStart(), 15);
    EXPECT_EQ(dialog->Stills()->topLevelItemCount(), 5);
    EXPECT_EQ(dialog->Status()->text(), QStringLiteral("5 (16 thru 20) listed"));
    dialog->OnListPrev();
    dialog->OnListPrev();
    EXPECT_EQ(dialog->ListStart(), 0);
    ASSERT_EQ(dialog->Stills()->topLevelItemCount(), 15);
    QTreeWidgetItem* first = dialog->Stills()->topLevelItem(0);
    EXPECT_TRUE(first->text(0).startsWith(QStringLiteral("0.")));
    EXPECT_TRUE(first->text(1).startsWith(QStringLiteral("Still "))) << "the title in its column";
    EXPECT_TRUE(presenter->texts.isEmpty());
}

TEST_F(StillStoreImport, ADamagedListFailsTheVolumeListAndTheListing)
{
    server.MakeFile("0/stills.lst", "not a still list\n");
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(kImportSearch, QStringLiteral("Volume"), 10);
    auto dialog = Dialog(Address());
    dialog->OnConnect();
    EXPECT_EQ(dialog->Summary(), QStringLiteral("?? file(s)"));
    ASSERT_EQ(presenter->texts.size(), 1);
    EXPECT_TRUE(presenter->texts[0].contains(QStringLiteral("damaged"))) << presenter->texts[0].toStdString();
    dialog->OnListNext();
    EXPECT_EQ(presenter->texts.size(), 2) << "List Failed!";
    EXPECT_EQ(dialog->Status()->text(), QStringLiteral("No files returned!\n"));
    EXPECT_EQ(dialog->ListStart(), -1);
}

TEST_F(StillStoreImport, ASelectedStillShowsItsThumbnailAndADamagedOneNone)
{
    server.MakeFile("0/stills.lst", StillLine(1, "Goal") + StillLine(2, "Map"));
    server.MakeFile("0/0.1.0.png", PngBytes(90, 60));
    server.MakeFile("0/0.2.0.png", "\x89PNG but not a picture");
    auto dialog = Dialog(Address());
    dialog->ShowThumbnail()->setChecked(true);
    dialog->OnListNext();
    ASSERT_EQ(dialog->Stills()->topLevelItemCount(), 2);
    dialog->Stills()->setCurrentItem(dialog->Stills()->topLevelItem(0));
    EXPECT_EQ(dialog->Status()->text(), QStringLiteral("90 x 60 thumbnail retrieved for 0.1.0"));
    EXPECT_FALSE(dialog->Preview()->pixmap().isNull());
    dialog->Stills()->setCurrentItem(dialog->Stills()->topLevelItem(1));
    EXPECT_EQ(dialog->Status()->text(), QStringLiteral("Could not retrieve thumbnail for 0.2.0"));
    EXPECT_TRUE(dialog->Preview()->pixmap().isNull());

    const QStringList header = dialog->HeaderLines(QStringLiteral("0.1.0"));
    ASSERT_EQ(header.size(), 7);
    EXPECT_EQ(header[0], QStringLiteral("File ID : 0.1.0"));
    EXPECT_EQ(header[2], QStringLiteral("Size : 720 x 576"));
    EXPECT_EQ(header[3], QStringLiteral("Owner : ed"));
    EXPECT_TRUE(dialog->HeaderLines(QStringLiteral("0.9.0")).isEmpty());
}

TEST_F(StillStoreImport, ClosingKeepsTheHostLocationAndFilterAndDropsStaleSearchValues)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(kImportSearch, QStringLiteral("Stale"), QStringLiteral("from an older version"));
    store.SetString(kImportSearch, QStringLiteral("Title"), QStringLiteral("Goal"));
    server.MakeFolder("4");
    auto dialog = Dialog(Address());
    EXPECT_EQ(dialog->Filter().title, std::optional<std::string>("Goal"));
    dialog->Location()->setEditText(QStringLiteral("4 news"));
    dialog->ImageType()->setCurrentIndex(1);
    dialog->GenerateVolumes()->setChecked(false);
    dialog->OnConnect();
    dialog->OnClose();
    EXPECT_EQ(store.GetProfileString(kImportSection, QStringLiteral("IPAddress")), Address())
        << "the open connection's address, with its port";
    EXPECT_EQ(store.GetProfileString(kImportSection, QStringLiteral("FTPFolder")), QStringLiteral("4 news"));
    EXPECT_EQ(store.GetDword(kImportSearch, QStringLiteral("Volume"), 0), 4u);
    EXPECT_EQ(store.GetString(kImportSearch, QStringLiteral("Title")), QStringLiteral("Goal"));
    EXPECT_FALSE(store.GetValue(kImportSearch, QStringLiteral("Stale")).has_value()) << "the key is written anew";
    EXPECT_FALSE(store.GetValue(kImportSearch, QStringLiteral("Owner")).has_value()) << "only the texts set";
    EXPECT_EQ(store.GetString(kImportSearch, QStringLiteral("ImageType")), dialog->ImageType()->itemText(1));

    auto again = Dialog(Address());
    EXPECT_EQ(again->CurrentVolume(), 4);
    EXPECT_EQ(again->ImageType()->currentIndex(), 1) << "the stored image type is offered again";
}

} // namespace
