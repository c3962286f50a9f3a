// "Modify preferences" in the running program: the main window's command
// runs the preferences dialog the application installs with its window; OK
// stores the pages' values in the settings, hands new transformations'
// length, new keys' interpolation and the text engine's switches to their
// owners at once, and the remote interface takes the new message folder.
// Closed otherwise, nothing is stored. The complex-script switches reach the
// text engine as the program starts and again at the dialog's OK.

#include "app/OrviaApp.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/PreferencePages.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLCmdProcess.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/WordManager.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "ui/AnimationPreferencesPage.h"
#include "ui/CgPreferencesPage.h"
#include "ui/MainFrameWnd.h"
#include "ui/PathPreferencesPage.h"
#include "ui/PreferencesDlg.h"
#include "ui/SpellingPreferencesPage.h"
#include "ui/WindowsPreferencesPage.h"
#include "ui/QtPreferencePages.h"

#include "support/TempDir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

class OrviaAppPreferences : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppPreferences, ModifyPreferencesStoresAndAppliesThePages)
{
    ASSERT_NE(App().GetMainWindow(), nullptr);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    auto* pages = dynamic_cast<orvia::CQtPreferencePages*>(orvia::Service<orvia::IPreferencePages>());
    ASSERT_NE(pages, nullptr) << "the program's preference pages";
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    orvia::test::TempDir messages;
    const QString folder = QString::fromStdString(messages.path());
    int runs = 0;
    pages->SetRunner([&](orvia::CPreferencesDlg& dialog) {
        ++runs;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
        dialog.AnimationPage()->Length()->setValue(59);
        dialog.AnimationPage()->Interpolation(2)->setChecked(true);
        dialog.CgPage()->UnicodeOnly()->setChecked(true);
        dialog.PathPage()->SetFolderChooser([&](const QString&, const QString&) { return folder; });
        dialog.PathPage()->EditPath(0);
        dialog.AnimationPage()->ClipsHonorPauseAtStart()->setChecked(true);
        dialog.SpellingPage()->Dictionary()->setText(QStringLiteral("/dictionaries/news.u"));
        dialog.WindowsPage()->BasicWindow(8)->setChecked(true);
        dialog.WindowsPage()->Switch(orvia::PrefInt::ClonePreview)->setChecked(true);
        dialog.OkButton()->click();
        return dialog.result();
    });
    ASSERT_TRUE(App().GetMainWindow()->OnCommand(orvia::cmd::ID_MODIFY_PREFERENCES));
    EXPECT_EQ(runs, 1);
    const orvia::CPreferences& preferences = App().GetMainFrame()->Preferences();
    EXPECT_EQ(preferences.Get(orvia::PrefInt::DefaultAnimLength), 60);
    EXPECT_EQ(CTransformation::GetDefaultLength(), 60) << "new transformations take the length";
    EXPECT_EQ(CKeyTrack::GetDefaultInterpolation(), 2) << "new keys take the interpolation";
    EXPECT_EQ(CMyCharObj::M_bUnicodeOnly.load(), 1) << "the text engine's switch";
    EXPECT_EQ(App().GetMainFrame()->GetMessageDirectory(), folder);
    EXPECT_EQ(processor->MessageDirectory(), folder.toStdString() + "/") << "the remote interface's folder";
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QString::fromLatin1(orvia::CPreferences::kKey),
                                                  QStringLiteral("DEFAULT_INTERPOLATION"), 0),
              2u)
        << "stored";
    const QString key = QString::fromLatin1(orvia::CPreferences::kKey);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EXPECT_EQ(store.GetString(key, QStringLiteral("SPELLPATH")), QStringLiteral("/dictionaries/news.u"));
    EXPECT_EQ(store.GetDword(key, QStringLiteral("CLONE PREVIEW"), 0), 1u);
    EXPECT_EQ(store.GetDword(QString::fromLatin1(orvia::CPreferences::kBasicWindowsKey), QStringLiteral("MACROS"), 0),
              1u);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ClipsPauseAtStart"), 0), 1)
        << "clips honour their pause at start";

    // Closed without OK: the settings stay as stored.
    pages->SetRunner([&](orvia::CPreferencesDlg& dialog) {
        ++runs;
        dialog.AnimationPage()->Interpolation(0)->setChecked(true);
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(App().GetMainWindow()->OnCommand(orvia::cmd::ID_MODIFY_PREFERENCES));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(preferences.Get(orvia::PrefInt::DefaultInterpolation), 2);
    EXPECT_EQ(CKeyTrack::GetDefaultInterpolation(), 2);

    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(orvia::Service<orvia::IPreferencePages>(), nullptr) << "withdrawn with the main window";
}

class OrviaAppBasicWindows : public orvia::test::InProcessProgramTest
{
};

// The windows page's "Basic Windows", saved with OK, are the main frame's
// from then on; the store changed by other hands, or the pages cancelled,
// leave the frame's flags as the last save made them.
TEST_F(OrviaAppBasicWindows, TheWindowsPageSaveHandsTheFrameItsBasicWindows)
{
    ASSERT_NE(App().GetMainWindow(), nullptr);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    auto* pages = dynamic_cast<orvia::CQtPreferencePages*>(orvia::Service<orvia::IPreferencePages>());
    ASSERT_NE(pages, nullptr);
    orvia::CMainFrame& frame = *App().GetMainFrame();
    using Frame = orvia::CMainFrame;
    const auto run = [&](bool ok, std::function<void(orvia::CWindowsPreferencesPage&)> edit) {
        pages->SetRunner([ok, edit](orvia::CPreferencesDlg& dialog) {
            edit(*dialog.WindowsPage());
            if (!ok)
                return int(QDialog::Rejected);
            dialog.OkButton()->click();
            return dialog.result();
        });
        ASSERT_TRUE(App().GetMainWindow()->OnCommand(orvia::cmd::ID_MODIFY_PREFERENCES));
    };
    // Store order: 5 the scene graph, 7 the timeline, 8 the macros.
    run(true, [](orvia::CWindowsPreferencesPage& page) {
        page.BasicWindow(5)->setChecked(true);
        page.BasicWindow(7)->setChecked(false);
        page.BasicWindow(8)->setChecked(true);
    });
    EXPECT_TRUE(frame.IsBasicDockingWindow(Frame::kDockSceneGraph));
    EXPECT_FALSE(frame.IsBasicDockingWindow(Frame::kDockTimeline));
    EXPECT_TRUE(frame.IsBasicDockingWindow(Frame::kDockMacros)) << "the store's ninth is the frame's tenth";
    EXPECT_FALSE(frame.IsBasicDockingWindow(Frame::kDockUnstored));
    EXPECT_FALSE(frame.IsBasicDockingWindow(Frame::kDockingWindowCount));

    frame.Preferences().SetBasicWindow(5, 0);
    EXPECT_TRUE(frame.IsBasicDockingWindow(Frame::kDockSceneGraph)) << "taken at the page's save only";
    run(false, [](orvia::CWindowsPreferencesPage& page) { page.BasicWindow(7)->setChecked(true); });
    EXPECT_TRUE(frame.IsBasicDockingWindow(Frame::kDockSceneGraph)) << "cancelled: nothing taken";
    EXPECT_FALSE(frame.IsBasicDockingWindow(Frame::kDockTimeline));
    run(true, [](orvia::CWindowsPreferencesPage& page) { page.BasicWindow(7)->setChecked(true); });
    EXPECT_FALSE(frame.IsBasicDockingWindow(Frame::kDockSceneGraph)) << "the page showed and saved the store's";
    EXPECT_TRUE(frame.IsBasicDockingWindow(Frame::kDockTimeline));

    EXPECT_EQ(EndProgram(), 0);
}

TEST(OrviaAppComplexScripts, TheSwitchesReachTheTextEngineAtStartAndAtTheDialogsOk)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const QString key = QString::fromLatin1(orvia::CPreferences::kKey);
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(key, QStringLiteral("COMPLEX SCRIPTING"), 1);
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(key, QStringLiteral("DIGIT SUBSTITUTION"), 1);
    CWordManager::Enabled(false);
    CWordManager::DigitSubstitute(false);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    EXPECT_TRUE(CWordManager::Enabled()) << "complex scripting from the stored preferences";
    EXPECT_TRUE(CWordManager::DigitSubstitute());

    auto* pages = dynamic_cast<orvia::CQtPreferencePages*>(orvia::Service<orvia::IPreferencePages>());
    ASSERT_NE(pages, nullptr);
    // Cancelled, the engine keeps its switches.
    pages->SetRunner([](orvia::CPreferencesDlg& dialog) {
        dialog.CgPage()->ComplexScripting()->setChecked(false);
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(app.GetMainWindow()->OnCommand(orvia::cmd::ID_MODIFY_PREFERENCES));
    EXPECT_TRUE(CWordManager::Enabled());
    pages->SetRunner([](orvia::CPreferencesDlg& dialog) {
        dialog.CgPage()->DigitSubstitution()->setChecked(false);
        dialog.CgPage()->ComplexScripting()->setChecked(false);
        dialog.OkButton()->click();
        return dialog.result();
    });
    ASSERT_TRUE(app.GetMainWindow()->OnCommand(orvia::cmd::ID_MODIFY_PREFERENCES));
    EXPECT_FALSE(CWordManager::Enabled()) << "off at the dialog's OK";
    EXPECT_FALSE(CWordManager::DigitSubstitute());
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
