// The preferences dialog over a preference store: its pages show the
// store's values, OK writes every page back, the close box keeps only the
// page in view; the language options follow complex scripting; the default
// paths' rows, folder choices and project hierarchy.

#include "ui/PreferencesDlg.h"
#include "ui/ports/KeyboardLayoutList.h"
#include "text/richtext/KeyboardLayout.h"

#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "ui/AlignmentPreferencesPage.h"
#include "ui/AnimationPreferencesPage.h"
#include "ui/QtPreferencePages.h"
#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"
#include "ui/CgPreferencesPage.h"
#include "ui/PathPreferencesPage.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using orvia::AssetKind;
using orvia::CPathPreferencesPage;
using orvia::CPreferences;
using orvia::CPreferencesDlg;
using orvia::PrefInt;

// Answers prompts by their caption and notes their texts.
class CaptionAnswers : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord& prompt) override
    {
        texts.push_back(prompt.text);
        const auto found = answers.find(prompt.caption);
        return found != answers.end() ? found->second : orvia::IDOK;
    }
    void Dismiss(uint64_t, int32_t) override {}
    std::map<QString, int32_t> answers;
    std::vector<QString> texts;
};

class PreferencesDlgTest : public ::testing::Test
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

    std::shared_ptr<CaptionAnswers> prompts = std::make_shared<CaptionAnswers>();
    CPreferences preferences;

private:
    bool m_wasHeadless = false;
    bool m_wasSuppressed = false;
};

TEST_F(PreferencesDlgTest, PagesShowTheStoreAndOkWritesEveryPage)
{
    preferences.Set(PrefInt::DefaultAnimLength, 151);
    preferences.Set(PrefInt::DefaultInterpolation, 1);
    preferences.Set(PrefInt::KorPreloadFrames, 2);
    preferences.Set(PrefInt::PauseRelease, 3);
    preferences.Set(PrefInt::ReadNextRange, 10);
    preferences.Set(PrefInt::CursorShape, 1);
    CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    const QStringList names = {QStringLiteral("CG Preferences"),     QStringLiteral("Spelling"),
                               QStringLiteral("Default Paths"),      QStringLiteral("Animation Settings"),
                               QStringLiteral("Browser"),            QStringLiteral("Alignment"),
                               QStringLiteral("Windows"),            QStringLiteral("Diagnostics")};
    ASSERT_EQ(dialog.Pages()->count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(dialog.Pages()->tabText(i), names[i]) << i;
    EXPECT_EQ(dialog.Pages()->currentIndex(), 0);

    orvia::CAnimationPreferencesPage& animation = *dialog.AnimationPage();
    EXPECT_EQ(animation.Length()->value(), 150) << "shown one frame shorter";
    EXPECT_TRUE(animation.Interpolation(1)->isChecked());
    EXPECT_EQ(animation.PauseRelease()->currentText(), QStringLiteral("All FBs"));
    EXPECT_TRUE(dialog.CgPage()->IBeamCursor()->isChecked());
    EXPECT_EQ(dialog.CgPage()->ReadNextRange()->maximum(), 99999999) << "a larger range is refused";

    animation.Interpolation(2)->setChecked(true);
    animation.StreamingPreload()->setValue(1);
    animation.AutoPlayOnRead()->setChecked(true);
    dialog.CgPage()->UnicodeOnly()->setChecked(true);
    dialog.CgPage()->ReadNextRange()->setValue(500);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(preferences.Get(PrefInt::DefaultAnimLength), 151) << "an unchanged length is saved as it was";
    EXPECT_EQ(preferences.Get(PrefInt::DefaultInterpolation), 2);
    EXPECT_EQ(preferences.Get(PrefInt::KorPreloadFrames), 2) << "a preload of 1 is stored as 2";
    EXPECT_EQ(preferences.Get(PrefInt::PauseRelease), 3);
    EXPECT_TRUE(preferences.IsOn(PrefInt::AutoPlayOnRead));
    EXPECT_TRUE(preferences.IsOn(PrefInt::UnicodeOnly));
    EXPECT_EQ(preferences.Get(PrefInt::ReadNextRange), 500);
    EXPECT_EQ(preferences.Get(PrefInt::CursorShape), 1);
}

TEST_F(PreferencesDlgTest, TheCloseBoxKeepsOnlyThePageInView)
{
    preferences.Set(PrefInt::DefaultAnimLength, 100);
    preferences.Set(PrefInt::UseAlphanumericMessages, 0);
    CPreferencesDlg dialog(preferences, QStringLiteral("Preferences"));
    dialog.show();
    dialog.CgPage()->AlphanumericMessages()->setChecked(true);
    dialog.AnimationPage()->Length()->setValue(10);
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(preferences.IsOn(PrefInt::UseAlphanumericMessages)) << "the page in view";
    EXPECT_EQ(preferences.Get(PrefInt::DefaultAnimLength), 100) << "a page not in view";
}

// Right-to-left input and digit substitution go with complex scripting.
TEST_F(PreferencesDlgTest, RightToLeftInputNeedsComplexScripting)
{
    preferences.Set(PrefInt::ComplexScripting, 1);
    preferences.Set(PrefInt::RightToLeftMode, 1);
    preferences.Set(PrefInt::ExternalIme, 0);
    orvia::CCgPreferencesPage page(preferences);
    EXPECT_TRUE(page.RightToLeft()->isEnabled());
    page.ComplexScripting()->setChecked(false);
    EXPECT_FALSE(page.RightToLeft()->isEnabled());
    EXPECT_FALSE(page.DigitSubstitution()->isEnabled());
    EXPECT_TRUE(page.RightToLeft()->isChecked());
    page.ExternalIme()->setChecked(true);
    page.DisableUndo()->setChecked(true);
    page.Save(preferences);
    EXPECT_FALSE(preferences.IsOn(PrefInt::RightToLeftMode)) << "saved off although its box stays ticked";
    EXPECT_FALSE(preferences.IsOn(PrefInt::ComplexScripting));
    EXPECT_TRUE(preferences.IsOn(PrefInt::ExternalIme));
    EXPECT_TRUE(preferences.IsOn(PrefInt::DisableCgUndo));
}

TEST_F(PreferencesDlgTest, DefaultPathsEditTheUsageBitsAndFolders)
{
    orvia::test::TempDir root;
    preferences.SetPathUsage(0x1FFu);
    preferences.SetStoredAssetPath(AssetKind::Images, QStringLiteral("/old/images"));
    CPathPreferencesPage page(preferences);
    EXPECT_FALSE(page.AlwaysBrowse()->isChecked());
    page.AlwaysBrowse()->setChecked(true);
    QTreeWidget* list = page.List();
    ASSERT_EQ(list->topLevelItemCount(), 9);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Messages"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("/old/images"));
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);

    // Unticking "Templates" clears its usage bit.
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // A chosen folder is stored for the row; no choice keeps the old one.
    QString answer = QString::fromStdString(root.path()) + QStringLiteral("/messages");
    QString asked;
    page.SetFolderChooser([&](const QString& title, const QString& start) {
        asked = title + QLatin1Char('|') + start;
        return answer;
    });
    page.EditPath(0);
    EXPECT_EQ(list->topLevelItem(0)->text(1), answer);
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Messages|")));
    answer.clear();
    page.EditPath(2);
    EXPECT_EQ(asked, QStringLiteral("Images|/old/images"));
    ASSERT_EQ(prompts->texts.size(), 1u);
    EXPECT_EQ(prompts->texts[0], QStringLiteral("Cannot create/select directory"));
    page.EditPath(9);
    EXPECT_EQ(prompts->texts.size(), 1u) << "no such row";

    page.Save(preferences);
    EXPECT_EQ(preferences.PathUsage(), 0x1FDu);
    EXPECT_EQ(preferences.PathLoadOption(), 1);
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Messages),
              QString::fromStdString(root.path()) + QStringLiteral("/messages"));
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Images), QStringLiteral("/old/images"));
}

// The project hierarchy: each kind's folder below one root; a plain file in
// the way keeps that kind's folder (OK), a missing folder is created on Yes
// and skipped on No, and Cancel stops the walk.
TEST_F(PreferencesDlgTest, AProjectHierarchyPutsEveryFolderBelowOneRoot)
{
    orvia::test::TempDir rootDir;
    const QString root = QString::fromStdString(rootDir.path());
    QFile blocker(root + QStringLiteral("/Images"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Messages")));
    preferences.SetStoredAssetPath(AssetKind::Images, QStringLiteral("/old/images"));
    CPathPreferencesPage page(preferences);
    page.SetFolderChooser([&](const QString&, const QString&) { return root; });
    prompts->answers[QStringLiteral("Cannot create directory!")] = orvia::IDOK;
    prompts->answers[QStringLiteral("Create this directory?")] = orvia::IDYES;
    page.HierarchyButton()->click();
    page.Save(preferences);
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Messages), root + QStringLiteral("/Messages"));
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Images), QStringLiteral("/old/images")) << "a file is in the way";
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Fonts), root + QStringLiteral("/Fonts"));
    EXPECT_TRUE(QDir(root + QStringLiteral("/Fonts")).exists());
    // Messages exists; Templates is offered for creation before the file in Images' way is named.
    ASSERT_GE(prompts->texts.size(), 2u);
    EXPECT_EQ(prompts->texts[0], root + QStringLiteral("/Templates"));
    EXPECT_EQ(prompts->texts[1], QStringLiteral("A file named \"%1/Images\" exists").arg(root));

    // Cancel at the first missing folder stops the walk: nothing more changes.
    orvia::test::TempDir otherDir;
    const QString other = QString::fromStdString(otherDir.path());
    page.SetFolderChooser([&](const QString&, const QString&) { return other; });
    prompts->answers[QStringLiteral("Create this directory?")] = orvia::IDCANCEL;
    page.CreateHierarchy();
    page.Save(preferences);
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Messages), root + QStringLiteral("/Messages"));
    EXPECT_FALSE(QDir(other + QStringLiteral("/Messages")).exists());

    // No skips the folder and goes on.
    prompts->answers[QStringLiteral("Create this directory?")] = orvia::IDNO;
    page.CreateHierarchy();
    page.Save(preferences);
    EXPECT_EQ(preferences.StoredAssetPath(AssetKind::Fonts), root + QStringLiteral("/Fonts"));
    bool ok = false;
    EXPECT_EQ(CPathPreferencesPage::ValidateDirectory(root, root, &ok), CPathPreferencesPage::kGoOn);
    EXPECT_TRUE(ok) << "the same folder needs no check";
}

// A canvas view that counts its redraws.
class RedrawCountingView : public orvia::CHeadlessCanvasView
{
public:
    void DrawNow() override { ++draws; }
    int draws = 0;
};

// The alignment grid: spacing held to 2..100, "&Apply" writes the page at
// once and redraws the canvas, the tolerance stays; the program's pages
// redraw the canvas once the dialog is gone, OK or not.
TEST_F(PreferencesDlgTest, AlignmentAppliesAtOnceAndTheCanvasRedraws)
{
    RedrawCountingView view;
    orvia::ScopedService<orvia::ICanvasView> viewService(&view);
    preferences.Set(PrefInt::AlignmentGridXSpacing, 10);
    preferences.Set(PrefInt::AlignmentGridYSpacing, 20);
    preferences.Set(PrefInt::AlignmentGridTolerance, 7);
    orvia::CAlignmentPreferencesPage page(preferences);
    EXPECT_EQ(page.Spacing(0)->value(), 10);
    page.Spacing(0)->setValue(150);
    EXPECT_EQ(page.Spacing(0)->value(), 100) << "held to 100";
    page.Snap(1)->setChecked(true);
    page.Show(0)->setChecked(true);
    page.ApplyButton()->click();
    EXPECT_EQ(preferences.Get(PrefInt::AlignmentGridXSpacing), 100);
    EXPECT_EQ(preferences.Get(PrefInt::AlignmentGridYSpacing), 20);
    EXPECT_TRUE(preferences.IsOn(PrefInt::AlignmentGridSnapToY));
    EXPECT_TRUE(preferences.IsOn(PrefInt::AlignmentGridModeX));
    EXPECT_EQ(preferences.Get(PrefInt::AlignmentGridTolerance), 7);
    EXPECT_EQ(view.draws, 1);

    orvia::CQtPreferencePages pages(nullptr);
    pages.SetRunner([](CPreferencesDlg&) { return int(QDialog::Rejected); });
    const int before = view.draws;
    EXPECT_FALSE(pages.Run(QStringLiteral("Preferences"), preferences));
    EXPECT_EQ(view.draws, before + 1);
}

// Drive roots that are missing are refused before any folder is offered
// for creation, by the page's check and its 8-bit twin; "Default Language"
// lists each language text once and stores the choice.
TEST_F(PreferencesDlgTest, DriveRootsAreCheckedWithoutAskingToCreateThem)
{
    const QString missing = QStringLiteral("/mnt/orvia-no-such-drive");
    bool ok = true;
    EXPECT_EQ(CPathPreferencesPage::ValidateDirectory(QStringLiteral("/old"), missing, &ok),
              CPathPreferencesPage::kRefused);
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompts->texts.size(), 1u);
    EXPECT_EQ(prompts->texts[0], QStringLiteral("Invalid Drive: ") + missing);

    ok = false;
    EXPECT_EQ(CPathPreferencesPage::ValidateDirectory(QStringLiteral("/old"), QStringLiteral("/"), &ok),
              CPathPreferencesPage::kGoOn);
    EXPECT_TRUE(ok) << "the file system's root is there";
    EXPECT_EQ(prompts->texts.size(), 1u);

    EXPECT_EQ(CPathPreferencesPage::ValidateDirectoryA("/old", missing.toLocal8Bit(), &ok),
              CPathPreferencesPage::kRefused);
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompts->texts.size(), 2u);
    EXPECT_EQ(prompts->texts[1], QStringLiteral("Invalid Drive: ") + missing);
}

class TwoLayoutsOfOneLanguage : public orvia::ui::IKeyboardLayoutList
{
public:
    std::vector<orvia::ui::KeyboardLayoutEntry> KeyboardLayouts() const override
    {
        return {{0x04070407u, QStringLiteral("DEU"), QStringLiteral("German"), QStringLiteral("Germany")},
                {0xF0010407u, QStringLiteral("DEU"), QStringLiteral("German"), QStringLiteral("Germany")},
                {0x04090409u, QStringLiteral("ENU"), QStringLiteral("English"), QStringLiteral("United States")}};
    }
};

TEST_F(PreferencesDlgTest, EachLanguageTextIsListedOnceAndTheChoiceIsStored)
{
    TwoLayoutsOfOneLanguage layouts;
    orvia::ScopedService<orvia::ui::IKeyboardLayoutList> layoutService(&layouts);
    preferences.Set(PrefInt::DefaultLanguage, 0x04090409);
    orvia::CCgPreferencesPage page(preferences);
    QComboBox* list = page.DefaultLanguage();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("DE German (Germany)"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("EN English (United States)"));
    EXPECT_EQ(list->currentIndex(), 1) << "the stored default";

    page.ChooseLanguage(0);
    EXPECT_EQ(orvia::CurrentKeyboardLayout() & 0xFFFFu, 0x0407u) << "switched at once";
    EXPECT_EQ(static_cast<uint32_t>(preferences.Get(PrefInt::DefaultLanguage)), 0x04070407u) << "stored at once";
    EXPECT_EQ(preferences.Get(PrefInt::ChangeDefaultLanguage), 1);
    page.Save(preferences);
    EXPECT_EQ(static_cast<uint32_t>(preferences.Get(PrefInt::DefaultLanguage)), 0x04070407u);
    EXPECT_EQ(preferences.Get(PrefInt::ChangeDefaultLanguage), 1);
    orvia::SwitchKeyboardLayout(0x04090409u, false);
}

} // namespace
