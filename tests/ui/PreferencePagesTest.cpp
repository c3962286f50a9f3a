// The preference pages beside the first four: spelling, browser, windows and
// diagnostics set through the dialog and read back from the store (or the
// crash handler's settings); clips honouring their pause at start; a changed
// tab width reaching the canvas document's text windows.

#include "ui/BrowserPreferencesPage.h"
#include "ui/CgPreferencesPage.h"
#include "ui/DiagnosticsPreferencesPage.h"
#include "ui/PreferencesDlg.h"
#include "ui/SpellingPreferencesPage.h"
#include "ui/WindowsPreferencesPage.h"
#include "ui/AnimationPreferencesPage.h"
#include "ui/ports/BrowserDataSources.h"
#include "ui/ports/MovieDefaults.h"
#include "ui/ports/SpellingDictionary.h"

#include "EditorTestSupport.h"

#include "core/crash/CrashHandler.h"
#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvia::CPreferences;
using orvia::CPreferencesDlg;
using orvia::PrefInt;

// Notes the texts of the prompts shown and answers OK.
class NotedPrompts : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord& prompt) override
    {
        texts.push_back(prompt.text);
        return orvia::IDOK;
    }
    void Dismiss(uint64_t, int32_t) override {}
    std::vector<QString> texts;
};

class PreferencePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::PromptService& service = orvia::ServiceOrDefault<orvia::PromptService>();
        m_wasHeadless = service.IsHeadless();
        m_wasSuppressed = service.IsSuppressed();
        service.SetHeadless(false);
        service.SetSuppressed(false);
        service.SetPresenter(prompts);
    }
    void TearDown() override
    {
        orvia::PromptService& service = orvia::ServiceOrDefault<orvia::PromptService>();
        service.SetPresenter(nullptr);
        service.SetHeadless(m_wasHeadless);
        service.SetSuppressed(m_wasSuppressed);
    }

    std::shared_ptr<NotedPrompts> prompts = std::make_shared<NotedPrompts>();
    CPreferences preferences;

private:
    bool m_wasHeadless = false;
    bool m_wasSuppressed = false;
};

TEST_F(PreferencePagesTest, OkWritesTheSpellingBrowserWindowsAndClipPausePages)
{
    preferences.SetSpellPath(QStringLiteral("/dictionaries/old.u"));
    preferences.SetBasicWindow(6, 1); // "SCENETREE"
    preferences.Set(PrefInt::LockViewports, 1);
    preferences.Set(PrefInt::StatusBarOptions, 2);
    CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));

    orvia::CSpellingPreferencesPage& spelling = *dialog.SpellingPage();
    EXPECT_EQ(spelling.Dictionary()->text(), QStringLiteral("/dictionaries/old.u"));
    QString offered;
    spelling.SetDictionaryChooser([&](const QString& current) {
        offered = current;
        return QStringLiteral("/dictionaries/news.u");
    });
    spelling.ChangeButton()->click();
    EXPECT_EQ(offered, QStringLiteral("/dictionaries/old.u"));
    EXPECT_EQ(spelling.Dictionary()->text(), QStringLiteral("/dictionaries/news.u"));
    spelling.SetDictionaryChooser([](const QString&) { return QString(); });
    spelling.ChangeDictionary();
    EXPECT_EQ(spelling.Dictionary()->text(), QStringLiteral("/dictionaries/news.u")) << "a cancelled choice";

    orvia::CBrowserPreferencesPage& browser = *dialog.BrowserPage();
    EXPECT_EQ(browser.FontSource()->text(), QStringLiteral("Browser"));
    EXPECT_EQ(browser.MessageSource()->text(), QStringLiteral("Browser"));
    browser.SaveAddsToBrowser()->setChecked(true);
    browser.SyncFonts()->setChecked(true);

    orvia::CWindowsPreferencesPage& windows = *dialog.WindowsPage();
    EXPECT_TRUE(windows.BasicWindow(6)->isChecked());
    EXPECT_EQ(windows.BasicWindow(6)->text(), QStringLiteral("Sc&ene Tree"));
    EXPECT_EQ(windows.BasicWindow(8)->text(), QStringLiteral("&Macros"));
    EXPECT_FALSE(windows.StatusBarInfo()->isEnabled());
    EXPECT_EQ(windows.StatusBarInfo()->currentText(), QStringLiteral("Screen"));
    EXPECT_TRUE(windows.Switch(PrefInt::LockViewports)->isChecked());
    EXPECT_EQ(windows.Switch(PrefInt::CursorShape), nullptr) << "not on this page";
    windows.BasicWindow(6)->setChecked(false);
    windows.BasicWindow(0)->setChecked(true);
    windows.BasicWindow(8)->setChecked(true);
    windows.Switch(PrefInt::DisplayAllFrameBuffers)->setChecked(true);
    windows.Switch(PrefInt::LockViewports)->setChecked(false);
    windows.Switch(PrefInt::ClonePreview)->setChecked(true);
    windows.Switch(PrefInt::NumberPadEntry)->setChecked(true);
    windows.Switch(PrefInt::RightSideModifierKeys)->setChecked(false);
    windows.Switch(PrefInt::AnchorSceneWindows)->setChecked(false);
    windows.Switch(PrefInt::StatusUpdatesDuringPlay)->setChecked(false);

    EXPECT_EQ(dialog.AnimationPage()->ClipsHonorPauseAtStart()->text(), QStringLiteral("&Clips Honor Pause at Start"));
    EXPECT_FALSE(dialog.AnimationPage()->ClipsHonorPauseAtStart()->isChecked());
    dialog.AnimationPage()->ClipsHonorPauseAtStart()->setChecked(true);

    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(preferences.SpellPath(), QStringLiteral("/dictionaries/news.u"));
    EXPECT_TRUE(preferences.IsOn(PrefInt::AutoBrowserSave));
    EXPECT_TRUE(preferences.IsOn(PrefInt::FontBrowserSync));
    EXPECT_EQ(preferences.FontDataSource(), QStringLiteral("Browser"));
    EXPECT_EQ(preferences.Get(PrefInt::BrowserFetchSize), -1);
    const std::vector<uint32_t> shown{1, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < CPreferences::kBasicWindowCount; ++i)
        EXPECT_EQ(preferences.BasicWindow(i), shown[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(preferences.IsOn(PrefInt::DisplayAllFrameBuffers));
    EXPECT_FALSE(preferences.IsOn(PrefInt::LockViewports));
    EXPECT_TRUE(preferences.IsOn(PrefInt::ClonePreview));
    EXPECT_TRUE(preferences.IsOn(PrefInt::NumberPadEntry));
    EXPECT_FALSE(preferences.IsOn(PrefInt::RightSideModifierKeys));
    EXPECT_FALSE(preferences.IsOn(PrefInt::AnchorSceneWindows));
    EXPECT_FALSE(preferences.IsOn(PrefInt::StatusUpdatesDuringPlay));
    EXPECT_EQ(preferences.Get(PrefInt::StatusBarOptions), 2) << "the disabled list keeps its value";
    EXPECT_TRUE(preferences.ClipsPauseAtStart());
}

// A spell check that notes the dictionaries put in use.
class NotedDictionary : public orvia::ui::ISpellingDictionary
{
public:
    QString UserDictionary() const override { return inUse; }
    void SetUserDictionary(const QString& path) override
    {
        inUse = path;
        used.push_back(path);
    }
    QString inUse;
    std::vector<QString> used;
};

TEST_F(PreferencePagesTest, TheSpellCheckUsesTheStoredAndTheChosenDictionary)
{
    NotedDictionary spelling;
    orvia::ScopedService<orvia::ui::ISpellingDictionary> service(&spelling);
    spelling.inUse = QStringLiteral("/engine/default.u");
    orvia::CSpellingPreferencesPage shown(preferences);
    EXPECT_EQ(shown.Dictionary()->text(), QStringLiteral("/engine/default.u")) << "none stored: the one in use";
    EXPECT_TRUE(spelling.used.empty());

    preferences.SetSpellPath(QStringLiteral("/stored.u"));
    orvia::CSpellingPreferencesPage page(preferences);
    EXPECT_EQ(page.Dictionary()->text(), QStringLiteral("/stored.u"));
    EXPECT_EQ(spelling.inUse, QStringLiteral("/stored.u")) << "the stored one in use at once";
    page.SetDictionaryChooser([](const QString&) { return QStringLiteral("/chosen.u"); });
    page.ChangeDictionary();
    EXPECT_EQ(spelling.inUse, QStringLiteral("/chosen.u"));
    EXPECT_EQ(preferences.SpellPath(), QStringLiteral("/stored.u")) << "stored only when saved";
    page.Dictionary()->setText(QStringLiteral("/typed.u"));
    page.Save(preferences);
    EXPECT_EQ(preferences.SpellPath(), QStringLiteral("/typed.u"));
    const std::vector<QString> used{QStringLiteral("/stored.u"), QStringLiteral("/chosen.u"), QStringLiteral("/typed.u")};
    EXPECT_EQ(spelling.used, used);
}

// The close box keeps only the page in view, for the new pages too.
TEST_F(PreferencePagesTest, TheCloseBoxKeepsTheSpellingPageInView)
{
    CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
    dialog.show();
    dialog.Pages()->setCurrentWidget(dialog.SpellingPage());
    dialog.SpellingPage()->Dictionary()->setText(QStringLiteral("/kept.u"));
    dialog.WindowsPage()->BasicWindow(3)->setChecked(true);
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(preferences.SpellPath(), QStringLiteral("/kept.u"));
    EXPECT_EQ(preferences.BasicWindow(3), 0u) << "a page not in view";
}

// The longest default length is 30 minutes at the canvas rate, rounded to
// whole frames per second (30 without a rate): one frame more is reported on
// OK, the control goes back to the limit and the stored length stays.
TEST_F(PreferencePagesTest, TheAnimationPageKeepsTheLengthWithinThirtyMinutes)
{
    struct Case
    {
        float rate;
        int32_t shown; // the control's value: the length minus one frame
        int32_t stored;
        bool reported;
    };
    const Case cases[] = {
        {29.97f, 53999, 54000, false},
        {29.97f, 54000, 151, true},
        {25.0f, 45000, 151, true},
        {25.0f, 44999, 45000, false},
        {0.0f, 54000, 151, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, " << c.shown);
        preferences.Set(PrefInt::DefaultAnimLength, 151);
        preferences.SetFrameRate(c.rate);
        prompts->texts.clear();
        CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
        dialog.AnimationPage()->Length()->setValue(c.shown);
        dialog.OkButton()->click();
        EXPECT_EQ(preferences.Get(PrefInt::DefaultAnimLength), c.stored);
        if (c.reported) {
            EXPECT_EQ(prompts->texts, std::vector<QString>{QStringLiteral("Maximum animation length is 30 minutes")});
            EXPECT_EQ(dialog.AnimationPage()->Length()->value(),
                      orvia::CAnimationPreferencesPage::LongestLength(c.rate));
        } else {
            EXPECT_TRUE(prompts->texts.empty());
        }
    }
}

// The canvas render mode is a hidden list over the stored mode.
TEST_F(PreferencePagesTest, TheAnimationPageKeepsTheRenderMode)
{
    preferences.SetRenderMode(4);
    CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
    QComboBox* modes = dialog.AnimationPage()->RenderMode();
    EXPECT_TRUE(modes->isHidden());
    EXPECT_EQ(modes->currentText(), QStringLiteral("Fast/Fix Key"));
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(0), QStringLiteral("Normal"));
    modes->setCurrentIndex(modes->findText(QStringLiteral("Fast")));
    dialog.OkButton()->click();
    EXPECT_EQ(preferences.RenderMode(), 1);
}

// The movie subsystem's defaults as a media service would keep them.
class KeptMovieDefaults : public orvia::ui::IMovieDefaults
{
public:
    bool IsMediaServiceRunning() const override { return running; }
    int32_t GetDefaultPreloadFrames() const override { return frames; }
    void SetDefaultPreloadFrames(int32_t value) override { frames = value; }
    int32_t GetDefaultPreloadMode() const override { return mode; }
    void SetDefaultPreloadMode(int32_t value) override { mode = value; }
    bool running = true;
    int32_t frames = 12;
    int32_t mode = kThreadPreload;
};

// The movie preload is offered only while the media service runs and goes
// to it only when the dialog closes with OK.
TEST_F(PreferencePagesTest, TheAnimationPageHandsTheMoviePreloadToTheMediaServiceOnOk)
{
    {
        CPreferencesDlg alone(preferences, QStringLiteral("Preferences"));
        orvia::CAnimationPreferencesPage& page = *alone.AnimationPage();
        EXPECT_FALSE(page.MoviePreloadFrames()->isEnabled()) << "no movie subsystem";
        EXPECT_EQ(page.MoviePreloadFrames()->value(), 0);
        EXPECT_TRUE(page.MoviePreloadInThread()->isChecked());
        alone.OkButton()->click();
    }
    KeptMovieDefaults movies;
    orvia::ScopedService<orvia::ui::IMovieDefaults> service(&movies);
    struct Case
    {
        bool running;
        bool ok;
        int32_t frames;
        int32_t mode;
    };
    using orvia::ui::IMovieDefaults;
    const Case cases[] = {
        {true, true, 64, IMovieDefaults::kProcessPreload},
        {true, false, 12, IMovieDefaults::kThreadPreload},
        {false, true, 12, IMovieDefaults::kThreadPreload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", OK " << c.ok);
        movies = KeptMovieDefaults();
        movies.running = c.running;
        CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
        orvia::CAnimationPreferencesPage& page = *dialog.AnimationPage();
        EXPECT_EQ(page.MoviePreloadFrames()->isEnabled(), c.running);
        EXPECT_EQ(page.MoviePreloadFrames()->value(), 12);
        EXPECT_EQ(page.MoviePreloadFrames()->maximum(), 127);
        page.MoviePreloadFrames()->setValue(64);
        page.MoviePreloadInProcess()->setChecked(true);
        dialog.Pages()->setCurrentWidget(&page);
        if (c.ok)
            dialog.OkButton()->click();
        else
            dialog.close();
        EXPECT_EQ(movies.frames, c.frames);
        EXPECT_EQ(movies.mode, c.mode);
    }
}

// The browser's data sources, as a browser database would list them; its
// dialogs give the sources set here and note what they are asked.
class ListedSources : public orvia::ui::IBrowserDataSources
{
public:
    std::vector<orvia::ui::BrowserDataSource> List() const override { return rows; }
    std::optional<orvia::ui::BrowserDataSource> CreateSource(QWidget* parent) override
    {
        parents.push_back(parent);
        return created;
    }
    std::optional<orvia::ui::BrowserDataSource> ImportSource(QWidget* parent) override
    {
        parents.push_back(parent);
        return imported;
    }
    bool DeleteSource(const QString& name, QWidget* parent) override
    {
        parents.push_back(parent);
        deleted.push_back(name);
        return deletes;
    }
    bool OpenAdministrator() override
    {
        ++administrators;
        return true;
    }
    std::vector<orvia::ui::BrowserDataSource> rows;
    std::optional<orvia::ui::BrowserDataSource> created;
    std::optional<orvia::ui::BrowserDataSource> imported;
    bool deletes = true;
    std::vector<QString> deleted;
    std::vector<QWidget*> parents;
    int administrators = 0;
};

// The rows of the page's source list, as "name|location".
std::vector<std::string> SourceRows(const orvia::CBrowserPreferencesPage& page)
{
    std::vector<std::string> rows;
    for (int i = 0; i < page.Sources()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = page.Sources()->topLevelItem(i);
        rows.push_back((row->text(0) + QLatin1Char('|') + row->text(1)).toStdString());
    }
    return rows;
}

// The four source buttons: a created or imported source joins the list,
// selected; a cancelled dialog adds nothing; the selected source is deleted
// only when the browser deleted it; the administrator leaves the list as it
// is. Without the browser's sources the four are disabled.
TEST_F(PreferencePagesTest, TheBrowserPageCreatesImportsAndDeletesSources)
{
    {
        orvia::CBrowserPreferencesPage alone(preferences);
        for (QPushButton* button :
             {alone.CreateButton(), alone.ImportButton(), alone.DeleteButton(), alone.AdvancedButton()})
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    }
    ListedSources listed;
    listed.rows = {{QStringLiteral("Browser"), QStringLiteral("/data/browser.db")}};
    orvia::ScopedService<orvia::ui::IBrowserDataSources> service(&listed);
    orvia::CBrowserPreferencesPage page(preferences);
    EXPECT_TRUE(page.CreateButton()->isEnabled());
    page.CreateButton()->click();
    EXPECT_EQ(SourceRows(page), std::vector<std::string>{"Browser|/data/browser.db"}) << "cancelled";
    listed.created = orvia::ui::BrowserDataSource{QStringLiteral("Sports"), QStringLiteral("/data/sports.db")};
    page.CreateButton()->click();
    listed.imported = orvia::ui::BrowserDataSource{QStringLiteral("Archive"), QStringLiteral("studio::archive")};
    page.ImportButton()->click();
    EXPECT_EQ(SourceRows(page), (std::vector<std::string>{"Browser|/data/browser.db", "Sports|/data/sports.db",
                                                          "Archive|studio::archive"}));
    EXPECT_EQ(page.Sources()->currentItem()->text(0), QStringLiteral("Archive"));
    page.SetFontSourceButton()->click();
    EXPECT_EQ(page.FontSource()->text(), QStringLiteral("Archive")) << "the new source can be taken at once";

    listed.deletes = false;
    page.DeleteButton()->click();
    EXPECT_EQ(page.Sources()->topLevelItemCount(), 3) << "the browser kept it";
    listed.deletes = true;
    page.Sources()->setCurrentItem(page.Sources()->topLevelItem(1));
    page.DeleteButton()->click();
    EXPECT_EQ(listed.deleted, (std::vector<QString>{QStringLiteral("Archive"), QStringLiteral("Sports")}));
    EXPECT_EQ(SourceRows(page), (std::vector<std::string>{"Browser|/data/browser.db", "Archive|studio::archive"}));
    page.Sources()->clearSelection();
    page.DeleteButton()->click();
    EXPECT_EQ(listed.deleted.size(), 2u) << "nothing selected: nothing deleted";

    page.AdvancedButton()->click();
    EXPECT_EQ(listed.administrators, 1);
    EXPECT_EQ(page.Sources()->topLevelItemCount(), 2);
    for (QWidget* parent : listed.parents)
        EXPECT_EQ(parent, &page) << "the dialogs open over the page";
}

TEST_F(PreferencePagesTest, TheBrowserPageTakesTheSelectedSourceForFontsOrMessages)
{
    {
        orvia::CBrowserPreferencesPage empty(preferences);
        EXPECT_EQ(empty.Sources()->topLevelItemCount(), 0) << "no browser database";
        empty.SetFontSourceButton()->click();
        EXPECT_EQ(empty.FontSource()->text(), QStringLiteral("Browser")) << "no selection: no change";
    }
    ListedSources listed;
    listed.rows = {{QStringLiteral("Browser"), QStringLiteral("/data/browser.db")},
                   {QStringLiteral("  News Fonts "), QStringLiteral("studio::fonts")}};
    orvia::ScopedService<orvia::ui::IBrowserDataSources> service(&listed);
    orvia::CBrowserPreferencesPage page(preferences);
    ASSERT_EQ(page.Sources()->topLevelItemCount(), 2);
    EXPECT_EQ(page.Sources()->topLevelItem(1)->text(1), QStringLiteral("studio::fonts"));
    EXPECT_TRUE(page.Sources()->topLevelItem(0)->isSelected()) << "the first row selected";
    page.Sources()->setCurrentItem(page.Sources()->topLevelItem(1));
    page.SetFontSourceButton()->click();
    EXPECT_EQ(page.FontSource()->text(), QStringLiteral("News Fonts"));
    EXPECT_EQ(page.MessageSource()->text(), QStringLiteral("Browser"));
    page.SetMessageSourceButton()->click();
    page.Save(preferences);
    EXPECT_EQ(preferences.FontDataSource(), QStringLiteral("News Fonts"));
    EXPECT_EQ(preferences.MessageDataSource(), QStringLiteral("News Fonts")) << "one source may serve both";
}

// The browser's page size: the fixed-size box and the edit.
struct PageSizeCase
{
    int32_t stored;
    bool tick;          // the fixed-size box is set to this before saving
    const char* typed;  // typed into the edit when not null
    const char* shown;  // the edit after the box is set
    int32_t saved;
};

class BrowserPageSizeTest : public PreferencePagesTest, public ::testing::WithParamInterface<PageSizeCase>
{
};

TEST_P(BrowserPageSizeTest, TheEditShowsAndSavesThePageSize)
{
    const PageSizeCase& c = GetParam();
    preferences.Set(PrefInt::BrowserFetchSize, c.stored);
    orvia::CBrowserPreferencesPage page(preferences);
    EXPECT_EQ(page.FixedPageSize()->isChecked(), c.stored >= 1);
    page.FixedPageSize()->setChecked(c.tick);
    EXPECT_EQ(page.PageSize()->text(), QString::fromLatin1(c.shown));
    if (c.typed)
        page.PageSize()->setText(QString::fromLatin1(c.typed));
    page.Save(preferences);
    EXPECT_EQ(preferences.Get(PrefInt::BrowserFetchSize), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BrowserPageSizeTest,
                         ::testing::Values(PageSizeCase{-1, true, nullptr, "100", 100},
                                           PageSizeCase{-1, false, nullptr, "Auto", -1},
                                           PageSizeCase{250, true, nullptr, "250", 250},
                                           PageSizeCase{250, false, nullptr, "Auto", -1},
                                           PageSizeCase{-1, true, "lots", "100", -1},
                                           PageSizeCase{-1, true, " 0", "100", 0},
                                           PageSizeCase{-1, true, "-7", "100", -7}));

// A crash handler's settings held in the test; flags and folders can be refused.
struct FakeCrashSettings
{
    uint32_t enabled = 1;
    std::string folder;
    uint32_t flags = 0x1A25;
    uint32_t triggers = 0x20003;
    uint32_t refusedFlags = 0x80000;
    std::string refusedFolder = "/refused";

    orvia::CrashDumpSettings Settings()
    {
        orvia::CrashDumpSettings s;
        s.getEnabled = [this] { return enabled; };
        s.setEnabled = [this](uint32_t on) { enabled = on; };
        s.getFolder = [this] { return folder; };
        s.setFolder = [this](const std::string& f) {
            if (f == refusedFolder) {
                folder = "/default";
                return false;
            }
            folder = f;
            return true;
        };
        s.getFlags = [this] { return flags; };
        s.setFlags = [this](uint32_t f) {
            if (f & refusedFlags) {
                flags = 1;
                return false;
            }
            flags = f;
            return true;
        };
        s.getTriggers = [this] { return triggers; };
        s.setTriggers = [this](uint32_t t) { triggers = t; };
        return s;
    }
};

int FlagRow(const orvia::CDiagnosticsPreferencesPage& page, const char* name)
{
    for (int i = 0; i < page.Flags()->count(); ++i) {
        if (page.Flags()->item(i)->text() == QString::fromLatin1(name))
            return i;
    }
    return -1;
}

TEST_F(PreferencePagesTest, DiagnosticsEditTheCrashHandlersSettingsLive)
{
    FakeCrashSettings crash;
    orvia::CDiagnosticsPreferencesPage page(crash.Settings());
    EXPECT_EQ(page.Level()->currentText(), QStringLiteral("Medium"));
    EXPECT_TRUE(page.DumpOn(0)->isChecked());
    EXPECT_TRUE(page.DumpOn(1)->isChecked());
    EXPECT_TRUE(page.ExitOn(1)->isChecked());
    EXPECT_FALSE(page.ExitOn(2)->isChecked());

    // Adding "Scan Memory" makes the level "Custom"; the flags go when the list loses the focus.
    const int scan = FlagRow(page, "Scan Memory");
    ASSERT_GE(scan, 0);
    page.Flags()->item(scan)->setSelected(true);
    EXPECT_EQ(page.Level()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(crash.flags, 0x1A25u);
    QEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(page.Flags(), &focusOut);
    EXPECT_EQ(crash.flags, 0x1A35u);

    // A preset replaces the flags and reaches the handler.
    page.Level()->setCurrentIndex(2);
    Q_EMIT page.Level()->activated(2);
    EXPECT_EQ(crash.flags, 0x50u);
    EXPECT_EQ(page.Level()->currentText(), QStringLiteral("Small"));
    EXPECT_TRUE(page.Flags()->item(FlagRow(page, "Dump Indirect References"))->isSelected());

    // The "Exit" box of "Unhandled C++ Exception" sets bit 18 and leaves the dump bits.
    page.ExitOn(2)->click();
    EXPECT_EQ(crash.triggers, 0x20003u | (1u << 18));
    page.DumpOn(5)->click();
    page.PreventDuplicates()->click();
    EXPECT_EQ(crash.triggers, 0x20003u | (1u << 18) | 0x20u | 0x1000u);

    // A refused set of flags is named and the page shows the handler's flags.
    crash.refusedFlags = 0x2;
    page.Flags()->item(FlagRow(page, "Dump Full Memory"))->setSelected(true);
    QApplication::sendEvent(page.Flags(), &focusOut);
    ASSERT_EQ(prompts->texts.size(), 1u);
    EXPECT_TRUE(prompts->texts[0].contains(QStringLiteral("dump flags")));
    EXPECT_EQ(crash.flags, 1u);
    EXPECT_EQ(page.Level()->currentText(), QStringLiteral("Default"));

    // A refused folder likewise.
    page.SetFolderChooser([](const QString& title, const QString&) {
        return title == QStringLiteral("Crash Dumps") ? QStringLiteral("/refused") : QString();
    });
    page.BrowseButton()->click();
    ASSERT_EQ(prompts->texts.size(), 2u);
    EXPECT_TRUE(prompts->texts[1].contains(QStringLiteral("dump folder")));
    EXPECT_EQ(page.Folder()->text(), QStringLiteral("/default"));

    // Switched off, every control but its own box is disabled, and the handler is off at once.
    page.EnableDumps()->click();
    EXPECT_EQ(crash.enabled, 0u);
    EXPECT_TRUE(page.EnableDumps()->isEnabled());
    for (QWidget* control : {static_cast<QWidget*>(page.Folder()), static_cast<QWidget*>(page.Level()),
                             static_cast<QWidget*>(page.Flags()), static_cast<QWidget*>(page.CleanButton()),
                             static_cast<QWidget*>(page.DumpOn(0)), static_cast<QWidget*>(page.ExitOn(11))})
        EXPECT_FALSE(control->isEnabled());

    // Shown again, the page takes what the handler holds now.
    crash.enabled = 1;
    crash.flags = 0x1826;
    page.show();
    EXPECT_TRUE(page.EnableDumps()->isChecked());
    EXPECT_EQ(page.Level()->currentText(), QStringLiteral("Large"));
}

// The program's page works on the process's crash handler.
TEST_F(PreferencePagesTest, TheDialogsDiagnosticsPageSwitchesTheProcesssCrashHandler)
{
    CCrashHandler::ResetForTesting();
    CCrashHandler::SetTriggers(0x20003);
    CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
    orvia::CDiagnosticsPreferencesPage& page = *dialog.DiagnosticsPage();
    EXPECT_EQ(page.Level()->currentText(), QStringLiteral("Default")) << "flags 0x1";
    page.ExitOn(2)->click();
    EXPECT_EQ(CCrashHandler::GetTriggers(), 0x20003u | (1u << 18));
    page.DumpOn(0)->click();
    EXPECT_EQ(CCrashHandler::GetTriggers(), 0x20002u | (1u << 18));
    page.EnableDumps()->click();
    EXPECT_EQ(CCrashHandler::GetEnabled(), 0u);
    CCrashHandler::ResetForTesting();
}

TEST_F(PreferencePagesTest, CleanDeletesOnlyTheDumpFolderReports)
{
    orvia::test::TempDir dir;
    FakeCrashSettings crash;
    orvia::CDiagnosticsPreferencesPage page(crash.Settings());
    EXPECT_EQ(page.CleanDumpFiles(), 0) << "no folder: nothing";
    crash.folder = dir.path();
    const QString folder = QString::fromStdString(dir.path());
    for (const char* name : {"Orvia_1_1.dmp", "Orvia_2_2.dmp", "notes.txt", "Orvia.log"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    page.Refresh();
    page.CleanButton()->click();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Orvia_1_1.dmp")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Orvia_2_2.dmp")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Orvia.log")));
}

const CS kTabCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// A changed tab width reaches the canvas document's text windows when the
// page is saved; an unchanged one leaves them alone.
TEST_F(PreferencePagesTest, AChangedTabWidthReachesTheDocumentsTextWindows)
{
    orvia::test::EditorCanvas editor(kTabCanvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    CWindow2D* window = editor.AddText(QStringLiteral("a\tb"), 10, 10, 300, 60);
    ASSERT_NE(window, nullptr);
    preferences.Set(PrefInt::GlobalTabSpacing, 100);

    window->LegacyWindow().SetGlobalTabSpacing(77);
    orvia::CCgPreferencesPage unchanged(preferences);
    unchanged.Save(preferences);
    EXPECT_EQ(window->LegacyWindow().DisplayData().TabSpacing(), 77);

    orvia::CCgPreferencesPage page(preferences);
    page.TabWidth()->setValue(250);
    page.Save(preferences);
    EXPECT_EQ(preferences.Get(PrefInt::GlobalTabSpacing), 250);
    EXPECT_EQ(window->LegacyWindow().DisplayData().TabSpacing(), 250);
}

} // namespace
