// The folder check of the "Default Paths" page and its 8-bit twin (drive
// roots that are missing or optical), and "Default Language" of the "CG
// Preferences" page over the installed keyboard layouts.

#include "ui/CgPreferencesPage.h"
#include "ui/PathPreferencesPage.h"
#include "ui/ports/KeyboardLayoutList.h"

#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "text/richtext/KeyboardLayout.h"

#include "support/WidgetApplication.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::CPathPreferencesPage;
using orvia::PrefInt;

class NotedPathPrompts : public orvia::PromptPresenter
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

class PathAndLanguagePreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::PromptService& service = orvia::PromptService::Instance();
        m_wasHeadless = service.IsHeadless();
        m_wasSuppressed = service.IsSuppressed();
        service.SetHeadless(false);
        service.SetSuppressed(false);
        service.SetPresenter(prompts);
    }
    void TearDown() override
    {
        orvia::PromptService& service = orvia::PromptService::Instance();
        service.SetPresenter(nullptr);
        service.SetHeadless(m_wasHeadless);
        service.SetSuppressed(m_wasSuppressed);
    }

    std::shared_ptr<NotedPathPrompts> prompts = std::make_shared<NotedPathPrompts>();

private:
    bool m_wasHeadless = false;
    bool m_wasSuppressed = false;
};

TEST_F(PathAndLanguagePreferencesTest, DriveRootsAreCheckedWithoutAskingToCreateThem)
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

TEST_F(PathAndLanguagePreferencesTest, EachLanguageTextIsListedOnceAndTheChoiceIsStored)
{
    TwoLayoutsOfOneLanguage layouts;
    orvia::ScopedService<orvia::ui::IKeyboardLayoutList> layoutService(&layouts);
    orvia::CPreferences preferences;
    preferences.Set(PrefInt::DefaultLanguage, 0x04090409);
    orvia::CCgPreferencesPage page(preferences);
    QComboBox* list = page.DefaultLanguage();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("DE German (Germany)"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("EN English (United States)"));
    EXPECT_EQ(list->currentIndex(), 1) << "the stored default";

    page.ChooseLanguage(0);
    EXPECT_EQ(orvia::CurrentKeyboardLayout() & 0xFFFFu, 0x0407u) << "switched at once";
    page.Save(preferences);
    EXPECT_EQ(static_cast<uint32_t>(preferences.Get(PrefInt::DefaultLanguage)), 0x04070407u);
    EXPECT_EQ(preferences.Get(PrefInt::ChangeDefaultLanguage), 1);
    orvia::SwitchKeyboardLayout(0x04090409u, false);
}

} // namespace
