// The main window's close and its Configuration menu's user profiles: a
// close saves the settings and leaves the exit status 9; a close while a
// file selection dialog is open is refused with a message and saves
// nothing, a second close meanwhile is ignored, and the refused close
// leaves the clock, the modal-dialog suppressor and the English input as
// they were; a program that ran for an automation client closes without
// asking or storing its settings; a profile stored and loaded through the
// menu brings a changed preference and the colour palettes back.

#include "core/preferences/Preferences.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include "support/AnsweringPresenter.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const QString kStatusSection = QStringLiteral("OrviaStatus");
const QString kExit = QStringLiteral("Exit");

class MainFrameClose : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        // The prompts go to the test's presenter.
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(m_answers);
        for (const char* key : {"Main Frame", "ToolBar", "OrviaStatus"})
            m_store.DeleteKey(QString::fromLatin1(key));
        m_store.DeleteValue(QString(), QStringLiteral("Version"));
        m_core = std::make_unique<orvia::CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
    }
    void TearDown() override
    {
        m_window.reset();
        orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    }

    // The playlist clock (timer 1200, every 100 ms) runs.
    bool ClockRuns() const
    {
        const QList<QTimer*> timers = m_window->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [&](const QTimer* timer) {
            return timer->interval() == m_window->GetPlaylistClockInterval() && timer->isActive();
        });
    }
    int32_t ExitStatus() const { return m_store.GetProfileInt(kStatusSection, kExit, -1); }
    bool Choose(uint32_t command)
    {
        return m_window->GetMenuBar()->Choose(m_window->GetMenuBar()->ConfigurationMenu(), command);
    }

    CRegistryStore& m_store = orvia::ServiceOrDefault<CRegistryStore>();
    std::shared_ptr<orvia::test::AnsweringPresenter> m_answers = std::make_shared<orvia::test::AnsweringPresenter>(1);
    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
    orvia::test::TempDir m_dir;
};

TEST_F(MainFrameClose, ClosingSavesTheSettingsAndLeavesExitNine)
{
    m_window->show();
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(ExitStatus(), CMainFrameWnd::kExitCloseDone);
    EXPECT_TRUE(m_store.KeyExists(QStringLiteral("Main Frame"))) << "the layouts were saved";
    EXPECT_FALSE(m_store.GetString(QString(), QStringLiteral("Version")).isEmpty());
    EXPECT_FALSE(ClockRuns());
    EXPECT_TRUE(m_answers->texts.isEmpty());
}

TEST_F(MainFrameClose, AnOpenFileDialogRefusesTheCloseAndLeavesEverythingAsItWas)
{
    m_window->show();
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    bool closed = true;
    bool secondClosed = true;
    // The operator closes the window while the profile dialog is up, and
    // once more while the refusal's message shows.
    struct ClosingPresenter : orvia::test::AnsweringPresenter
    {
        using AnsweringPresenter::AnsweringPresenter;
        int32_t Present(const orvia::PromptRecord& prompt) override
        {
            if (again) {
                // A close event from the window system, as the box is up.
                QCloseEvent close;
                QCoreApplication::sendEvent(window, &close);
                *secondClosed = close.isAccepted();
            }
            again = false;
            return AnsweringPresenter::Present(prompt);
        }
        CMainFrameWnd* window = nullptr;
        bool* secondClosed = nullptr;
        bool again = true;
    };
    auto presenter = std::make_shared<ClosingPresenter>(1);
    presenter->window = m_window.get();
    presenter->secondClosed = &secondClosed;
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
    m_window->SetProfileFileAnswer([&](QFileDialog&) {
        EXPECT_TRUE(m_window->IsFileDialogOpen());
        closed = m_window->close();
        return false;
    });
    EXPECT_EQ(m_window->OnStoreConfiguration(), 1) << "cancelled";
    EXPECT_FALSE(closed);
    EXPECT_FALSE(secondClosed) << "a close while the first asks is ignored";
    EXPECT_EQ(presenter->texts, QStringList{QStringLiteral("Please close the file selection dialog")});
    EXPECT_EQ(ExitStatus(), -1) << "nothing saved";
    EXPECT_FALSE(m_store.GetValue(QString(), QStringLiteral("Version"))) << "the settings were not saved";
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(ClockRuns());
    EXPECT_TRUE(orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed());
    EXPECT_FALSE(m_window->IsFileDialogOpen());

    // Without the dialog the close goes through, the suppressor as it was.
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(ExitStatus(), CMainFrameWnd::kExitCloseDone);
    EXPECT_TRUE(orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed());
}

TEST_F(MainFrameClose, TheClosesQuestionsComeInEnglishAndARefusedCloseSwitchesBack)
{
    m_window->show();
    orvia::CPreferences& preferences = m_core->Preferences();
    preferences.Set(orvia::PrefInt::ForceEnglishInUi, 1);
    preferences.Set(orvia::PrefInt::ConfirmOnErase, 1);
    m_core->SetActiveKeyboardLayout(QStringLiteral("de"));
    struct LayoutPresenter : orvia::test::AnsweringPresenter
    {
        using AnsweringPresenter::AnsweringPresenter;
        int32_t Present(const orvia::PromptRecord& prompt) override
        {
            englishWhileAsked = core->IsEnglishLayoutOn();
            return AnsweringPresenter::Present(prompt);
        }
        orvia::CMainFrame* core = nullptr;
        bool englishWhileAsked = false;
    };
    auto presenter = std::make_shared<LayoutPresenter>(1);
    presenter->core = m_core.get();
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
    bool closed = true;
    m_window->SetProfileFileAnswer([&](QFileDialog&) {
        closed = m_window->close();
        return false;
    });
    EXPECT_EQ(m_window->OnStoreConfiguration(), 1);
    EXPECT_FALSE(closed);
    ASSERT_EQ(presenter->texts, QStringList{QStringLiteral("Please close the file selection dialog")});
    EXPECT_TRUE(presenter->englishWhileAsked) << "the message came with the English input";
    EXPECT_FALSE(m_core->IsEnglishLayoutOn()) << "the refused close switched it back";

    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(preferences.Get(orvia::PrefInt::ConfirmOnErase), 1) << "the erase question is on again";
    EXPECT_EQ(ExitStatus(), CMainFrameWnd::kExitCloseDone);
}

TEST_F(MainFrameClose, AProgramThatRanForAClientClosesWithoutStoringItsSettings)
{
    m_window->show();
    // The client let go: the flag it set stays.
    m_core->SetAutomated(true);
    m_core->SetAutomated(false);
    ASSERT_TRUE(m_core->DiscardsChangesOnClose());
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(ExitStatus(), CMainFrameWnd::kExitCloseDone);
    EXPECT_FALSE(m_store.GetValue(QString(), QStringLiteral("Version"))) << "the settings were not stored";
    EXPECT_TRUE(m_answers->texts.isEmpty());
}

TEST_F(MainFrameClose, AProfileStoredAndLoadedThroughTheMenuBringsAPreferenceBack)
{
    for (const char* name : {"menu.orp", "menu.reg"}) {
        SCOPED_TRACE(name);
        const QString path = QString::fromStdString(m_dir.file(name));
        orvia::CPreferences& preferences = m_core->Preferences();
        const int32_t stored = preferences.Get(orvia::PrefInt::DisplayAllFrameBuffers) ? 0 : 1;
        preferences.Set(orvia::PrefInt::DisplayAllFrameBuffers, stored);
        // A palette the font bar does not show travels with the profile too.
        constexpr int32_t kPalette = 4;
        constexpr int32_t kEntry = 3;
        ASSERT_TRUE(m_core->GetPalettes().SetPaletteEntryColor(kPalette, kEntry, 0x123456));
        QStringList titles;
        m_window->SetProfileFileAnswer([&](QFileDialog& dialog) {
            titles.append(dialog.windowTitle());
            EXPECT_EQ(dialog.nameFilters(), CMainFrameWnd::ProfileFileFilters());
            dialog.selectFile(path);
            return true;
        });
        ASSERT_TRUE(Choose(orvia::cmd::ID_SAVE_USER_PROFILE));
        ASSERT_TRUE(QFile::exists(path));

        preferences.Set(orvia::PrefInt::DisplayAllFrameBuffers, 1 - stored);
        m_core->SavePreferences();
        ASSERT_TRUE(m_core->GetPalettes().SetPaletteEntryColor(kPalette, kEntry, 0x654321));
        ASSERT_TRUE(Choose(orvia::cmd::ID_LOAD_USER_PROFILE));
        EXPECT_EQ(preferences.Get(orvia::PrefInt::DisplayAllFrameBuffers), stored);
        ASSERT_NE(m_core->GetPalettes().GetEntry(kPalette, kEntry), nullptr);
        EXPECT_EQ(m_core->GetPalettes().GetEntry(kPalette, kEntry)->color, 0x123456u);
        EXPECT_EQ(titles, QStringList({QStringLiteral("Store Configuration To:"),
                                       QStringLiteral("Load Configuration From:")}));
    }
    EXPECT_TRUE(m_answers->texts.isEmpty()) << m_answers->texts.join(u'|').toStdString();
}

} // namespace
