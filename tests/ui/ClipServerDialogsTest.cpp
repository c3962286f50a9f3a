// The clip server's dialogs without a canvas: the configuration's OK and
// Test, and the export and import dialogs' lists and choices.

#include "ui/clipdevices/ClipServerConfigDlg.h"
#include "ui/clipdevices/ClipServerExportDlg.h"
#include "ui/clipdevices/ClipServerImportDlg.h"

#include "devices/clipserver/ClipServerSettings.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include "support/AnsweringPresenter.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::clipserver::ClipServerFlag;
using orvia::clipserver::ClipServerPart;

class ClipServerDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(orvia::clipserver::kSettingsSection));
        // The messages reach the presenter only while an operator could
        // answer them (a program of several suites may have left headless on).
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless);
    }
    bool m_wasHeadless = false;
    std::shared_ptr<orvia::test::AnsweringPresenter> presenter =
        std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
};

TEST_F(ClipServerDialogs, OkWithTheDdrOnAndNoDdrHostStoresTheStillHostForIt)
{
    CClipServerConfigDlg dialog(nullptr);
    dialog.StillHost()->setText(QStringLiteral("  stills.local "));
    dialog.DdrEnabled()->setChecked(true);
    dialog.PlaylistMode()->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(orvia::clipserver::ReadHostSetting(ClipServerPart::Stills), QStringLiteral("stills.local"));
    EXPECT_EQ(orvia::clipserver::ReadHostSetting(ClipServerPart::Ddr), QStringLiteral("stills.local"));
    EXPECT_EQ(dialog.DdrHost()->text(), QStringLiteral("stills.local"));
    EXPECT_TRUE(orvia::clipserver::ReadFlagSetting(ClipServerFlag::DdrEnabled));
    EXPECT_TRUE(orvia::clipserver::ReadFlagSetting(ClipServerFlag::PlaylistMode));

    // A new dialog shows what is stored; with the DDR off its host stays empty.
    CClipServerConfigDlg again(nullptr);
    EXPECT_EQ(again.DdrHost()->text(), QStringLiteral("stills.local"));
    EXPECT_TRUE(again.DdrEnabled()->isChecked());
}

TEST_F(ClipServerDialogs, TestWithBothPartsOffShowsNotEnabledTwice)
{
    CClipServerConfigDlg dialog(nullptr);
    dialog.Browser()->setChecked(false);
    dialog.DdrEnabled()->setChecked(false);
    EXPECT_EQ(dialog.OnTest(), QStringLiteral("Stills:  Not Enabled\n\nDDR:  Not Enabled"));
    ASSERT_EQ(presenter->texts.size(), 1);
    EXPECT_EQ(orvia::clipserver::ReadHostSetting(ClipServerPart::Ddr), QString()) << "no DDR: its host stays empty";
}

TEST_F(ClipServerDialogs, TestOfAServerThatIsNotThereShowsItsError)
{
    CClipServerConfigDlg dialog(nullptr);
    dialog.Browser()->setChecked(true);
    const QString text = dialog.OnTest();
    EXPECT_EQ(text, QStringLiteral("Stills:  No host name is set\n\nDDR:  Not Enabled"));
}

TEST_F(ClipServerDialogs, WithoutACanvasTheExportListIsEmptyAndExportDoesNothing)
{
    CClipServerExportDlg dialog(nullptr);
    EXPECT_EQ(dialog.Destination()->count(), 0);
    EXPECT_FALSE(dialog.OnExport());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ClipServerDialogs, ImportAsksForTheChannelsCodeOrTheStillId)
{
    CClipServerImportDlg dialog(nullptr);
    EXPECT_TRUE(dialog.AsBackground()->isChecked());
    EXPECT_EQ(dialog.Source()->currentText(), QStringLiteral("Air Channel 1"));
    dialog.StillId()->setText(QStringLiteral("31"));
    dialog.Source()->setCurrentIndex(5);
    EXPECT_EQ(dialog.StillName(), "CP2");
    dialog.Source()->setCurrentIndex(3);
    EXPECT_EQ(dialog.StillName(), "31");
    EXPECT_EQ(dialog.OnImport(), CClipServerImportDlg::ImportResult::Nothing) << "no canvas";
}

} // namespace
