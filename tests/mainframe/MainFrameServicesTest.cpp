// The main frame's small services: the import dialog's options kept apart
// for the template bar, the preview mode and import preferences, and the
// settings exported to and merged from .reg files.

#include "mainframe/MainFrameTestSupport.h"

#include "core/preferences/Preferences.h"
#include "platform/registry/RegistryStore.h"
#include "scene/node/Node.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvia::test {
namespace {

using MainFrameServicesTest = MainFrameTest;

TEST_F(MainFrameServicesTest, ImportOptionsFromTheTemplateBarAreKeptApart)
{
    // As the main frame starts: only "Size to Fit" is set, in both.
    EXPECT_EQ(frame->GetImportCenter(), 0);
    EXPECT_EQ(frame->GetImportSizeToFit(), 1);
    EXPECT_EQ(frame->GetImportOption3(), 0);
    EXPECT_EQ(frame->GetImportApplyToBackground(), 0);
    frame->SetImportCenter(1);
    frame->SetImportSizeToFit(0);
    frame->SetImportOption3(1);
    frame->SetImportApplyToBackground(1);

    frame->SetTemplateBarShown(true);
    EXPECT_EQ(frame->GetImportCenter(), 0) << "the template bar's own options";
    EXPECT_EQ(frame->GetImportSizeToFit(), 1);
    frame->SetImportApplyToBackground(1);
    EXPECT_EQ(frame->GetImportApplyToBackground(), 1);
    EXPECT_EQ(frame->GetImportOption3(), 0);

    frame->SetTemplateBarShown(false);
    EXPECT_EQ(frame->GetImportCenter(), 1);
    EXPECT_EQ(frame->GetImportSizeToFit(), 0);
    EXPECT_EQ(frame->GetImportOption3(), 1);
    EXPECT_EQ(frame->GetImportApplyToBackground(), 1);
}

TEST_F(MainFrameServicesTest, PreviewModeAndImportSettingsAreThePreferences)
{
    frame->SetPreviewMode(2);
    EXPECT_EQ(frame->Preferences().Get(PrefInt::PreviewMode), 2);
    frame->Preferences().Set(PrefInt::PixelAspectForGraphicsImport, 0);
    frame->Preferences().Set(PrefInt::AutoStandardsConversion, 1);
    EXPECT_EQ(frame->GetGraphicsImportPixelAspect(), 0);
    EXPECT_EQ(frame->GetAutoStandardsConversion(), 1);
    EXPECT_TRUE(frame->IsAutoStandardsConversion());
}

TEST_F(MainFrameServicesTest, TheCurrentBuffersOwnImportSettingsComeBeforeThePreferences)
{
    auto* current = dynamic_cast<CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(current, nullptr);
    frame->Preferences().Set(PrefInt::PixelAspectForGraphicsImport, 1);
    frame->Preferences().Set(PrefInt::AutoStandardsConversion, 0);
    struct Case
    {
        int32_t ownAspect;
        int32_t ownConversion;
        int32_t aspect;
        int32_t conversion;
    };
    const Case cases[] = {
        {-1, -1, 1, 0}, // none of its own: the preferences
        {0, 1, 0, 1},   // 0 is a setting of the buffer's own
        {2, -5, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownAspect);
        current->SetImportPixelAspect(c.ownAspect);
        current->SetImportStandardsConversion(c.ownConversion);
        EXPECT_EQ(frame->GetGraphicsImportPixelAspect(), c.aspect);
        EXPECT_EQ(frame->GetAutoStandardsConversion(), c.conversion);
    }
    current->SetImportPixelAspect(-1);
    current->SetImportStandardsConversion(-1);
}

TEST_F(MainFrameServicesTest, PreviewModeOffEndsTheCurrentBuffersPreview)
{
    auto* current = dynamic_cast<CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(current, nullptr);
    current->SetPreview(true);
    frame->SetPreviewMode(1);
    EXPECT_TRUE(current->IsPreview()) << "a preview mode that stays on keeps it";
    frame->SetPreviewMode(0);
    EXPECT_FALSE(current->IsPreview());
    EXPECT_EQ(frame->Preferences().Get(PrefInt::PreviewMode), 0);
}

TEST_F(MainFrameServicesTest, SettingsGoOutToAFileAndComeBack)
{
    store->CreateKey(QStringLiteral("Palettes"));
    ASSERT_TRUE(store->WriteProfileString(QStringLiteral("Palettes"), QStringLiteral("Red"), QStringLiteral("FF0000")));
    const QString file = QString::fromStdString(settingsDir.path() + "/palettes.reg");
    ASSERT_TRUE(frame->ExportRegistryKey(QStringLiteral("Palettes"), file));
    EXPECT_FALSE(frame->ExportRegistryKey(QStringLiteral("No Such Key"), file + QStringLiteral(".none")));

    store->DeleteKey(QStringLiteral("Palettes"));
    EXPECT_TRUE(store->GetProfileString(QStringLiteral("Palettes"), QStringLiteral("Red")).isEmpty());
    ASSERT_TRUE(frame->ImportRegistryFile(file));
    EXPECT_EQ(store->GetProfileString(QStringLiteral("Palettes"), QStringLiteral("Red")), QStringLiteral("FF0000"));

    // A damaged file changes nothing.
    const std::string damaged = settingsDir.path() + "/damaged.reg";
    {
        std::ofstream out(damaged);
        out << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Palettes\r\n"
            << "\"Red\"=\"00FF00\"\r\n";
    }
    EXPECT_FALSE(frame->ImportRegistryFile(QString::fromStdString(damaged)));
    EXPECT_EQ(store->GetProfileString(QStringLiteral("Palettes"), QStringLiteral("Red")), QStringLiteral("FF0000"));
    EXPECT_FALSE(frame->ImportRegistryFile(QString::fromStdString(settingsDir.path() + "/missing.reg")));
}

} // namespace
} // namespace orvia::test
