// The "Skip Warnings" box: its buttons' labels and results by type, the
// result of each button, and where a tick of "Skip Warnings" goes (the
// caller's flag, else the profile's shared value).

#include "ui/WarningAllDialog.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::ui::CWarningAllDialog;

TEST(WarningAllDialog, EachTypeLabelsItsButtonsAndEndsWithTheirResults)
{
    struct Case
    {
        int32_t type;
        std::array<const char*, 3> labels;
        std::array<int32_t, 3> results;
    };
    const Case cases[] = {
        {0, {"&OK", "", ""}, {1, 0, 0}},           {1, {"&OK", "&Cancel", ""}, {1, 2, 0}},
        {2, {"&Abort", "&Retry", "&Ignore"}, {3, 4, 5}}, {3, {"&Yes", "&No", "&Cancel"}, {6, 7, 2}},
        {4, {"&Yes", "&No", ""}, {6, 7, 0}},         {5, {"&Retry", "&Cancel", ""}, {4, 2, 0}},
        {0x32, {"&Abort", "&Retry", "&Ignore"}, {3, 4, 5}}, {9, {"", "", ""}, {0, 0, 0}},
    };
    orvia::test::WidgetApplication();
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("registry.reg"));
    for (const Case& c : cases) {
        for (int32_t button = 1; button <= 3; ++button) {
            const auto i = static_cast<std::size_t>(button - 1);
            EXPECT_EQ(CWarningAllDialog::GetButtonResult(c.type, button), c.results[i]) << c.type << "/" << button;
            EXPECT_EQ(CWarningAllDialog::GetButtonLabel(c.results[i]), QString::fromLatin1(c.labels[i]));
            CWarningAllDialog dialog(nullptr, QStringLiteral("Check"), nullptr, c.type, store);
            EXPECT_EQ(dialog.Button(button)->isVisibleTo(&dialog), c.results[i] != 0);
            if (c.results[i] == 0)
                continue;
            QTimer::singleShot(0, dialog.Button(button), &QPushButton::click);
            EXPECT_EQ(dialog.exec(), c.results[i]) << c.type << "/" << button;
        }
    }
}

TEST(WarningAllDialog, ATickChangesTheCallersFlagOrElseTheSharedValue)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("registry.reg"));
    store.WriteProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 1);
    std::vector<int32_t> shared;
    auto hook = [&shared](int32_t skip) { shared.push_back(skip); };

    uint8_t own = 0;
    {
        CWarningAllDialog dialog(nullptr, QStringLiteral("Check"), &own, 0, store, hook);
        EXPECT_FALSE(dialog.IsSkipChecked()) << "the caller's flag, not the profile's";
        dialog.SkipBox()->click();
        EXPECT_EQ(own, 1);
        EXPECT_TRUE(shared.empty());
    }
    {
        CWarningAllDialog dialog(nullptr, QStringLiteral("Check"), nullptr, 0, store, hook);
        EXPECT_TRUE(dialog.IsSkipChecked());
        EXPECT_EQ(shared, std::vector<int32_t>{1}) << "the profile's value handed on";
        dialog.SkipBox()->click();
        EXPECT_EQ(shared, (std::vector<int32_t>{1, 0}));
        dialog.SetCheckLabel(QStringLiteral("&Don't ask again"));
        EXPECT_EQ(dialog.SkipBox()->text(), QStringLiteral("&Don't ask again"));
        dialog.SetHyperlink(QString(), QStringLiteral("https://example.org/help"));
        EXPECT_TRUE(dialog.Hyperlink()->text().contains(QStringLiteral(">https://example.org/help</a>")));
    }
}

} // namespace
