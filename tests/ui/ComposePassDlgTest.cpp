// The play-out password dialog: setting a password (typed twice; the current
// one first when one is set), removing it, what is refused, and the command
// of the main window that runs it. The password is never stored in clear.

#include "ui/ComposePassDlg.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/PlayoutModeSetting.h"

#include "support/WidgetApplication.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Outcome = CComposePassDlg::Outcome;

class ComposePassword : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Playout"));
        m_core = std::make_unique<orvia::CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
    }

    static QString Stored()
    {
        return orvia::ServiceOrDefault<CRegistryStore>().GetString(QStringLiteral("Playout\\POCPswd"), QStringLiteral("PSWD"));
    }

    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
};

struct SetCase
{
    const char* name;
    const char* existing; // null: no password set
    const char* current;
    const char* password;
    const char* confirm;
    Outcome outcome;
    const char* passwordAfter; // null: none
};

class SetPassword : public ComposePassword, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(SetPassword, TheDialogStoresOnlyWhatItShould)
{
    const SetCase& c = GetParam();
    if (c.existing)
        orvia::ui::StorePlayoutPassword(QString::fromLatin1(c.existing));
    CComposePassDlg dialog(CComposePassDlg::Mode::Set);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Compose Password"));
    EXPECT_EQ(dialog.CurrentField() != nullptr, c.existing != nullptr) << "the current one is asked when set";
    if (dialog.CurrentField())
        dialog.CurrentField()->setText(QString::fromLatin1(c.current));
    dialog.PasswordField()->setText(QString::fromLatin1(c.password));
    dialog.ConfirmField()->setText(QString::fromLatin1(c.confirm));
    EXPECT_EQ(dialog.Take(), c.outcome);
    EXPECT_EQ(dialog.GetErrorText().isEmpty(), CComposePassDlg::Succeeded(c.outcome));
    if (c.passwordAfter) {
        EXPECT_TRUE(orvia::ui::HasPlayoutPassword());
        EXPECT_TRUE(orvia::ui::CheckPlayoutPassword(QString::fromLatin1(c.passwordAfter)));
        EXPECT_FALSE(Stored().contains(QString::fromLatin1(c.passwordAfter))) << "never in clear";
    } else {
        EXPECT_FALSE(orvia::ui::HasPlayoutPassword());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetPassword,
    ::testing::Values(SetCase{"first", nullptr, "", "on air", "on air", Outcome::Stored, "on air"},
                      SetCase{"typed_differently", nullptr, "", "on air", "on aír", Outcome::Mismatch, nullptr},
                      SetCase{"changed", "old", "old", "new", "new", Outcome::Stored, "new"},
                      SetCase{"wrong_current", "old", "guess", "new", "new", Outcome::WrongCurrent, "old"},
                      SetCase{"removed", "old", "old", "", "", Outcome::Cleared, nullptr}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST_F(ComposePassword, TheWindowsCommandRunsTheDialogAndLeavingPlayoutModeAsksForIt)
{
    const CMainFrameWnd::PasswordAnswer first{QString(), QStringLiteral("studio"), QStringLiteral("studio")};
    EXPECT_TRUE(m_window->OnComposePassword(&first));
    EXPECT_TRUE(orvia::ui::CheckPlayoutPassword(QStringLiteral("studio")));
    const CMainFrameWnd::PasswordAnswer hijack{QStringLiteral("nope"), QStringLiteral("mine"), QStringLiteral("mine")};
    EXPECT_FALSE(m_window->OnComposePassword(&hijack));
    EXPECT_TRUE(orvia::ui::CheckPlayoutPassword(QStringLiteral("studio")));

    m_window->OnTogglePlayoutMode();
    ASSERT_TRUE(m_window->IsPlayoutMode());
    const QString wrong = QStringLiteral("Studio");
    m_window->OnTogglePlayoutMode(&wrong);
    EXPECT_TRUE(m_window->IsPlayoutMode());
    const QString right = QStringLiteral("studio");
    m_window->OnTogglePlayoutMode(&right);
    EXPECT_FALSE(m_window->IsPlayoutMode());

    // The command itself: with prompts suppressed no dialog runs and nothing changes.
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_COMPOSE_PASSWORD));
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
    EXPECT_TRUE(orvia::ui::CheckPlayoutPassword(QStringLiteral("studio")));
}

TEST_F(ComposePassword, CheckModeAsksForThePasswordOnly)
{
    orvia::ui::StorePlayoutPassword(QStringLiteral("studio"));
    CComposePassDlg dialog(CComposePassDlg::Mode::Check);
    EXPECT_EQ(dialog.CurrentField(), nullptr);
    EXPECT_EQ(dialog.ConfirmField(), nullptr);
    dialog.PasswordField()->setText(QStringLiteral("studio"));
    EXPECT_EQ(dialog.Take(), Outcome::Matches);
    dialog.PasswordField()->setText(QStringLiteral("stud"));
    EXPECT_EQ(dialog.Take(), Outcome::WrongPassword);
    EXPECT_EQ(dialog.GetErrorText(), QStringLiteral("Invalid Password"));
}

TEST_F(ComposePassword, ATwentySixthCharacterCannotBeTyped)
{
    CComposePassDlg dialog(CComposePassDlg::Mode::Set);
    for (QLineEdit* field : {dialog.PasswordField(), dialog.ConfirmField()}) {
        field->insert(QString(26, QLatin1Char('x')));
        EXPECT_EQ(field->text().size(), 25);
    }
}

} // namespace
