// The still export dialog against a loopback FTP server: names and
// descriptions that would leave the store refused before anything is
// stored, the temporary local file under TEMP deleted after the upload, the
// volume from the location, the store's result in the file name, and FTP
// save off uploading nothing.

#include "ui/clipdevices/StillStoreExportDlg.h"

#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include "support/AnsweringPresenter.h"
#include "support/FtpTestServer.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using orvia::test::FtpTestServer;

const QString kExportSection = QStringLiteral("Quantel");

std::string TinyPicture()
{
    return std::string("OVPB") + std::string{1, 0, 4, 0, 1, 0, 0, 0, 1, 0, 0, 0} + std::string{10, 20, 30, char(255)};
}

class StillStoreExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kExportSection);
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
        const char* temp = std::getenv("TEMP");
        m_oldTemp = temp ? std::optional<std::string>(temp) : std::nullopt;
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kExportSection);
        if (m_oldTemp)
            ::setenv("TEMP", m_oldTemp->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    void Fill(CStillStoreExportDlg& dialog, const QString& name) const
    {
        dialog.Address()->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
        dialog.UserName()->setText(QString::fromLatin1(FtpTestServer::kUser));
        dialog.Password()->setText(QString::fromLatin1(FtpTestServer::kPassword));
        dialog.FileNameBox()->setText(name);
        dialog.Description()->setText(QStringLiteral("Score"));
    }
    bool m_wasHeadless = false;
    std::optional<std::string> m_oldTemp;
    std::shared_ptr<orvia::test::AnsweringPresenter> presenter =
        std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    FtpTestServer server;
    orvia::test::TempDir temp;
};

TEST_F(StillStoreExport, ANameOrDescriptionWithAForbiddenCharacterIsRefusedAndNothingIsStored)
{
    CStillStoreExportDlg dialog;
    Fill(dialog, QStringLiteral("a/b"));
    dialog.OnOK();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(presenter->texts.size(), 1);
    EXPECT_EQ(presenter->texts[0], QStringLiteral("Invalid character in filename"));
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().GetValue(kExportSection, QStringLiteral("MessageNumber")).has_value());

    Fill(dialog, QStringLiteral("N"));
    dialog.Description()->setText(QStringLiteral("a|b"));
    dialog.OnOK();
    EXPECT_EQ(presenter->texts.value(1), QStringLiteral("Invalid character in description"));
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().GetValue(kExportSection, QStringLiteral("MessageNumber")).has_value());
}

TEST_F(StillStoreExport, WithoutLocalSaveTheStillGoesThroughTempAndTheNameCarriesTheResult)
{
    if (!server.Running())
        GTEST_SKIP() << "no loopback FTP server: " << server.Error();
    ::setenv("TEMP", temp.path().c_str(), 1);
    server.MakeFolder("3");
    CStillStoreExportDlg dialog;
    Fill(dialog, QStringLiteral("N"));
    dialog.Location()->setText(QStringLiteral("3 sport"));
    dialog.LocalSave()->click();
    EXPECT_FALSE(dialog.LocalFile()->isEnabled());
    dialog.OnOK();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.LocalPath(), QString::fromStdString(temp.file("N.vpb")));
    orvia::test::writeFile(temp.file("N.vpb"), TinyPicture());
    ASSERT_TRUE(dialog.FtpExport()) << presenter->texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialog.FileName(), QStringLiteral("N(3.1.0)"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(server.PathOf("3/3.1.0.vpb")))) << "volume 3 from the location";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(server.PathOf("3/3.1.0.png"))));
    EXPECT_FALSE(QFile::exists(dialog.LocalPath())) << "the temporary still is deleted";
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EXPECT_EQ(store.GetProfileString(kExportSection, QStringLiteral("MessageNumber")), QStringLiteral("N"));
    EXPECT_EQ(store.GetProfileInt(kExportSection, QStringLiteral("EnableFile"), 1), 0);
    EXPECT_EQ(store.GetProfileInt(kExportSection, QStringLiteral("SavePassword"), 1), 0);

    CStillStoreExportDlg next;
    EXPECT_FALSE(next.LocalSave()->isChecked()) << "the choices come back";
    EXPECT_FALSE(next.LocalFile()->isEnabled());
}

TEST_F(StillStoreExport, FtpSaveOffKeepsTheLocalStillAndUploadsNothing)
{
    if (!server.Running())
        GTEST_SKIP() << "no loopback FTP server: " << server.Error();
    CStillStoreExportDlg dialog;
    Fill(dialog, QStringLiteral("Kept"));
    dialog.FtpSave()->click();
    EXPECT_FALSE(dialog.Address()->isEnabled()) << "the FTP boxes follow the switch";
    dialog.SetLocalPath(QString::fromStdString(temp.file("Kept.vpb")));
    dialog.OnOK();
    orvia::test::writeFile(temp.file("Kept.vpb"), TinyPicture());
    EXPECT_TRUE(dialog.FtpExport());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(temp.file("Kept.vpb"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(server.PathOf("0")))) << "nothing reached the store";
    EXPECT_EQ(dialog.FileName(), QStringLiteral("Kept"));
}

TEST_F(StillStoreExport, AFailedConnectSaysSoAndFails)
{
    CStillStoreExportDlg dialog;
    Fill(dialog, QStringLiteral("N"));
    dialog.Address()->setText(QStringLiteral("127.0.0.1:1"));
    dialog.OnOK();
    EXPECT_FALSE(dialog.FtpExport());
    ASSERT_EQ(presenter->texts.size(), 1);
    EXPECT_FALSE(presenter->texts[0].isEmpty());
}

} // namespace

